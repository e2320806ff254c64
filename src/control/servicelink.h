#pragma once

#include "control/channelprotocol.h"
#include "x10/framerelay.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class LocalConnection;

// TRB's window attached to the service that runs for the user: one watching
// connection of the command channel, on which the window's commands go to the
// service, frame by frame, and what the service does comes back as events.
// When the connection ends, the service has ended (or stopped answering):
// ended is emitted once, and nothing is sent again, neither here nor twice.
class ServiceLink final : public QObject, public FrameRelay
{
    Q_OBJECT

public:
    // Longest wait for one answer: a frame with its copies and gaps takes a
    // few seconds at most.
    static constexpr int AnswerTimeoutMs = 30 * 1000;

    // Attaches to the service listening on the server name; null with the
    // reason when what answers there is no service this window can attach to.
    static std::unique_ptr<ServiceLink> attach(const QString &serverName, QString *error,
                                               int timeoutMs = AnswerTimeoutMs);
    ~ServiceLink() override;
    Q_DISABLE_COPY_MOVE(ServiceLink)

    // The service's port and timers as they were when the window attached.
    const Channel::Status &initialStatus() const { return m_status; }
    bool hasEnded() const { return m_ended; }

    std::optional<QString> relayDataBits(QStringView dataBits) override;
    // The service's master switch; its state after the change, or nothing
    // with the reason.
    std::optional<Channel::TimersState> setTimersOn(bool on, QString *error);
    // The service reads its timer files again; what it now has, or nothing with the reason.
    std::optional<Channel::TimersState> reloadTimers(QString *error);

Q_SIGNALS:
    void frameSent(const QString &dataBits);
    void logAppended(const QString &piece);
    void paneChanged(int index, const QString &text, Channel::Event::PaneState state);
    void masterChanged(bool on);
    void timerRunningChanged(bool running);
    void lightChanged(bool lit);
    // Once: the service ended or stopped answering; why, for the user.
    void ended(const QString &why);

private:
    explicit ServiceLink(std::unique_ptr<LocalConnection> connection);

    // The reply to one request; events that come meanwhile wait their turn.
    std::optional<Channel::Reply> ask(const QByteArray &line, int timeoutMs, QString *error);
    std::optional<Channel::TimersState> askTimers(const QByteArray &line, QString *error);
    void readEvents();
    void dispatchEvents();
    void dispatch(const Channel::Event &event);
    void end(const QString &why);

    std::unique_ptr<LocalConnection> m_connection;
    Channel::Status m_status;
    QList<Channel::Event> m_pending;
    bool m_dispatching = false;
    bool m_ended = false;
};

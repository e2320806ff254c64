#pragma once

#include "bridge/hubcatalogue.h"
#include "bridge/hubdiscovery.h"
#include "bridge/hubsettings.h"

#include <QFileSystemWatcher>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QTimer>

#include <memory>

class FireCrackerPort;
class MqttClient;
class TrbDatabase;
class Waiter;
struct HubCommand;

// The home hub's way into the TRB that owns the port: TRB's units, named
// groups and macros announced to the hub by MQTT discovery, the hub's
// commands sent as every other command is (through the port, with its
// delivery), and each unit's state as TRB last sent it, whoever sent it.
// The catalogue follows the database and the program folder as they change.
class HubBridge final : public QObject
{
    Q_OBJECT

public:
    struct Sources
    {
        FireCrackerPort &port;
        Waiter &waiter;
        TrbDatabase &database;
        QString programFolder;
    };

    HubBridge(const Sources &sources, QObject *parent = nullptr);
    ~HubBridge() override;

    // Connects as the settings say and keeps connecting. False with the
    // reason (also logged) when they cannot be used; true, doing nothing,
    // when the bridge is off.
    bool start(const HubSettings &settings, QString *problem = nullptr);
    // Tells the hub TRB is gone (the entities show unavailable) and disconnects.
    void stop();
    bool isRunning() const { return m_client != nullptr; }
    const HubCatalogue &catalogue() const { return m_catalogue; }

Q_SIGNALS:
    // A line for TRB's log or standard output: connections, refusals, what
    // the hub asked for that was not done.
    void logged(const QString &line);

private:
    void connected();
    void received(const QString &topic, const QByteArray &payload, bool retained);
    void run(const HubCommand &command);
    void announce(bool everything);
    void forgetLeftovers();
    void refreshCatalogue();
    void frameSent(const QString &dataBits);
    void publishState(const QString &topic, bool on);

    Sources m_sources;
    HubConfig m_config;
    std::unique_ptr<MqttClient> m_client;
    HubCatalogue m_catalogue;
    QList<HubMessage> m_announced;
    // Retained configs of this bridge found on the broker when it connected.
    QSet<QString> m_retainedConfigs;
    QTimer m_leftovers;
    // The state last published on each state topic.
    QHash<QString, bool> m_states;
    QFileSystemWatcher m_watcher;
    QTimer m_refresh;
};

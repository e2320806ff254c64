#pragma once

#include <QList>
#include <QObject>
#include <QString>

class EventSounds;

// What the sound window shows: a path for each event, put in force only by
// Apply or Restore, and whether any shown path differs from what was applied.
class SoundSetup final : public QObject
{
    Q_OBJECT

public:
    explicit SoundSetup(EventSounds &sounds, QObject *parent = nullptr);
    Q_DISABLE_COPY_MOVE(SoundSetup)

    // Shows the paths in force, dropping what was not applied.
    void reset();

    int eventCount() const { return int(m_shown.size()); }
    QString caption(int event) const;
    QString shownPath(int event) const;
    void setShownPath(int event, const QString &path);
    // The event stays silent once applied.
    void silence(int event);

    bool isChanged() const { return m_changed; }
    // Puts every shown path in force and stores it.
    void apply();
    // Shows every event's default file and applies it at once.
    void restoreDefaults();

Q_SIGNALS:
    void shownPathChanged(int event);
    void changedFlagChanged(bool changed);

private:
    bool isEvent(int event) const { return event >= 0 && event < eventCount(); }
    void setChanged(bool changed);

    EventSounds &m_sounds;
    QList<QString> m_shown;
    bool m_changed = false;
};

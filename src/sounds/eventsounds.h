#pragma once

#include "sounds/soundevents.h"

#include <QList>
#include <QString>

class SoundPlayer;

// One program's event sounds: the file of each event, held in memory for the
// whole run, and the master switch for the click-type sounds. Events are the
// indexes of the program's table (TrbSound::Event, QuillmarkSound::Event).
class EventSounds final
{
public:
    // Loads every event's file and the master switch from the store.
    EventSounds(const SoundTable &table, SettingsStore &store, SoundPlayer &player, const QString &programFolder);
    Q_DISABLE_COPY_MOVE(EventSounds)

    const SoundTable &table() const { return m_table; }

    // Rereads every event's file; Quillmark does so each time its sound window opens.
    void loadPaths();
    // A full file path, or "none" for an event that stays silent.
    QString path(int event) const;
    QString defaultPath(int event) const;
    // Changes the file for this run only (shut-down silences resizing this way).
    void setPath(int event, const QString &path);
    // Changes the file for this run and stores it under the event's key.
    void savePath(int event, const QString &path);

    bool masterOn() const { return m_masterOn; }
    // Stores "True" or "False" under the program's master switch key.
    void setMasterOn(bool on);

    // Plays the event's file whatever the master switch says; the callers of
    // the timer and per-command sounds check their own conditions.
    void play(int event);
    // Plays the event's file only while the master switch is on.
    void playIfEnabled(int event);
    // Plays a file unless it is "none" or no file exists at it.
    void playFile(const QString &path);

private:
    bool isEvent(int event) const { return event >= 0 && event < int(m_table.events.size()); }

    SoundTable m_table;
    SettingsStore &m_store;
    SoundPlayer &m_player;
    QString m_programFolder;
    QList<QString> m_paths;
    bool m_masterOn = true;
};

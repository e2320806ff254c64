#include "eventsounds.h"

#include "platform/settingsstore.h"
#include "sounds/soundplayer.h"

#include <QFileInfo>

namespace {

const QString kNone = QStringLiteral("none");
const QString kTrue = QStringLiteral("True");
const QString kFalse = QStringLiteral("False");

} // namespace

EventSounds::EventSounds(const SoundTable &table, SettingsStore &store, SoundPlayer &player,
                         const QString &programFolder)
    : m_table(table)
    , m_store(store)
    , m_player(player)
    , m_programFolder(programFolder)
{
    loadPaths();
    // Anything but "False" keeps the default, which is on.
    m_masterOn = m_table.masterSwitch.read(m_store).compare(kFalse, Qt::CaseInsensitive) != 0;
}

void EventSounds::loadPaths()
{
    m_paths.clear();
    for (int event = 0; event < int(m_table.events.size()); ++event) {
        const SoundEvent &row = m_table.events[event];
        // The store matches names without regard to case: "defsound" is "defSound".
        m_paths.append(
            m_store.read(QString::fromLatin1(SoundsSection), QString::fromLatin1(row.key), defaultPath(event)));
    }
}

QString EventSounds::path(int event) const
{
    return isEvent(event) ? m_paths.at(event) : QString();
}

QString EventSounds::defaultPath(int event) const
{
    if (!isEvent(event))
        return QString();
    return m_programFolder + QLatin1Char('/') + QString::fromLatin1(m_table.events[event].defaultFile);
}

void EventSounds::setPath(int event, const QString &path)
{
    if (isEvent(event))
        m_paths[event] = path;
}

void EventSounds::savePath(int event, const QString &path)
{
    if (!isEvent(event))
        return;
    m_paths[event] = path;
    m_store.write(QString::fromLatin1(SoundsSection), QString::fromLatin1(m_table.events[event].key), path);
}

void EventSounds::setMasterOn(bool on)
{
    m_masterOn = on;
    m_table.masterSwitch.write(m_store, on ? kTrue : kFalse);
}

void EventSounds::play(int event)
{
    if (isEvent(event))
        playFile(m_paths.at(event));
}

void EventSounds::playIfEnabled(int event)
{
    if (m_masterOn)
        play(event);
}

void EventSounds::playFile(const QString &path)
{
    // The sound window writes "none" in lower case; any other spelling is taken
    // as a file name like every other path.
    if (path == kNone || !QFileInfo(path).isFile())
        return;
    m_player.play(path);
}

/*
 * Keeps an editable copy of each event's path from EventSounds and a changed flag, and announces
 * each change by signal. Edits stay in the copy until apply saves every event through savePath;
 * reset drops them by copying the paths in force again.
 */
#include "soundsetup.h"

#include "sounds/eventsounds.h"

SoundSetup::SoundSetup(EventSounds &sounds, QObject *parent)
    : QObject(parent)
    , m_sounds(sounds)
{
    reset();
}

void SoundSetup::reset()
{
    m_shown.clear();
    // eventCount follows m_shown's size, which is set only here, from the table.
    for (int event = 0; event < int(m_sounds.table().events.size()); ++event)
        m_shown.append(m_sounds.path(event));
    setChanged(false);
}

QString SoundSetup::caption(int event) const
{
    return isEvent(event) ? QString::fromLatin1(m_sounds.table().events[event].caption) : QString();
}

QString SoundSetup::shownPath(int event) const
{
    return isEvent(event) ? m_shown.at(event) : QString();
}

void SoundSetup::setShownPath(int event, const QString &path)
{
    // An unchanged path emits nothing and leaves the flag alone, for example None on an event
    // already "none".
    if (!isEvent(event) || m_shown.at(event) == path)
        return;
    m_shown[event] = path;
    Q_EMIT shownPathChanged(event);
    setChanged(true);
}

void SoundSetup::silence(int event)
{
    setShownPath(event, QStringLiteral("none"));
}

void SoundSetup::apply()
{
    // Every event is saved, changed or not.
    for (int event = 0; event < eventCount(); ++event)
        m_sounds.savePath(event, m_shown.at(event));
    setChanged(false);
}

void SoundSetup::restoreDefaults()
{
    // Each event that differs emits shownPathChanged; apply then clears the flag.
    for (int event = 0; event < eventCount(); ++event)
        setShownPath(event, m_sounds.defaultPath(event));
    apply();
}

void SoundSetup::setChanged(bool changed)
{
    // The signal fires only on a real change.
    if (m_changed == changed)
        return;
    m_changed = changed;
    Q_EMIT changedFlagChanged(changed);
}

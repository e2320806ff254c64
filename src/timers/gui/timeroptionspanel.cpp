/*
 * Builds the timer options: two sound check boxes bound to settings keys, and a flash check box
 * bound to the table's flash option, with their captions collected as drag handles. A toggle
 * matching the stored value is ignored, so the setChecked calls in load, which mirror stored state
 * into the boxes, make no edit. A real change is stored and announced through soundOptionClicked
 * or flashClicked.
 */
#include "timeroptionspanel.h"

#include "platform/gui/tooltips.h"
#include "timers/gui/timerlook.h"
#include "timers/timerscheduler.h"
#include "timers/timertable.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>

TimerOptionsPanel::TimerOptionsPanel(SettingsStore &settings, TimerTable &table, QWidget *parent)
    : QWidget(parent)
    , m_settings(settings)
    , m_table(table)
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    // The grid must exist before these calls, since addSoundOption finds it through layout(). The
    // sound options use rows 0 and 1 in columns 0 and 1, and the flash option uses column 2.
    m_timerSound = addSoundOption(0, "chkTSound", "lblTSound", tr("Sound on Timer start "), SettingKeys::TimerTsound);
    m_commandSound = addSoundOption(1, "chkMsound", "lblMsound", tr("Sound on each command in macro "),
                                    SettingKeys::TimerMsound);

    auto *flashLabel = new QLabel(tr("Flash light on"), this);
    flashLabel->setObjectName(QStringLiteral("lblFlash"));
    m_dragHandles << flashLabel;
    m_flash = new QCheckBox(tr(" main window"), this);
    m_flash->setObjectName(QStringLiteral("chkFlashLp"));
    Tooltips::setTip(m_flash,
                     tr("Causes the light to flash on the main window as commands are sent from the loop timer"));
    // Toggled, not clicked, so that the keyboard and assistive tools reach the
    // option too; showing the option toggles a box to what is already kept.
    connect(m_flash, &QCheckBox::toggled, this, [this](bool on) {
        if (on == m_table.flashMainWindow())
            return;
        m_table.setFlashMainWindow(on);
        Q_EMIT flashClicked();
    });
    grid->addWidget(flashLabel, 0, 2);
    grid->addWidget(m_flash, 1, 2);
    grid->setHorizontalSpacing(8);
}

QCheckBox *TimerOptionsPanel::addSoundOption(int row, const char *name, const char *labelName, const QString &label,
                                             const SettingKey &key)
{
    auto *box = new QCheckBox(this);
    box->setObjectName(QLatin1String(name));
    box->setAccessibleName(label.trimmed());
    TimerLook::padColouredBox(box);
    connect(box, &QCheckBox::toggled, this, [this, box, key](bool on) {
        // A toggle matching the setting stops here. Otherwise soundOptionClicked goes out before
        // the new value is stored.
        if (on == key.isOn(m_settings))
            return;
        Q_EMIT soundOptionClicked();
        key.setOn(m_settings, on);
        // The box already shows the new state, so the setChecked inside only repaints its colour.
        showSoundOption(box, on);
    });
    auto *caption = new QLabel(label, this);
    caption->setObjectName(QLatin1String(labelName));
    m_dragHandles << caption;
    // The cast relies on the constructor having installed a QGridLayout as this widget's layout.
    auto *grid = static_cast<QGridLayout *>(layout());
    grid->addWidget(box, row, 0);
    grid->addWidget(caption, row, 1);
    return box;
}

void TimerOptionsPanel::load()
{
    showSoundOption(m_timerSound, SettingKeys::TimerTsound.isOn(m_settings));
    showSoundOption(m_commandSound, SettingKeys::TimerMsound.isOn(m_settings));
    m_flash->setChecked(m_table.flashMainWindow());
}

void TimerOptionsPanel::showSoundOption(QCheckBox *box, bool on)
{
    box->setChecked(on);
    // The background follows the state: OnBack when on, OffBack when off.
    TimerLook::paintBack(box, on ? TimerLook::OnBack : TimerLook::OffBack);
}

#pragma once

#include <QWidget>

class QCheckBox;
class SettingsStore;
class TimerTable;
struct SettingKey;

// The option boxes of the timers window: "Sound on Timer start" and "Sound
// on each command in macro", kept in the settings store's "Sounds" section
// as "0" or "1", and the loop timer's "Flash light on main window", kept in
// the timer table.
class TimerOptionsPanel final : public QWidget
{
    Q_OBJECT

public:
    TimerOptionsPanel(SettingsStore &settings, TimerTable &table, QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(TimerOptionsPanel)

    // Shows the stored options and the table's flash option.
    void load();
    QList<QWidget *> dragHandles() const { return m_dragHandles; }

Q_SIGNALS:
    void soundOptionClicked();
    void flashClicked();

private:
    QCheckBox *addSoundOption(int row, const char *name, const char *labelName, const QString &label,
                              const SettingKey &key);
    void showSoundOption(QCheckBox *box, bool on);

    SettingsStore &m_settings;
    TimerTable &m_table;
    QCheckBox *m_timerSound = nullptr;
    QCheckBox *m_commandSound = nullptr;
    QCheckBox *m_flash = nullptr;
    QList<QWidget *> m_dragHandles;
};

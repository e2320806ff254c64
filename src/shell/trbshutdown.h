#pragma once

#include "platform/settingsstore.h"
#include "shell/mainstate.h"
#include "shell/trbservices.h"

#include <QObject>

namespace SettingKeys {
inline constexpr SettingKey CurrentVersion{"Database16", "CurrentVersion", ""};
inline constexpr SettingKey CurrentExePath{"Database16", "CurrentExePath", ""};
} // namespace SettingKeys

// TRB's end, in its order: the run's state is stored, every other window
// closes, the tray icon goes and the application quits.
class TrbShutdown final : public QObject
{
    Q_OBJECT

public:
    TrbShutdown(const TrbServices &services, const MainState &state, QObject *parent = nullptr);

    // When the main window closes.
    void run();

Q_SIGNALS:
    // The state is stored: every other window closes now, writing its settings.
    void closingWindows();

private:
    void storeState();

    TrbServices m_services;
    MainState m_state;
};

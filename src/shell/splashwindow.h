#pragma once

#include "platform/settingsstore.h"

#include <QFrame>

#include <functional>

class QLabel;
class QTimer;
class QUrl;
class UserMessages;

namespace SettingKeys {
// The project's web page, opened by "Click for Web Site".
inline constexpr SettingKey WebSite{"Settings", "WebSite", "https://torlund.example.org/"};
} // namespace SettingKeys

// frmSplash: shown at start-up for 400 ms, and again as the About box.
class SplashWindow final : public QFrame
{
    Q_OBJECT

public:
    // Opens a file or address with its associated program; false on failure.
    using Opener = std::function<bool(const QUrl &)>;

    static constexpr int StartupMilliseconds = 400;
    // 5685 x 3240 twips.
    static constexpr int WidthTwips = 5685;
    static constexpr int HeightTwips = 3240;

    SplashWindow(const SettingsStore &settings, const QString &programFolder, UserMessages &messages,
                 QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(SplashWindow)

    // Replaces QDesktopServices::openUrl.
    void setOpener(Opener opener);

    // tmr1 starts with the window, as at start-up; show() it then. This
    // shows it again as the About box: tmr1 stopped, it stays until clicked.
    void showAsAbout();

    QString agreementPath() const;

Q_SIGNALS:
    // tmr1 has run out: the main window is to be loaded and shown now.
    void startupClosed();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *addLabel(const char *name, const QString &text);
    void buildLabels();
    void centreOnScreen();
    void closeAfterStartup();
    void openWebSite();
    void openAgreement();

    const SettingsStore &m_settings;
    QString m_programFolder;
    UserMessages &m_messages;
    Opener m_opener;
    QTimer *m_timer = nullptr;
    QLabel *m_cover = nullptr;
    QLabel *m_web = nullptr;
    QLabel *m_picture = nullptr;
};

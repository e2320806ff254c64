#pragma once

#include <QList>
#include <QStyle>
#include <QUrl>
#include <QWidget>
#include "platform/settingsstore.h"

namespace SettingKeys {
inline constexpr SettingKey HelpLeft{"Settings", "HelpLeft", "100"};
inline constexpr SettingKey HelpTop{"Settings", "HelpTop", "100"};
inline constexpr SettingKey HelpWidth{"Settings", "HelpWidth", "10750"};
inline constexpr SettingKey HelpHeight{"Settings", "HelpHeight", "8000"};
} // namespace SettingKeys

class QPushButton;
class QTextBrowser;
class QToolBar;
class QToolButton;
class SettingsStore;

// frmBrowser: the help pages of the program folder in a page view, with a
// toolbar and a row of quick topics. Links to anything but files open in the
// desktop's browser, never inside the viewer.
class HelpViewer final : public QWidget
{
    Q_OBJECT

public:
    HelpViewer(SettingsStore &settings, const QString &programFolder, QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(HelpViewer)

    // Places the window where it was last closed, shows it and goes to the address.
    void openAt(const QUrl &startingAddress);

    // Where Snap goes back to: the topic last asked for.
    QUrl startingAddress() const { return m_startingAddress; }
    // Every address shown, the latest first, each once.
    QList<QUrl> addressHistory() const { return m_history; }

Q_SIGNALS:
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void build();
    QToolBar *buildToolBar();
    QToolButton *addToolButton(QToolBar *toolBar, const char *key, const QString &text, const QString &tip,
                               QStyle::StandardPixmap icon);
    QWidget *buildTopicRow();
    void goToTopic(const QString &page);
    void refresh();
    void pageShown(const QUrl &address);
    void placeWindow();
    void storeGeometry();

    SettingsStore &m_settings;
    QString m_programFolder;
    QTextBrowser *m_page = nullptr;
    QPushButton *m_editorTopic = nullptr;
    QUrl m_startingAddress;
    QList<QUrl> m_history;
};

#pragma once

#include <QObject>
#include <QString>

#include <memory>

class HelpViewer;
class SettingsStore;

// Opens the help viewer at a topic. There is one viewer at a time: each
// request closes the open one and opens a fresh one, without its history.
class HelpLauncher final : public QObject
{
    Q_OBJECT

public:
    HelpLauncher(SettingsStore &settings, const QString &programFolder, QObject *parent = nullptr);
    // Closes the open viewer, so its geometry is stored.
    ~HelpLauncher() override;
    Q_DISABLE_COPY_MOVE(HelpLauncher)

    // A page of the program folder with an optional anchor, such as
    // HelpTopics::GroupSetup ("trbHelp.html#RecordGroup").
    void showTopic(const QString &page);
    // Closes the viewer if it is open; its geometry is stored unless minimised or maximised.
    void closeViewer();
    // The tooltip preference, for the open viewer and every later one.
    void setTooltipsOn(bool on);

    // The viewer last opened, open or closed; null before the first request.
    HelpViewer *viewer() const { return m_viewer.get(); }

Q_SIGNALS:
    // The viewer was closed; TRB gives its main window the focus.
    void viewerClosed();

private:
    SettingsStore &m_settings;
    QString m_programFolder;
    bool m_tooltipsOn = true;
    std::unique_ptr<HelpViewer> m_viewer;
};

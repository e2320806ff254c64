#pragma once

#include <QDialog>

#include <functional>

class QListWidget;
class QScreen;

// frmRunMcr: the macro files of the program folder; a double-click or Enter
// plays one. It hides after use, keeping its place and selection.
class RunMacroWindow final : public QDialog
{
    Q_OBJECT

public:
    explicit RunMacroWindow(const QString &programFolder, QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(RunMacroWindow)

    // Re-reads the *.cro files of the program folder.
    void refresh();
    // Re-reads the list and shows the window, the first time centred on the
    // screen given (the main window's).
    void open(const QScreen *screen);
    QListWidget *fileList() const { return m_files; }

Q_SIGNALS:
    // Play this file (full path) with the run-window player.
    void playRequested(const QString &path);
    // Give the main window the focus, if it is visible.
    void focusMainWindow();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QString selectedPath() const;

    QString m_programFolder;
    QListWidget *m_files = nullptr;
    bool m_placed = false;
};

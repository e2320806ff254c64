/*
 * A small tool window listing the program folder's *.cro files by name. A double-click or Enter on
 * the list emits `playRequested` with the file's full path and hides the window. A right-click or
 * the focus going to another window hides it too. Hiding keeps the object, so its position and
 * selection survive, and `refresh` reselects the previous name when it is still listed.
 */
#include "runmacrowindow.h"

#include "platform/gui/tooltips.h"

#include <QCloseEvent>
#include <QDir>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>

RunMacroWindow::RunMacroWindow(const QString &programFolder, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint)
    , m_programFolder(programFolder)
{
    setObjectName(QStringLiteral("frmRunMcr"));
    setWindowTitle(tr(" Run"));
    m_files = new QListWidget(this);
    m_files->setObjectName(QStringLiteral("File1"));
    m_files->setAccessibleName(tr("Macro files"));
    Tooltips::setTip(m_files, tr("Double Click macro to run, right click to close"));
    // The list's own events bring Enter and the focus loss to `eventFilter`.
    m_files->installEventFilter(this);
    // Mouse presses reach the list's viewport, not the list itself.
    m_files->viewport()->installEventFilter(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_files);
    setFixedSize(180, 220);

    // The path is taken before hiding. The main window gets the focus before play begins.
    connect(m_files, &QListWidget::itemDoubleClicked, this, [this] {
        const QString path = selectedPath();
        Q_EMIT focusMainWindow();
        hide();
        Q_EMIT playRequested(path);
    });
    refresh();
}

void RunMacroWindow::refresh()
{
    // The selected name is remembered across the re-read; if that file is gone, nothing is
    // selected.
    const QString current = m_files->currentItem() ? m_files->currentItem()->text() : QString();
    m_files->clear();
    // Files only, sorted by name.
    m_files->addItems(QDir(m_programFolder).entryList({QStringLiteral("*.cro")}, QDir::Files, QDir::Name));
    const QList<QListWidgetItem *> again = m_files->findItems(current, Qt::MatchExactly);
    if (!again.isEmpty())
        m_files->setCurrentItem(again.first());
}

QString RunMacroWindow::selectedPath() const
{
    const QListWidgetItem *item = m_files->currentItem();
    // No selection plays a path that names no file, which plays nothing.
    return QDir(m_programFolder).filePath(item ? item->text() : QString());
}

void RunMacroWindow::open(const QScreen *screen)
{
    refresh();
    // Centred on the screen, clear of the main window's unit buttons; later
    // it opens where it was.
    if (screen && !m_placed) {
        m_placed = true;
        // The frame includes the title bar, so the whole window is centred, not just its contents.
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    show();
    raise();
    activateWindow();
}

bool RunMacroWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_files->viewport() && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
        hide();
        Q_EMIT focusMainWindow();
        return true;
    }
    if (watched == m_files) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                Q_EMIT playRequested(selectedPath());
                hide();
                return true;
            }
            break;
        }
        case QEvent::FocusOut:
            // The window hides only when it is no longer the active window, that is when the focus
            // went to another window.
            if (isVisible() && !isActiveWindow())
                hide();
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void RunMacroWindow::closeEvent(QCloseEvent *event)
{
    // The close box also hands the focus back to the main window.
    Q_EMIT focusMainWindow();
    QDialog::closeEvent(event);
}

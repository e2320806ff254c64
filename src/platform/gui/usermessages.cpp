/*
 * Implements UserMessages with Qt's own dialogs. The message methods call Qt's static boxes. Both
 * file choices build a dialog through makeDialog, set its save or open mode, run it modally and
 * take the first selected path.
 */
#include "usermessages.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLineEdit>

namespace {

// Our own dialog rather than the desktop's, so the same one shows everywhere.
std::unique_ptr<QFileDialog> makeDialog(QWidget *parent, const FileDialogLook &look, const QString &folder)
{
    auto dialog = std::make_unique<QFileDialog>(parent, look.title, folder);
    dialog->setObjectName(look.objectName);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setNameFilters(look.filters);
    // The last filter is preselected; an empty list has no last entry, so this call is skipped.
    if (!look.filters.isEmpty())
        dialog->selectNameFilter(look.filters.constLast());
    dialog->setDefaultSuffix(look.defaultSuffix);
    return dialog;
}

QString chosenFile(QFileDialog &dialog)
{
    // Cancelling or closing the dialog gives an empty path, and value(0) also gives one when
    // nothing was selected.
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

} // namespace

void MessageBoxes::inform(QWidget *parent, const QString &text)
{
    QMessageBox::information(parent, QGuiApplication::applicationDisplayName(), text);
}

QMessageBox::StandardButton MessageBoxes::ask(QWidget *parent, const QString &title, const QString &text,
                                              QMessageBox::StandardButtons buttons,
                                              QMessageBox::StandardButton defaultButton)
{
    return QMessageBox::question(parent, title.isEmpty() ? QGuiApplication::applicationDisplayName() : title, text,
                                 buttons, defaultButton);
}

QString MessageBoxes::askText(QWidget *parent, const QString &title, const QString &text, const QString &suggested)
{
    return QInputDialog::getText(parent, title, text, QLineEdit::Normal, suggested);
}

QString MessageBoxes::chooseFileToSave(QWidget *parent, const FileDialogLook &look, const QString &folder,
                                       const QString &name)
{
    // The temporary unique_ptr owns the dialog and destroys it when this statement ends, after
    // exec has returned.
    return chosenFile(*makeSaveDialog(parent, look, folder, name));
}

QString MessageBoxes::chooseFileToOpen(QWidget *parent, const FileDialogLook &look, const QString &folder)
{
    return chosenFile(*makeOpenDialog(parent, look, folder));
}

std::unique_ptr<QFileDialog> MessageBoxes::makeSaveDialog(QWidget *parent, const FileDialogLook &look,
                                                          const QString &folder, const QString &name)
{
    std::unique_ptr<QFileDialog> dialog = makeDialog(parent, look, folder);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    // The option is the negation of the flag: confirmOverwrite true leaves Qt's own overwrite
    // question on.
    dialog->setOption(QFileDialog::DontConfirmOverwrite, !look.confirmOverwrite);
    // An empty name selects nothing and leaves the file field as the dialog starts it.
    if (!name.isEmpty())
        dialog->selectFile(name);
    return dialog;
}

std::unique_ptr<QFileDialog> MessageBoxes::makeOpenDialog(QWidget *parent, const FileDialogLook &look,
                                                          const QString &folder)
{
    std::unique_ptr<QFileDialog> dialog = makeDialog(parent, look, folder);
    // ExistingFile makes the dialog accept only a single file that already exists.
    dialog->setFileMode(QFileDialog::ExistingFile);
    return dialog;
}

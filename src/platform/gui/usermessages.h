#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <memory>

class QFileDialog;
class QWidget;

// How a file dialog looks: its object name and title, its name filters (the
// last one is chosen at first), the suffix a typed name without one gets, and
// whether a save dialog itself asks before a file is replaced (not where its
// caller asks in its own words).
struct FileDialogLook
{
    QString objectName;
    QString title;
    QStringList filters;
    QString defaultSuffix = {};
    bool confirmOverwrite = true;
};

// The message boxes and file dialogs TRB and Quillmark show, behind an
// interface so that tests can answer them.
class UserMessages
{
public:
    virtual ~UserMessages() = default;

    // An OK box titled with the application title.
    virtual void inform(QWidget *parent, const QString &text) = 0;
    // A question with the given buttons; an empty title shows the application
    // title. Without a default button the first of them is the default.
    virtual QMessageBox::StandardButton ask(QWidget *parent, const QString &title, const QString &text,
                                            QMessageBox::StandardButtons buttons,
                                            QMessageBox::StandardButton defaultButton = QMessageBox::NoButton) = 0;
    // A question answered in words, offering the suggested answer; Cancel
    // gives an empty text.
    virtual QString askText(QWidget *parent, const QString &title, const QString &text,
                            const QString &suggested = QString()) = 0;
    // The path of a file to save to, chosen in folder with name suggested;
    // empty when cancelled.
    virtual QString chooseFileToSave(QWidget *parent, const FileDialogLook &look, const QString &folder,
                                     const QString &name) = 0;
    // The path of an existing file, chosen in folder; empty when cancelled.
    virtual QString chooseFileToOpen(QWidget *parent, const FileDialogLook &look, const QString &folder) = 0;
};

// Real message boxes and file dialogs.
class MessageBoxes final : public UserMessages
{
public:
    void inform(QWidget *parent, const QString &text) override;
    QMessageBox::StandardButton ask(QWidget *parent, const QString &title, const QString &text,
                                    QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton) override;
    QString askText(QWidget *parent, const QString &title, const QString &text,
                    const QString &suggested = QString()) override;
    QString chooseFileToSave(QWidget *parent, const FileDialogLook &look, const QString &folder,
                             const QString &name) override;
    QString chooseFileToOpen(QWidget *parent, const FileDialogLook &look, const QString &folder) override;

    // The dialogs the two choices show, set up but not shown.
    static std::unique_ptr<QFileDialog> makeSaveDialog(QWidget *parent, const FileDialogLook &look,
                                                       const QString &folder, const QString &name);
    static std::unique_ptr<QFileDialog> makeOpenDialog(QWidget *parent, const FileDialogLook &look,
                                                       const QString &folder);
};

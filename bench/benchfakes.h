/*
 * Gives the benchmarks a UserMessages and a DesktopLauncher that return at once: nothing is shown,
 * each question gets NoButton or an empty string, and each desktop request reports failure, so a
 * run never waits.
 */
#pragma once

#include "corefakes.h"
#include "platform/gui/desktoplauncher.h"
#include "platform/gui/usermessages.h"

// Stand-ins for the message boxes and the desktop, so a benchmark measures
// the work and not a user or another program.
class NoMessages final : public UserMessages
{
public:
    void inform(QWidget *, const QString &) override {}
    QMessageBox::StandardButton ask(QWidget *, const QString &, const QString &, QMessageBox::StandardButtons,
                                    QMessageBox::StandardButton = QMessageBox::NoButton) override
    {
        // NoButton is returned whatever buttons and default the caller passes, so it matches none
        // of the buttons offered.
        return QMessageBox::NoButton;
    }
    QString askText(QWidget *, const QString &, const QString &, const QString & = QString()) override { return {}; }
    QString chooseFileToSave(QWidget *, const FileDialogLook &, const QString &, const QString &) override
    {
        return {};
    }
    QString chooseFileToOpen(QWidget *, const FileDialogLook &, const QString &) override { return {}; }
};

class NoDesktop final : public DesktopLauncher
{
public:
    bool openDocument(const QString &) override { return false; }
    bool startProgram(const QString &, const QStringList &, const QString &, QString *) override { return false; }
};

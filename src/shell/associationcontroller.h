#pragma once

#include "platform/fileassociation.h"

#include <QObject>

class QAction;

// Drives the menu entry "Associate Macro Files": restores the association at
// start-up when the user wants it, and switches it on or off when the entry
// is chosen. Its check mark shows the user's wish.
class AssociationController final : public QObject
{
    Q_OBJECT

public:
    // `entry` is a checkable action that outlives this object.
    AssociationController(const FileAssociation &association, QAction *entry, QObject *parent = nullptr);
    Q_DISABLE_COPY_MOVE(AssociationController)

    // Called from the main window's load: writes the association silently when it
    // is wanted but gone, and sets the check mark to the wish.
    void checkAtStartup();

    FileAssociation &association() { return m_association; }

private:
    void entryTriggered(bool checked);

    FileAssociation m_association;
    QAction *m_entry;
};

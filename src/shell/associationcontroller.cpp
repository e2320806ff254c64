/*
 * Ties a checkable menu action to a FileAssociation. At start-up the check mark is set from what
 * restoreIfWanted returns, and each click either removes the association or switches it on, then
 * sets the mark to match.
 */
#include "associationcontroller.h"

#include "shell/pictures.h"

#include <QAction>
#include <QBuffer>
#include <QPixmap>

namespace {

QByteArray programIconPng()
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    Pictures::programIcon().pixmap(256, 256).save(&buffer, "PNG");
    return png;
}

} // namespace

AssociationController::AssociationController(const FileAssociation &association, QAction *entry, QObject *parent)
    : QObject(parent)
    , m_association(association)
    , m_entry(entry)
{
    // The association is given a function that draws the program icon as a 256×256 PNG, not the
    // bytes themselves.
    m_association.setIconPngSource(&programIconPng);
    connect(m_entry, &QAction::triggered, this, &AssociationController::entryTriggered);
}

void AssociationController::checkAtStartup()
{
    m_entry->setChecked(m_association.restoreIfWanted());
}

void AssociationController::entryTriggered(bool checked)
{
    // Qt has already toggled the check mark; the rule goes by the mark the
    // user clicked on.
    const bool wasChecked = !checked;
    if (wasChecked)
        m_association.remove();
    else
        m_association.switchOn();
    // Example: the entry was unchecked, so checked arrives true and wasChecked is false; switchOn
    // runs and the mark is set on.
    m_entry->setChecked(!wasChecked);
}

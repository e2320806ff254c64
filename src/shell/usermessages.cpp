/*
 * Shows OK message boxes titled with the application's display name.
 */
#include "usermessages.h"

#include <QGuiApplication>
#include <QMessageBox>

void MessageBoxes::inform(QWidget *parent, const QString &text)
{
    QMessageBox::information(parent, QGuiApplication::applicationDisplayName(), text);
}

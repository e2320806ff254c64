#include "usermessages.h"

#include <QGuiApplication>
#include <QInputDialog>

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

QString MessageBoxes::askText(QWidget *parent, const QString &title, const QString &text)
{
    return QInputDialog::getText(parent, title, text);
}

#pragma once

#include <QString>

class QPushButton;
class QWidget;

// A push button found by its object name, with its tooltip under the tooltip rule.
QPushButton *namedButton(QWidget *parent, const char *name, const QString &text, const QString &tip = QString());

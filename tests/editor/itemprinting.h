#pragma once

#include "editor/editoritem.h"

#include <QTest>

// Lets QCOMPARE show the four texts of an item that differs.
inline char *toString(const EditorItem &item)
{
    return QTest::toString(QStringList{item.house, item.unit, item.action, item.pause}.join(QLatin1Char('|')));
}

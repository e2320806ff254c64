#pragma once

#include "editor/editoritems.h"
#include "editor/macroreport.h"
#include "fixturefiles.h"

#include <QDateTime>
#include <QDir>
#include <QList>

// Twelve items, one of every kind of command among them; their running
// totals end at 75.5 seconds.
inline QList<EditorItem> sampleItems()
{
    return {
        {"A", "1", "ON", "0001"},    {"A", "16", "ON", "00.5"},   {"A", "16", "OFF", "0002"},
        {"B", "ALL", "ALN", "0010"}, {"B", "ALL", "ALF", "0005"}, {"C", "PRE", "BRI", "0.75"},
        {"C", "PRE", "DIM", "0.75"}, {"D", "9", "ON", "0030"},    {"P", "ALL", "AUF", "0001"},
        {"A", "2", "ON", "0004"},    {"A", "2", "OFF", "0010"},   {"P", "16", "OFF", "10.5"},
    };
}

// False when the model refused an item.
inline bool addItems(EditorItems &model, const QList<EditorItem> &items)
{
    for (const EditorItem &item : items) {
        if (!model.insertItem(model.rowCount(), item))
            return false;
    }
    return true;
}

// The moment the sample reports say they were printed.
inline const QDateTime SamplePrintedAt(QDate(2024, 12, 13), QTime(19, 5, 9));

// The report of the sample items, as many times over as asked.
inline QString sampleReport(const QString &fileName, int copies = 1)
{
    EditorItems items;
    for (int i = 0; i < copies; ++i)
        addItems(items, sampleItems());
    return MacroReport::text(items, fileName, SamplePrintedAt);
}

// A program folder with the Quillmark sounds printing plays, silent ones.
inline void makeFolderWithSounds(const QString &folder)
{
    QDir().mkpath(folder);
    for (const char *sound : {"click.wav", "expand.wav"})
        writeFile(QDir(folder).filePath(QString::fromLatin1(sound)), QByteArray());
}

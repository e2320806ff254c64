/*
 * Wraps an EditorItems model with the file bookkeeping the editor window needs: the folder whose
 * .cro files are listed, the name of the file last loaded or saved, the name selected in the list,
 * and the changed and Save-enabled flags. Edits go through add and remove, which mark the document
 * changed. Load, save and saveAs clear that flag only after the EditorItems call they make
 * succeeds. Each private setter emits its signal only on a real change, so listeners such as the
 * Save button see each transition once.
 */
#include "editordocument.h"

#include <QDir>
#include <QFileInfo>

EditorDocument::EditorDocument(const QString &folder, QObject *parent)
    : QObject(parent)
    , m_folder(folder)
{
}

void EditorDocument::setFolder(const QString &folder)
{
    m_folder = folder;
}

QStringList EditorDocument::fileNames() const
{
    // Only files are listed, so a folder whose name ends in .cro is left out; the names are sorted
    // ignoring case.
    return QDir(m_folder).entryList({QStringLiteral("*.cro")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

QString EditorDocument::pathOf(const QString &fileName) const
{
    // QDir::filePath returns an absolute name unchanged, so a loaded name that saveAs stored as a
    // full path still maps to that path.
    return QDir(m_folder).filePath(fileName);
}

void EditorDocument::setSelectedName(const QString &name)
{
    if (name == m_selectedName)
        return;
    m_selectedName = name;
    // Save follows whether the selection is the loaded file: with "a.cro" loaded, selecting
    // "b.cro" disables it and selecting "a.cro" again enables it. The early return above means
    // selecting the same name twice changes nothing.
    setSaveEnabled(name == m_loadedName);
}

std::optional<int> EditorDocument::add(const EditorItem &item, InsertHow how, const QString &itemNumber,
                                       int selectedRow)
{
    // The flag is set before the place is checked, so a refused insert or replace still counts as
    // a change.
    setChanged(true);
    switch (how) {
    case InsertHow::AtItemNumber: {
        bool isNumber = false;
        // The item number is 1-based text: " 3 " becomes position 2, "0" becomes -1 and is refused
        // by insertItem, and text that is no number never reaches it. With 5 items, "6" gives
        // position 5, which appends.
        const int position = itemNumber.trimmed().toInt(&isNumber) - 1;
        if (isNumber && m_items.insertItem(position, item))
            return position;
        return std::nullopt;
    }
    case InsertHow::AtEnd: {
        const int position = m_items.rowCount();
        m_items.insertItem(position, item);
        return position;
    }
    case InsertHow::ReplaceSelected:
        // A selectedRow of -1 (nothing selected) or past the end is refused by replaceItem.
        if (m_items.replaceItem(selectedRow, item))
            return selectedRow;
        return std::nullopt;
    }
    return std::nullopt;
}

void EditorDocument::remove(int row)
{
    m_items.removeItem(row);
    setChanged(true);
}

void EditorDocument::clearAll()
{
    m_items.clear();
    // An emptied editor counts as unchanged, and with Save disabled and no loaded name, the
    // window's Save falls back to Save As.
    setChanged(false);
    setSaveEnabled(false);
    setLoadedName(QString());
}

std::optional<MacroItems::LoadedMacro> EditorDocument::load(const QString &fileName)
{
    std::optional<MacroItems::LoadedMacro> macro = m_items.load(pathOf(fileName));
    // A failed read leaves the items, the flags and the loaded name as they were.
    if (!macro)
        return std::nullopt;
    setLoadedName(fileName);
    setChanged(false);
    setSaveEnabled(true);
    return macro;
}

bool EditorDocument::save(QString *error)
{
    if (!m_items.save(pathOf(m_loadedName), error))
        return false;
    setChanged(false);
    return true;
}

bool EditorDocument::saveAs(const QString &path, QString *error)
{
    if (!m_items.save(path, error))
        return false;
    setChanged(false);
    // A file saved in the listed folder is known by its name, as a loaded one is.
    const QFileInfo saved(path);
    // For folder /m, a save to /m/x.cro stores "x.cro" and a save to /other/y.cro stores
    // "/other/y.cro", which pathOf gives back whole.
    const bool inFolder = saved.absoluteDir() == QDir(m_folder);
    setLoadedName(inFolder ? saved.fileName() : saved.absoluteFilePath());
    setSaveEnabled(true);
    return true;
}

void EditorDocument::setChanged(bool changed)
{
    if (changed == m_changed)
        return;
    m_changed = changed;
    Q_EMIT changedFlagChanged(changed);
}

void EditorDocument::setSaveEnabled(bool enabled)
{
    if (enabled == m_saveEnabled)
        return;
    m_saveEnabled = enabled;
    Q_EMIT saveEnabledChanged(enabled);
}

void EditorDocument::setLoadedName(const QString &name)
{
    if (name == m_loadedName)
        return;
    m_loadedName = name;
    Q_EMIT loadedNameChanged(name);
}

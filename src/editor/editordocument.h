#pragma once

#include "editor/editoritems.h"

#include <QObject>
#include <QStringList>

#include <optional>

// The macro in the editor and the files around it: the folder whose macros
// are listed, the file last loaded, the file selected in the list, and
// whether the items changed since they were loaded or saved.
class EditorDocument final : public QObject
{
    Q_OBJECT

public:
    enum class InsertHow { AtItemNumber, AtEnd, ReplaceSelected };

    explicit EditorDocument(const QString &folder, QObject *parent = nullptr);

    EditorItems &items() { return m_items; }
    const EditorItems &items() const { return m_items; }

    QString folder() const { return m_folder; }
    void setFolder(const QString &folder);
    // The macro files of the folder, by name.
    QStringList fileNames() const;
    QString pathOf(const QString &fileName) const;

    bool isChanged() const { return m_changed; }
    QString loadedName() const { return m_loadedName; }
    QString selectedName() const { return m_selectedName; }
    // Selecting another file than the loaded one disables Save, selecting it enables it.
    void setSelectedName(const QString &name);
    bool saveEnabled() const { return m_saveEnabled; }

    // Adds an accepted item at the place the option names and returns the
    // row it went to; a place outside the list adds nothing, though the
    // macro still counts as changed.
    std::optional<int> add(const EditorItem &item, InsertHow how, const QString &itemNumber, int selectedRow);
    void remove(int row);
    // Empties the editor and forgets the loaded file.
    void clearAll();

    // Loads a file of the folder by name; nothing, and no change, when it cannot be read.
    std::optional<MacroItems::LoadedMacro> load(const QString &fileName);
    // Writes the loaded file; false, keeping the changed flag, when it cannot be written.
    bool save(QString *error = nullptr);
    // Writes the items to the path, which becomes the file that Save writes.
    bool saveAs(const QString &path, QString *error = nullptr);

Q_SIGNALS:
    void changedFlagChanged(bool changed);
    void saveEnabledChanged(bool enabled);
    void loadedNameChanged(const QString &name);

private:
    void setChanged(bool changed);
    void setSaveEnabled(bool enabled);
    void setLoadedName(const QString &name);

    EditorItems m_items;
    QString m_folder;
    QString m_loadedName;
    QString m_selectedName;
    bool m_changed = false;
    bool m_saveEnabled = false;
};

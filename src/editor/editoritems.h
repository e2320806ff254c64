#pragma once

#include "editor/editoritem.h"
#include "editor/macroitems.h"

#include <QAbstractTableModel>
#include <QList>

#include <optional>

// The macro in the editor: its items in six parallel columns, as the editor
// window shows them. Every item it holds can be saved as a line the players
// send, so a save never writes anything else.
class EditorItems final : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { NumberColumn, HouseColumn, UnitColumn, ActionColumn, PauseColumn, TotalColumn, ColumnCount };

    explicit EditorItems(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    const QList<EditorItem> &items() const { return m_items; }
    // The pauses of the items up to and including this row, in seconds.
    double runningTotal(int row) const { return m_totals.at(row); }

    // Each changes nothing, and says so, for a position outside the list or
    // an item that cannot be encoded. Insert takes 0 to the number of items.
    bool insertItem(int position, const EditorItem &item);
    bool replaceItem(int row, const EditorItem &item);
    bool removeItem(int row);
    void clear();

    // Replaces the items with what can be loaded of the file; a file that
    // cannot be read leaves them as they were.
    std::optional<MacroItems::LoadedMacro> load(const QString &path);
    bool save(const QString &path, QString *error = nullptr) const;

private:
    void sumPausesFrom(int row);
    // Recounts the totals and tells the views that they and the item numbers
    // changed from this row on.
    void itemsChangedFrom(int row);

    QList<EditorItem> m_items;
    QList<double> m_totals;
};

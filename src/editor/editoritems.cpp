/*
 * A table model holding the editor's items beside a parallel list of running pause totals, one per
 * item; the window shows each of its six columns in a separate list view. Every change keeps
 * m_items and m_totals the same length. It then recounts the totals from the first affected row
 * and signals dataChanged to the end, since the numbers and totals of all later rows shift. Insert
 * and replace take only items that EditorCodes::encodeItem can write, while load takes whatever
 * MacroItems::read returns.
 */
#include "editoritems.h"

#include "editor/editorcodes.h"
#include "editor/runtimetext.h"
#include "macros/macrofile.h"

EditorItems::EditorItems(QObject *parent)
    : QAbstractTableModel(parent)
{
}

int EditorItems::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

int EditorItems::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant EditorItems::data(const QModelIndex &index, int role) const
{
    // checkIndex rejects invalid indexes and those of other models before at() is reached.
    if (role != Qt::DisplayRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const EditorItem &item = m_items.at(index.row());
    switch (index.column()) {
    case NumberColumn:
        // The number is derived from the row, not stored, so removing a row renumbers every row
        // after it.
        return QString::number(index.row() + 1);
    case HouseColumn:
        return item.house;
    case UnitColumn:
        return item.unit;
    case ActionColumn:
        return item.action;
    case PauseColumn:
        return item.pause;
    case TotalColumn:
        return totalText(m_totals.at(index.row()));
    }
    return {};
}

QVariant EditorItems::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and roles other than display fall back to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case NumberColumn:
        // The spaces in the headings matter: the window sizes each column's list from its
        // heading's size hint.
        return QStringLiteral(" Item Num");
    case HouseColumn:
        return QStringLiteral("House Code ");
    case UnitColumn:
        return QStringLiteral(" Unit Code");
    case ActionColumn:
        return QStringLiteral("Action");
    case PauseColumn:
        return QStringLiteral("Pause Time ");
    case TotalColumn:
        return QStringLiteral("Total Pause");
    }
    return {};
}

bool EditorItems::insertItem(int position, const EditorItem &item)
{
    // A position equal to the count appends. The encodeItem test is what keeps every held item
    // writable.
    if (position < 0 || position > m_items.size() || !EditorCodes::encodeItem(item))
        return false;
    beginInsertRows({}, position, position);
    m_items.insert(position, item);
    // A placeholder, overwritten by the recount in itemsChangedFrom.
    m_totals.insert(position, 0);
    endInsertRows();
    itemsChangedFrom(position);
    return true;
}

bool EditorItems::replaceItem(int row, const EditorItem &item)
{
    if (row < 0 || row >= m_items.size() || !EditorCodes::encodeItem(item))
        return false;
    // A replace keeps the row count, so no row signals are needed; the dataChanged from
    // itemsChangedFrom covers the row.
    m_items[row] = item;
    itemsChangedFrom(row);
    return true;
}

bool EditorItems::removeItem(int row)
{
    if (row < 0 || row >= m_items.size())
        return false;
    beginRemoveRows({}, row, row);
    m_items.remove(row);
    m_totals.remove(row);
    endRemoveRows();
    itemsChangedFrom(row);
    return true;
}

void EditorItems::clear()
{
    beginResetModel();
    m_items.clear();
    m_totals.clear();
    endResetModel();
}

std::optional<MacroItems::LoadedMacro> EditorItems::load(const QString &path)
{
    std::optional<MacroItems::LoadedMacro> macro = MacroItems::read(path);
    if (!macro)
        return std::nullopt;
    beginResetModel();
    m_items = macro->items;
    // The totals are resized to match, then summed from row 0, which fills every slot.
    m_totals.resize(m_items.size());
    sumPausesFrom(0);
    endResetModel();
    return macro;
}

bool EditorItems::save(const QString &path, QString *error) const
{
    return MacroItems::write(path, m_items, error);
}

void EditorItems::sumPausesFrom(int row)
{
    // Starting from the previous row's total relies on all earlier totals being current, which
    // holds because every change recounts from its own row on.
    double total = row > 0 ? m_totals.at(row - 1) : 0;
    for (qsizetype i = row; i < m_items.size(); ++i) {
        // A pause that does not parse adds 0. Pauses read as 1 and 0.5 give totals of 1 and 1.5.
        total += MacroLine{QString(), m_items.at(i).pause}.pause().value_or(0);
        m_totals[i] = total;
    }
}

void EditorItems::itemsChangedFrom(int row)
{
    sumPausesFrom(row);
    // After the last row is removed, row equals the count and there is nothing left to refresh;
    // the removal signals already told the views.
    if (row < m_items.size())
        Q_EMIT dataChanged(index(row, 0), index(int(m_items.size()) - 1, ColumnCount - 1));
}

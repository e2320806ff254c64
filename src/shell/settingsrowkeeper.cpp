/*
 * Keeps one settings row in memory. change edits a copy and writes it and emits changed only when
 * the edit altered it.
 */
#include "settingsrowkeeper.h"

#include "trbdatabase.h"

SettingsRowKeeper::SettingsRowKeeper(TrbDatabase *database, QObject *parent)
    : QObject(parent)
    , m_database(database)
{
    // Without a database, or when loading fails, the default row is used.
    if (m_database)
        m_row = m_database->loadSettingsRow().value_or(SettingsRow{});
}

void SettingsRowKeeper::change(const std::function<void(SettingsRow &)> &edit)
{
    SettingsRow edited = m_row;
    edit(edited);
    if (edited == m_row)
        return;
    m_row = edited;
    if (m_database)
        m_database->writeSettingsRow(m_row);
    Q_EMIT changed();
}

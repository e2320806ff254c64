#include "settingsrowkeeper.h"

#include "store/trbdatabase.h"
#include "x10/firecrackerport.h"

SettingsRowKeeper::SettingsRowKeeper(TrbDatabase *database, QObject *parent)
    : QObject(parent)
    , m_database(database)
{
    std::optional<SettingsRow> stored = m_database ? m_database->loadSettingsRow() : std::nullopt;
    if (stored) {
        m_row = *stored;
    } else {
        // An empty port field means port 1: without a row nobody chose a
        // port, and raising the lines of whatever sits on port 1 could do harm.
        m_row.comPort = FireCrackerPort::NotSetUp;
    }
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

void SettingsRowKeeper::setFlag(QString SettingsRow::*column, bool on)
{
    change([column, on](SettingsRow &row) { row.*column = SettingsRow::flagText(on); });
}

#pragma once

#include "store/settingsrow.h"

#include <QObject>

#include <functional>

class TrbDatabase;

// TRB's settings row for the whole run. Every change is written to trb.tbz at
// once, so a value changed during a run is there at the next start even if
// the program never reaches its shut-down. Without a database (the user
// declined to search for it) the row lives in memory only, with no port
// set up.
class SettingsRowKeeper final : public QObject
{
    Q_OBJECT

public:
    // Loads the row; a missing or unreadable database gives empty fields and
    // the port "not set up", so no port is opened that the user did not choose.
    explicit SettingsRowKeeper(TrbDatabase *database, QObject *parent = nullptr);

    const SettingsRow &row() const { return m_row; }
    TrbDatabase *database() const { return m_database; }

    // Applies the edit, writes the row when it changed, and tells the others.
    void change(const std::function<void(SettingsRow &)> &edit);
    // Stores a yes/no column in the text the file holds.
    void setFlag(QString SettingsRow::*column, bool on);

Q_SIGNALS:
    void changed();

private:
    TrbDatabase *m_database;
    SettingsRow m_row;
};

#pragma once

#include "x10/x10codes.h"

#include <QObject>
#include <QStringList>

class FireCrackerPort;
class TrbDatabase;

// The unit panel's rules: the selected house code and bank, the current house
// byte, the eight descriptions shown, the commands the buttons send and the
// two texts published to the recorders. The window only shows this state.
class UnitPanel final : public QObject
{
    Q_OBJECT

public:
    static constexpr int Rows = X10::BankSize;
    static constexpr int NoHouse = -1;

    UnitPanel(FireCrackerPort &port, TrbDatabase *database, QObject *parent = nullptr);

    // Index 0 (A) to 15 (P); anything else selects no house code.
    void selectHouse(int houseIndex);
    int houseIndex() const { return m_houseIndex; }
    bool bank() const { return m_bank; }
    QString currentHouseByte() const { return m_currentHouseByte; }
    QStringList descriptions() const { return m_descriptions; }
    // The unit number of row 0 to 7: 1 to 8, or 9 to 16 while the bank is set.
    int unitOfRow(int row) const { return row + 1 + (m_bank ? Rows : 0); }

    void switchBank();

    // A press with no house code selected sends and publishes nothing.
    void unitOn(int row);
    void unitOff(int row);
    void bright();
    void dim();
    void allLightsOn();
    void allLightsOff();
    void allUnitsOff();

    // Stores the description of a row of the selected house code; false, and
    // nothing stored, when no house code is selected.
    bool saveDescription(int row, const QString &text);

    QString recorderCommandText() const { return m_recorderText; }
    // The macro recorder sets the text back to "0" when it starts recording,
    // so a first command that repeats the last one sent is published too.
    void resetRecorderText();
    QString groupCommandText() const { return m_groupText; }
    // The group recorder empties both texts as it starts, so the first press
    // is published even when it repeats the last one.
    void clearGroupCommandText() { setGroupText(QString()); }
    void clearRecorderCommandText() { setRecorderText(QString()); }

Q_SIGNALS:
    void houseChanged(int houseIndex);
    void bankChanged(bool bank);
    void descriptionsChanged(const QStringList &descriptions);
    // Every change of the texts the macro and group recorders follow.
    void recorderCommandTextChanged(const QString &text);
    void groupCommandTextChanged(const QString &text);

private:
    void houseSelection();
    void unitCommand(X10::Command command, int row);
    void unitlessCommand(X10::Command command, bool publishBeforeSending);
    void allUnitCommand(X10::Command command);
    void send(const QString &dataBits);
    void setRecorderText(const QString &text);
    void setGroupText(const QString &text);

    FireCrackerPort &m_port;
    TrbDatabase *m_database;
    int m_houseIndex = NoHouse;
    bool m_bank = false;
    QString m_currentHouseByte;
    QStringList m_descriptions;
    QString m_recorderText;
    QString m_groupText;
};

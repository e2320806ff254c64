#pragma once

#include <QGroupBox>
#include <QString>

#include <optional>
#include <utility>

class QLineEdit;
class SettingsStore;

// Where the timers' sun times are computed for: latitude and longitude as
// the settings hold them. A place is stored when both boxes are filled (or
// both emptied, which removes it); what is no place is told, once, and not
// stored.
class LocationEntry final : public QGroupBox
{
    Q_OBJECT

public:
    LocationEntry(SettingsStore &settings, QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(LocationEntry)

    // Shows the stored place.
    void load();
    QLineEdit *latitudeBox() const { return m_latitude; }
    QList<QWidget *> dragHandles() const { return m_dragHandles; }

Q_SIGNALS:
    void locationChanged();
    void refused(const QString &message);

private:
    void store();

    SettingsStore &m_settings;
    QLineEdit *m_latitude = nullptr;
    QLineEdit *m_longitude = nullptr;
    // The texts last refused: the message box takes the focus, and leaving a
    // box again with the same texts is no new mistake.
    std::optional<std::pair<QString, QString>> m_refused;
    QList<QWidget *> m_dragHandles;
};

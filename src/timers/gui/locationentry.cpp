/*
 * A group box with latitude and longitude fields. Both fields load from the settings store and are
 * written back through Location::write whenever editing of either finishes. store() waits until
 * both fields are filled or both are empty, skips text equal to the stored values, and remembers a
 * pair that was refused so the same pair is not refused again on every later editingFinished.
 * load() clears that memory as it refills the fields.
 */
#include "locationentry.h"

#include "platform/gui/tooltips.h"
#include "timers/location.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

LocationEntry::LocationEntry(SettingsStore &settings, QWidget *parent)
    : QGroupBox(tr("Location"), parent)
    , m_settings(settings)
{
    setObjectName(QStringLiteral("fraLocation"));
    auto *grid = new QGridLayout(this);
    const auto addBox = [this, grid](int row, const char *name, const char *labelName, const QString &label,
                                     const QString &tip) {
        auto *box = new QLineEdit(this);
        box->setObjectName(QLatin1String(name));
        box->setAccessibleName(label);
        Tooltips::setTip(box, tip);
        auto *caption = new QLabel(label, this);
        caption->setObjectName(QLatin1String(labelName));
        caption->setBuddy(box);
        m_dragHandles << caption;
        grid->addWidget(caption, row, 0);
        grid->addWidget(box, row, 1);
        // editingFinished comes on Return or when the box loses focus, so leaving either box tries
        // to store the pair.
        connect(box, &QLineEdit::editingFinished, this, &LocationEntry::store);
        return box;
    };
    m_latitude = addBox(0, "txtLatitude", "lblLatitude", tr("Latitude"),
                        tr("This place's latitude in decimal degrees, north positive (for example 51.48)"));
    m_longitude = addBox(1, "txtLongitude", "lblLongitude", tr("Longitude"),
                         tr("This place's longitude in decimal degrees, east positive (for example -0.01)"));
    auto *hint = new QLabel(tr("decimal degrees, north and east positive"), this);
    hint->setObjectName(QStringLiteral("lblLocationHint"));
    hint->setWordWrap(true);
    m_dragHandles << hint << this;
    grid->addWidget(hint, 2, 0, 1, 2);
    load();
}

void LocationEntry::load()
{
    m_latitude->setText(SettingKeys::Latitude.read(m_settings));
    m_longitude->setText(SettingKeys::Longitude.read(m_settings));
    m_refused.reset();
}

void LocationEntry::store()
{
    // Trimmed before every comparison, so a box holding only spaces counts as empty. Example:
    // "51.48" with an empty longitude returns at once.
    const std::pair<QString, QString> typed{m_latitude->text().trimmed(), m_longitude->text().trimmed()};
    // Half a place waits for the other half.
    if (typed.first.isEmpty() != typed.second.isEmpty() || typed == m_refused)
        return;
    // Compared with the stored text as read, so moving through untouched boxes writes nothing and
    // emits nothing.
    if (typed == std::pair(SettingKeys::Latitude.read(m_settings), SettingKeys::Longitude.read(m_settings)))
        return;
    QString error;
    if (!Location::write(m_settings, typed.first, typed.second, &error)) {
        // Any other pair typed later differs from this one and is tried again; only success or
        // load() clears it.
        m_refused = typed;
        Q_EMIT refused(error);
        return;
    }
    m_refused.reset();
    Q_EMIT locationChanged();
}

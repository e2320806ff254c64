#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// The rules of frmSetup without its widgets: which option is chosen, when
// Apply is enabled, what the "Other" box holds and which port text an Apply
// stores and opens. Options 1 to 4 are Com 1 to Com 4, option 0 is "Other
// (enter number)", and from FirstExtra on come the extra ports (serial devices
// present and the simulated FireCracker), each named by its port text.
class PortSetup final : public QObject
{
    Q_OBJECT

public:
    static constexpr int Other = 0;
    static constexpr int NamedPortCount = 4;
    static constexpr int FirstExtra = NamedPortCount + 1;
    static inline const QString NotSetUp = QStringLiteral("99");
    static inline const QString SimulatedName = QStringLiteral("sim");

    explicit PortSetup(QObject *parent = nullptr);

    // The extra ports for the devices present: those that Com 1 to Com 4
    // (namedPortPaths) do not already reach, sorted, then the simulated FireCracker.
    static QStringList extraPortsFrom(const QStringList &devicePaths, const QStringList &namedPortPaths);
    void setExtraPorts(const QStringList &portTexts);
    const QStringList &extraPorts() const { return m_extraPorts; }
    int optionCount() const { return FirstExtra + int(m_extraPorts.size()); }
    bool isOption(int option) const { return option >= 0 && option < optionCount(); }

    // As a freshly loaded window: Other last chosen, Apply disabled, box empty.
    void reset();
    // The option that opening the window chooses for the stored port text.
    int optionForPortText(const QString &portText) const;
    // Unknown options are ignored.
    void choose(int option);

    int chosen() const { return m_chosen; }
    bool applyEnabled() const { return m_applyEnabled; }
    bool otherBoxEnabled() const { return m_chosen == Other; }
    QString otherText() const { return m_otherText; }
    void setOtherText(const QString &text);

    // The port text an Apply uses. An empty "Other" box is first filled with
    // the current port text, which the box then shows.
    QString portTextToApply(const QString &currentPortText);
    // A port that opened needs no second Apply; after a failure Apply stays
    // as it was, so the user can try again.
    void applyFinished(bool opened);

    // What lblCommNow reads for a stored port text.
    static QString currentPortText(const QString &portText);
    static QString failureText(const QString &portText, const QString &reason);
    // The system's reason: what follows the two opening lines of the port's
    // own failure message, or the last line of a shorter one.
    static QString reasonFrom(const QString &failureMessage);

Q_SIGNALS:
    void changed();

private:
    QStringList m_extraPorts;
    int m_chosen = Other;
    int m_lastChosen = Other;
    bool m_applyEnabled = false;
    QString m_otherText;
};

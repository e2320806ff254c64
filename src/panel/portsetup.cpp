#include "portsetup.h"

#include <algorithm>
#include <utility>

namespace {

// "/dev/ttyUSB10" as ("/dev/ttyUSB", 10), so ttyUSB2 sorts before ttyUSB10.
std::pair<QString, qulonglong> sortKey(const QString &path)
{
    qsizetype digits = path.size();
    while (digits > 0 && path.at(digits - 1).isDigit())
        --digits;
    return {path.left(digits), path.mid(digits).toULongLong()};
}

} // namespace

PortSetup::PortSetup(QObject *parent)
    : QObject(parent)
{
}

QStringList PortSetup::extraPortsFrom(const QStringList &devicePaths, const QStringList &namedPortPaths)
{
    QStringList extra;
    for (const QString &path : devicePaths) {
        if (!path.isEmpty() && !namedPortPaths.contains(path) && !extra.contains(path))
            extra.append(path);
    }
    std::sort(extra.begin(), extra.end(),
              [](const QString &a, const QString &b) { return sortKey(a) < sortKey(b); });
    extra.append(SimulatedName);
    return extra;
}

void PortSetup::setExtraPorts(const QStringList &portTexts)
{
    m_extraPorts = portTexts;
    // A choice of an extra port that is gone falls back to Other.
    if (!isOption(m_chosen))
        m_chosen = Other;
    if (!isOption(m_lastChosen))
        m_lastChosen = Other;
    Q_EMIT changed();
}

void PortSetup::reset()
{
    m_chosen = Other;
    m_lastChosen = Other;
    m_applyEnabled = false;
    m_otherText.clear();
    Q_EMIT changed();
}

int PortSetup::optionForPortText(const QString &portText) const
{
    const QString text = portText.trimmed();
    const qsizetype extra = m_extraPorts.indexOf(text);
    if (extra >= 0)
        return FirstExtra + int(extra);
    // A text that is no number reads as 0, and 0 is "Other" like every number from 5 up.
    bool isNumber = false;
    const int number = text.toInt(&isNumber);
    return isNumber && number >= 1 && number <= NamedPortCount ? number : Other;
}

void PortSetup::choose(int option)
{
    if (!isOption(option))
        return;
    m_chosen = option;
    if (option != m_lastChosen)
        m_applyEnabled = true;
    m_lastChosen = option;
    Q_EMIT changed();
}

void PortSetup::setOtherText(const QString &text)
{
    if (text == m_otherText)
        return;
    m_otherText = text;
    Q_EMIT changed();
}

QString PortSetup::portTextToApply(const QString &currentPortText)
{
    if (m_chosen >= 1 && m_chosen <= NamedPortCount)
        return QString::number(m_chosen);
    if (m_chosen >= FirstExtra)
        return m_extraPorts.at(m_chosen - FirstExtra);
    // Blanks around a typed number cannot be meant.
    if (m_otherText.trimmed().isEmpty())
        setOtherText(currentPortText);
    return m_otherText.trimmed();
}

void PortSetup::applyFinished(bool opened)
{
    if (!opened || !m_applyEnabled)
        return;
    m_applyEnabled = false;
    Q_EMIT changed();
}

QString PortSetup::currentPortText(const QString &portText)
{
    const QString text = portText.trimmed();
    if (text == NotSetUp)
        return tr("Com Port is not currently set");
    if (text == SimulatedName)
        return tr("Currently set to the Simulated FireCracker");
    if (text.startsWith(QLatin1Char('/')))
        return tr("Currently set to ") + text;
    return tr("Currently set to Com Port ") + portText;
}

QString PortSetup::failureText(const QString &portText, const QString &reason)
{
    QString text = tr("Unable to initialize Com ") + portText + tr(".  It may") + QLatin1Char('\n')
        + tr("be in use by another application.");
    if (!reason.isEmpty())
        text += QLatin1Char('\n') + reason;
    return text;
}

QString PortSetup::reasonFrom(const QString &failureMessage)
{
    // The port's message opens with two lines of advice, and its reason may
    // take more than one line (the system's words, then what to do).
    const QStringList lines = failureMessage.split(QLatin1Char('\n'));
    if (lines.size() <= 2)
        return lines.last().trimmed();
    return lines.mid(2).join(QLatin1Char('\n')).trimmed();
}

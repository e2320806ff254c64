#pragma once

#include <QList>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// What pdftotext reads back from a PDF file; empty when it cannot.
inline QString pdftotext(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QString();
    // Ligatures such as "ff" come back as one character.
    return QString::fromUtf8(process.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}

// The text of the pages, each line where it stands on the page, the pages
// parted by form feeds.
inline QString pdfText(const QString &path)
{
    return pdftotext({QStringLiteral("-layout"), path, QStringLiteral("-")});
}

// The lines that hold text, each with its runs of blanks and TABs made one
// blank, so a printed report and its text can be compared word for word.
inline QStringList wordLines(const QString &text)
{
    QStringList lines;
    for (const QString &line : text.split(QRegularExpression(QStringLiteral("[\r\n\f]+")))) {
        if (!line.simplified().isEmpty())
            lines << line.simplified();
    }
    return lines;
}

struct PdfWord
{
    QString text;
    // The left edge, in points.
    double left = 0;
};

// The words of the first page, line by line from the top, each line's words
// from the left.
inline QList<QList<PdfWord>> pdfWordLines(const QString &path)
{
    const QString html = pdftotext({QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                    QStringLiteral("-l"), QStringLiteral("1"), path, QStringLiteral("-")});
    const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([-\\d.]+)\" yMin=\"([-\\d.]+)\" xMax=\"[-\\d.]+\" yMax=\"[-\\d.]+\">([^<]*)</word>"));
    QMap<double, QList<PdfWord>> lines;
    for (const QRegularExpressionMatch &match : word.globalMatch(html))
        lines[match.captured(2).toDouble()].append({match.captured(3), match.captured(1).toDouble()});
    return lines.values();
}

/*
 * Converts between macro lines and their stored text. A command field is split into 16 data bits
 * and pause text, pauses are formatted, and whole files are read and written. Reading uses the
 * streaming reader with no line limit and keeps every field, including those of faulty lines and
 * the empty fields of blank lines inside the file. Writing quotes each field and puts the file in
 * place through QSaveFile.
 */
#include "macrofile.h"

#include "macros/macrofilereader.h"

#include <QSaveFile>

#include <cmath>

bool MacroLine::hasValidDataBits() const
{
    if (dataBits.size() != MacroFile::DataBitsLength)
        return false;
    return std::all_of(dataBits.begin(), dataBits.end(), [](QChar c) { return c == u'0' || c == u'1'; });
}

std::optional<double> MacroLine::pause() const
{
    bool ok = false;
    const double seconds = pauseText.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(seconds))
        return std::nullopt;
    return seconds;
}

namespace MacroFile {

QString pauseText(double seconds)
{
    // 'g' with 12 significant digits drops trailing zeros. For example 0.5 becomes "0.5" and then
    // "00.5", 2 becomes "0002", and 12.25 stays "12.25" because padding never shortens a text.
    return paddedPause(QString::number(seconds, 'g', 12));
}

QString paddedPause(const QString &text)
{
    return text.rightJustified(PausePadding, QLatin1Char('0'));
}

MacroLine splitField(const QString &field)
{
    // A field shorter than 16 characters becomes all data bits with an empty pause. For example
    // "1010" gives dataBits "1010", which hasValidDataBits then rejects.
    return {field.left(DataBitsLength), field.mid(DataBitsLength)};
}

std::optional<QStringList> readFields(const QString &path)
{
    MacroFileReader reader(path);
    if (!reader.open())
        return std::nullopt;
    QStringList fields;
    MacroFileLine line;
    for (;;) {
        switch (reader.next(line)) {
        case MacroFileReader::Status::Line:
            fields << line.field;
            break;
        case MacroFileReader::Status::End:
            return fields;
        case MacroFileReader::Status::ReadError:
            return std::nullopt;
        }
    }
}

std::optional<QList<MacroLine>> read(const QString &path)
{
    const std::optional<QStringList> fields = readFields(path);
    if (!fields)
        return std::nullopt;
    QList<MacroLine> lines;
    for (const QString &field : *fields)
        lines << splitField(field);
    return lines;
}

bool write(const QString &path, const QList<MacroLine> &lines, QString *error)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        for (const MacroLine &line : lines)
            file.write('"' + line.field().toLatin1() + "\"\r\n");
        // Flushed by hand: a commit misses a write the disk cut short and
        // would put the cut file in place of the old one.
        if (file.flush() && file.commit())
            return true;
    }
    if (error)
        *error = file.errorString();
    return false;
}

} // namespace MacroFile

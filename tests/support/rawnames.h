#pragma once

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstdio>

#include <unistd.h>

// Names that are not valid UTF-8, such as "caf\xe9.cro" written in Latin-1:
// Qt cannot spell them, so tests make the files and pass the arguments as bytes.

// A file named by the folder and, inside it, the bytes of name; removed when
// the object ends, since QTemporaryDir lists names as text and cannot.
class RawNamedFile
{
public:
    RawNamedFile(const QString &folder, const QByteArray &name, const QByteArray &content)
        : m_path(QFile::encodeName(folder) + '/' + name)
    {
        std::FILE *file = std::fopen(m_path.constData(), "wb");
        if (!file)
            return;
        const size_t size = size_t(content.size());
        m_written = std::fwrite(content.constData(), 1, size, file) == size;
        m_written = std::fclose(file) == 0 && m_written;
    }
    ~RawNamedFile() { ::unlink(m_path.constData()); }
    Q_DISABLE_COPY_MOVE(RawNamedFile)

    bool written() const { return m_written; }

private:
    QByteArray m_path;
    bool m_written = false;
};

// Starts program with the arguments and then rawArgument. QProcess passes
// arguments as text; a shell's printf makes the last one from octal escapes.
inline void startWithRawArgument(QProcess &process, const QString &program, const QStringList &arguments,
                                 const QByteArray &rawArgument)
{
    QString escaped;
    for (const char byte : rawArgument)
        escaped += QStringLiteral("\\%1").arg(uint(uchar(byte)), 3, 8, QLatin1Char('0'));
    const QString script = QStringLiteral(R"(raw=$(printf "$1"); shift; exec "$0" "$@" "$raw")");
    process.start(QStringLiteral("/bin/sh"), QStringList{QStringLiteral("-c"), script, program, escaped} + arguments);
}

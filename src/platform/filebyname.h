#pragma once

#include <QByteArray>
#include <QString>

// A file found by the bytes of its name. Qt decodes bytes that are not valid
// in the locale's encoding to replacement characters, and that text never
// names the file again. Such a name is opened here by its bytes, without
// reading (O_PATH), and Qt gets the descriptor's entry under /proc/self/fd,
// which names the same file for as long as this object lives. A name Qt
// keeps as it is opens nothing and is passed on unchanged.
class FileByName final
{
public:
    explicit FileByName(const QByteArray &name);
    ~FileByName();
    Q_DISABLE_COPY_MOVE(FileByName)

    // A path Qt opens for this file; empty when the name found no file.
    QString path() const { return m_path; }
    // The name for messages; bytes Qt cannot decode show as replacement characters.
    QString displayName() const;
    // The system's reason when path() is empty.
    QString error() const { return m_error; }

private:
    QByteArray m_name;
    QString m_path;
    QString m_error;
    int m_descriptor = -1;
};

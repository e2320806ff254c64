#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The steps a set of files is saved in, so a test can break any one of them.
class FileOperations
{
public:
    virtual ~FileOperations() = default;
    // The whole file written and synced to the disk under its name, or not at all.
    virtual bool write(const QString &path, const QByteArray &bytes, QString *reason) = 0;
    virtual bool rename(const QString &from, const QString &to, QString *reason) = 0;
    virtual bool remove(const QString &path, QString *reason) = 0;
    // Makes the renames and removals in a folder so far survive a power cut.
    virtual void syncFolder(const QString &folder) = 0;

    static FileOperations &real();
};

// Files of one folder that belong together, replaced as one: whatever fails
// and wherever the program stops, the files read back all old or all new.
// Each new file is first written beside the old one, under its name with
// ".new" before the suffix; a marker file put in place once they all are
// commits the set; then they are renamed over the old ones and the marker is
// removed. Without the marker the new files are left over from a set never
// committed and are dropped; with it they stand for the old ones.
class FileSet
{
public:
    FileSet(const QString &folder, const QStringList &names, const QString &marker,
            FileOperations &operations = FileOperations::real());

    // The file to read for one of the names.
    QString pathOf(const QString &name) const;
    // Finishes a committed set that was cut short, or drops one never
    // committed. False, with the file and the reason, when a file of a
    // committed set cannot be put in place.
    bool recover(QString *error = nullptr);
    // Replaces the files, one content per name in order. True once the set is
    // committed: from then on it reads back new, also when a file cannot be
    // put in place yet (the next recover() tries again). False, with the file
    // and the reason, when the old set stays.
    bool commit(const QList<QByteArray> &contents, QString *error = nullptr);

private:
    QString path(const QString &name) const;
    QString pendingPath(const QString &name) const;
    bool hasMarker() const;
    void dropPending();
    bool putInPlace(QString *error);
    static void fail(QString *error, const QString &path, const QString &reason);

    QString m_folder;
    QStringList m_names;
    QString m_marker;
    FileOperations &m_operations;
};

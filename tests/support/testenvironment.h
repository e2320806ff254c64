#pragma once

#include <QByteArray>
#include <QTemporaryDir>

#include <vector>

// Points the program folder, the settings store and the XDG folders at a fresh
// temporary folder for the life of the object, and puts the environment back
// afterwards, also when a test fails.
class TestEnvironment
{
public:
    TestEnvironment();
    ~TestEnvironment();
    Q_DISABLE_COPY_MOVE(TestEnvironment)

    QString root() const { return m_dir.path(); }
    QString programFolder() const { return m_dir.filePath(QStringLiteral("home")); }
    QString configFolder() const { return m_dir.filePath(QStringLiteral("config")); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

private:
    struct Saved
    {
        const char *name;
        QByteArray value;
        bool wasSet;
    };

    void set(const char *name, const QString &value);

    QTemporaryDir m_dir;
    std::vector<Saved> m_saved;
};

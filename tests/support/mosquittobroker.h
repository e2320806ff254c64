#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A real MQTT broker for a test: the installed mosquitto on a free port of
// 127.0.0.1, with its configuration in a temporary folder. It can be stopped
// and started again on the same port.
class MosquittoBroker
{
public:
    MosquittoBroker();
    ~MosquittoBroker();

    // Empty when mosquitto is not installed.
    static QString program();

    // Before start(): refuse anonymous clients, accept this one.
    bool requireUser(const QString &user, const QByteArray &password);
    // Before start(): TLS only, with a server certificate for 127.0.0.1 signed
    // by a CA made here. The CA's certificate file, or empty without openssl.
    QString useTls();
    // A certificate file of a CA that signed nothing the broker has.
    QString foreignCaFile();

    // Returns once the broker accepts connections.
    bool start();
    void stop();
    int port() const { return m_port; }
    QString output() const { return m_output; }

private:
    QString path(const QString &name) const { return m_folder.filePath(name); }
    bool runTool(const QString &program, const QStringList &arguments);
    bool makeCa(const QString &name);
    bool writeConfig();
    bool acceptsConnections() const;

    QTemporaryDir m_folder;
    int m_port;
    QString m_passwordFile;
    bool m_tls = false;
    QProcess m_process;
    QString m_output;
};

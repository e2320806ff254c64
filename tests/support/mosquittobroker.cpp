/*
 * Runs a real mosquitto broker as a child process for tests. The constructor picks a free loopback
 * port; requireUser and useTls only put a password file or certificates in the temporary folder
 * and set fields that writeConfig reads, so they must come before start. start writes the
 * configuration, launches the broker and polls with TCP connects until one succeeds. Whatever the
 * broker printed is added to the output when start fails or when stop ends it.
 */
#include "mosquittobroker.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

sockaddr_in loopback(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(quint16(port));
    return address;
}

// A port nobody listens on now: the kernel picks one for a socket bound to
// port 0, which is closed again for the broker to take.
int freeLoopbackPort()
{
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    // Port stays 0 when bind or getsockname fails, and start then refuses to run.
    int port = 0;
    if (::bind(socket, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
        && ::getsockname(socket, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(socket);
    return port;
}

} // namespace

MosquittoBroker::MosquittoBroker()
    : m_port(freeLoopbackPort())
{
    // Merging standard error into standard output lets one readAll gather everything the broker
    // printed.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.setStandardInputFile(QProcess::nullDevice());
}

MosquittoBroker::~MosquittoBroker()
{
    stop();
}

QString MosquittoBroker::program()
{
    const QString found = QStandardPaths::findExecutable(QStringLiteral("mosquitto"));
    if (!found.isEmpty())
        return found;
    // /usr/sbin need not be on PATH; when neither search finds it the result is empty.
    return QStandardPaths::findExecutable(QStringLiteral("mosquitto"), {QStringLiteral("/usr/sbin")});
}

bool MosquittoBroker::runTool(const QString &program, const QStringList &arguments)
{
    QProcess tool;
    tool.setStandardInputFile(QProcess::nullDevice());
    tool.setWorkingDirectory(m_folder.path());
    tool.start(program, arguments);
    // Success needs the tool to finish within 30 seconds, end normally and exit with 0; a tool
    // that cannot start fails the wait.
    return tool.waitForFinished(30000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

bool MosquittoBroker::requireUser(const QString &user, const QByteArray &password)
{
    m_passwordFile = path(QStringLiteral("passwords"));
    // -c creates the file anew, so a second call replaces the earlier user; -b takes the password
    // from the arguments.
    return runTool(QStringLiteral("mosquitto_passwd"),
                   {QStringLiteral("-c"), QStringLiteral("-b"), m_passwordFile, user, QString::fromUtf8(password)});
}

bool MosquittoBroker::makeCa(const QString &name)
{
    // A self-signed CA valid for two days with an unencrypted key, written as name.key and
    // name.crt in the folder.
    return runTool(QStringLiteral("openssl"),
                   {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                    QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                    QStringLiteral("/CN=%1").arg(name), QStringLiteral("-keyout"), path(name + QStringLiteral(".key")),
                    QStringLiteral("-out"), path(name + QStringLiteral(".crt"))});
}

QString MosquittoBroker::useTls()
{
    const QString openssl = QStringLiteral("openssl");
    if (QStandardPaths::findExecutable(openssl).isEmpty() || !makeCa(QStringLiteral("ca")))
        return {};
    QFile extensions(path(QStringLiteral("server.ext")));
    if (!extensions.open(QIODevice::WriteOnly)
        || extensions.write("subjectAltName=IP:127.0.0.1,DNS:localhost\n") < 0)
        return {};
    extensions.close();
    // First a key and signing request for the server, then the CA made above signs it;
    // -CAcreateserial makes the serial file the signing needs.
    const bool made =
        runTool(openssl, {QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                          QStringLiteral("-nodes"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                          QStringLiteral("-keyout"), path(QStringLiteral("server.key")), QStringLiteral("-out"),
                          path(QStringLiteral("server.csr"))})
        && runTool(openssl, {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                             path(QStringLiteral("server.csr")), QStringLiteral("-CA"), path(QStringLiteral("ca.crt")),
                             QStringLiteral("-CAkey"), path(QStringLiteral("ca.key")), QStringLiteral("-CAcreateserial"),
                             QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-extfile"),
                             path(QStringLiteral("server.ext")), QStringLiteral("-out"),
                             path(QStringLiteral("server.crt"))});
    if (!made)
        return {};
    // Set only once every file exists, so a failed step leaves the configuration without TLS.
    m_tls = true;
    return path(QStringLiteral("ca.crt"));
}

QString MosquittoBroker::foreignCaFile()
{
    // This CA signed nothing the broker uses, so a client trusting only it should fail
    // verification.
    return makeCa(QStringLiteral("foreign")) ? path(QStringLiteral("foreign.crt")) : QString();
}

bool MosquittoBroker::writeConfig()
{
    // The listener binds to loopback only, on the port probed in the constructor.
    QByteArray config = "listener " + QByteArray::number(m_port) + " 127.0.0.1\n";
    if (m_passwordFile.isEmpty()) {
        // Without requireUser any client may connect.
        config += "allow_anonymous true\n";
    } else {
        config += "allow_anonymous false\n";
        config += "password_file " + QFile::encodeName(m_passwordFile) + '\n';
    }
    if (m_tls) {
        config += "cafile " + QFile::encodeName(path(QStringLiteral("ca.crt"))) + '\n';
        config += "certfile " + QFile::encodeName(path(QStringLiteral("server.crt"))) + '\n';
        config += "keyfile " + QFile::encodeName(path(QStringLiteral("server.key"))) + '\n';
    }
    // As root it would become its own user, who cannot read our private folder.
    if (::geteuid() == 0)
        config += "user root\n";
    // Retained messages live only as long as the process.
    config += "persistence false\nlog_dest stdout\n";
    QFile file(path(QStringLiteral("mosquitto.conf")));
    return file.open(QIODevice::WriteOnly) && file.write(config) == config.size();
}

bool MosquittoBroker::acceptsConnections() const
{
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address = loopback(m_port);
    const bool accepted = ::connect(socket, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(socket);
    return accepted;
}

bool MosquittoBroker::start()
{
    // Fails on a port of 0, a temporary folder that was not created, or a configuration that could
    // not be written.
    if (m_port == 0 || !m_folder.isValid() || !writeConfig())
        return false;
    m_process.start(program(), {QStringLiteral("-c"), path(QStringLiteral("mosquitto.conf"))});
    if (!m_process.waitForStarted())
        return false;
    const QDeadlineTimer deadline(10000);
    // Up to 10 seconds of connect attempts 20 ms apart; a broker that exits, for instance over a
    // bad configuration, ends the wait early.
    while (!deadline.hasExpired()) {
        if (m_process.state() != QProcess::Running)
            break;
        if (acceptsConnections())
            return true;
        QThread::msleep(20);
    }
    m_output += QString::fromLocal8Bit(m_process.readAll());
    return false;
}

void MosquittoBroker::stop()
{
    // Does nothing before start or after an earlier stop, which lets the destructor call it
    // unconditionally.
    if (m_process.state() == QProcess::NotRunning)
        return;
    // Asks the broker to end first and kills it only if it is still running after 5 seconds.
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished();
    }
    m_output += QString::fromLocal8Bit(m_process.readAll());
}

#include "filebyname.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

FileByName::FileByName(const QByteArray &name)
    : m_name(name)
{
    const QString decoded = QFile::decodeName(name);
    if (QFile::encodeName(decoded) == name) {
        m_path = decoded;
        return;
    }
    // O_PATH reads nothing and has no side effect on a device or a pipe;
    // whoever opens the descriptor's entry is checked for access then.
    m_descriptor = ::open(name.constData(), O_PATH | O_CLOEXEC);
    if (m_descriptor < 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    m_path = QStringLiteral("/proc/self/fd/%1").arg(m_descriptor);
}

FileByName::~FileByName()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

QString FileByName::displayName() const
{
    return QFile::decodeName(m_name);
}

#pragma once

#include <QString>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

// A pseudo-terminal whose slave side stands in for a serial device. Closing
// the master side hangs the line up, as unplugging a USB adapter does.
class PseudoTerminal
{
public:
    PseudoTerminal()
    {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master < 0)
            return;
        const char *name = ::grantpt(m_master) == 0 && ::unlockpt(m_master) == 0 ? ::ptsname(m_master) : nullptr;
        if (name)
            m_slavePath = QString::fromLocal8Bit(name);
        else
            hangUp();
    }
    ~PseudoTerminal() { hangUp(); }
    Q_DISABLE_COPY_MOVE(PseudoTerminal)

    bool isValid() const { return !m_slavePath.isEmpty(); }
    QString slavePath() const { return m_slavePath; }

    void hangUp()
    {
        if (m_master >= 0)
            ::close(m_master);
        m_master = -1;
    }

private:
    int m_master = -1;
    QString m_slavePath;
};

#pragma once

// A character device that takes whatever is written to it, for the tests of outputs that
// must be written into and never replaced. Run as root, it is a node of the test's own
// for the system's null device (1, 3): a fault that replaced it by a regular file must
// not replace the system's /dev/null, which every program on the machine uses. An
// ordinary user may not make device nodes; for one the system's /dev/null serves, which
// such a user cannot replace anyway.

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

class NullDevice
{
public:
    NullDevice()
    {
        if (::geteuid() != 0) {
            m_path = QStringLiteral("/dev/null");
            return;
        }
        const QString node = m_folder.filePath(QStringLiteral("null"));
        if (m_folder.isValid() &&
            ::mknod(QFile::encodeName(node).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0)
            m_path = node;
    }
    // Empty when root could not make the node here.
    QString path() const { return m_path; }
    bool isCharacterDevice() const
    {
        struct stat status = {};
        return ::lstat(QFile::encodeName(m_path).constData(), &status) == 0 &&
               S_ISCHR(status.st_mode);
    }

private:
    QTemporaryDir m_folder;
    QString m_path;
};

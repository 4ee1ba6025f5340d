/*
 * Finds which processes hold a device open by scanning a proc-style folder. processIds lists its
 * numeric entries, and for each one scanOpenFiles reads the links in that process's fd folder. A
 * link is examined only when its target lies under the device folder; it is then compared to the
 * wanted device through FileIdentity, so different paths to one character device match. Program
 * names come from each process's comm file. Outside Unix, find returns an empty result.
 */
#include "diagnostics/deviceholders.h"

#include <QDir>
#include <QFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <climits>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// The numbered entries of the process folder.
QList<qint64> processIds(const QString &procRoot)
{
    QList<qint64> pids;
    const QStringList names = QDir(procRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        bool ok = false;
        const qint64 pid = name.toLongLong(&ok);
        // Names that are not numbers fail toLongLong and are skipped, as are zero and negative
        // numbers.
        if (ok && pid > 0)
            pids << pid;
    }
    return pids;
}

QString programName(const QString &procRoot, qint64 pid)
{
    QFile comm(QStringLiteral("%1/%2/comm").arg(procRoot).arg(pid));
    if (comm.open(QIODevice::ReadOnly))
        return QString::fromLocal8Bit(comm.readLine(256)).trimmed();
    return QString();
}

#ifdef Q_OS_UNIX
// What makes two names the same device: for a device node its device number, for any
// other file (a test's stand-in) the file itself.
struct FileIdentity
{
    bool valid = false;
    bool characterDevice = false;
    dev_t device = 0;
    ino_t inode = 0;
    dev_t represents = 0;

    static FileIdentity of(const QByteArray &path)
    {
        struct stat status;
        // stat follows links, so a by-id path resolves to its device node. A path stat cannot
        // reach gives an invalid identity, which matches nothing.
        return ::stat(path.constData(), &status) == 0 ? of(status) : FileIdentity();
    }

    static FileIdentity of(const struct stat &status)
    {
        FileIdentity identity;
        identity.valid = true;
        identity.characterDevice = S_ISCHR(status.st_mode);
        identity.device = status.st_dev;
        identity.inode = status.st_ino;
        identity.represents = status.st_rdev;
        return identity;
    }

    bool sameAs(const FileIdentity &other) const
    {
        if (!valid || !other.valid || characterDevice != other.characterDevice)
            return false;
        // Character devices compare by st_rdev, the device they represent, so two nodes for one
        // tty match. Other files compare by filesystem and inode, and a character device never
        // matches a file that is not one.
        return characterDevice ? represents == other.represents
                               : device == other.device && inode == other.inode;
    }
};

enum class FdScan
{
    Holds,
    DoesNotHold,
    Unreadable,
};

// Only a file under the device folder can be the device: the rest of a process's files
// (sockets and pipes read as "socket:[123]", regular files) are passed over on their
// name alone, so a desktop's tens of thousands of open files cost one readlink each.
FdScan scanOpenFiles(const QByteArray &fdFolder, const QByteArray &devicePrefix,
                     const FileIdentity &wanted)
{
    DIR *folder = ::opendir(fdFolder.constData());
    if (!folder)
        return errno == EACCES || errno == EPERM ? FdScan::Unreadable : FdScan::DoesNotHold;
    FdScan result = FdScan::DoesNotHold;
    char target[PATH_MAX];
    while (const dirent *entry = ::readdir(folder)) {
        // Skips "." and "..".
        if (entry->d_name[0] == '.')
            continue;
        // readlinkat writes no terminating zero. A length that fills the whole buffer may be
        // truncated, so that target is skipped.
        const ssize_t length = ::readlinkat(::dirfd(folder), entry->d_name, target, sizeof target);
        if (length <= 0 || size_t(length) >= sizeof target ||
            !QByteArray::fromRawData(target, int(length)).startsWith(devicePrefix))
            continue;
        struct stat status;
        // With flags 0, fstatat follows the fd link and reports on the open file itself.
        if (::fstatat(::dirfd(folder), entry->d_name, &status, 0) == 0 &&
            FileIdentity::of(status).sameAs(wanted)) {
            result = FdScan::Holds;
            // One matching descriptor is enough for a process, so the scan of its folder stops
            // there.
            break;
        }
    }
    ::closedir(folder);
    return result;
}
#endif

} // namespace

DeviceHolders DeviceHolders::find(const QString &procRoot, const QString &devRoot,
                                  const QString &devicePath)
{
    DeviceHolders found;
#ifdef Q_OS_UNIX
    // The trailing slash keeps a sibling such as "/devx/..." from passing the prefix test for
    // "/dev".
    const QByteArray devicePrefix = QFile::encodeName(devRoot) + '/';
    const FileIdentity wanted = FileIdentity::of(QFile::encodeName(devicePath));
    // Without a device to compare against, no process is scanned.
    if (!wanted.valid)
        return found;
    for (const qint64 pid : processIds(procRoot)) {
        const QByteArray fdFolder =
            QFile::encodeName(QStringLiteral("%1/%2/fd").arg(procRoot).arg(pid));
        switch (scanOpenFiles(fdFolder, devicePrefix, wanted)) {
        case FdScan::Holds:
            found.holders << DeviceHolder{pid, programName(procRoot, pid)};
            break;
        case FdScan::Unreadable:
            // Unreadable processes are only counted; nothing more is known of them.
            ++found.unreadableProcesses;
            break;
        case FdScan::DoesNotHold:
            break;
        }
    }
#else
    Q_UNUSED(procRoot)
    Q_UNUSED(devRoot)
    Q_UNUSED(devicePath)
#endif
    return found;
}

QList<qint64> processesNamed(const QString &procRoot, const QString &program)
{
    QList<qint64> pids;
    for (const qint64 pid : processIds(procRoot)) {
        // The name must equal the trimmed comm text exactly, with case kept.
        if (programName(procRoot, pid) == program)
            pids << pid;
    }
    return pids;
}

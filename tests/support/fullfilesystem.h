#pragma once

// A folder on a file system that fills up, for the tests of what a full disk does to
// the files the programs write.
//
// Run as root, it is a small tmpfs of its own, mounted over a temporary folder and
// unmounted again at the end: fill() then takes all its free space, and a write fails
// as on any full disk, "No space left on device", in this process and in any other.
// Otherwise (no right to mount) fill() limits the size a file of this process may grow
// to (RLIMIT_FSIZE, with SIGXFSZ ignored so that the write fails instead of ending the
// process): a write past it fails with "File too large". That binds this process only.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

class FullFileSystem
{
public:
    // `bytes`: the size of the file system, enough for what a test puts there first.
    explicit FullFileSystem(int bytes = 1 << 20)
    {
        if (!m_folder.isValid())
            return;
        if (::geteuid() == 0) {
            const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
            m_mounted = ::mount("tmpfs", QFile::encodeName(m_folder.path()).constData(), "tmpfs", 0,
                                options.constData()) == 0;
        }
        m_usable = m_mounted || ::geteuid() != 0;
    }
    ~FullFileSystem()
    {
        empty();
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder.path()).constData(), MNT_DETACH);
    }
    FullFileSystem(const FullFileSystem &) = delete;
    FullFileSystem &operator=(const FullFileSystem &) = delete;

    // False when root could not mount the tmpfs.
    bool isUsable() const { return m_usable; }
    // A real file system of its own, full for every process.
    bool isMounted() const { return m_mounted; }
    QString path() const { return m_folder.path(); }
    QString filePath(const QString &name) const { return m_folder.filePath(name); }
    // What the system says when a write does not fit.
    QString reason() const
    {
        return m_mounted ? QStringLiteral("No space left on device")
                         : QStringLiteral("File too large");
    }

    // Leaves no room for another byte.
    bool fill()
    {
        if (m_mounted) {
            QFile filler(filePath(QStringLiteral(".filler")));
            if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
                return false;
            const QByteArray block(64 * 1024, 'f');
            while (filler.write(block) > 0) {
            }
            return true;
        }
        m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        if (::getrlimit(RLIMIT_FSIZE, &m_saved) != 0)
            return false;
        rlimit limited = m_saved;
        limited.rlim_cur = 16; // less than any file a test writes
        m_limited = ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
        return m_limited;
    }
    // Room again, for a test's own checks.
    void empty()
    {
        if (m_mounted)
            QFile::remove(filePath(QStringLiteral(".filler")));
        if (m_limited) {
            ::setrlimit(RLIMIT_FSIZE, &m_saved);
            std::signal(SIGXFSZ, m_savedHandler);
            m_limited = false;
        }
    }
    // The folder's entries, the filler left out.
    QStringList entries(const QString &folder = QString()) const
    {
        QStringList names =
            QDir(folder.isEmpty() ? path() : folder)
                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
        names.removeAll(QStringLiteral(".filler"));
        return names;
    }

private:
    QTemporaryDir m_folder;
    bool m_mounted = false;
    bool m_usable = false;
    bool m_limited = false;
    rlimit m_saved{};
    void (*m_savedHandler)(int) = nullptr;
};

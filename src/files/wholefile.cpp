#include "files/wholefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// A file opened for writing through the system's own calls, so that each call's failure
// is seen where it happens, with the system's words for it.
class NativeFile
{
public:
    NativeFile() = default;
    NativeFile(const NativeFile &) = delete;
    NativeFile &operator=(const NativeFile &) = delete;
    ~NativeFile() { close(); }

    bool create(const QString &path);       // a new file only
    bool openExisting(const QString &path); // for writing, not truncated
    bool writeAll(const QByteArray &bytes);
    bool rewind();
    bool truncate(qint64 size);
    bool sync();
    bool close();
#ifndef Q_OS_WIN
    // The mode and owner of the file it replaces (the owner only when root writes it).
    void takeOver(const struct stat &replaced);
#endif
    QString errorString() const
    {
        return m_error;
    }

private:
    bool fail();
#ifdef Q_OS_WIN
    HANDLE m_handle = INVALID_HANDLE_VALUE;
#else
    int m_fd = -1;
#endif
    QString m_error;
};

#ifdef Q_OS_WIN

const wchar_t *nativePath(const QString &path)
{
    return reinterpret_cast<const wchar_t *>(path.utf16());
}

bool NativeFile::fail()
{
    m_error = qt_error_string(int(GetLastError()));
    return false;
}

bool NativeFile::create(const QString &path)
{
    const QString native = QDir::toNativeSeparators(path);
    m_handle = CreateFileW(nativePath(native), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    return m_handle != INVALID_HANDLE_VALUE || fail();
}

bool NativeFile::openExisting(const QString &path)
{
    const QString native = QDir::toNativeSeparators(path);
    m_handle = CreateFileW(nativePath(native), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    return m_handle != INVALID_HANDLE_VALUE || fail();
}

bool NativeFile::writeAll(const QByteArray &bytes)
{
    const char *at = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        DWORD written = 0;
        const DWORD chunk = DWORD(std::min<qint64>(left, 1 << 20));
        if (!WriteFile(m_handle, at, chunk, &written, nullptr))
            return fail();
        at += written;
        left -= written;
    }
    return true;
}

bool NativeFile::rewind()
{
    LARGE_INTEGER start{};
    return SetFilePointerEx(m_handle, start, nullptr, FILE_BEGIN) || fail();
}

bool NativeFile::truncate(qint64 size)
{
    LARGE_INTEGER end{};
    end.QuadPart = size;
    return (SetFilePointerEx(m_handle, end, nullptr, FILE_BEGIN) && SetEndOfFile(m_handle)) ||
           fail();
}

bool NativeFile::sync()
{
    return FlushFileBuffers(m_handle) || fail();
}

bool NativeFile::close()
{
    if (m_handle == INVALID_HANDLE_VALUE)
        return true;
    const BOOL closed = CloseHandle(m_handle);
    m_handle = INVALID_HANDLE_VALUE;
    return closed || fail();
}

#else

QByteArray nativePath(const QString &path)
{
    return QFile::encodeName(path);
}

bool NativeFile::fail()
{
    m_error = qt_error_string(errno);
    return false;
}

bool NativeFile::create(const QString &path)
{
    // The mode a new file gets anywhere, less the user's umask.
    m_fd = ::open(nativePath(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    return m_fd >= 0 || fail();
}

bool NativeFile::openExisting(const QString &path)
{
    // A FIFO waits here for its reader, as the shell's redirection does.
    m_fd = ::open(nativePath(path).constData(), O_WRONLY | O_CLOEXEC);
    return m_fd >= 0 || fail();
}

bool NativeFile::writeAll(const QByteArray &bytes)
{
    const char *at = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(m_fd, at, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return fail();
        at += written;
        left -= written;
    }
    return true;
}

bool NativeFile::rewind()
{
    return ::lseek(m_fd, 0, SEEK_SET) == 0 || fail();
}

bool NativeFile::truncate(qint64 size)
{
    return ::ftruncate(m_fd, off_t(size)) == 0 || fail();
}

bool NativeFile::sync()
{
    return ::fsync(m_fd) == 0 || fail();
}

bool NativeFile::close()
{
    if (m_fd < 0)
        return true;
    const int closed = ::close(m_fd);
    m_fd = -1;
    return closed == 0 || fail();
}

void NativeFile::takeOver(const struct stat &replaced)
{
    // Neither is the content: a failure leaves the new file with the usual mode.
    if (::geteuid() == 0)
        (void)::fchown(m_fd, replaced.st_uid, replaced.st_gid);
    (void)::fchmod(m_fd, replaced.st_mode & 07777);
}

#endif

// What the path names once its symbolic links are followed.
struct Target
{
    enum class Kind
    {
        Missing,
        Regular,
        Directory,
        Special, // a device, a FIFO, a socket
    };
    QString path;
    Kind kind = Kind::Missing;
#ifndef Q_OS_WIN
    struct stat status = {};
#endif
};

#ifdef Q_OS_WIN

bool findTarget(const QString &path, Target *target, QString *)
{
    const QFileInfo info(path);
    target->path = info.absoluteFilePath();
    if (!info.exists())
        target->kind = Target::Kind::Missing;
    else if (info.isDir())
        target->kind = Target::Kind::Directory;
    else if (info.isFile())
        target->kind = Target::Kind::Regular;
    else
        target->kind = Target::Kind::Special;
    return true;
}

bool targetWritable(const Target &target, QString *errorString)
{
    if (QFileInfo(target.path).isWritable())
        return true;
    *errorString = qt_error_string(ERROR_ACCESS_DENIED);
    return false;
}

bool replace(const QString &from, const QString &to, QString *errorString)
{
    const QString nativeFrom = QDir::toNativeSeparators(from);
    const QString nativeTo = QDir::toNativeSeparators(to);
    if (MoveFileExW(nativePath(nativeFrom), nativePath(nativeTo),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    *errorString = qt_error_string(int(GetLastError()));
    return false;
}

#else

// Whether a symbolic link may be followed. In a folder that everyone may write to and
// whose sticky bit is set, only a link of this user or of the folder's owner is.
bool mayFollow(const struct stat &link, const QString &folder, QString *errorString)
{
    struct stat shared = {};
    if (::stat(nativePath(folder).constData(), &shared) != 0)
        return true; // the link's own lookup says what is wrong with the folder
    const bool sharedSticky = (shared.st_mode & S_ISVTX) && (shared.st_mode & S_IWOTH);
    if (!sharedSticky || link.st_uid == ::geteuid() || link.st_uid == shared.st_uid)
        return true;
    *errorString = QCoreApplication::translate(
                       "WholeFile", "it is a symbolic link that another user made in the shared "
                                    "folder \"%1\", so it is not followed")
                       .arg(QDir::toNativeSeparators(folder));
    return false;
}

bool findTarget(const QString &path, Target *target, QString *errorString)
{
    constexpr int maxLinks = 40; // as the kernel follows at most
    QString current = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    for (int links = 0;; ++links) {
        struct stat status = {};
        if (::lstat(nativePath(current).constData(), &status) != 0) {
            if (errno != ENOENT) {
                *errorString = qt_error_string(errno);
                return false;
            }
            target->path = current;
            target->kind = Target::Kind::Missing;
            return true;
        }
        if (!S_ISLNK(status.st_mode)) {
            target->path = current;
            target->status = status;
            target->kind = S_ISREG(status.st_mode) ? Target::Kind::Regular
                           : S_ISDIR(status.st_mode) ? Target::Kind::Directory
                                                     : Target::Kind::Special;
            return true;
        }
        if (links == maxLinks) {
            *errorString = qt_error_string(ELOOP);
            return false;
        }
        const QFileInfo link(current);
        if (!mayFollow(status, link.absolutePath(), errorString))
            return false;
        current = QDir::cleanPath(link.symLinkTarget());
    }
}

bool targetWritable(const Target &target, QString *errorString)
{
    if (::access(nativePath(target.path).constData(), W_OK) == 0)
        return true;
    *errorString = qt_error_string(errno);
    return false;
}

bool replace(const QString &from, const QString &to, QString *errorString)
{
    if (::rename(nativePath(from).constData(), nativePath(to).constData()) != 0) {
        *errorString = qt_error_string(errno);
        return false;
    }
    // The new name lasts once the folder is on the disk too; a file system that cannot
    // flush a folder has written the file all the same.
    const int folder =
        ::open(nativePath(QFileInfo(to).absolutePath()).constData(), O_RDONLY | O_CLOEXEC);
    if (folder >= 0) {
        (void)::fsync(folder);
        ::close(folder);
    }
    return true;
}

#endif

// A device or a FIFO takes the bytes as they come; it has nothing to flush or replace.
bool writeInto(const Target &target, const QByteArray &content, QString *errorString)
{
    NativeFile file;
    if (file.openExisting(target.path) && file.writeAll(content) && file.close())
        return true;
    *errorString = file.errorString();
    return false;
}

// For a folder in which no file can be made: the target is written over where it is.
// A failure part-way puts its earlier bytes back, as far as the disk lets it.
bool writeInPlace(const Target &target, const QByteArray &content, QString *errorString)
{
    QFile earlierFile(target.path);
    if (!earlierFile.open(QIODevice::ReadOnly)) {
        *errorString = earlierFile.errorString();
        return false;
    }
    const QByteArray earlier = earlierFile.readAll();
    earlierFile.close();

    NativeFile file;
    if (!file.openExisting(target.path)) {
        *errorString = file.errorString();
        return false;
    }
    if (file.writeAll(content) && file.truncate(content.size()) && file.sync() && file.close())
        return true;
    *errorString = file.errorString();
    if (file.rewind() && file.writeAll(earlier) && file.truncate(earlier.size()))
        file.sync();
    file.close();
    return false;
}

QString temporaryName(const Target &target)
{
    const QFileInfo info(target.path);
    return info.dir().filePath(
        QStringLiteral(".%1.%2.new")
            .arg(info.fileName())
            .arg(QRandomGenerator::global()->generate() & 0xFFFFFF, 6, 16, QLatin1Char('0')));
}

bool readsBack(const QString &path, const QByteArray &content, QString *errorString)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *errorString = file.errorString();
        return false;
    }
    const QByteArray found = file.read(content.size() + 1);
    if (file.error() != QFileDevice::NoError) {
        *errorString = file.errorString();
        return false;
    }
    if (found == content)
        return true;
    *errorString = QCoreApplication::translate(
                       "WholeFile", "what it holds now is not what was written (%1 bytes of %2)")
                       .arg(found.size())
                       .arg(content.size());
    return false;
}

// Whether the target is something a write may go to.
bool mayReplace(const Target &target, QString *errorString)
{
    switch (target.kind) {
    case Target::Kind::Directory:
        *errorString = QCoreApplication::translate("WholeFile", "Filename refers to a directory");
        return false;
    case Target::Kind::Regular:
        return targetWritable(target, errorString);
    case Target::Kind::Special:
    case Target::Kind::Missing:
        break;
    }
    return true;
}

// A new file beside the target, under a name no file has.
bool createBeside(const Target &target, NativeFile *file, QString *temporary)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        *temporary = temporaryName(target);
        if (file->create(*temporary))
            return true;
        if (!QFileInfo::exists(*temporary))
            return false;
        // A name taken by chance: another one.
    }
    return false;
}

} // namespace

namespace WholeFile {

bool mayWrite(const QString &path, QString *errorString)
{
    Target target;
    if (!findTarget(path, &target, errorString) || !mayReplace(target, errorString))
        return false;
    if (target.kind == Target::Kind::Special)
        return true;
    NativeFile file;
    QString temporary;
    if (!createBeside(target, &file, &temporary)) {
        *errorString = file.errorString();
        return false;
    }
    file.close();
    QFile::remove(temporary);
    return true;
}

bool write(const QString &path, const QByteArray &content, QString *errorString,
           const Options &options)
{
    QString ignored;
    QString &reason = errorString ? *errorString : ignored;
    Target target;
    if (!findTarget(path, &target, &reason) || !mayReplace(target, &reason))
        return false;
    if (target.kind == Target::Kind::Special)
        return writeInto(target, content, &reason);

    NativeFile file;
    QString temporary;
    if (!createBeside(target, &file, &temporary)) {
        if (options.inPlaceFallback && target.kind == Target::Kind::Regular)
            return writeInPlace(target, content, &reason);
        reason = file.errorString();
        return false;
    }
#ifndef Q_OS_WIN
    if (target.kind == Target::Kind::Regular)
        file.takeOver(target.status);
#endif
    if (!file.writeAll(content) || !file.sync() || !file.close() ||
        !replace(temporary, target.path, &reason)) {
        if (!file.errorString().isEmpty())
            reason = file.errorString();
        file.close();
        QFile::remove(temporary);
        return false;
    }
    if (options.readBack && !readsBack(target.path, content, &reason)) {
        if (target.kind == Target::Kind::Missing)
            QFile::remove(target.path);
        return false;
    }
    return true;
}

} // namespace WholeFile

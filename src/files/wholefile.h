#pragma once

#include <QByteArray>
#include <QString>

// Writes a file whole, so that afterwards it holds either every new byte or what it held
// before, and a failure says why in the system's words ("No space left on device").
//
// The bytes go to a new file beside the target; every write is checked, the file is
// flushed to the disk (fsync) and closed with its error looked at, and only then does it
// take the target's name. A buffered QSaveFile cannot promise this: on Qt 6.4 a commit
// whose flush fails for a full disk returns true and leaves an empty file in the
// target's place.
//
// A target that is a device or a FIFO is written into, never replaced. A symbolic link
// is followed to the file it names, except one in a folder that everyone may write to
// and whose sticky bit is set (such as /tmp) that belongs neither to this user nor to
// the folder's owner: someone else may have put it there to have another file
// overwritten, so it is refused, as the kernel's protected_symlinks refuses it.
namespace WholeFile {

struct Options
{
    // When no new file can be made in the target's folder (a settings file in a folder
    // the user may not create files in) but the target itself may be written, it is
    // written over in place, and its earlier bytes are put back if that fails.
    bool inPlaceFallback = false;
    // The file counts as written only once it reads back equal to what was meant; a new
    // file that does not is removed again.
    bool readBack = false;
};

// False, with the reason in errorString, when the file could not be written whole.
bool write(const QString &path, const QByteArray &content, QString *errorString,
           const Options &options = Options());

// Whether write() could make the file now: the path leads where it may, and a new file
// can be made beside the target (a device or FIFO is not opened). Nothing is changed.
bool mayWrite(const QString &path, QString *errorString);

} // namespace WholeFile

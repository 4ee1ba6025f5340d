#pragma once

#include <QString>

// Where the port-settings file PortSet.ini lives.
namespace SettingsLocation {

// The file's name, in whichever folder holds it.
QString fileName();

// The uninstaller that the Windows installer leaves beside the program it installed.
QString windowsUninstaller();

// Where the file lives, and why there.
struct Choice
{
    QString file;
    // The program is an installed copy: its desktop entry, named by `desktopEntry`, lies
    // in ../share/applications beside its folder, or on Windows the installer's
    // uninstaller stands beside it.
    bool installed = false;
    // A copy that is not installed, whose folder takes no file: it keeps the file in the
    // user's folder instead, which the user should be told once.
    bool programFolderUnwritable = false;

    bool besideProgram() const { return !installed && !programFolderUnwritable; }
};

// Beside the program when the program is not an installed copy and a file can be made in
// its folder, so a copy run from its build folder or a memory stick keeps its port with
// it. Otherwise in `userConfigFolder`, the user's configuration folder for this program.
// Whether the folder takes a file is tried by making one (and removing it): Windows
// reports a folder under Program Files as writable whatever its access lists say.
Choice choose(const QString &programFolder, const QString &userConfigFolder,
              const QString &desktopEntry);
// The file that choose() names.
QString portSettingsFile(const QString &programFolder, const QString &userConfigFolder,
                         const QString &desktopEntry);

// Whether a new file can be made in the folder, tried by making one.
bool takesNewFiles(const QString &folder);

} // namespace SettingsLocation

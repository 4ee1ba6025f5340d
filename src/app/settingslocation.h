#pragma once

#include <QString>

// Where the port-settings file PortSet.ini lives.
namespace SettingsLocation {

// The file's name, in whichever folder holds it.
QString fileName();

// The uninstaller that the Windows installer leaves beside the program it installed.
QString windowsUninstaller();

// Beside the program when the program's folder is writable and the program is not an
// installed copy, so a copy run from its build folder or a memory stick keeps its port
// with it (as it always has). An installed copy (its desktop entry, named by
// `desktopEntry`, lies in ../share/applications beside its folder; on Windows the
// installer's uninstaller stands beside it) or one in a folder the user may not write
// keeps the file in `userConfigFolder`, the user's configuration folder for this
// program. (Windows reports a folder under Program Files as writable whatever its
// access rights say, so there only the uninstaller tells an installed copy.)
QString portSettingsFile(const QString &programFolder, const QString &userConfigFolder,
                         const QString &desktopEntry);

} // namespace SettingsLocation

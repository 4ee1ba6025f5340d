/*
 * Decides where the port-settings file lives. choose() first looks for signs of an installed copy:
 * a desktop entry under ../share/applications next to the program folder, or the Windows
 * uninstaller beside the program. For a copy that is not installed, it tries to make a file in the
 * program folder. The file goes beside the program only when neither check rules that out;
 * otherwise it goes in the user's configuration folder. portSettingsFile() returns only the path
 * that choose() picked.
 */
#include "app/settingslocation.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace SettingsLocation {

QString fileName()
{
    return QStringLiteral("PortSet.ini");
}

QString windowsUninstaller()
{
    // The installer's script (packaging/windows/installer.nsi.in) names it so too.
    return QStringLiteral("uninstall.exe");
}

bool takesNewFiles(const QString &folder)
{
    // A folder that does not exist, or a path that names a plain file, counts as taking no files,
    // and nothing is made.
    if (!QFileInfo(folder).isDir())
        return false;
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".ks936-write-test-XXXXXX")));
    return probe.open(); // and it is removed again as it goes
}

Choice choose(const QString &programFolder, const QString &userConfigFolder,
              const QString &desktopEntry)
{
    const QDir folder(programFolder);
    Choice choice;
    choice.installed = QFileInfo::exists(folder.filePath(QStringLiteral("../share/applications/") +
                                                         desktopEntry)) ||
                       QFileInfo::exists(folder.filePath(windowsUninstaller()));
    // An installed copy is never probed, so this flag stays false for it and its file always goes
    // to the user's folder.
    choice.programFolderUnwritable = !choice.installed && !takesNewFiles(programFolder);
    choice.file = choice.besideProgram() ? folder.filePath(fileName())
                                         : QDir(userConfigFolder).filePath(fileName());
    return choice;
}

QString portSettingsFile(const QString &programFolder, const QString &userConfigFolder,
                         const QString &desktopEntry)
{
    return choose(programFolder, userConfigFolder, desktopEntry).file;
}

} // namespace SettingsLocation

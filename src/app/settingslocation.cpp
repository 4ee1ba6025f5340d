#include "app/settingslocation.h"

#include <QDir>
#include <QFileInfo>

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

QString portSettingsFile(const QString &programFolder, const QString &userConfigFolder,
                         const QString &desktopEntry)
{
    const QDir folder(programFolder);
    const bool installed = QFileInfo::exists(folder.filePath(
                               QStringLiteral("../share/applications/") + desktopEntry)) ||
                           QFileInfo::exists(folder.filePath(windowsUninstaller()));
    const QFileInfo folderInfo(programFolder);
    const bool writable = folderInfo.isDir() && folderInfo.isWritable();
    if (writable && !installed)
        return folder.filePath(fileName());
    return QDir(userConfigFolder).filePath(fileName());
}

} // namespace SettingsLocation

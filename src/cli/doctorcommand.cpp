#include "cli/doctorcommand.h"

#include "app/settingslocation.h"
#include "cli/console.h"
#include "diagnostics/portcheck.h"
#include "serial/portmap.h"
#include "text/visibletext.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

// The window's PortSet.ini, found as the window finds it, so that COMn is the window's.
QString windowPortSettingsFile()
{
    return SettingsLocation::portSettingsFile(
        QCoreApplication::applicationDirPath(),
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
            .filePath(QStringLiteral("ks936-config")),
        QStringLiteral(KS936_APP_ID ".desktop"));
}

PortCheckReport checkPort(const PortCheck &check, const QString &port)
{
    static const QRegularExpression comName(QStringLiteral("^COM(\\d+)$"));
    const QRegularExpressionMatch com = comName.match(port);
    if (!com.hasMatch())
        return check.checkDevice(port);
    // Only the map is read: the check opens no port.
    PortMap portMap(windowPortSettingsFile(), systemSerialPorts, systemPortNumbering());
    portMap.refresh();
    const QString device = portMap.systemName(com.captured(1).toInt());
    return check.checkDevice(device,
                             device.isEmpty() ? port : QStringLiteral("%1 (%2)").arg(port, device));
}

} // namespace

ExitStatus doctorCommand(const CliRequest &request)
{
    const PortCheck check;
    const PortCheckReport report =
        request.port.isEmpty() ? check.checkAll() : checkPort(check, request.port);
    // Process names and adapters' own texts are shown, never obeyed.
    if (!Console::writeText(VisibleText::ofLines(report.text()))) {
        Console::message(QStringLiteral("doctor: cannot write to standard output"));
        return ExitStatus::UsageError;
    }
    return report.allUsable() ? ExitStatus::Success : ExitStatus::NoAnswer;
}

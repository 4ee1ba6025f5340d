/*
 * Finds out why a serial port may fail to open and builds a PortCheckReport of findings. On Linux
 * and other non-Windows systems it works from the outside: SerialSysfs describes each tty line and
 * the USB adapter behind it, stat and the group file give the permission verdict, and
 * DeviceHolders scans the process table for programs holding the node. On Windows every public
 * call builds a fresh PnpPortCheck from the system's SERIALCOMM list and Plug and Play devices, so
 * each call reads the system anew. explainOpenFailure runs checkDevice and keeps only the findings
 * marked as problems.
 */
#include "diagnostics/portcheck.h"

#include "diagnostics/deviceholders.h"
#include "diagnostics/groupfile.h"
#include "diagnostics/serialsysfs.h"
#include "serial/portmap.h"

#ifdef Q_OS_WIN
#include "diagnostics/pnpportcheck.h"
#include "serial/winserialports.h"
#endif

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

#include <algorithm>
#include <optional>

namespace {

#ifndef Q_OS_WIN

// "FTDI, USB 0403:6001 (FT232R USB UART, FTDI, serial A1B2C3)"
QString describeAdapter(const UsbAdapter &adapter)
{
    // Product and manufacturer are each kept only when non-empty and not already listed, so an
    // adapter whose product and manufacturer strings are the same shows that name once.
    QStringList names;
    for (const QString &name : {adapter.product, adapter.manufacturer}) {
        if (!name.isEmpty() && !names.contains(name))
            names << name;
    }
    if (!adapter.serialNumber.isEmpty())
        names << PortCheck::tr("serial %1").arg(adapter.serialNumber);
    // Without a known chip the ids are still shown, so an unknown adapter can be looked up by its
    // vendor and product id.
    QString text =
        adapter.chip ? QStringLiteral("%1, USB %2").arg(adapter.chip->family, adapter.ids())
                     : PortCheck::tr("USB %1, a chip this check does not know").arg(adapter.ids());
    if (!names.isEmpty())
        text += QStringLiteral(" (%1)").arg(names.join(QStringLiteral(", ")));
    return text;
}

// Shared by busyFindings, for a port held by brltty, and by presenceFindings, for an adapter that
// has no line while brltty runs.
QString brlttyAdvice()
{
    return PortCheck::tr(
        "brltty, the braille display service, takes some USB serial adapters for "
        "itself. If you use no braille display, remove it (on Debian and Ubuntu):\n"
        "sudo apt-get remove brltty\n"
        "Otherwise keep its udev rules away from adapters by hiding its rule file, then "
        "plug the adapter in again:\n"
        "sudo ln -s /dev/null /etc/udev/rules.d/85-brltty.rules");
}

QString modemManagerAdvice(const std::optional<UsbAdapter> &adapter)
{
    QString advice =
        PortCheck::tr("ModemManager probes newly plugged USB serial adapters for a modem. "
                      "Stop it for now:\n"
                      "sudo systemctl stop ModemManager\n");
    // Without the adapter's ids no udev rule can be written, so the only lasting advice is to
    // disable the service altogether.
    if (!adapter)
        return advice + PortCheck::tr("If you use no modem, keep it stopped:\n"
                                      "sudo systemctl disable ModemManager");
    // Pads to four lower-case hex digits, as udev's idVendor and idProduct attributes are written:
    // vendor 0x403 becomes "0403".
    const auto hex = [](quint16 id) {
        return QStringLiteral("%1").arg(id, 4, 16, QLatin1Char('0'));
    };
    return advice + PortCheck::tr("To keep it away from this adapter for good, put this line into "
                                  "/etc/udev/rules.d/99-serial-adapter-no-modemmanager.rules:\n"
                                  "ATTRS{idVendor}==\"%1\", ATTRS{idProduct}==\"%2\", "
                                  "ENV{ID_MM_DEVICE_IGNORE}=\"1\"\n"
                                  "then load it and plug the adapter in again:\n"
                                  "sudo udevadm control --reload-rules")
                        .arg(hex(adapter->vendorId), hex(adapter->productId));
}

// Each holder DeviceHolders finds becomes its own Busy problem. The advice is chosen by exact
// program name. An empty name is shown as "a program", but it is still compared as empty, so it
// gets the generic "Close" advice.
QList<PortFinding> busyFindings(const SystemRoots &roots, const QString &node,
                                const std::optional<UsbAdapter> &adapter)
{
    const DeviceHolders found = DeviceHolders::find(roots.proc, roots.dev, node);
    QList<PortFinding> findings;
    for (const DeviceHolder &holder : found.holders) {
        const QString program =
            holder.program.isEmpty() ? PortCheck::tr("a program") : holder.program;
        PortFinding finding{PortFinding::Kind::Busy, true,
                            PortCheck::tr("held by %1 (pid %2)").arg(program).arg(holder.pid),
                            QString()};
        if (holder.program == QLatin1String("ModemManager"))
            finding.advice = modemManagerAdvice(adapter);
        else if (holder.program == QLatin1String("brltty"))
            finding.advice = brlttyAdvice();
        else
            finding.advice = PortCheck::tr("Close %1, then try again.").arg(program);
        findings << finding;
    }
    // With no holder, one Busy finding that is not a problem is returned. Its text says how many
    // processes could not be read, because a holder may hide among them.
    if (findings.isEmpty()) {
        QString text = PortCheck::tr("no other program holds it");
        if (found.unreadableProcesses > 0)
            text = (found.unreadableProcesses == 1
                        ? PortCheck::tr(
                              "no program that could be looked at holds it; 1 process of another "
                              "user could not be looked at")
                        : PortCheck::tr(
                              "no program that could be looked at holds it; %1 processes of other "
                              "users could not be looked at"))
                       .arg(found.unreadableProcesses);
        findings << PortFinding{PortFinding::Kind::Busy, false, text, QString()};
    }
    return findings;
}

#ifdef Q_OS_UNIX
// Renders the mode the way ls does. Bit 8 down to bit 0 map to r,w,x repeating through (8 - bit) %
// 3, so a character device with mode 0660 renders as "crw-rw----".
QString modeText(mode_t mode)
{
    QString text = S_ISCHR(mode) ? QStringLiteral("c") : QStringLiteral("-");
    const char letters[] = "rwx";
    for (int bit = 8; bit >= 0; --bit)
        text += (mode & (1u << bit)) ? QLatin1Char(letters[(8 - bit) % 3]) : QLatin1Char('-');
    return text;
}

// Returns nothing when stat fails, so a node that cannot be examined gives no permission finding
// at all rather than a false problem.
std::optional<PortFinding> permissionFinding(const QString &node, const QString &groupFile,
                                             const UserIdentity &user)
{
    struct stat status;
    if (::stat(QFile::encodeName(node).constData(), &status) != 0)
        return std::nullopt;
    const GroupFile groups = GroupFile::read(groupFile);
    const QString group = groups.name(status.st_gid);
    const QString mode = modeText(status.st_mode);
    const bool inGroupNow = user.groups.contains(status.st_gid);
    // A class of users may use the port only if it has both read and write, hence the 06 mask.
    // Shift 6 is the owner, shift 3 the group and shift 0 the others.
    const auto allows = [&](int shift) { return ((status.st_mode >> shift) & 06) == 06; };
    // inGroupNow comes from the user's current groups, not from the group file. A user who was
    // only just added to the group still fails here and reaches the log-out advice below.
    const bool mayUse = user.uid == 0 || (user.uid == status.st_uid && allows(6)) ||
                        (inGroupNow && allows(3)) || allows(0);
    const QString owned = PortCheck::tr("group %1, mode %2").arg(group, mode);
    if (mayUse)
        return PortFinding{PortFinding::Kind::Permission, false,
                           PortCheck::tr("%1; this user may use it").arg(owned), QString()};
    // The group lacks read/write and neither the user nor the others qualified, so joining the
    // group would not help and no advice is given.
    if (!allows(3))
        return PortFinding{PortFinding::Kind::Permission, true,
                           PortCheck::tr("%1: only its owner may use it").arg(owned), QString()};
    // An empty user name becomes $USER, so the usermod command stays correct once the shell
    // expands it. The group-file lookup still uses the raw name.
    const QString userName = user.name.isEmpty() ? QStringLiteral("$USER") : user.name;
    // Listed in the group file, or having it as the primary group, but not in the current
    // process's groups means the membership has not yet taken effect in this login.
    if (groups.lists(status.st_gid, user.name) || user.primaryGroup == status.st_gid)
        return PortFinding{
            PortFinding::Kind::Permission, true,
            PortCheck::tr("%1: %2 is in group %3, but this login started before joining "
                          "it")
                .arg(owned, userName, group),
            PortCheck::tr("Log out and log in again (a new terminal is not enough).")};
    // Example: a group "dialout" with mode crw-rw---- and a user "ana" outside it leads to the
    // advice "sudo usermod -aG dialout ana".
    return PortFinding{PortFinding::Kind::Permission, true,
                       PortCheck::tr("%1: %2 is not in group %3").arg(owned, userName, group),
                       PortCheck::tr("Join the group, then log out and log in again:\n"
                                     "sudo usermod -aG %1 %2")
                           .arg(group, userName)};
}
#endif // Q_OS_UNIX
#endif // !Q_OS_WIN

} // namespace

PortCheck::PortCheck(SystemRoots roots, UserIdentity user)
    : m_roots(std::move(roots)), m_user(std::move(user))
{
}

#ifndef Q_OS_WIN

// node is already canonical here, so its file name is the kernel's tty name even when the caller
// asked for a by-id link. Findings are appended in the order adapter, driver, permission, busy,
// and the report text keeps that order.
DevicePortReport PortCheck::deviceReport(const QString &node, const QString &label) const
{
    DevicePortReport report;
    report.device = label;
    const SerialSysfs sysfs(m_roots.sys);
    const std::optional<SerialTty> line = sysfs.tty(QFileInfo(node).fileName());
    // adapter is set only when line is, which is why line is dereferenced below on the strength of
    // adapter alone.
    const std::optional<UsbAdapter> adapter = line ? line->usb : std::nullopt;
    // Pseudo-terminals are tested first because sysfs gives them no device link, so they would
    // otherwise fall through to "no serial hardware".
    if (node.startsWith(m_roots.dev + QStringLiteral("/pts/"))) {
        report.findings << PortFinding{
            PortFinding::Kind::Adapter, false,
            PortCheck::tr("a pseudo-terminal, with a program behind it (such as "
                          "the simulator) instead of an adapter"),
            QString()};
    } else if (adapter) {
        report.findings << PortFinding{PortFinding::Kind::Adapter, false, describeAdapter(*adapter),
                                       QString()};
    } else if (line) {
        report.findings << PortFinding{PortFinding::Kind::Adapter, false,
                                       PortCheck::tr("a serial port built into the machine"),
                                       QString()};
    } else {
        report.findings << PortFinding{
            PortFinding::Kind::Adapter, false,
            PortCheck::tr("the system describes no serial hardware behind it"), QString()};
    }
    // A built-in port's driver is the kernel's own business; an adapter's is a module
    // that must be there.
    if (adapter && !line->driverModule.isEmpty()) {
        // moduleLoaded looks for /sys/module/<name>. When that folder is absent the name is
        // reported as built into the kernel, since driverModule falls back to the driver's own
        // name.
        const QString module = line->driverModule;
        report.findings << PortFinding{
            PortFinding::Kind::Driver, false,
            sysfs.moduleLoaded(module) ? PortCheck::tr("the kernel module %1 (loaded)").arg(module)
                                       : PortCheck::tr("%1, built into the kernel").arg(module),
            QString()};
    }
#ifdef Q_OS_UNIX
    if (std::optional<PortFinding> permission = permissionFinding(node, m_roots.groupFile, m_user))
        report.findings << *permission;
#endif
    report.findings << busyFindings(m_roots, node, adapter);
    return report;
}

// listBuiltInOnly adds the note that only built-in ports exist. checkAll asks for it; checkDevice
// does not, because its missing-device finding already lists what is present.
QList<PortFinding> PortCheck::presenceFindings(bool listBuiltInOnly) const
{
    const SerialSysfs sysfs(m_roots.sys);
    QList<PortFinding> findings;
    const QList<UsbAdapter> withoutLine = sysfs.adaptersWithoutLine();
    const bool brlttyRuns = !processesNamed(m_roots.proc, QStringLiteral("brltty")).isEmpty();
    for (const UsbAdapter &adapter : withoutLine) {
        // adaptersWithoutLine returns only adapters with a known chip, so chip is always set here.
        const QString module = adapter.chip->linuxModule;
        PortFinding finding{PortFinding::Kind::Driver, true,
                            PortCheck::tr("%1 is plugged in, but no serial port stands for it")
                                .arg(describeAdapter(adapter)),
                            QString()};
        // The advice goes from the most to the least specific cause: a driver not loaded, then
        // brltty running with the driver loaded, then a reprobe by plugging the adapter in again.
        if (!sysfs.moduleLoaded(module))
            finding.advice =
                PortCheck::tr("Its driver, the kernel module %1, is not loaded. Load it:\n"
                              "sudo modprobe %1")
                    .arg(module);
        else if (brlttyRuns)
            finding.advice =
                PortCheck::tr("Its driver %1 is loaded, and brltty is running.\n").arg(module) +
                brlttyAdvice();
        else
            finding.advice =
                PortCheck::tr("Its driver %1 is loaded but did not take the adapter. Plug the "
                              "adapter in again.")
                    .arg(module);
        findings << finding;
    }
    const QList<SerialTty> lines = sysfs.serialTtys();
    const bool anyUsb = std::any_of(lines.cbegin(), lines.cend(),
                                    [](const SerialTty &line) { return bool(line.usb); });
    // NoAdapter is a problem only when neither a line nor an orphaned adapter exists. With
    // built-in lines only, it becomes an informational note, and only when listBuiltInOnly asks
    // for it.
    if (withoutLine.isEmpty() && lines.isEmpty()) {
        findings << PortFinding{
            PortFinding::Kind::NoAdapter, true, PortCheck::tr("no serial adapter is plugged in"),
            PortCheck::tr(
                "Plug the adapter in. If it is plugged in, try another cable or USB socket: "
                "some cables carry power only.")};
    } else if (withoutLine.isEmpty() && !anyUsb && listBuiltInOnly) {
        findings << PortFinding{
            PortFinding::Kind::NoAdapter, false,
            PortCheck::tr("no USB serial adapter is plugged in; only the machine's "
                          "own serial ports are there"),
            QString()};
    }
    return findings;
}

PortCheckReport PortCheck::checkDevice(const QString &device, const QString &label) const
{
    PortCheckReport report;
    const QString shown = label.isEmpty() ? device : label;
    // canonicalFilePath resolves links such as /dev/serial/by-id/... and is empty when the path
    // does not exist. Either an empty request or a dangling path leads to the missing-device
    // report below.
    const QString node = QFileInfo(device).canonicalFilePath();
    if (!device.isEmpty() && !node.isEmpty()) {
        report.devices << deviceReport(node, shown);
        return report;
    }
    DevicePortReport missing;
    missing.device = shown;
    QStringList present;
    // The list shows every serial line the kernel describes, as paths under the dev root, with USB
    // ones first as serialTtys orders them, for the advice on what to pass instead.
    for (const SerialTty &line : SerialSysfs(m_roots.sys).serialTtys()) {
        const QString path = m_roots.dev + QLatin1Char('/') + line.name;
        present << (line.usb ? QStringLiteral("%1: %2").arg(path, describeAdapter(*line.usb))
                             : path);
    }
    missing.findings << PortFinding{PortFinding::Kind::Missing, true,
                                    device.isEmpty() ? PortCheck::tr("no device stands for it")
                                                     : PortCheck::tr("the device is not there"),
                                    present.isEmpty()
                                        ? QString()
                                        : PortCheck::tr("Serial devices that are there:\n") +
                                              present.join(QLatin1Char('\n'))};
    report.devices << missing;
    // The general findings explain the absence: no adapter at all, or an adapter plugged in that
    // has no line.
    report.general = presenceFindings(false);
    return report;
}

PortCheckReport PortCheck::checkAll() const
{
    PortCheckReport report;
    // A line the kernel knows but whose node is absent under the dev root is skipped. The node
    // path serves as its label.
    for (const SerialTty &line : SerialSysfs(m_roots.sys).serialTtys()) {
        const QString node = m_roots.dev + QLatin1Char('/') + line.name;
        if (QFileInfo::exists(node))
            report.devices << deviceReport(node, node);
    }
    report.general = presenceFindings(true);
    return report;
}

#else // Q_OS_WIN: the system's own port list, and what its Plug and Play manager says

// Only for symmetry with the Unix build: it runs a full checkDevice and keeps its first device
// report. value(0) yields an empty report if there is none.
DevicePortReport PortCheck::deviceReport(const QString &node, const QString &label) const
{
    const PortCheckReport report = checkDevice(node, label);
    return report.devices.value(0);
}

// The flag has no Windows meaning. The general findings come from a full checkAll on a freshly
// read port list.
QList<PortFinding> PortCheck::presenceFindings(bool) const
{
    return PnpPortCheck(windowsSerialComm(), windowsPnpDevices()).checkAll().general;
}

PortCheckReport PortCheck::checkDevice(const QString &device, const QString &label) const
{
    return PnpPortCheck(windowsSerialComm(), windowsPnpDevices()).checkDevice(device, label);
}

PortCheckReport PortCheck::checkAll() const
{
    return PnpPortCheck(windowsSerialComm(), windowsPnpDevices()).checkAll();
}

#endif

// Uses checkDevice's default empty label, so the report names the device by its path. Findings are
// written without the PROBLEM mark and trimmed. An empty result means nothing found should keep
// the port from opening.
QString PortCheck::explainOpenFailure(const QString &device) const
{
    const PortCheckReport report = checkDevice(device);
    QStringList parts;
    for (const DevicePortReport &checked : report.devices) {
        const QString problems = checked.problemText();
        if (!problems.isEmpty())
            parts << problems;
    }
    for (const PortFinding &finding : report.general) {
        if (finding.problem)
            parts << PortReportText::finding(finding).trimmed();
    }
    if (parts.isEmpty())
        return QString();
    return PortCheck::tr("The port check found:") + QLatin1Char('\n') +
           parts.join(QLatin1Char('\n'));
}

/*
 * Builds port check reports from two lists given at construction: serial comm entries, each a port
 * with its device, and PnP devices. checkDevice matches the requested port against the entries and
 * describes the owning device's adapter and driver. When no entry matches, it reports the port as
 * missing, lists the ports present and adds the general findings. checkAll reports every entry
 * plus the general findings: devices of a known chip whose driver has a problem or, when there are
 * none and no entries, the lack of any adapter.
 */
#include "diagnostics/pnpportcheck.h"

#include "diagnostics/portcheck.h"

namespace {

QString portName(const QString &port)
{
    QString name = port;
    // Strips the "\\.\" device prefix, so "\\.\COM12" is compared as "COM12".
    if (name.startsWith(QLatin1String("\\\\.\\")))
        name.remove(0, 4);
    return name;
}

// "USB-SERIAL CH340 (COM5): WCH CH340/CH341, USB 1a86:7523"
QString describeAdapter(const PnpDevice &device)
{
    const std::optional<UsbSerialChip> chip = PnpDevices::chip(device);
    const std::optional<PnpDevices::UsbIds> ids = PnpDevices::usbIds(device);
    QStringList what;
    // Chip family and USB ids are joined when they are known. A device with neither is described
    // by its name alone.
    if (chip)
        what << chip->family;
    if (ids)
        what << QStringLiteral("USB %1").arg(ids->text());
    if (what.isEmpty())
        return device.name;
    return QStringLiteral("%1: %2").arg(device.name, what.join(QStringLiteral(", ")));
}

// What to do about a device whose driver is missing or failed.
QString driverAdvice(const PnpDevice &device)
{
    const std::optional<UsbSerialChip> chip = PnpDevices::chip(device);
    // The tests run in a fixed order: problem 22 gets the enable advice before any chip is looked
    // at, then a CDC ACM chip, then problem 10 or 43, and any other case gets the install advice.
    if (device.problem == 22)
        return PortCheck::tr(
            "Enable it in Device Manager: right-click it, then \"Enable device\".");
    if (chip && chip->family == UsbSerialChips::cdcAcm().family)
        return PortCheck::tr("Windows 10 and later bring the driver of such a device (usbser): "
                             "plug it in again, or let Windows Update look for it.");
    // Without a known chip, the advice refers to the driver in general terms.
    const QString driver = chip ? chip->windowsDriver : PortCheck::tr("the driver of its chip");
    if (device.problem == 10 || device.problem == 43)
        return PortCheck::tr("Plug it in again, into another USB socket if need be. If the "
                             "problem stays, install %1 again.")
            .arg(driver);
    return PortCheck::tr("Install %1, then plug the adapter in again.").arg(driver);
}

} // namespace

PnpPortCheck::PnpPortCheck(QList<SerialCommEntry> serialComm, QList<PnpDevice> devices)
    : m_serialComm(std::move(serialComm)), m_devices(std::move(devices))
{
}

const PnpDevice *PnpPortCheck::deviceOwning(const QString &port) const
{
    for (const PnpDevice &device : m_devices) {
        // The first device whose port name matches, ignoring case, is returned. Devices with an
        // empty port name never match.
        if (!device.portName.isEmpty() && device.portName.compare(port, Qt::CaseInsensitive) == 0)
            return &device;
    }
    return nullptr;
}

DevicePortReport PnpPortCheck::deviceReport(const SerialCommEntry &entry,
                                            const QString &label) const
{
    DevicePortReport report;
    report.device = label;
    const PnpDevice *device = deviceOwning(entry.port);
    // An entry with no owning device gets one adapter finding that quotes the entry's device, with
    // the same false flag as a described adapter.
    if (!device) {
        report.findings << PortFinding{
            PortFinding::Kind::Adapter, false,
            PortCheck::tr("the system describes no device behind it (%1)").arg(entry.device),
            QString()};
        return report;
    }
    report.findings << PortFinding{PortFinding::Kind::Adapter, false, describeAdapter(*device),
                                   QString()};
    // The driver finding is flagged, and given advice, only when the device reports a nonzero
    // problem.
    report.findings << PortFinding{PortFinding::Kind::Driver, device->problem != 0,
                                   PnpDevices::driverState(*device),
                                   device->problem != 0 ? driverAdvice(*device) : QString()};
    return report;
}

QList<PortFinding> PnpPortCheck::generalFindings() const
{
    QList<PortFinding> findings;
    for (const PnpDevice &device : m_devices) {
        // Only devices with a problem and a recognised chip are reported, so a faulty unrelated
        // device is left out.
        if (device.problem == 0 || !PnpDevices::chip(device))
            continue;
        findings << PortFinding{
            PortFinding::Kind::Driver, true,
            PortCheck::tr("%1 is plugged in, but %2")
                .arg(describeAdapter(device), PnpDevices::problemText(device.problem)),
            driverAdvice(device)};
    }
    // The no-adapter finding is added only when no chip device has a problem and no serial port is
    // listed at all.
    if (findings.isEmpty() && m_serialComm.isEmpty())
        findings << PortFinding{
            PortFinding::Kind::NoAdapter, true, PortCheck::tr("no serial adapter is plugged in"),
            PortCheck::tr("Plug the adapter in. If it is plugged in, try another cable or USB "
                          "socket: some cables carry power only.")};
    return findings;
}

PortCheckReport PnpPortCheck::checkDevice(const QString &port, const QString &label) const
{
    PortCheckReport report;
    // The label, when given, is what the report shows; matching always uses the port.
    const QString shown = label.isEmpty() ? port : label;
    const QString name = portName(port);
    // The first entry that matches, ignoring case, gives the whole report, and no general findings
    // are added in that case.
    for (const SerialCommEntry &entry : m_serialComm) {
        if (entry.port.compare(name, Qt::CaseInsensitive) == 0) {
            report.devices << deviceReport(entry, shown);
            return report;
        }
    }
    DevicePortReport missing;
    missing.device = shown;
    QStringList present;
    for (const SerialCommEntry &entry : m_serialComm) {
        const PnpDevice *device = deviceOwning(entry.port);
        present << (device ? QStringLiteral("%1: %2").arg(entry.port, device->name) : entry.port);
    }
    missing.findings << PortFinding{PortFinding::Kind::Missing, true,
                                    name.isEmpty() ? PortCheck::tr("no device stands for it")
                                                   : PortCheck::tr("the system lists no such port"),
                                    present.isEmpty() ? QString()
                                                      : PortCheck::tr("Ports that are there:\n") +
                                                            present.join(QLatin1Char('\n'))};
    report.devices << missing;
    report.general = generalFindings();
    return report;
}

PortCheckReport PnpPortCheck::checkAll() const
{
    PortCheckReport report;
    for (const SerialCommEntry &entry : m_serialComm)
        report.devices << deviceReport(entry, entry.port);
    report.general = generalFindings();
    return report;
}

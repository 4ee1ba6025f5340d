/*
 * Turns Plug and Play device records into the texts and flags the port list shows. The USB ids
 * come from a device's hardware ids or instance id, and those ids, the compatible class ids or the
 * driver's service name decide the chip family. Problem codes become words through a fixed table.
 * serialPorts joins each SERIALCOMM entry to the device whose port name matches it, so a port with
 * no such device still appears under the registry's device name.
 */
#include "serial/pnpdevices.h"

#include <QRegularExpression>

namespace {

// Device Manager's codes that a serial adapter meets, in words.
const struct
{
    int code;
    const char *text;
} problemTable[] = {
    {1, QT_TRANSLATE_NOOP("PnpDevices", "it is not configured")},
    {10, QT_TRANSLATE_NOOP("PnpDevices", "it cannot start")},
    {18, QT_TRANSLATE_NOOP("PnpDevices", "its driver must be installed again")},
    {22, QT_TRANSLATE_NOOP("PnpDevices", "it is disabled")},
    {28, QT_TRANSLATE_NOOP("PnpDevices", "its driver is not installed")},
    {31, QT_TRANSLATE_NOOP("PnpDevices", "its driver could not be loaded")},
    {37, QT_TRANSLATE_NOOP("PnpDevices", "its driver failed to start")},
    {39, QT_TRANSLATE_NOOP("PnpDevices", "its driver could not be loaded")},
    {43, QT_TRANSLATE_NOOP("PnpDevices", "Windows stopped it after it reported problems")},
    {52, QT_TRANSLATE_NOOP("PnpDevices", "its driver's signature cannot be verified")},
};

// Finds the first `key` followed by an underscore and four hex digits; "USB\VID_1A86&PID_7523"
// with "VID" gives 0x1A86. The match is case-sensitive, so callers pass upper-case text and keys.
std::optional<quint16> hexAfter(const QString &text, const QString &key)
{
    const QRegularExpression pattern(key + QStringLiteral("_([0-9A-Fa-f]{4})"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // Four hex digits never exceed 0xFFFF, so the cast cannot truncate.
    return quint16(match.captured(1).toUInt(nullptr, 16));
}

} // namespace

QString PnpDevices::UsbIds::text() const
{
    // Each id is padded to four lower-case hex digits: 0x403 and 0x6001 give "0403:6001".
    return QStringLiteral("%1:%2")
        .arg(vendorId, 4, 16, QLatin1Char('0'))
        .arg(productId, 4, 16, QLatin1Char('0'));
}

std::optional<PnpDevices::UsbIds> PnpDevices::usbIds(const PnpDevice &device)
{
    // Hardware ids are tried before the instance id, and the first id holding both VID and PID
    // wins.
    for (const QString &id : device.hardwareIds + QStringList{device.instanceId}) {
        const QString upper = id.toUpper();
        // USB devices, and the ports FTDI's bus driver makes for them (FTDIBUS\...).
        if (!upper.startsWith(QLatin1String("USB\\")) &&
            !upper.startsWith(QLatin1String("FTDIBUS\\")))
            continue;
        const std::optional<quint16> vendor = hexAfter(upper, QStringLiteral("VID"));
        const std::optional<quint16> product = hexAfter(upper, QStringLiteral("PID"));
        if (vendor && product)
            return UsbIds{*vendor, *product};
    }
    return std::nullopt;
}

// A known vendor and product pair comes first; otherwise a CDC ACM class id or the usbser driver
// marks the device as CDC ACM.
std::optional<UsbSerialChip> PnpDevices::chip(const PnpDevice &device)
{
    if (const std::optional<UsbIds> ids = usbIds(device)) {
        if (std::optional<UsbSerialChip> known =
                UsbSerialChips::find(ids->vendorId, ids->productId))
            return known;
    }
    for (const QString &id : device.compatibleIds) {
        if (id.startsWith(QLatin1String("USB\\Class_02&SubClass_02"), Qt::CaseInsensitive))
            return UsbSerialChips::cdcAcm();
    }
    if (device.service.compare(QLatin1String("usbser"), Qt::CaseInsensitive) == 0)
        return UsbSerialChips::cdcAcm();
    return std::nullopt;
}

QString PnpDevices::problemText(int code)
{
    // Codes missing from the table still name their number, without words.
    for (const auto &row : problemTable) {
        if (row.code == code)
            return tr("Device Manager code %1: %2").arg(code).arg(tr(row.text));
    }
    return tr("Device Manager code %1").arg(code);
}

QString PnpDevices::driverState(const PnpDevice &device)
{
    const QString driver =
        device.service.isEmpty() ? tr("no driver") : tr("driver %1").arg(device.service);
    // A device with no driver and no problem code reads only "no driver", never "no driver,
    // working".
    if (device.problem == 0)
        return device.service.isEmpty() ? driver : tr("%1, working").arg(driver);
    return QStringLiteral("%1 (%2)").arg(driver, problemText(device.problem));
}

QString PnpDevices::describe(const PnpDevice &device)
{
    QStringList parts;
    if (!device.name.isEmpty())
        parts << device.name;
    if (const std::optional<UsbIds> ids = usbIds(device))
        parts << QStringLiteral("USB %1").arg(ids->text());
    parts << driverState(device);
    return parts.join(QStringLiteral(", "));
}

QList<SystemPort> PnpDevices::serialPorts(const QList<SerialCommEntry> &serialComm,
                                          const QList<PnpDevice> &devices)
{
    QList<SystemPort> ports;
    for (const SerialCommEntry &entry : serialComm) {
        // Entries without a port name cannot be opened by name, so they are left out.
        if (entry.port.isEmpty())
            continue;
        SystemPort port;
        port.path = entry.port;
        port.description = entry.device;
        // This guess from the driver's device name only holds when no device owns the port.
        port.usb = entry.device.contains(QLatin1String("USB"), Qt::CaseInsensitive);
        for (const PnpDevice &device : devices) {
            // Port names match regardless of case (COM5 equals com5), and the first matching
            // device is used.
            if (device.portName.compare(entry.port, Qt::CaseInsensitive) != 0)
                continue;
            port.description = describe(device);
            port.usb = usbIds(device).has_value() || chip(device).has_value();
            break;
        }
        ports << port;
    }
    return ports;
}

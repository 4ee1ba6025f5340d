/*
 * Reads the kernel's sysfs tree under a given root to describe serial lines and USB serial
 * adapters. tty resolves a line's device link, then walks up to the nearest folder with USB ids
 * for the adapter and reads the driver link for its module. serialTtys keeps only lines with
 * hardware behind them. adaptersWithoutLine compares every USB device against those lines by
 * canonical path to find serial adapters with no line. All paths are resolved to canonical form,
 * since the comparisons and the walk up the tree depend on it.
 */
#include "diagnostics/serialsysfs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

QString readValue(const QString &path)
{
    QFile file(path);
    // Any file that cannot be opened reads as an empty string, so callers treat a missing
    // attribute like an empty one.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.read(4096)).trimmed();
}

int readHex(const QString &path, bool *ok = nullptr)
{
    // An empty or non-hex value gives 0, with ok set to false when asked for.
    return readValue(path).toInt(ok, 16);
}

QString canonical(const QString &path)
{
    // Empty when the path does not exist, which callers use as the test for a missing link.
    return QFileInfo(path).canonicalFilePath();
}

// Whether a USB device has an interface of the CDC ACM class.
bool hasCdcAcmInterface(const QString &usbFolder)
{
    const QDir folder(usbFolder);
    // Interface folders are named after their device plus a colon, so a device folder "1-2" has
    // interfaces matching "1-2:*".
    const QString prefix = folder.dirName() + QLatin1Char(':');
    const QStringList interfaces =
        folder.entryList({prefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot);
    return std::any_of(interfaces.cbegin(), interfaces.cend(), [&](const QString &name) {
        const QString path = folder.filePath(name);
        return UsbSerialChips::isCdcAcmInterface(
            readHex(path + QStringLiteral("/bInterfaceClass")),
            readHex(path + QStringLiteral("/bInterfaceSubClass")));
    });
}

// The module behind a driver folder: its "module" link, or the driver's own name
// (a driver built into the kernel has no module link).
QString driverModule(const QString &deviceFolder)
{
    const QString driver = canonical(deviceFolder + QStringLiteral("/driver"));
    if (driver.isEmpty())
        return QString();
    const QString module = canonical(driver + QStringLiteral("/module"));
    return QFileInfo(module.isEmpty() ? driver : module).fileName();
}

} // namespace

// Example: vendor 0x403 and product 0x6001 give "0403:6001".
QString UsbAdapter::ids() const
{
    return QStringLiteral("%1:%2")
        .arg(vendorId, 4, 16, QLatin1Char('0'))
        .arg(productId, 4, 16, QLatin1Char('0'));
}

// The root is resolved when it can be, so the prefix test in usbAncestor matches the canonical
// paths that canonical() returns.
SerialSysfs::SerialSysfs(QString sysRoot)
    : m_root(canonical(sysRoot).isEmpty() ? sysRoot : canonical(sysRoot))
{
}

std::optional<UsbAdapter> SerialSysfs::usbDevice(const QString &folder) const
{
    bool vendorOk = false;
    bool productOk = false;
    UsbAdapter adapter;
    adapter.vendorId = quint16(readHex(folder + QStringLiteral("/idVendor"), &vendorOk));
    adapter.productId = quint16(readHex(folder + QStringLiteral("/idProduct"), &productOk));
    // Both ids must parse. Interface folders and other folders without ids yield no adapter.
    if (!vendorOk || !productOk)
        return std::nullopt;
    adapter.manufacturer = readValue(folder + QStringLiteral("/manufacturer"));
    adapter.product = readValue(folder + QStringLiteral("/product"));
    adapter.serialNumber = readValue(folder + QStringLiteral("/serial"));
    adapter.sysfsPath = folder;
    adapter.chip = UsbSerialChips::find(adapter.vendorId, adapter.productId);
    // A device missing from the chip table still counts as a serial adapter when one of its
    // interfaces is CDC ACM.
    if (!adapter.chip && hasCdcAcmInterface(folder))
        adapter.chip = UsbSerialChips::cdcAcm();
    return adapter;
}

// The USB device a line's hardware hangs from: the nearest folder above it with USB ids.
std::optional<UsbAdapter> SerialSysfs::usbAncestor(const QString &folder) const
{
    // Moves one parent folder up at a time and stops before leaving the root, so the walk ends
    // even when no ancestor has USB ids.
    for (QString path = folder; path.startsWith(m_root + QLatin1Char('/'));
         path = QFileInfo(path).path()) {
        if (QFileInfo::exists(path + QStringLiteral("/idVendor")))
            return usbDevice(path);
    }
    return std::nullopt;
}

std::optional<SerialTty> SerialSysfs::tty(const QString &ttyName) const
{
    // A name containing '/' could reach outside class/tty, and an empty name would name the folder
    // itself, so both are refused.
    if (ttyName.isEmpty() || ttyName.contains(QLatin1Char('/')))
        return std::nullopt;
    const QString ttyFolder = m_root + QStringLiteral("/class/tty/") + ttyName;
    const QString device = canonical(ttyFolder + QStringLiteral("/device"));
    if (device.isEmpty())
        return std::nullopt; // a virtual terminal, a pseudo-terminal, or no such line
    SerialTty line;
    line.name = ttyName;
    line.usb = usbAncestor(device);
    line.driverModule = driverModule(device);
    // A second CDC ACM fallback applies when the interface class did not reveal it but the
    // kernel's cdc_acm driver serves the line.
    if (line.usb && !line.usb->chip && line.driverModule == QLatin1String("cdc_acm"))
        line.usb->chip = UsbSerialChips::cdcAcm();
    return line;
}

QList<SerialTty> SerialSysfs::serialTtys() const
{
    QList<SerialTty> lines;
    const QStringList names = QDir(m_root + QStringLiteral("/class/tty"))
                                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        std::optional<SerialTty> line = tty(name);
        if (!line)
            continue;
        // A built-in port's "type" is its UART model; 0 means no chip answered there.
        const bool builtInPresent =
            readValue(m_root + QStringLiteral("/class/tty/%1/type").arg(name)).toInt() > 0;
        if (line->usb || builtInPresent)
            lines << *line;
    }
    // The stable sort puts USB lines first and keeps the name order of the listing within each
    // group.
    std::stable_sort(lines.begin(), lines.end(), [](const SerialTty &a, const SerialTty &b) {
        return bool(a.usb) > bool(b.usb);
    });
    return lines;
}

QList<UsbAdapter> SerialSysfs::adaptersWithoutLine() const
{
    QStringList withLine;
    for (const SerialTty &line : serialTtys()) {
        if (line.usb)
            withLine << line.usb->sysfsPath;
    }
    QList<UsbAdapter> adapters;
    const QDir devices(m_root + QStringLiteral("/bus/usb/devices"));
    const QStringList names = devices.entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        // The entries under bus/usb/devices are links. Resolving them makes them comparable with
        // the sysfsPath of the line adapters, which usbAncestor derived from canonical paths.
        const QString folder = canonical(devices.filePath(name));
        if (folder.isEmpty() || withLine.contains(folder))
            continue;
        const std::optional<UsbAdapter> adapter = usbDevice(folder);
        // Hubs and other USB devices without a known chip or CDC ACM interface are left out.
        if (adapter && adapter->chip)
            adapters << *adapter;
    }
    return adapters;
}

bool SerialSysfs::moduleLoaded(const QString &module) const
{
    return QFileInfo(m_root + QStringLiteral("/module/") + module).isDir();
}

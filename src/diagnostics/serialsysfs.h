#pragma once

#include "diagnostics/usbserialchips.h"

#include <QList>
#include <QString>

#include <optional>

// A USB device as the kernel describes it under /sys.
struct UsbAdapter
{
    quint16 vendorId = 0;
    quint16 productId = 0;
    QString manufacturer;
    QString product;
    QString serialNumber;
    QString sysfsPath;                 // the USB device's folder, links resolved
    std::optional<UsbSerialChip> chip; // when it is a known serial chip or CDC ACM

    QString ids() const; // "0403:6001"
};

// A serial device of the system: a terminal line with hardware behind it.
struct SerialTty
{
    QString name;                  // ttyUSB0, ttyACM0, ttyS0
    std::optional<UsbAdapter> usb; // the adapter, when it is a USB one
    QString driverModule;          // the kernel module serving the line, when known
};

// Reads what the kernel publishes about serial lines and USB devices under a sysfs root.
class SerialSysfs
{
public:
    explicit SerialSysfs(QString sysRoot);

    // The line named `ttyName` (the device node's file name), if the kernel knows it.
    std::optional<SerialTty> tty(const QString &ttyName) const;
    // Every serial line with hardware behind it: USB adapters, and built-in ports whose
    // chip answered (a PC lists 32 ttyS lines whatever it has). USB first, by name.
    QList<SerialTty> serialTtys() const;
    // Serial adapters plugged in that no line stands for: their driver is missing, or
    // another program (brltty) took the adapter.
    QList<UsbAdapter> adaptersWithoutLine() const;
    bool moduleLoaded(const QString &module) const;

private:
    std::optional<UsbAdapter> usbDevice(const QString &folder) const;
    std::optional<UsbAdapter> usbAncestor(const QString &folder) const;

    QString m_root; // links resolved
};

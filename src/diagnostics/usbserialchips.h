#pragma once

#include <QList>
#include <QString>

#include <optional>

// A family of USB serial converter chips and the driver it needs.
struct UsbSerialChip
{
    QString family;        // "FTDI", "Silicon Labs CP210x", ...
    QString linuxModule;   // the kernel module that drives it
    QString windowsDriver; // what a Windows user installs for it
};

namespace UsbSerialChips {

// The chip a USB vendor and product id stand for, when it is a known serial chip.
std::optional<UsbSerialChip> find(quint16 vendorId, quint16 productId);

// A device of the USB communications class (CDC ACM): microcontrollers with USB on the
// chip, and converters such as WCH's CH9102. Found by its interface class, not its ids.
UsbSerialChip cdcAcm();

// Whether a USB interface class and subclass are those of a CDC ACM serial port.
bool isCdcAcmInterface(int interfaceClass, int interfaceSubClass);

// The whole table, for a hint given without knowing the chip.
QList<UsbSerialChip> families();

} // namespace UsbSerialChips

#pragma once

#include "diagnostics/usbserialchips.h"
#include "serial/portmap.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A device as Windows' Plug and Play manager describes it (SetupAPI and the
// configuration manager read it on Windows; tests write it down).
struct PnpDevice
{
    QString instanceId;        // USB\VID_1A86&PID_7523\5&1A2B3C4D&0&2
    QString name;              // its friendly name, else its description: "USB-SERIAL CH340 (COM5)"
    QString portName;          // the COM port it owns ("PortName" of its settings), or empty
    QStringList hardwareIds;   // USB\VID_1A86&PID_7523&REV_0264, FTDIBUS\COMPORT&VID_0403&PID_6001
    QStringList compatibleIds; // USB\Class_02&SubClass_02&Prot_01, ...
    QString service;           // its driver's service (CH341SER_A64, usbser); empty for none
    int problem = 0;           // Device Manager's problem code; 0 while it works
};

// One value of HKEY_LOCAL_MACHINE\HARDWARE\DEVICEMAP\SERIALCOMM: a port the system has
// now, by the driver's device name.
struct SerialCommEntry
{
    QString device; // \Device\VCP0, \Device\Serial0, \Device\BthModem0
    QString port;   // COM5
};

// What the port list, ks936-cli and the port check make of those devices.
class PnpDevices
{
    Q_DECLARE_TR_FUNCTIONS(PnpDevices)

public:
    struct UsbIds
    {
        quint16 vendorId = 0;
        quint16 productId = 0;
        QString text() const; // "1a86:7523", as the Linux check writes them
    };

    // Its USB vendor and product ids, read from its hardware ids or instance id.
    static std::optional<UsbIds> usbIds(const PnpDevice &device);
    // The serial chip family it is, by its ids or (CDC ACM) by its class.
    static std::optional<UsbSerialChip> chip(const PnpDevice &device);
    // Device Manager's problem code in words, "code N" included.
    static QString problemText(int code);
    // Its driver and how it is: "driver CH341SER_A64, working", "no driver (Device
    // Manager code 28: ...)".
    static QString driverState(const PnpDevice &device);
    // What the port list's tooltip and `ks936-cli ports` say of a port's device: its
    // name, its USB ids and its driver's state.
    static QString describe(const PnpDevice &device);

    // The system's COM ports: each SERIALCOMM entry, described by the device that owns
    // its port (by the device's name for the port, if no device owns it).
    static QList<SystemPort> serialPorts(const QList<SerialCommEntry> &serialComm,
                                         const QList<PnpDevice> &devices);
};

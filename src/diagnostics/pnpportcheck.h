#pragma once

#include "diagnostics/portreport.h"
#include "serial/pnpdevices.h"

// The port check on Windows: what the system lists as its COM ports, and what its Plug
// and Play manager says of the devices behind them: each adapter's name, chip and USB
// ids, its driver and that driver's state, and the serial adapters plugged in whose
// driver is missing or failed (Device Manager's problem codes), with the driver to
// install for the chip. Which program holds a port Windows does not tell.
class PnpPortCheck
{
public:
    // What the system lists: its SERIALCOMM ports, and the Plug and Play devices that may
    // be serial adapters (the Ports class, USB devices and FTDI's bus).
    PnpPortCheck(QList<SerialCommEntry> serialComm, QList<PnpDevice> devices);

    // One port: COMn (or \\.\COMn), named `label` in the report.
    PortCheckReport checkDevice(const QString &port, const QString &label) const;
    // Every port the system lists; that there is none is a finding of its own.
    PortCheckReport checkAll() const;

private:
    DevicePortReport deviceReport(const SerialCommEntry &entry, const QString &label) const;
    // Adapters whose driver is missing or failed; with no port and no such adapter, that
    // no serial adapter is plugged in.
    QList<PortFinding> generalFindings() const;
    const PnpDevice *deviceOwning(const QString &port) const;

    QList<SerialCommEntry> m_serialComm;
    QList<PnpDevice> m_devices;
};

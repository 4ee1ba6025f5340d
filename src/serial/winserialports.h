#pragma once

#include "serial/pnpdevices.h"
#include "serial/portmap.h"

// The serial ports Windows lists under HKEY_LOCAL_MACHINE\HARDWARE\DEVICEMAP\SERIALCOMM,
// each described by the Plug and Play device that owns it: its name as Device Manager
// shows it ("USB-SERIAL CH340 (COM5)"), its USB ids and its driver's state. No port is
// opened to find them.
QList<SystemPort> windowsSerialPorts();

// The SERIALCOMM entries: COMn by the driver's device name.
QList<SerialCommEntry> windowsSerialComm();

// The Plug and Play devices that are present and may be serial adapters: the Ports
// class, and (unless `portsOnly`) every USB device and FTDI bus device, whatever its
// state, so that an adapter whose driver is missing is found too.
QList<PnpDevice> windowsPnpDevices(bool portsOnly = false);

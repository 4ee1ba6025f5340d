#pragma once

#include "serial/portmap.h"

// The serial ports Windows lists under HKEY_LOCAL_MACHINE\HARDWARE\DEVICEMAP\SERIALCOMM:
// COMn, described by the driver's device name (\Device\Serial0, \Device\USBSER000, ...).
QList<SystemPort> windowsSerialPorts();

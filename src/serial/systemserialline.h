#pragma once

#include "serial/serialline.h"

#include <memory>

// The serial line of this system: QSerialPort on Linux, the Win32 API on Windows.
std::unique_ptr<SerialLine> createSystemSerialLine(QObject *parent = nullptr);

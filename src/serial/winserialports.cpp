#include "serial/winserialports.h"

#include <iterator>

#include <windows.h>

// Read with the registry API itself: the value names hold backslashes, which QSettings
// takes for key separators.
QList<SystemPort> windowsSerialPorts()
{
    QList<SystemPort> ports;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key) !=
        ERROR_SUCCESS)
        return ports;
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        DWORD nameLength = DWORD(std::size(name));
        wchar_t data[256];
        DWORD dataSize = sizeof data;
        DWORD type = 0;
        const LONG result = RegEnumValueW(key, index, name, &nameLength, nullptr, &type,
                                          reinterpret_cast<BYTE *>(data), &dataSize);
        if (result == ERROR_NO_MORE_ITEMS)
            break;
        if (result != ERROR_SUCCESS || type != REG_SZ)
            continue;
        SystemPort port;
        // The data may or may not end in a null.
        port.path = QString::fromWCharArray(data, int(dataSize / sizeof(wchar_t)));
        const int end = port.path.indexOf(QChar(0));
        if (end >= 0)
            port.path.truncate(end);
        port.description = QString::fromWCharArray(name, int(nameLength));
        port.usb = port.description.contains(QLatin1String("USB"), Qt::CaseInsensitive);
        if (!port.path.isEmpty())
            ports << port;
    }
    RegCloseKey(key);
    return ports;
}

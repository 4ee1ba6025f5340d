/*
 * Lists Windows serial ports without opening any. windowsSerialComm reads the SERIALCOMM registry
 * map from driver device names to COMn. windowsPnpDevices enumerates present Plug and Play devices
 * through SetupAPI, and collect builds one PnpDevice per device instance from its registry
 * properties and PortName. windowsSerialPorts hands both lists to PnpDevices::serialPorts to pair
 * them.
 */
#include "serial/winserialports.h"

#include <QSet>

#include <iterator>
#include <vector>

#include <windows.h>

#include <cfgmgr32.h>
#include <setupapi.h>

namespace {

// Device Manager's "Ports (COM & LPT)" class.
const GUID portsClass = {
    0x4d36e978, 0xe325, 0x11ce, {0xbf, 0xc1, 0x08, 0x00, 0x2b, 0xe1, 0x03, 0x18}};

// A registry property of a device: REG_SZ as one string, REG_MULTI_SZ as several.
QStringList property(HDEVINFO set, SP_DEVINFO_DATA &info, DWORD which)
{
    DWORD type = 0;
    DWORD needed = 0;
    // This call passes no buffer and only asks for the size and type, so its failure is expected
    // and ignored.
    SetupDiGetDeviceRegistryPropertyW(set, &info, which, &type, nullptr, 0, &needed);
    if (needed == 0 || (type != REG_SZ && type != REG_MULTI_SZ))
        return {};
    // Two extra zeroed wide characters end the string, or the REG_MULTI_SZ list, even when the
    // stored data lacks its nulls. For example, needed = 10 bytes gives 5 + 2 = 7 characters.
    std::vector<wchar_t> buffer(needed / sizeof(wchar_t) + 2, L'\0');
    if (!SetupDiGetDeviceRegistryPropertyW(
            set, &info, which, &type, reinterpret_cast<BYTE *>(buffer.data()), needed, nullptr))
        return {};
    QStringList values;
    const wchar_t *value = buffer.data();
    // The walk stops at the empty string that ends a REG_MULTI_SZ list. REG_SZ stops after its
    // first string.
    while (*value) {
        const QString text = QString::fromWCharArray(value);
        values << text;
        // This skips the string and its null. wchar_t is 16 bits on Windows, so QString's size
        // counts the same units.
        value += text.size() + 1;
        if (type == REG_SZ)
            break;
    }
    return values;
}

// The COM port a device of the Ports class owns, from its own settings.
QString portNameOf(HDEVINFO set, SP_DEVINFO_DATA &info)
{
    const HKEY key = SetupDiOpenDevRegKey(set, &info, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
    // A device with no such key gives an empty port name.
    if (key == INVALID_HANDLE_VALUE)
        return QString();
    wchar_t value[64] = {};
    // One character is held back so the zeroed array keeps a terminator even when the value fills
    // it: 128 bytes, read at most 126.
    DWORD size = sizeof value - sizeof(wchar_t);
    DWORD type = 0;
    QString name;
    if (RegQueryValueExW(key, L"PortName", nullptr, &type, reinterpret_cast<BYTE *>(value),
                         &size) == ERROR_SUCCESS &&
        type == REG_SZ)
        name = QString::fromWCharArray(value);
    RegCloseKey(key);
    return name;
}

void collect(HDEVINFO set, QList<PnpDevice> &devices, QSet<QString> &seen)
{
    // SetupDiGetClassDevsW failed, so there is nothing to walk or destroy.
    if (set == INVALID_HANDLE_VALUE)
        return;
    SP_DEVINFO_DATA info{};
    info.cbSize = sizeof info;
    for (DWORD index = 0; SetupDiEnumDeviceInfo(set, index, &info); ++index) {
        PnpDevice device;
        wchar_t instance[MAX_DEVICE_ID_LEN] = {};
        if (SetupDiGetDeviceInstanceIdW(set, &info, instance, DWORD(std::size(instance)), nullptr))
            device.instanceId = QString::fromWCharArray(instance);
        // Seen ids are skipped, so a device reached through the Ports class and an enumerator is
        // listed once. Devices whose id cannot be read all share the empty id, so only the first
        // of them is kept.
        if (seen.contains(device.instanceId))
            continue;
        seen.insert(device.instanceId);
        // The friendly name is preferred. value(0) gives an empty string when the property is
        // absent.
        device.name = property(set, info, SPDRP_FRIENDLYNAME).value(0);
        if (device.name.isEmpty())
            device.name = property(set, info, SPDRP_DEVICEDESC).value(0);
        device.hardwareIds = property(set, info, SPDRP_HARDWAREID);
        device.compatibleIds = property(set, info, SPDRP_COMPATIBLEIDS);
        device.service = property(set, info, SPDRP_SERVICE).value(0);
        device.portName = portNameOf(set, info);
        ULONG status = 0;
        ULONG problem = 0;
        // problem is set only when the node reports DN_HAS_PROBLEM.
        if (CM_Get_DevNode_Status(&status, &problem, info.DevInst, 0) == CR_SUCCESS &&
            (status & DN_HAS_PROBLEM))
            device.problem = int(problem);
        devices << device;
    }
    // collect owns the set it is given and destroys it, so callers pass SetupDiGetClassDevsW's
    // result straight in.
    SetupDiDestroyDeviceInfoList(set);
}

} // namespace

QList<SerialCommEntry> windowsSerialComm()
{
    // Read with the registry API itself: the value names hold backslashes, which
    // QSettings takes for key separators.
    QList<SerialCommEntry> entries;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key) !=
        ERROR_SUCCESS)
        return entries;
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        // The lengths are reset on each pass because RegEnumValueW overwrites them. A value too
        // long for the buffers fails and is skipped.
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
        SerialCommEntry entry;
        // The data may or may not end in a null.
        entry.port = QString::fromWCharArray(data, int(dataSize / sizeof(wchar_t)));
        const int end = entry.port.indexOf(QChar(0));
        if (end >= 0)
            entry.port.truncate(end);
        entry.device = QString::fromWCharArray(name, int(nameLength));
        if (!entry.port.isEmpty())
            entries << entry;
    }
    RegCloseKey(key);
    return entries;
}

QList<PnpDevice> windowsPnpDevices(bool portsOnly)
{
    QList<PnpDevice> devices;
    QSet<QString> seen;
    // The Ports class is collected first, so its devices take the seen ids ahead of the
    // enumerators.
    collect(SetupDiGetClassDevsW(&portsClass, nullptr, nullptr, DIGCF_PRESENT), devices, seen);
    if (portsOnly)
        return devices;
    for (const wchar_t *enumerator : {L"USB", L"FTDIBUS"})
        collect(
            SetupDiGetClassDevsW(nullptr, enumerator, nullptr, DIGCF_ALLCLASSES | DIGCF_PRESENT),
            devices, seen);
    return devices;
}

QList<SystemPort> windowsSerialPorts()
{
    return PnpDevices::serialPorts(windowsSerialComm(), windowsPnpDevices(true));
}

#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include <functional>

// A serial device the system reports.
struct SystemPort
{
    QString path;        // what the line opens: /dev/ttyUSB0, COM3, ...
    QString description; // for the user: adapter name and maker, when known
    bool usb = false;    // USB and ACM adapters are numbered first
    // A name that stays the adapter's own when it is plugged in again and the system
    // gives it another device name: its /dev/serial/by-id link. Empty when there is none;
    // the path then stands for it.
    QString identity = QString();

    QString stableName() const { return identity.isEmpty() ? path : identity; }
};

// The serial devices of this machine, as QSerialPortInfo reports them (on Windows, as
// the registry lists them, each described by its Plug and Play device).
QList<SystemPort> systemSerialPorts();

// Turns the program's port numbers (COM1, COM2, ...) into system ports, in one of two
// ways (see Numbering). Which one a program uses is its platform's choice:
// systemPortNumbering() below.
//
// With Numbering::Devices, COM n is the device named by key "COMn" in section "PortMap"
// of the port-settings file; the other devices get numbers of their own: at the first
// look USB and ACM adapters first, then the rest, each in name order, so a single USB
// adapter is COM1 with no set-up at all. A device keeps its number while it stays
// plugged in; a device that appears later takes the lowest free number. A device that
// comes back under another name gets its earlier number again when it is free, and a
// number held for a device (the port a read last used) is handed to no other device.
//
// The system is asked for its devices only by refresh(), once per look, however many
// numbers are then resolved and described.
class PortMap
{
public:
    using Enumerator = std::function<QList<SystemPort>()>;

    enum class Numbering
    {
        // The program numbers the system's devices (device files such as /dev/ttyUSB0),
        // as described above.
        Devices,
        // The system numbers its ports itself: COM n is the system's own COMn, which
        // the user knows from the system's device list. No [PortMap] section is read
        // and nothing is numbered or remembered here.
        SystemComNames,
    };

    PortMap(QString settingsFile, Enumerator enumerate, Numbering numbering = Numbering::Devices);

    Numbering numbering() const { return m_numbering; }

    // Looks at the system's serial devices again: devices that went away free their
    // numbers, new ones take the lowest numbers that are free and not named in
    // [PortMap], devices seen before keep theirs.
    void refresh();

    // Keeps COM n for the device of this stable name: when it is present it gets n, and
    // while it is away no other device does. Takes effect at the next look.
    void hold(int portNumber, const QString &stableName);
    // The stable name of the device the map numbered COM n, or an empty string (no such
    // device, or a number that [PortMap] names).
    QString stableName(int portNumber) const;
    // What the last look found.
    const QList<SystemPort> &lastSeen() const { return m_ports; }

    // The system port for COM n, or an empty string when there is none.
    QString systemName(int portNumber) const;
    // A short text naming the device COM n stands for, for tooltips.
    QString describe(int portNumber) const;
    // The numbers up to COM16 that stand for a port: those [PortMap] names and those
    // the map gave a device; with the system's COM names, every COM port the last look
    // found, whatever its number, in number order.
    QList<int> knownNumbers() const;
    // The highest number a port name may have: COM16 where the program numbers the
    // devices, the highest the serial control takes where the system names its ports.
    int highestNumber() const;

    // n for "COMn" (no leading zero, no space) up to `highest`, else 0. The system's COM
    // names are matched without regard to case: Windows does not tell com5 from COM5.
    static int comNumber(const QString &name, int highest,
                         Qt::CaseSensitivity sensitivity = Qt::CaseSensitive);

private:
    QString mappedName(int portNumber) const;

    QString m_settingsFile;
    Enumerator m_enumerate;
    Numbering m_numbering;
    QList<SystemPort> m_ports;          // what the last look found
    QMap<int, QString> m_numbered;      // COM number -> device path, for unmapped devices
    QMap<int, QString> m_held;          // COM number -> stable name it is kept for
    QMap<QString, int> m_earlierNumber; // stable name -> the number its device last had
};

// How this system's programs number its ports: the system's COM names on Windows, the
// program's own numbering of device files elsewhere.
PortMap::Numbering systemPortNumbering();

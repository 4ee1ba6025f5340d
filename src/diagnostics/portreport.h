#pragma once

#include <QList>
#include <QString>

// One thing the port check found out about a serial device or the machine.
struct PortFinding
{
    enum class Kind
    {
        Busy,       // whether another program holds the device
        Permission, // the device's group and mode, and the user's membership
        Adapter,    // the USB adapter behind the device: ids and chip
        Driver,     // the driver the adapter needs, and whether it is there
        Missing,    // the device asked for is not there
        NoAdapter,  // no serial adapter is plugged in at all
    };

    Kind kind = Kind::Adapter;
    bool problem = false; // it keeps the port from opening, or may
    QString text;         // one sentence
    QString advice;       // what to do, possibly several lines to copy; may be empty
};

// What the check found for one device.
struct DevicePortReport
{
    QString device; // as it was asked for: COM3 (/dev/ttyUSB0), /dev/serial/by-id/...
    QList<PortFinding> findings;

    bool usable() const; // no finding is a problem
    // The problems alone, for the details of a port that did not open.
    QString problemText() const;
};

// The port check's result: one report per device looked at, and what concerns the
// machine rather than one device (nothing plugged in, an adapter without a port).
struct PortCheckReport
{
    QList<DevicePortReport> devices;
    QList<PortFinding> general;

    // Every device checked looks usable, and there was one at least.
    bool allUsable() const;
    // The whole report as plain text, one block per device.
    QString text() const;
};

namespace PortReportText {

// "label: text" and the advice below it, each advice line indented by four more spaces
// so that a command or a rule can be copied as it is. `markProblem` starts a problem's
// line with "PROBLEM", for a list where it must stand out.
QString finding(const PortFinding &finding, const QString &indent = QString(),
                bool markProblem = false);

} // namespace PortReportText

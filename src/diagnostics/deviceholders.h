#pragma once

#include <QList>
#include <QString>

// A process that has a device open.
struct DeviceHolder
{
    qint64 pid = 0;
    QString program; // its name as the system shows it (ModemManager, minicom, ...)
};

// The processes holding a device, found through each process's open files under
// `procRoot` (/proc). An open file under `devRoot` (/dev) counts when it is the same
// device as `devicePath`, however either was named (/dev/serial/by-id/... is
// /dev/ttyUSB0). Processes whose open files cannot be read (another user's, without
// privileges) are counted, not inspected.
struct DeviceHolders
{
    QList<DeviceHolder> holders;
    int unreadableProcesses = 0;

    static DeviceHolders find(const QString &procRoot, const QString &devRoot,
                              const QString &devicePath);
};

// The processes under `procRoot` whose program is named `program`.
QList<qint64> processesNamed(const QString &procRoot, const QString &program);

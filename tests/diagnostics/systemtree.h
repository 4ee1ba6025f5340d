#pragma once

#include "diagnostics/systemview.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A small stand-in for the folders the port check reads (/proc, /sys, /dev and the
// group file), laid out as the kernel lays them out, in a temporary folder.
class SystemTree
{
public:
    SystemTree();

    SystemRoots roots() const;
    QString path(const QString &relative) const { return m_dir.filePath(relative); }
    bool ok() const { return m_ok; } // every file and link was made

    // A USB serial converter (FTDI, CP210x, CH34x, PL2303) on USB port `usb` ("1-2"),
    // whose line `tty` is served by the usb-serial driver `driver` of module `module`.
    void usbSerialAdapter(const QString &usb, const QString &ids, const QString &tty,
                          const QString &driver, const QString &module);
    // A CDC ACM device whose line `tty` is served by cdc_acm.
    void acmAdapter(const QString &usb, const QString &ids, const QString &tty);
    // A USB device with one interface of the class and subclass given, and no line.
    void usbDevice(const QString &usb, const QString &ids, const QString &interfaceClass,
                   const QString &interfaceSubClass = QStringLiteral("00"));
    // A built-in port; UART type 0 means no chip answered.
    void builtInPort(const QString &tty, int uartType);
    // A virtual console: a line without hardware.
    void virtualTerminal(const QString &tty);
    void loadedModule(const QString &module);
    // A device node stand-in under dev/.
    QString deviceNode(const QString &name);
    // A process named `program` with `file` open.
    void process(qint64 pid, const QString &program, const QString &file = QString());
    void groupFile(const QByteArray &content);

    void file(const QString &relative, const QByteArray &content);
    void link(const QString &relative, const QString &target);

private:
    QString usbFolder(const QString &usb) const;
    void usbDeviceFolder(const QString &usb, const QString &ids);

    QTemporaryDir m_dir;
    bool m_ok = true;
};

/*
 * Builds a tree of files and symbolic links under a root folder, laid out as proc, sys, dev and a
 * group file, for PortCheck to read through the roots that roots() returns. Every builder step
 * works through file(), link() or mkpath and folds its success into m_ok, so a caller can build
 * everything and then check ok() once. USB adapters are created as folders under one fixed bus
 * path, then linked from sys/bus/usb/devices and from sys/class/tty. Processes are comm files and
 * fd folders of links to the files they hold open.
 */
#include "systemtree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

SystemTree::SystemTree()
{
    // Because of the short-circuit, once m_ok is false the remaining folders are not created.
    for (const char *folder : {"proc", "sys/class/tty", "sys/bus/usb/devices", "sys/module", "dev"})
        m_ok = m_ok && QDir().mkpath(path(QLatin1String(folder)));
    // The group file starts with a single entry, the group of root.
    groupFile("root:x:0:\n");
}

SystemRoots SystemTree::roots() const
{
    return {path("proc"), path("sys"), path("dev"), path("group")};
}

void SystemTree::file(const QString &relative, const QByteArray &content)
{
    // The parent's mkpath result is not folded into m_ok, but a missing parent makes the open
    // fail, which is counted.
    QDir().mkpath(QFileInfo(path(relative)).path());
    QFile out(path(relative));
    // A short write counts as a failure just like an open that fails.
    m_ok = m_ok && out.open(QIODevice::WriteOnly) && out.write(content) == content.size();
}

void SystemTree::link(const QString &relative, const QString &target)
{
    QDir().mkpath(QFileInfo(path(relative)).path());
    // QFile::link returns false if the link name already exists, so each link can be made only
    // once.
    m_ok = m_ok && QFile::link(target, path(relative));
}

QString SystemTree::usbFolder(const QString &usb) const
{
    return "sys/devices/pci0000:00/0000:00:14.0/usb1/" + usb;
}

void SystemTree::usbDeviceFolder(const QString &usb, const QString &ids)
{
    const QString folder = usbFolder(usb);
    // For example, ids "0403:6001" give idVendor "0403" and idProduct "6001", each written with a
    // line end.
    file(folder + "/idVendor", ids.section(':', 0, 0).toLatin1() + "\n");
    file(folder + "/idProduct", ids.section(':', 1, 1).toLatin1() + "\n");
    link("sys/bus/usb/devices/" + usb, path(folder));
}

void SystemTree::usbSerialAdapter(const QString &usb, const QString &ids, const QString &tty,
                                  const QString &driver, const QString &module)
{
    usbDeviceFolder(usb, ids);
    const QString folder = usbFolder(usb);
    file(folder + "/product", "FT232R USB UART\n");
    file(folder + "/manufacturer", "FTDI\n");
    file(folder + "/serial", "A1B2C3\n");
    // The interface folder is the USB name followed by ":1.0", for example "1-2:1.0".
    const QString interface = folder + "/" + usb + ":1.0";
    file(interface + "/bInterfaceClass", "ff\n");
    file(interface + "/bInterfaceSubClass", "00\n");
    // The usb-serial driver's folder links to its module, which exists once loaded.
    const QString driverFolder = "sys/bus/usb-serial/drivers/" + driver;
    // Adapters that use the same driver share its folder. The module link is made only by the
    // first adapter, because linking it a second time would fail.
    if (!QFileInfo::exists(path(driverFolder)))
        link(driverFolder + "/module", path("sys/module/" + module));
    const QString port = interface + "/" + tty;
    // The port links to its driver, its tty folder links back to the port, and sys/class/tty links
    // to the tty folder.
    link(port + "/driver", path(driverFolder));
    QDir().mkpath(path(port + "/tty/" + tty));
    link(port + "/tty/" + tty + "/device", path(port));
    link("sys/class/tty/" + tty, path(port + "/tty/" + tty));
}

void SystemTree::acmAdapter(const QString &usb, const QString &ids, const QString &tty)
{
    usbDeviceFolder(usb, ids);
    const QString interface = usbFolder(usb) + "/" + usb + ":1.0";
    file(interface + "/bInterfaceClass", "02\n");
    file(interface + "/bInterfaceSubClass", "02\n");
    // The driver folder is created but gets no module link.
    QDir().mkpath(path("sys/bus/usb/drivers/cdc_acm")); // built in: no module link
    link(interface + "/driver", path("sys/bus/usb/drivers/cdc_acm"));
    QDir().mkpath(path(interface + "/tty/" + tty));
    link(interface + "/tty/" + tty + "/device", path(interface));
    link("sys/class/tty/" + tty, path(interface + "/tty/" + tty));
}

void SystemTree::usbDevice(const QString &usb, const QString &ids, const QString &interfaceClass,
                           const QString &interfaceSubClass)
{
    // The interface class and subclass are written, but no driver and no tty are linked.
    usbDeviceFolder(usb, ids);
    const QString interface = usbFolder(usb) + "/" + usb + ":1.0";
    file(interface + "/bInterfaceClass", interfaceClass.toLatin1() + "\n");
    file(interface + "/bInterfaceSubClass", interfaceSubClass.toLatin1() + "\n");
}

void SystemTree::builtInPort(const QString &tty, int uartType)
{
    const QString device = "sys/devices/platform/serial8250/" + tty;
    const QString line = device + "/tty/" + tty;
    // uartType is written as a decimal number.
    file(line + "/type", QByteArray::number(uartType) + "\n");
    link(line + "/device", path(device));
    link("sys/class/tty/" + tty, path(line));
}

void SystemTree::virtualTerminal(const QString &tty)
{
    const QString line = "sys/devices/virtual/tty/" + tty;
    // Virtual terminals get only a tty folder, with no device link.
    QDir().mkpath(path(line));
    link("sys/class/tty/" + tty, path(line));
}

void SystemTree::loadedModule(const QString &module)
{
    m_ok = m_ok && QDir().mkpath(path("sys/module/" + module));
}

QString SystemTree::deviceNode(const QString &name)
{
    // A device node here is an empty regular file.
    file("dev/" + name, QByteArray());
    return path("dev/" + name);
}

void SystemTree::process(qint64 pid, const QString &program, const QString &openFile)
{
    const QString folder = "proc/" + QString::number(pid);
    file(folder + "/comm", program.toLocal8Bit() + "\n");
    m_ok = m_ok && QDir().mkpath(path(folder + "/fd"));
    // fd 0 points to a path that this tree never creates.
    link(folder + "/fd/0", path("dev/null-stand-in"));
    // An empty openFile leaves the process with no fd 7 link.
    if (!openFile.isEmpty())
        link(folder + "/fd/7", openFile);
}

void SystemTree::groupFile(const QByteArray &content)
{
    file("group", content);
}

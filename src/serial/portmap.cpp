#include "serial/portmap.h"

#include "serial/inifile.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#ifdef Q_OS_WIN
#include "serial/winserialports.h"
#else
#include <QSerialPortInfo>
#endif

#include <algorithm>

namespace {

// Numbers a [PortMap] entry can name and the port list shows.
const int highestListedPort = 16;

// The path with symbolic links resolved (/dev/serial/by-id/... gives /dev/ttyUSB0), or
// the path itself when it does not resolve.
QString devicePath(const QString &path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? path : canonical;
}

#ifndef Q_OS_WIN
// The links in /dev/serial/by-id, by the device each points to. They are named after the
// adapter's maker, model and serial number, so an adapter keeps its link when it comes
// back as another ttyUSB or ttyACM device.
QMap<QString, QString> byIdLinks()
{
    QMap<QString, QString> links;
    const QDir folder(QStringLiteral("/dev/serial/by-id"));
    const QFileInfoList entries = folder.entryInfoList(QDir::System | QDir::Files, QDir::Name);
    for (const QFileInfo &entry : entries) {
        const QString target = entry.canonicalFilePath();
        if (!target.isEmpty() && !links.contains(target))
            links.insert(target, entry.absoluteFilePath());
    }
    return links;
}
#endif

} // namespace

QList<SystemPort> systemSerialPorts()
{
#ifdef Q_OS_WIN
    return windowsSerialPorts();
#else
    QList<SystemPort> ports;
    const QMap<QString, QString> links = byIdLinks();
    const auto infos = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : infos) {
        SystemPort port;
        port.path = info.systemLocation();
        port.identity = links.value(devicePath(port.path));
        port.usb = info.hasVendorIdentifier() ||
                   info.portName().startsWith(QLatin1String("ttyUSB")) ||
                   info.portName().startsWith(QLatin1String("ttyACM"));
        QStringList words;
        for (const QString &word : {info.description(), info.manufacturer()}) {
            if (!word.isEmpty() && !words.contains(word))
                words << word;
        }
        port.description = words.join(QLatin1String(", "));
        ports << port;
    }
    return ports;
#endif
}

PortMap::Numbering systemPortNumbering()
{
#ifdef Q_OS_WIN
    return PortMap::Numbering::SystemComNames;
#else
    return PortMap::Numbering::Devices;
#endif
}

PortMap::PortMap(QString settingsFile, Enumerator enumerate, Numbering numbering)
    : m_settingsFile(std::move(settingsFile)), m_enumerate(std::move(enumerate)),
      m_numbering(numbering)
{
}

void PortMap::refresh()
{
    m_ports = m_enumerate ? m_enumerate() : QList<SystemPort>();
    std::stable_sort(m_ports.begin(), m_ports.end(), [](const SystemPort &a, const SystemPort &b) {
        if (a.usb != b.usb)
            return a.usb;
        return a.path < b.path;
    });
    if (m_numbering == Numbering::SystemComNames)
        return; // the system's names need no numbers of ours
    // Numbers named in [PortMap] and the devices they name are not handed out.
    QSet<int> reserved;
    QSet<QString> mappedDevices;
    for (int n = 1; n <= highestListedPort; ++n) {
        const QString mapped = mappedName(n);
        if (!mapped.isEmpty()) {
            reserved.insert(n);
            mappedDevices.insert(devicePath(mapped));
        }
    }

    QSet<QString> present;
    for (const SystemPort &port : std::as_const(m_ports))
        present.insert(port.path);
    for (auto it = m_numbered.begin(); it != m_numbered.end();) {
        const bool keep = present.contains(it.value()) && !reserved.contains(it.key()) &&
                          !mappedDevices.contains(devicePath(it.value()));
        it = keep ? std::next(it) : m_numbered.erase(it);
    }

    QList<const SystemPort *> newPorts;
    const QList<QString> numberedPaths = m_numbered.values();
    for (const SystemPort &port : std::as_const(m_ports)) {
        if (!numberedPaths.contains(port.path) && !mappedDevices.contains(devicePath(port.path)))
            newPorts << &port;
    }
    const auto isFree = [&](int n) {
        return n >= 1 && !reserved.contains(n) && !m_numbered.contains(n);
    };
    // First the devices that had a number before, or have one held for them...
    for (auto it = newPorts.begin(); it != newPorts.end();) {
        const QString name = (*it)->stableName();
        int earlier = m_held.key(name, 0);
        if (earlier == 0)
            earlier = m_earlierNumber.value(name, 0);
        if (isFree(earlier)) {
            m_numbered.insert(earlier, (*it)->path);
            it = newPorts.erase(it);
        } else {
            ++it;
        }
    }
    // ...then the others, around the numbers held for devices that are away.
    int candidate = 1;
    for (const SystemPort *port : std::as_const(newPorts)) {
        while (!isFree(candidate) || m_held.contains(candidate))
            ++candidate;
        m_numbered.insert(candidate, port->path);
    }
    for (auto it = m_numbered.cbegin(); it != m_numbered.cend(); ++it) {
        for (const SystemPort &port : std::as_const(m_ports)) {
            if (port.path == it.value())
                m_earlierNumber.insert(port.stableName(), it.key());
        }
    }
}

void PortMap::hold(int portNumber, const QString &stableName)
{
    if (portNumber < 1 || stableName.isEmpty())
        return;
    m_held.insert(portNumber, stableName);
}

QString PortMap::stableName(int portNumber) const
{
    // A number that [PortMap] names needs nothing remembered: it always means that device;
    // nor does the system's own COM n.
    if (portNumber < 1 || m_numbering == Numbering::SystemComNames ||
        !mappedName(portNumber).isEmpty())
        return QString();
    const QString path = m_numbered.value(portNumber);
    for (const SystemPort &port : m_ports) {
        if (port.path == path)
            return port.stableName();
    }
    return QString();
}

QString PortMap::mappedName(int portNumber) const
{
    return IniFile::read(QStringLiteral("PortMap"), QStringLiteral("COM%1").arg(portNumber),
                         m_settingsFile);
}

QString PortMap::systemName(int portNumber) const
{
    if (portNumber < 1)
        return QString();
    // The system's COM n is tried even when its list lacks it: the system knows best
    // whether it opens.
    if (m_numbering == Numbering::SystemComNames)
        return QStringLiteral("COM%1").arg(portNumber);
    const QString mapped = mappedName(portNumber);
    if (!mapped.isEmpty())
        return mapped;
    return m_numbered.value(portNumber);
}

QString PortMap::describe(int portNumber) const
{
    const QString path = systemName(portNumber);
    if (path.isEmpty())
        return QString();
    for (const SystemPort &port : m_ports) {
        if (port.path == path && !port.description.isEmpty())
            return QStringLiteral("%1 (%2)").arg(path, port.description);
    }
    return path;
}

QList<int> PortMap::knownNumbers() const
{
    QList<int> numbers;
    for (int n = 1; n <= highestListedPort; ++n) {
        const QString name = systemName(n);
        const bool known =
            m_numbering == Numbering::Devices
                ? !name.isEmpty()
                : std::any_of(m_ports.cbegin(), m_ports.cend(), [&](const SystemPort &port) {
                      return port.path.compare(name, Qt::CaseInsensitive) == 0;
                  });
        if (known)
            numbers << n;
    }
    return numbers;
}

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
// The highest COM number the serial control takes (Windows itself goes no higher than
// COM255 for the ports it names).
const int highestComNumber = 255;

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
    if (m_numbering == Numbering::SystemComNames) {
        // The system's names need no numbers of ours; they are shown in number order
        // (COM3, COM10, COM23), not in the order of their text.
        const auto number = [](const SystemPort &port) {
            const int n = comNumber(port.path, highestComNumber, Qt::CaseInsensitive);
            return n > 0 ? n : highestComNumber + 1;
        };
        std::stable_sort(
            m_ports.begin(), m_ports.end(),
            [&](const SystemPort &a, const SystemPort &b) { return number(a) < number(b); });
        return;
    }
    std::stable_sort(m_ports.begin(), m_ports.end(), [](const SystemPort &a, const SystemPort &b) {
        if (a.usb != b.usb)
            return a.usb;
        return a.path < b.path;
    });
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
    // Windows does not tell COM5 from com5.
    const Qt::CaseSensitivity sensitivity =
        m_numbering == Numbering::SystemComNames ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (const SystemPort &port : m_ports) {
        if (port.path.compare(path, sensitivity) != 0 || port.description.isEmpty())
            continue;
        // The name Windows gives a port holds the port already: "USB-SERIAL CH340 (COM5)".
        if (m_numbering == Numbering::SystemComNames &&
            port.description.contains(path, Qt::CaseInsensitive))
            return port.description;
        return QStringLiteral("%1 (%2)").arg(path, port.description);
    }
    return path;
}

QList<int> PortMap::knownNumbers() const
{
    QList<int> numbers;
    if (m_numbering == Numbering::SystemComNames) {
        for (const SystemPort &port : m_ports) {
            const int n = comNumber(port.path, highestComNumber, Qt::CaseInsensitive);
            if (n > 0 && !numbers.contains(n))
                numbers << n;
        }
        std::sort(numbers.begin(), numbers.end());
        return numbers;
    }
    for (int n = 1; n <= highestListedPort; ++n) {
        if (!systemName(n).isEmpty())
            numbers << n;
    }
    return numbers;
}

int PortMap::highestNumber() const
{
    return m_numbering == Numbering::SystemComNames ? highestComNumber : highestListedPort;
}

int PortMap::comNumber(const QString &name, int highest, Qt::CaseSensitivity sensitivity)
{
    if (!name.startsWith(QLatin1String("COM"), sensitivity))
        return 0;
    const QString digits = name.mid(3);
    if (digits.isEmpty() || digits.size() > 3 || digits.startsWith(QLatin1Char('0')))
        return 0;
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
    }
    const int n = digits.toInt();
    return n <= highest ? n : 0;
}

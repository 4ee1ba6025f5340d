#include "backup/headlessdevice.h"

#include "app/settingslocation.h"

#include <QCoreApplication>
#include <optional>
#include <utility>

namespace {

// The device the window means by its port. Where the program numbers the system's devices
// itself, a number counted afresh could stand for another adapter: the window's own map
// names the device by its stable name (its /dev/serial/by-id link where it has one, which
// follows the adapter when the system names it anew). The system's own COM names need
// no such care.
QString windowDevice(const Form1 &window)
{
    const Form1::Platform &shown = window.platform();
    if (!shown.fixedPort.isEmpty() || shown.portNumbering != PortMap::Numbering::Devices)
        return shown.fixedPort;
    return window.portMap().stableName(window.MSComm1.CommPort());
}

Form1::Platform headlessPlatform(const Form1 &window, EventLoop &loop, SerialLine &line,
                                 UserDialogs &dialogs, const QTemporaryDir &ownSettings)
{
    const Form1::Platform &shown = window.platform();
    const QString device = windowDevice(window);
    // With the system's COM names, the window's own port file. A device named by its
    // path uses no port map, and what a read remembers of its port is the window's
    // business: the model keeps a file of its own.
    const QString settingsFile = device.isEmpty()
                                     ? window.portSettingsFile()
                                     : ownSettings.filePath(SettingsLocation::fileName());
    return Form1::Platform{
        loop,         line,   dialogs,         shown.programFolder, shown.systemPorts,
        settingsFile, device, shown.checkPort, shown.portNumbering, QString()};
}

QString oneLine(const QString &text, const QString &details)
{
    QString line = details.isEmpty() ? text : QStringLiteral("%1 (%2)").arg(text, details);
    line.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(QLatin1Char('\n'), ' ');
    return line.trimmed();
}

} // namespace

QStringList CollectedDialogs::takeHeldMessages()
{
    return std::exchange(m_held, QStringList());
}

void CollectedDialogs::message(const QString &text, const QString &details)
{
    (m_holding ? m_held : m_messages) << oneLine(text, details);
}

HeadlessDevice::HeadlessDevice(const Form1 &window, QObject *parent)
    : QObject(parent), m_line(createSystemSerialLine()),
      m_form(headlessPlatform(window, m_loop, *m_line, m_dialogs, m_ownSettings)),
      m_port(window.Combo1.text()), m_windowHasPortNames(window.platform().fixedPort.isEmpty())
{
    m_form.Form_Load();
    m_windowWatch.setInterval(200);
    connect(&m_windowWatch, &QTimer::timeout, this, [this, &window] {
        if (window.isUnloading() && !m_stopped)
            stop();
    });
    m_windowWatch.start();
    if (m_form.platform().fixedPort.isEmpty())
        m_form.Combo1.pick(m_port);
    else
        m_form.MSComm1.setCommPort(1); // the device path stands as COM1
}

HeadlessDevice::~HeadlessDevice()
{
    m_form.Form_Unload();
}

QString HeadlessDevice::portName() const
{
    const QString device = m_form.MSComm1.systemName();
    // A window given a device path names no COM port.
    if (!m_windowHasPortNames)
        return m_form.platform().fixedPort;
    return device.isEmpty() ? m_port : QStringLiteral("%1 (%2)").arg(m_port, device);
}

Outcome HeadlessDevice::run(CommandButton &button, Outcome::Operation operation)
{
    if (m_stopped)
        return Outcome::of(operation, Outcome::Result::Cancelled,
                           QCoreApplication::translate("HeadlessDevice", "it was stopped"));
    if (const std::optional<Outcome> ended = m_form.clickAndWait(button, operation))
        return *ended;
    return Outcome::of(operation, Outcome::Result::Cancelled,
                       QCoreApplication::translate("HeadlessDevice", "it was stopped"));
}

Outcome HeadlessDevice::readSettings()
{
    return run(m_form.Command6, Outcome::Operation::Read);
}

Outcome HeadlessDevice::saveSetupFile(const QString &path)
{
    m_form.CommonDialog1.answerNextWith(path);
    return run(m_form.Command5, Outcome::Operation::SaveFile);
}

Outcome HeadlessDevice::loadSetupFile(const QString &path)
{
    m_form.CommonDialog1.answerNextWith(path);
    return run(m_form.Command4, Outcome::Operation::LoadFile);
}

Outcome HeadlessDevice::writeSettings()
{
    return run(m_form.Command7, Outcome::Operation::Write);
}

void HeadlessDevice::lookForPortsAgain()
{
    if (m_form.platform().fixedPort.isEmpty())
        m_form.Combo1.dropDown();
}

void HeadlessDevice::wait(int ms)
{
    if (!m_stopped)
        m_loop.runUntil(m_loop.nowMs() + ms);
}

void HeadlessDevice::stop()
{
    m_stopped = true;
    // A read under way ends at its next step, as after a second press.
    if (m_form.MSComm1.PortOpen())
        m_form.Command6.click();
    m_loop.interrupt();
}

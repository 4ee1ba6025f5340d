/*
 * Drives the window model from the command line, with no widget. The constructor ties the model to
 * an event loop, a serial line and console dialogs, then loads the form; the destructor unloads
 * it. Each operation clicks the button the window would and runs the loop until an outcome comes
 * back. Paths a file dialog would ask for are handed to ConsoleDialogs before the click. A port
 * starting with COM goes through the port list and map, while any other name is given to the model
 * as a device path.
 */
#include "cli/devicesession.h"

#include "cli/console.h"
#include "diagnostics/portcheck.h"
#include "serial/openfailure.h"
#include "serial/portmap.h"
#include "text/visibletext.h"
#include "traffic/trafficrecorder.h"

#include "app/settingslocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#include <optional>

namespace {

// Case-sensitive prefix test; an empty port is not a COM name.
bool isComName(const QString &port)
{
    return port.startsWith(QLatin1String("COM"));
}

// The window's details for a device named by its path: the same advice and port check,
// less the advice about the port map, which a device path does not use.
QString devicePathDetails(const CommError &error)
{
    const std::optional<OpenFailure> &failure = error.openFailure();
    if (!failure)
        return QString();
    QStringList details;
    // A missing device gets no cause advice, only what the port check finds.
    if (failure->cause != OpenFailure::Cause::Missing)
        details << describeOpenFailure(*failure, QString(), systemPortNumbering());
    const QString found = PortCheck().explainOpenFailure(failure->device);
    if (!found.isEmpty())
        details << found;
    // Empty when neither part has anything to say.
    return details.join(QStringLiteral("\n\n"));
}

void printStatusLines(const QString &text)
{
    QString lines = text;
    // CRLF is folded first so that no line keeps a stray CR. Empty lines are dropped, and each
    // remaining line is indented with "  | ".
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    for (const QString &line : lines.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        Console::progress(QStringLiteral("  | %1\n").arg(VisibleText::of(line)));
}

} // namespace

// Members are built in declaration order. m_ownPortSettings comes before m_form, so
// portSettingsFile can use it inside m_form's initializer. m_port comes after m_form, which is why
// the port is passed in as an argument.
DeviceSession::DeviceSession(const QString &port, bool echoStatusLog, TrafficRecorder *traffic)
    : m_echoStatusLog(echoStatusLog), m_line(createSystemSerialLine()),
      m_form({m_loop,
              *m_line,
              m_dialogs,
              QCoreApplication::applicationDirPath(),
              systemSerialPorts,
              portSettingsFile(port),
              isComName(port) ? QString() : port,
              {},
              systemPortNumbering()}),
      m_port(port), m_traffic(traffic)
{
    if (echoStatusLog) {
        // The status log is often replaced whole; only what is new is copied.
        connect(&m_form.Text29, &Control::changed, this, [this] {
            const QString text = m_form.Text29.text();
            // Example: echoed "A\nB", now "A\nB\nC" gives "\nC", printed as the line "C". Text
            // that no longer starts with the echoed log is printed whole.
            const QString fresh =
                text.startsWith(m_echoedLog) ? text.mid(m_echoedLog.size()) : text;
            m_echoedLog = text;
            printStatusLines(fresh);
        });
    }
    // The recorder is attached before the form loads and detached only after it unloads.
    if (m_traffic)
        m_traffic->attach(m_form);
    m_form.Form_Load();
}

DeviceSession::~DeviceSession()
{
    m_form.Form_Unload();
    if (m_traffic)
        m_traffic->detach();
}

QString DeviceSession::portSettingsFile(const QString &port) const
{
    // If the temporary folder could not be made, a device path falls back to the window's file.
    if (!port.isEmpty() && !isComName(port) && m_ownPortSettings.isValid())
        return m_ownPortSettings.filePath(SettingsLocation::fileName());
    // The window's own file, found as the window finds it: its configuration folder is
    // the window's, not one named after this program.
    return SettingsLocation::portSettingsFile(
        QCoreApplication::applicationDirPath(),
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
            .filePath(QStringLiteral("ks936-config")),
        QStringLiteral(KS936_APP_ID ".desktop"));
}

QString DeviceSession::portName() const
{
    if (!isComName(m_port))
        return m_port;
    const QString device = m_form.MSComm1.systemName();
    // With no system name known, only the COM name is shown.
    return device.isEmpty() ? m_port : QStringLiteral("%1 (%2)").arg(m_port, device);
}

bool DeviceSession::checkPort(QString *reason)
{
    if (isComName(m_port))
        m_form.Combo1.pick(m_port);
    else
        m_form.MSComm1.setCommPort(1); // the device path stands as COM1
    try {
        // A failed open throws CommError. A successful one is closed at once, leaving the later
        // operation to open the port itself.
        m_form.MSComm1.setPortOpen(true);
    } catch (const CommError &error) {
        *reason = QString::fromStdString(error.what());
        // What the window's message box adds: what the cause means, what to do, and what
        // a look at the system found (the program that holds the port).
        const QString details =
            isComName(m_port) ? m_form.failureDetails(error) : devicePathDetails(error);
        if (!details.isEmpty())
            *reason += QLatin1Char('\n') + details;
        return false;
    }
    m_form.MSComm1.setPortOpen(false);
    return true;
}

Outcome DeviceSession::run(CommandButton &button, Outcome::Operation operation)
{
    // An empty result is reported as Cancelled, with shutdown given as the reason.
    if (const std::optional<Outcome> ended = m_form.clickAndWait(button, operation))
        return *ended;
    return Outcome::of(operation, Outcome::Result::Cancelled,
                       QStringLiteral("the program is shutting down"));
}

Outcome DeviceSession::readSettings()
{
    return run(m_form.Command6, Outcome::Operation::Read);
}

Outcome DeviceSession::saveSetupFile(const QString &path)
{
    // Handed over before the click, so the file dialog the handler opens receives the path; the
    // answer is used once.
    m_dialogs.answerNextFileDialog(path);
    return run(m_form.Command5, Outcome::Operation::SaveFile);
}

Outcome DeviceSession::loadSetupFile(const QString &path)
{
    m_dialogs.answerNextFileDialog(path);
    return run(m_form.Command4, Outcome::Operation::LoadFile);
}

Outcome DeviceSession::writeSettings()
{
    return run(m_form.Command7, Outcome::Operation::Write);
}

Outcome DeviceSession::applyWifi(const QString &ssid, const QString &password)
{
    // Both fields are filled before the click, as a user fills them before pressing Apply.
    m_form.Text34.setText(ssid);
    m_form.Text33.setText(password);
    return run(m_form.Command8, Outcome::Operation::Wifi);
}

Outcome DeviceSession::restart()
{
    return run(m_form.Command9, Outcome::Operation::Restart);
}

Outcome DeviceSession::openImage(const QString &path)
{
    m_dialogs.answerNextFileDialog(path);
    return run(m_form.Command1, Outcome::Operation::OpenImage);
}

Outcome DeviceSession::update()
{
    return run(m_form.Command2, Outcome::Operation::Update);
}

void DeviceSession::lookForPortsAgain()
{
    // A device path has no list entry to look up again.
    if (isComName(m_port))
        m_form.Combo1.dropDown();
}

void DeviceSession::reportFailure(const QString &message)
{
    Console::message(message);
    // Skipped when the log was echoed line by line already, or when it is empty.
    if (!m_echoStatusLog && !m_form.Text29.text().isEmpty()) {
        Console::progress(QStringLiteral("The status log reads:\n"));
        printStatusLines(m_form.Text29.text());
    }
}

void DeviceSession::wait(int ms)
{
    // Runs the loop until the deadline, so timers and line events keep being handled during the
    // wait.
    m_loop.runUntil(m_loop.nowMs() + ms);
}

/*
 * Turns a parsed CliRequest into one device or file operation and an exit status. runCommand runs
 * runOneCommand directly, or hands it to runTraced when a trace path is given, and runOneCommand
 * picks one handler per Command. Most device handlers build a DeviceSession, confirm with
 * portOpens that the port opens, call one session operation, then map its Outcome to an ExitStatus
 * with exitStatusOf and to a one-line message with failureText. Handlers that read the device
 * attach ReadBackups first, so a backup that cannot be written is reported. A setup file bound for
 * standard output is saved into a temporary folder and read back, so its bytes match what "Save
 * file" writes.
 */
#include "cli/commands.h"

#include "aprs/stationsetup.h"
#include "backup/keptsettingsupdate.h"
#include "backup/readbackups.h"
#include "backup/settingscomparison.h"
#include "cli/aprscommands.h"
#include "cli/aprsiscommand.h"
#include "cli/console.h"
#include "cli/devicesession.h"
#include "cli/doctorcommand.h"
#include "cli/flashprogress.h"
#include "cli/offlinewindow.h"
#include "cli/settingsjson.h"
#include "cli/setupcommand.h"
#include "cli/tracefile.h"
#include "cli/wifipassword.h"
#include "firmware/firmwareimage.h"
#include "firmware/firmwareupdate.h"
#include "protocol/devicecommands.h"
#include "serial/portmap.h"
#include "setupfile/setupfileformat.h"
#include "setupfile/setupfilestorage.h"
#include "setupfile/shownsettings.h"
#include "text/visibletext.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <algorithm>

namespace {

// An empty output and "-" both mean standard output, matching CliRequest::output; any other string
// is taken as a path.
bool toStandardOutput(const QString &output)
{
    return output.isEmpty() || output == QLatin1String("-");
}

// The port is opened once before anything else, so that a port that cannot be opened
// is reported with its reason instead of being skipped by an operation.
bool portOpens(DeviceSession &session, const QString &command)
{
    // On failure the reason may hold several lines; the first goes after the command name, and
    // each later non-empty line is printed trimmed, indented and passed through VisibleText.
    QString reason;
    if (session.checkPort(&reason))
        return true;
    // The first line is the system's reason; the window's advice follows, indented.
    const QStringList lines = reason.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // lines.value(0) gives an empty string for an empty reason, so the message still prints, with
    // nothing after the colon.
    Console::message(
        QStringLiteral("%1: the port cannot be opened: %2").arg(command, lines.value(0)));
    for (int i = 1; i < lines.size(); ++i)
        Console::progress(QStringLiteral("  %1\n").arg(VisibleText::of(lines[i].trimmed())));
    return false;
}

// Returns true once the bytes reach standard output or the file; on failure it has already printed
// why, so callers only turn false into UsageError.
bool writeOutput(const QString &output, const QByteArray &bytes, const QString &command)
{
    if (toStandardOutput(output)) {
        if (Console::writeData(bytes))
            return true;
        Console::message(QStringLiteral("%1: cannot write to standard output").arg(command));
        return false;
    }
    QString reason;
    if (SetupFileStorage::write(output, bytes, &reason))
        return true;
    Console::message(QStringLiteral("%1: cannot write \"%2\": %3")
                         .arg(command, QDir::toNativeSeparators(output), reason));
    return false;
}

// Refused and FileError count as usage errors. Every other result besides Success and
// PortNotOpened, such as LineLost, Mismatch or Incomplete, falls through default to NoAnswer.
ExitStatus exitStatusOf(const Outcome &outcome)
{
    switch (outcome.result) {
    case Outcome::Result::Success:
        return ExitStatus::Success;
    case Outcome::Result::PortNotOpened:
        return ExitStatus::PortNotOpened;
    case Outcome::Result::Refused:
    case Outcome::Result::FileError:
        return ExitStatus::UsageError;
    default:
        return ExitStatus::NoAnswer;
    }
}

// What went wrong, in one line, for a message that names the command first.
QString failureText(const Outcome &outcome, const QString &port)
{
    using R = Outcome::Result;
    using O = Outcome::Operation;
    // lost is non-empty only for LineLost; it wraps the reason so that both the update and the
    // settings wordings can append it.
    const QString lost = outcome.result == R::LineLost
                             ? QStringLiteral("the connection was lost (%1)").arg(outcome.reason)
                             : QString();
    // An update failure gets one wording whatever the result. For example, LineLost with reason
    // "timeout" on COM3 gives "the update on COM3 did not complete: the connection was lost
    // (timeout)".
    if (outcome.operation == O::Update)
        return QStringLiteral("the update on %1 did not complete: %2")
            .arg(port, lost.isEmpty() ? outcome.reason : lost);
    // Write and Wifi send values and wait for an acknowledgement, so for them NotAcknowledged and
    // LineLost are worded as an unacknowledged send.
    const bool settings = outcome.operation == O::Write || outcome.operation == O::Wifi;
    switch (outcome.result) {
    case R::Success:
        return QString();
    case R::PortNotOpened:
        return QStringLiteral("the port cannot be opened: %1").arg(outcome.reason);
    // Left-out settings are joined with "; ", while Incomplete and Mismatch join their names with
    // ", ".
    case R::SettingsLeftOut:
        return QStringLiteral("not every setting was sent to the device on %1; left out: %2")
            .arg(port, outcome.leftOut.join(QStringLiteral("; ")));
    case R::Incomplete:
        return QStringLiteral("not every setting came from the device on %1; missing: %2")
            .arg(port, outcome.leftOut.join(QStringLiteral(", ")));
    case R::Mismatch:
        return QStringLiteral("read back, the device on %1 holds other values for: %2")
            .arg(port, outcome.leftOut.join(QStringLiteral(", ")));
    case R::NotAcknowledged:
    case R::LineLost:
        if (settings) {
            const QString text =
                outcome.operation == O::Wifi
                    ? QStringLiteral("the device on %1 did not acknowledge the WiFi settings")
                    : QStringLiteral("the device on %1 did not acknowledge the settings");
            return lost.isEmpty() ? text.arg(port) : text.arg(port) + QStringLiteral(": ") + lost;
        }
        // For other operations a lost line says the device did not answer; NotAcknowledged without
        // a lost line breaks out to the bare reason.
        if (!lost.isEmpty())
            return QStringLiteral("the device on %1 did not answer: %2").arg(port, lost);
        break;
    case R::NoAnswer:
        return QStringLiteral("the device on %1 did not answer").arg(port);
    default:
        break;
    }
    // Results not named above end here with the Outcome's own reason text.
    return outcome.reason;
}

// A file that "Load file" would apply only in part is refused before any of it is
// sent: every setting the write sends must have its line.
bool isCompleteSetupFile(const QString &path, QString *reason)
{
    // When the read fails, reason keeps whatever SetupFileStorage put there.
    QByteArray content;
    if (!SetupFileStorage::read(path, &content, reason))
        return false;
    // An empty key from firstMissingKey means every required line is present; otherwise the first
    // missing key is named in the refusal.
    const QString missing = SetupFileFormat::firstMissingKey(SetupFileFormat::decode(content));
    if (!missing.isEmpty()) {
        *reason = QStringLiteral("it is not a setup file: it has no \"%1\" line").arg(missing);
        return false;
    }
    return true;
}

// COM1 is only the name the session needs; the listing comes from the window's port map and
// Combo1's items.
ExitStatus listPorts()
{
    // A fresh window's start-up has looked at the system's devices and numbered them.
    DeviceSession session{QStringLiteral("COM1")};
    Form1 &form = session.form();
    const PortMap &portMap = form.portMap();
    const QList<SystemPort> systemPorts = portMap.lastSeen();
    // Known numbers whose COM name is absent from Combo1 are probed below rather than listed.
    const QStringList listed = form.Combo1.items(); // the ports start-up could open
    // Numbers that stand for nothing are left out: with the system's own COM names, the
    // ports its list lacks.
    const QList<int> known = portMap.knownNumbers();
    // A listed number prints one tab-separated line: COM name, device path, description. An
    // unlisted one is probed by opening and closing MSComm1 at that number.
    for (int n : known) {
        const QString name = QStringLiteral("COM%1").arg(n);
        const QString device = portMap.systemName(n);
        if (!listed.contains(name)) {
            QString reason;
            // A port that opens and closes without a CommError is skipped with no output; one that
            // throws is reported with the error's text.
            try {
                form.MSComm1.setCommPort(n);
                form.MSComm1.setPortOpen(true);
                form.MSComm1.setPortOpen(false);
                continue; // it opens now: listed below on the next run; say nothing
            } catch (const CommError &error) {
                reason = QString::fromStdString(error.what());
            }
            Console::message(QStringLiteral("%1 is not listed: %2").arg(name, reason));
            continue;
        }
        QString description;
        // The description comes from the last system port whose path matches; it stays empty when
        // none matches.
        for (const SystemPort &port : systemPorts) {
            if (port.path == device)
                description = port.description;
        }
        // The description is the adapter's own text.
        Console::writeText(
            QStringList{name, VisibleText::of(device), VisibleText::of(description)}.join(
                QLatin1Char('\t')) +
            QLatin1Char('\n'));
    }
    // Only an empty known list says no port was found, and the status is Success either way, even
    // when every known port went unlisted.
    if (known.isEmpty())
        Console::message(QStringLiteral("no serial port found"));
    return ExitStatus::Success;
}

// Every successful read of the device is kept, as the window keeps it; a backup that
// cannot be written is said and changes nothing else.
void sayFailedBackups(ReadBackups &backups, const QString &command)
{
    // command is captured by value, so the message keeps its text independently of the caller's
    // string.
    QObject::connect(
        &backups, &ReadBackups::backedUp, [command](const SettingsBackups::Kept &kept) {
            if (!kept.succeeded())
                Console::message(QStringLiteral("%1: the settings were not backed up: %2")
                                     .arg(command, kept.reason));
        });
}

// One successful read serves three outputs: JSON, a setup file at a path, or the setup file's
// bytes on standard output.
ExitStatus readCommand(const CliRequest &request)
{
    DeviceSession session(request.port, request.verbose, request.traffic);
    if (!portOpens(session, QStringLiteral("read")))
        return ExitStatus::PortNotOpened;
    // The backups object is created and connected before readSettings, so that read's backup and
    // any failure to write it are seen.
    ReadBackups backups(session.form(), SettingsBackups::defaultDataFolder());
    sayFailedBackups(backups, QStringLiteral("read"));
    const Outcome read = session.readSettings();
    if (!read.succeeded()) {
        session.reportFailure(QStringLiteral("read: ") + failureText(read, session.portName()));
        return exitStatusOf(read);
    }
    // The JSON is the settings object with one extra "findings" key; QJsonDocument::toJson writes
    // it indented.
    if (request.json) {
        QJsonObject fields = settingsAsJson(session.form());
        fields.insert(QStringLiteral("findings"), findingsAsJson(session.form()));
        const QByteArray json = QJsonDocument(fields).toJson();
        return writeOutput(request.output, json, QStringLiteral("read")) ? ExitStatus::Success
                                                                         : ExitStatus::UsageError;
    }
    // A real path goes straight to saveSetupFile, and its Outcome decides the exit status.
    if (!toStandardOutput(request.output))
        return exitStatusOf(session.saveSetupFile(request.output));
    // "Save file" writes a file; standard output gets that file's bytes.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("setup.ini"));
    QByteArray content;
    QString reason;
    // Any of the three failures (no folder, a failed save, or a failed read-back) gives the same
    // message and UsageError; the folder is removed when QTemporaryDir goes out of scope.
    if (!folder.isValid() || !session.saveSetupFile(path).succeeded() ||
        !SetupFileStorage::read(path, &content, &reason)) {
        Console::message(QStringLiteral("read: cannot make the setup file in a temporary folder"));
        return ExitStatus::UsageError;
    }
    return writeOutput(request.output, content, QStringLiteral("read")) ? ExitStatus::Success
                                                                        : ExitStatus::UsageError;
}

ExitStatus writeCommand(const CliRequest &request)
{
    // Every check on the file comes before the session is made, so a refused file never reaches
    // the port.
    QString reason;
    if (!isCompleteSetupFile(request.file, &reason)) {
        Console::message(QStringLiteral("write: cannot use \"%1\": %2")
                             .arg(QDir::toNativeSeparators(request.file), reason));
        return ExitStatus::UsageError;
    }
    if (request.strict) {
        const ExitStatus checked = strictCheck(request.file);
        // A strict check that fails returns its own status unchanged.
        if (checked != ExitStatus::Success)
            return checked;
    }
    DeviceSession session(request.port, request.verbose, request.traffic);
    if (!portOpens(session, QStringLiteral("write")))
        return ExitStatus::PortNotOpened;
    // A failed load returns its mapped status without a failureText message here.
    const Outcome loaded = session.loadSetupFile(request.file);
    if (!loaded.succeeded())
        return exitStatusOf(loaded);
    const Outcome written = session.writeSettings();
    if (!written.succeeded()) {
        session.reportFailure(QStringLiteral("write: ") + failureText(written, session.portName()));
        return exitStatusOf(written);
    }
    // The write still succeeds when settings were sent stripped of control characters; each one is
    // named so the user can see what changed.
    for (const QString &setting : written.controlsLeftOut)
        Console::message(
            QStringLiteral("write: sent without its control characters: %1").arg(setting));
    return ExitStatus::Success;
}

// A value for a WiFi box that the window would not let the user type, or that the
// line or the device cannot carry as given.
QString wifiValueProblem(const QString &option, const QString &value, const TextBox &box)
{
    // A maxLength of zero or less applies no limit. With a limit of 32, a 33-character value gives
    // "--ssid takes at most 32 characters".
    if (box.maxLength() > 0 && value.size() > box.maxLength())
        return QStringLiteral("%1 takes at most %2 characters").arg(option).arg(box.maxLength());
    // Only the first character that DeviceCommands will not carry as is gets named.
    for (const QChar c : value) {
        if (!DeviceCommands::isCarriedAsIs(c.unicode()))
            return QStringLiteral("%1 holds \"%2\", which the serial line cannot carry")
                .arg(option, c);
    }
    return QString();
}

ExitStatus wifiCommand(const CliRequest &request)
{
    // wifiPassword takes the password from the request's source; when it returns false the command
    // ends with UsageError before any session exists.
    QString password;
    if (!wifiPassword(request, QStringLiteral("wifi"), &password))
        return ExitStatus::UsageError;
    // The session is made before the checks because the length limits come from its window's
    // boxes: Text34 for the SSID, Text33 for the password.
    DeviceSession session(request.port, request.verbose, request.traffic);
    Form1 &form = session.form();
    QString problem = wifiValueProblem(QStringLiteral("--ssid"), request.ssid, form.Text34);
    // The checks stop at the first problem, in this order: SSID length and characters, a comma in
    // the SSID, then the password.
    if (problem.isEmpty() && request.ssid.contains(QLatin1Char(',')))
        problem = QStringLiteral("--ssid cannot hold a comma: the device would split the name "
                                 "there");
    // The password is called "--pass" only when it came on the command line; from a file or
    // standard input the message says "the password".
    if (problem.isEmpty())
        problem = wifiValueProblem(request.passwordSource == CliRequest::PasswordSource::Argument
                                       ? QStringLiteral("--pass")
                                       : QStringLiteral("the password"),
                                   password, form.Text33);
    if (!problem.isEmpty()) {
        Console::message(QStringLiteral("wifi: ") + problem);
        return ExitStatus::UsageError;
    }
    // The port is opened only after every value passes, so a refused value never reaches the
    // device.
    if (!portOpens(session, QStringLiteral("wifi")))
        return ExitStatus::PortNotOpened;
    const Outcome applied = session.applyWifi(request.ssid, password);
    if (!applied.succeeded()) {
        session.reportFailure(QStringLiteral("wifi: ") + failureText(applied, session.portName()));
        return exitStatusOf(applied);
    }
    return ExitStatus::Success;
}

// The status is mapped whether or not the restart succeeded, since Success maps to Success.
ExitStatus restartCommand(const CliRequest &request)
{
    DeviceSession session(request.port, request.verbose, request.traffic);
    if (!portOpens(session, QStringLiteral("restart")))
        return ExitStatus::PortNotOpened;
    const Outcome restarted = session.restart();
    if (!restarted.succeeded())
        session.reportFailure(QStringLiteral("restart: ") +
                              failureText(restarted, session.portName()));
    return exitStatusOf(restarted);
}

// progress exists only for the length of this call, so whatever it shows covers just the update.
Outcome runUpdate(DeviceSession &session)
{
    FlashProgress progress(session.form(), Console::errorIsTerminal());
    return session.update();
}

// A name in the current folder that no file has yet.
QString defaultSettingsFile()
{
    // The stamp is the local time to the second. If "ks936-settings-STAMP.ini" exists, "-2.ini",
    // "-3.ini" and so on are tried in the current folder until one is free.
    const QString stem = QStringLiteral("ks936-settings-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = stem + QStringLiteral(".ini");
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = QStringLiteral("%1-%2.ini").arg(stem).arg(n);
    return QDir::current().absoluteFilePath(name);
}

ExitStatus flashKeepingSettings(const CliRequest &request, DeviceSession &session)
{
    // The path is made absolute and native, so the messages and the write-back hint can be pasted
    // as they stand.
    const QString kept = QDir::toNativeSeparators(
        request.settingsFile.isEmpty() ? defaultSettingsFile()
                                       : QFileInfo(request.settingsFile).absoluteFilePath());
    const QString writeBack =
        QStringLiteral("write them back with: ks936-cli write \"%1\" --port %2")
            .arg(kept, request.port);
    // Every failure message names its step out of four, matching the step numbers of the progress
    // messages.
    const auto failed = [&](int step, const QString &what) {
        session.reportFailure(QStringLiteral("flash: step %1 of 4 failed: %2").arg(step).arg(what));
    };

    using Step = KeptSettingsUpdate::Step;
    KeptSettingsUpdate sequence(request.bootWaitSeconds);
    // The table is indexed by int(step) - 1, so the steps this signal reports must number 1 to 4
    // in the table's order.
    QObject::connect(&sequence, &KeptSettingsUpdate::stepStarted, [](Step step) {
        static const char *const steps[] = {"reading the settings", "the update",
                                            "waiting for the device to answer",
                                            "writing the settings back"};
        Console::message(QStringLiteral("flash: step %1 of 4: %2")
                             .arg(int(step))
                             .arg(QLatin1String(steps[int(step) - 1])));
    });
    // The path is written by itself on the text channel, which listPorts and read also use for
    // their output, and is also said as a message.
    QObject::connect(&sequence, &KeptSettingsUpdate::kept, [](const QString &path) {
        Console::writeText(path + QLatin1Char('\n'));
        Console::message(QStringLiteral("flash: the settings are kept in %1").arg(path));
    });
    QObject::connect(
        &sequence, &KeptSettingsUpdate::stillNoAnswer,
        [&](int tries, const QStringList &lastMessages, const Outcome &lastRead) {
            // When the last attempt left no messages, the failure text of the last read stands in.
            // One try prints "try", more print "tries".
            const QStringList lastSaid =
                lastMessages.isEmpty() ? QStringList{failureText(lastRead, session.portName())}
                                       : lastMessages;
            Console::message(QStringLiteral("flash: no answer after %1 %2; the last said: %3")
                                 .arg(tries)
                                 .arg(tries == 1 ? QStringLiteral("try") : QStringLiteral("tries"))
                                 .arg(lastSaid.join(QStringLiteral(" / "))));
        });

    // The update is passed as a callable, so the sequence decides when it runs; true means all
    // four steps completed.
    if (sequence.run(session, kept, [&] { return runUpdate(session); })) {
        Console::message(QStringLiteral("flash: done, the settings are back. A setup file holds "
                                        "no WiFi name and password: if the update erased them, "
                                        "set them again with \"ks936-cli wifi\"."));
        return ExitStatus::Success;
    }
    const Outcome &failure = sequence.failure();
    switch (sequence.failedStep()) {
    // A failed read at step one keeps the read's own status. Any other failure to keep the
    // settings, such as the file not being written, is a usage error.
    case Step::Keep:
        if (failure.operation == Outcome::Operation::Read) {
            failed(1, QStringLiteral("%1; nothing was changed")
                          .arg(failureText(failure, session.portName())));
            return exitStatusOf(failure);
        }
        failed(1, QStringLiteral("the settings could not be kept; nothing was changed"));
        return ExitStatus::UsageError;
    // After a failed update the device's settings may be gone, so the message points at the kept
    // file and the write command that restores it.
    case Step::Update:
        failed(2, QStringLiteral("%1, and its reset may have erased the device's settings; they "
                                 "are kept in %2: %3")
                      .arg(failureText(failure, session.portName()), kept, writeBack));
        return exitStatusOf(failure);
    // A wait that runs out is always NoAnswer, whatever the last read said.
    case Step::Wait:
        failed(3, QStringLiteral("the device did not answer within %1 seconds of the update; "
                                 "its settings are kept in %2: %3")
                      .arg(request.bootWaitSeconds)
                      .arg(kept, writeBack));
        return ExitStatus::NoAnswer;
    case Step::Restore:
    // Restore failures, and None, fall through to the step-four message below.
    case Step::None:
        break;
    }
    failed(4, QStringLiteral("%1; the settings are kept in %2: %3")
                  .arg(failureText(failure, session.portName()), kept, writeBack));
    // A usage error at step four stays one; every other failure at that step, including
    // PortNotOpened, becomes NoAnswer.
    return exitStatusOf(failure) == ExitStatus::UsageError ? ExitStatus::UsageError
                                                           : ExitStatus::NoAnswer;
}

// The lines of a setup file to compare, or an empty list after saying why there are none.
bool setupFileLines(const QString &path, QStringList *lines)
{
    QByteArray content;
    QString reason;
    if (!SetupFileStorage::read(path, &content, &reason)) {
        Console::message(QStringLiteral("diff: cannot read \"%1\": %2")
                             .arg(QDir::toNativeSeparators(path), reason));
        return false;
    }
    *lines = SetupFileFormat::decode(content);
    // A file whose lines hold no setting at all is refused, even though it was read and decoded.
    if (!SettingsComparison::holdsSettings(*lines)) {
        Console::message(QStringLiteral("diff: \"%1\" is not a setup file: it holds no setting")
                             .arg(QDir::toNativeSeparators(path)));
        return false;
    }
    return true;
}

ExitStatus diffCommand(const CliRequest &request)
{
    QStringList left;
    QStringList right;
    // The left side is always the first file; the right side is the second file, or else the
    // device on the port.
    if (!setupFileLines(request.file, &left))
        return ExitStatus::UsageError;
    if (!request.otherFile.isEmpty()) {
        if (!setupFileLines(request.otherFile, &right))
            return ExitStatus::UsageError;
    } else {
        DeviceSession session(request.port, request.verbose, request.traffic);
        if (!portOpens(session, QStringLiteral("diff")))
            return ExitStatus::PortNotOpened;
        ReadBackups backups(session.form(), SettingsBackups::defaultDataFolder());
        sayFailedBackups(backups, QStringLiteral("diff"));
        const Outcome read = session.readSettings();
        // A read that lacks a setting is still compared: the setting shows as missing.
        if (!read.succeeded()) {
            session.reportFailure(QStringLiteral("diff: ") + failureText(read, session.portName()));
            // An Incomplete read is reported but still compared, so the missing setting shows as
            // "(missing)"; any other failure ends the command.
            if (read.result != Outcome::Result::Incomplete)
                return exitStatusOf(read);
        }
        // The lines as the device sent them, not as the window's lists would take them in.
        right = session.form().receivedSettings.lines();
    }
    // Only rows that differ are printed. A label with "a" in the file and nothing on the device
    // prints as: label: "a" -> (missing).
    const QList<SettingsComparison::Row> rows = SettingsComparison::compare(left, right);
    // The values come from a file or the device: what they hold is shown, never obeyed.
    const auto shown = [](const SettingsComparison::Value &value) {
        return value.missing ? QStringLiteral("(missing)")
                             : QLatin1Char('"') + VisibleText::of(value.text) + QLatin1Char('"');
    };
    QString differences;
    for (const SettingsComparison::Row &row : rows) {
        if (row.differs())
            differences +=
                QStringLiteral("%1: %2 -> %3\n").arg(row.label, shown(row.left), shown(row.right));
    }
    // An empty result is still written, and only a failed write is an error.
    if (!Console::writeData(differences.toUtf8())) {
        Console::message(QStringLiteral("diff: cannot write to standard output"));
        return ExitStatus::UsageError;
    }
    // Different differs from Success, so a script can tell from the exit status whether any row
    // differed.
    return differences.isEmpty() ? ExitStatus::Success : ExitStatus::Different;
}

ExitStatus flashCommand(const CliRequest &request)
{
    DeviceSession session(request.port, request.verbose, request.traffic);
    Form1 &form = session.form();
    // The image is opened and its length checked before the port, so a wrong file never opens the
    // port.
    const Outcome opened = session.openImage(request.file);
    // A failed open returns UsageError with no message from this function.
    if (!opened.succeeded())
        return ExitStatus::UsageError;
    const std::int32_t length = form.firmware().lRomLen();
    if (length < FirmwareImage::minFileLength) {
        Console::message(QStringLiteral("flash: \"%1\" holds %2 bytes; a firmware image holds at "
                                        "least %3")
                             .arg(QDir::toNativeSeparators(request.file))
                             .arg(length)
                             .arg(FirmwareImage::minFileLength));
        return ExitStatus::UsageError;
    }
    if (!portOpens(session, QStringLiteral("flash")))
        return ExitStatus::PortNotOpened;
    // With --keep-settings the port, already opened, and the loaded image pass to the four-step
    // sequence.
    if (request.keepSettings)
        return flashKeepingSettings(request, session);
    const Outcome updated = runUpdate(session);
    if (!updated.succeeded()) {
        session.reportFailure(QStringLiteral("flash: ") + failureText(updated, session.portName()));
        return exitStatusOf(updated);
    }
    return ExitStatus::Success;
}

// The setup file "Save file" writes of the window's settings, to FILE or standard output.
ExitStatus saveSetup(OfflineWindow &window, const QString &output)
{
    // The same route as read's: a path is saved directly; standard output gets the bytes of a
    // temporary saved file.
    if (!toStandardOutput(output))
        return exitStatusOf(window.saveSetupFile(output));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("setup.ini"));
    QByteArray content;
    QString reason;
    if (!folder.isValid() || !window.saveSetupFile(path).succeeded() ||
        !SetupFileStorage::read(path, &content, &reason)) {
        Console::message(QStringLiteral("setup: cannot make the setup file in a temporary folder"));
        return ExitStatus::UsageError;
    }
    return writeOutput(output, content, QStringLiteral("setup")) ? ExitStatus::Success
                                                                 : ExitStatus::UsageError;
}

// The set-up assistant's choices, entered into the window's fields as the assistant's
// Finish enters them; then saved, or written to the device.
ExitStatus setupCommand(const CliRequest &request)
{
    // setupAnswers turns the request into the assistant's answers; when there are none the command
    // ends as a usage error.
    const std::optional<Aprs::StationAnswers> answers = setupAnswers(request);
    if (!answers)
        return ExitStatus::UsageError;
    // With no port, an offline window takes the station's fields and the setup file is saved; no
    // device is opened.
    if (request.port.isEmpty()) {
        OfflineWindow window;
        const Aprs::StationSetup setup = Aprs::setUpStation(*answers, shownSettings(window.form()));
        Aprs::enterStation(window.form(), setup);
        Console::message(setupDescription(setup, *answers));
        return saveSetup(window, request.output);
    }

    DeviceSession session(request.port, request.verbose, request.traffic);
    Form1 &form = session.form();
    // One limit, the smaller of the two boxes' lengths, is passed for both the WiFi name and the
    // password.
    const QString wifi =
        Aprs::wifiProblem(answers->wifiName, answers->wifiPassword,
                          std::min(form.Text34.maxLength(), form.Text33.maxLength()));
    if (!wifi.isEmpty()) {
        Console::message(QStringLiteral("setup: ") + wifi);
        return ExitStatus::UsageError;
    }
    // The port is opened only after the WiFi values pass.
    if (!portOpens(session, QStringLiteral("setup")))
        return ExitStatus::PortNotOpened;
    // The setup is built from what the window's fields show at this point, then entered into them
    // before the write.
    const Aprs::StationSetup setup = Aprs::setUpStation(*answers, shownSettings(form));
    Aprs::enterStation(form, setup);
    Console::message(setupDescription(setup, *answers));
    const Outcome written = session.writeSettings();
    if (!written.succeeded()) {
        session.reportFailure(QStringLiteral("setup: ") + failureText(written, session.portName()));
        return exitStatusOf(written);
    }
    // WiFi is applied only when the setup has a name, and only after the settings write succeeds,
    // so a WiFi failure leaves the other settings already written.
    if (setup.wifiName.isEmpty())
        return ExitStatus::Success;
    const Outcome applied = session.applyWifi(setup.wifiName, setup.wifiPassword);
    if (!applied.succeeded()) {
        session.reportFailure(QStringLiteral("setup: the settings were written, but the WiFi "
                                             "name was not: ") +
                              failureText(applied, session.portName()));
        return exitStatusOf(applied);
    }
    return ExitStatus::Success;
}

// aprsis: the login test with the settings of a setup file, or of the device as "Read
// data" reads them (the read is kept, as every read is).
ExitStatus aprsisCommand(const CliRequest &request)
{
    // With a file, the whole test runs from that file and no session is made.
    if (!request.file.isEmpty())
        return aprsisWithFile(request);
    DeviceSession session(request.port, request.verbose, request.traffic);
    if (!portOpens(session, QStringLiteral("aprsis")))
        return ExitStatus::PortNotOpened;
    ReadBackups backups(session.form(), SettingsBackups::defaultDataFolder());
    sayFailedBackups(backups, QStringLiteral("aprsis"));
    const Outcome read = session.readSettings();
    if (!read.succeeded()) {
        session.reportFailure(QStringLiteral("aprsis: ") + failureText(read, session.portName()));
        return exitStatusOf(read);
    }
    // The login test uses the settings as the window shows them after the read.
    return loginTest(request, shownSettings(session.form()));
}

ExitStatus runOneCommand(const CliRequest &request)
{
    using C = CliRequest::Command;
    switch (request.command) {
    case C::Ports:
        return listPorts();
    case C::Read:
        return readCommand(request);
    case C::Write:
        return writeCommand(request);
    case C::Wifi:
        return wifiCommand(request);
    case C::Restart:
        return restartCommand(request);
    case C::Flash:
        return flashCommand(request);
    case C::Doctor:
        return doctorCommand(request);
    case C::Check:
        return checkCommand(request);
    case C::Passcode:
        return passcodeCommand(request);
    case C::Diff:
        return diffCommand(request);
    case C::Setup:
        return setupCommand(request);
    case C::Aprsis:
        return aprsisCommand(request);
    }
    // Reached only for a value outside the Command enum.
    return ExitStatus::UsageError;
}

} // namespace

ExitStatus runCommand(const CliRequest &request)
{
    // With no trace path the command runs directly; otherwise the traced run is handed
    // runOneCommand to call.
    if (request.trace.isEmpty())
        return runOneCommand(request);
    return runTraced(request, runOneCommand);
}

#include "cli/aprscommands.h"

#include "app/form1.h"
#include "app/settingstable.h"
#include "aprs/checks.h"
#include "aprs/passcode.h"
#include "cli/aprsiscommand.h"
#include "cli/console.h"
#include "cli/consoledialogs.h"
#include "platform/qteventloop.h"
#include "serial/systemserialline.h"
#include "setupfile/setupfileformat.h"
#include "setupfile/setupfilestorage.h"
#include "setupfile/shownsettings.h"
#include "text/visibletext.h"

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>

namespace {

// "Load file" into a fresh window model, so that the settings are what the window
// shows after loading the file: the dispatcher's columns, the list codes turned back
// into texts, the trimming of the passcode and the frequency. The model runs no
// start-up: no port is looked for or opened, and its port settings file is its own.
class LoadedSetupFile
{
public:
    LoadedSetupFile()
        : m_form({m_loop, *m_line, m_dialogs, m_folder.path(), [] { return QList<SystemPort>(); },
                  m_folder.filePath(QStringLiteral("PortSet.ini"))})
    {
    }

    // False when "Load file" failed: its message has been printed on standard error.
    bool load(const QString &path)
    {
        bool loaded = false;
        const QMetaObject::Connection connection =
            QObject::connect(&m_form, &Form1::operationFinished, [&](const Outcome &outcome) {
                if (outcome.operation == Outcome::Operation::LoadFile)
                    loaded = outcome.succeeded();
            });
        m_dialogs.answerNextFileDialog(path);
        m_form.Command4.click();
        QObject::disconnect(connection);
        return loaded;
    }

    const Form1 &form() const { return m_form; }

private:
    QTemporaryDir m_folder;
    QtEventLoop m_loop;
    std::unique_ptr<SerialLine> m_line = createSystemSerialLine();
    ConsoleDialogs m_dialogs;
    Form1 m_form;
};

// A finding quotes the file's values: what they hold is shown, never obeyed.
QString findingLine(const Form1 &form, const Aprs::Finding &finding)
{
    QString line = QStringLiteral("%1: %2: %3")
                       .arg(SettingsTable::controlCaption(form, finding.field),
                            Aprs::severityName(finding.severity), finding.text);
    if (!finding.suggestion.isEmpty()) {
        QString suggested = QStringLiteral("\"%1\"").arg(finding.suggestion);
        for (const Aprs::FieldValue &other : finding.alongside)
            suggested += QStringLiteral(", and %1 \"%2\"")
                             .arg(SettingsTable::controlCaption(form, other.field), other.value);
        line += QStringLiteral(" (suggested: %1)").arg(suggested);
    }
    return VisibleText::of(line) + QLatin1Char('\n');
}

// The findings one a line on standard output; false, with a message, when it cannot be
// written.
bool printFindings(const Form1 &form, const QList<Aprs::Finding> &findings, const QString &command)
{
    QString report;
    for (const Aprs::Finding &finding : findings)
        report += findingLine(form, finding);
    if (Console::writeText(report))
        return true;
    Console::message(command + QStringLiteral(": cannot write to standard output"));
    return false;
}

// A file that is no setup file is refused as "write" refuses it, rather than judged as
// a window full of empty fields; false after saying why.
bool usableSetupFile(const QString &path, const QString &command)
{
    QByteArray content;
    QString reason;
    if (SetupFileStorage::read(path, &content, &reason)) {
        const QString missing = SetupFileFormat::firstMissingKey(SetupFileFormat::decode(content));
        if (!missing.isEmpty())
            reason = QStringLiteral("it is not a setup file: it has no \"%1\" line").arg(missing);
    }
    if (reason.isEmpty())
        return true;
    Console::message(QStringLiteral("%1: cannot use \"%2\": %3")
                         .arg(command, QDir::toNativeSeparators(path), reason));
    return false;
}

bool isLetterOrDigit(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

} // namespace

ExitStatus checkCommand(const CliRequest &request)
{
    if (!usableSetupFile(request.file, QStringLiteral("check")))
        return ExitStatus::UsageError;
    LoadedSetupFile loaded;
    if (!loaded.load(request.file))
        return ExitStatus::UsageError;
    const QList<Aprs::Finding> findings = Aprs::checkSettings(shownSettings(loaded.form()));
    if (!printFindings(loaded.form(), findings, QStringLiteral("check")))
        return ExitStatus::UsageError;
    return Aprs::hasWarning(findings) ? ExitStatus::Warnings : ExitStatus::Success;
}

ExitStatus strictCheck(const QString &file)
{
    LoadedSetupFile loaded;
    if (!loaded.load(file))
        return ExitStatus::UsageError;
    const QList<Aprs::Finding> findings = Aprs::checkSettings(shownSettings(loaded.form()));
    if (!Aprs::hasWarning(findings))
        return ExitStatus::Success;
    Console::message(QStringLiteral("write: not sent: --strict, and the APRS checks find "
                                    "warnings in \"%1\"")
                         .arg(QDir::toNativeSeparators(file)));
    printFindings(loaded.form(), findings, QStringLiteral("write"));
    return ExitStatus::Warnings;
}

ExitStatus aprsisWithFile(const CliRequest &request)
{
    if (!usableSetupFile(request.file, QStringLiteral("aprsis")))
        return ExitStatus::UsageError;
    LoadedSetupFile loaded;
    if (!loaded.load(request.file))
        return ExitStatus::UsageError;
    return loginTest(request, shownSettings(loaded.form()));
}

ExitStatus passcodeCommand(const CliRequest &request)
{
    const QString login = Aprs::passcodeCallsign(request.callsign);
    const bool usable =
        !login.isEmpty() && std::all_of(login.cbegin(), login.cend(), isLetterOrDigit);
    if (!usable) {
        Console::message(QStringLiteral("passcode: \"%1\" is not a callsign: it takes letters A "
                                        "to Z and digits, and may end in -SSID")
                             .arg(request.callsign));
        return ExitStatus::UsageError;
    }
    Console::writeData(QByteArray::number(Aprs::passcode(login)) + '\n');
    return ExitStatus::Success;
}

#include "cli/aprscommands.h"

#include "app/form1.h"
#include "aprs/checks.h"
#include "aprs/passcode.h"
#include "cli/console.h"
#include "cli/consoledialogs.h"
#include "platform/qteventloop.h"
#include "serial/qtserialline.h"
#include "setupfile/setupfileformat.h"
#include "setupfile/setupfilestorage.h"
#include "setupfile/shownsettings.h"

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <utility>

namespace {

// "Load file" into a fresh window model, so that the settings are what the window
// shows after loading the file: the dispatcher's columns, the list codes turned back
// into texts, the trimming of the passcode and the frequency. The model runs no
// start-up: no port is looked for or opened, and its port settings file is its own.
class LoadedSetupFile
{
public:
    LoadedSetupFile()
        : m_form({m_loop, m_line, m_dialogs, m_folder.path(), [] { return QList<SystemPort>(); },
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
    QtSerialLine m_line;
    ConsoleDialogs m_dialogs;
    Form1 m_form;
};

// A field as users know it: the caption of its label in the window. The SSID list's
// label is only "-", and each address row has four boxes.
QString fieldCaption(const Form1 &form, const QString &field)
{
    const std::pair<const char *, const Label *> labelled[] = {
        {"Text4", &form.LabelCallsign}, {"Text5", &form.LabelPass},    {"Text8", &form.Label6},
        {"Text31", &form.LabelFreq},    {"Text11", &form.LabelFilter}, {"Combo7", &form.LabelPath},
        {"Combo8", &form.LabelAlias},   {"Combo2", &form.Label5}};
    for (const auto &[name, label] : labelled) {
        if (field == QLatin1String(name))
            return label->caption();
    }
    if (field == QLatin1String("Combo5"))
        return QStringLiteral("SSID");
    const Label *const rows[] = {&form.LabelIp, &form.LabelMask, &form.LabelGate, &form.LabelDns};
    for (int i = 0; i < 16; ++i) {
        if (form.addressBoxes[i]->name() == field)
            return QStringLiteral("%1 box %2").arg(rows[i / 4]->caption()).arg(i % 4 + 1);
    }
    return field;
}

QString findingLine(const Form1 &form, const Aprs::Finding &finding)
{
    QString line = QStringLiteral("%1: %2: %3")
                       .arg(fieldCaption(form, finding.field), Aprs::severityName(finding.severity),
                            finding.text);
    if (!finding.suggestion.isEmpty())
        line += QStringLiteral(" (suggested: \"%1\")").arg(finding.suggestion);
    return line + QLatin1Char('\n');
}

bool isLetterOrDigit(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

} // namespace

ExitStatus checkCommand(const CliRequest &request)
{
    // A file that is no setup file is refused as "write" refuses it, rather than judged
    // as a window full of empty fields.
    QByteArray content;
    QString reason;
    if (SetupFileStorage::read(request.file, &content, &reason)) {
        const QString missing = SetupFileFormat::firstMissingKey(SetupFileFormat::decode(content));
        if (!missing.isEmpty())
            reason = QStringLiteral("it is not a setup file: it has no \"%1\" line").arg(missing);
    }
    if (!reason.isEmpty()) {
        Console::message(QStringLiteral("check: cannot use \"%1\": %2")
                             .arg(QDir::toNativeSeparators(request.file), reason));
        return ExitStatus::UsageError;
    }

    LoadedSetupFile loaded;
    if (!loaded.load(request.file))
        return ExitStatus::UsageError;
    const QList<Aprs::Finding> findings = Aprs::checkSettings(shownSettings(loaded.form()));
    QString report;
    for (const Aprs::Finding &finding : findings)
        report += findingLine(loaded.form(), finding);
    if (!Console::writeData(report.toLocal8Bit())) {
        Console::message(QStringLiteral("check: cannot write to standard output"));
        return ExitStatus::UsageError;
    }
    return Aprs::hasWarning(findings) ? ExitStatus::Warnings : ExitStatus::Success;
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

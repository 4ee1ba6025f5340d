// "Write data": send the window's whole configuration to the device.

#include "app/form1.h"
#include "app/settingstable.h"
#include "protocol/devicecommands.h"

using namespace DeviceCommands;

namespace {

// Said after a write the device did not confirm.
QString writeFail()
{
    return Form1::tr("Write fail，Please try again.") + QStringLiteral("\r\n");
}

// Why a command was left out: the characters of its value the line cannot carry.
QString leftOutNote(const QString &field, const QString &characters)
{
    return Form1::tr("%1: it holds \"%2\", which the serial line cannot carry")
        .arg(field, characterNames(characters));
}

} // namespace

void Form1::Command7_Click()
{
    using Result = Outcome::Result;
    Outcome written = Outcome::of(Outcome::Operation::Write, Result::Success);
    if (updateRefuses(portHeldByUpdate())) {
        written.result = Result::Refused;
        written.reason = tr("an update is running");
        return finishOperation(written);
    }
    bFreqSaved = 0;
    Text29.setText(QString());
    Text30.setText(QString());

    // From here on a failing step is skipped without a report.
    if (MSComm1.PortOpen()) {
        Command6.setCaption(tr("Port is open"));
        skipOnFailure([&] { MSComm1.setPortOpen(false); });
        Command7.setEnabled(true);
        written.result = Result::Cancelled;
        written.reason = tr("it stopped the operation under way");
        return finishOperation(written);
    }
    const PortHold hold = holdPort(tr("Write data"));
    Delay(100);
    skipOnFailure([&] { MSComm1.setSettings(QStringLiteral("115200,n,8,1")); });
    Command7.setCaption(tr("Writing"));
    Text29.setText(tr("Writing......"));
    try {
        MSComm1.setPortOpen(true);
    } catch (const std::exception &error) {
        // The commands are skipped in turn, and the wait for the acknowledgement runs out.
        written = failureOutcome(Outcome::Operation::Write, error);
    }
    checkPortName();

    // Once the device has gone away, the write ends at its next wait.
    struct LineLost
    {
    };
    const auto wait = [this](int ms) {
        Delay(ms);
        if (!MSComm1.lostReason().isEmpty())
            throw LineLost{};
    };
    // Each value is read when its command is built; pauses follow each command. A value
    // the line cannot carry is not sent in a changed form: its command is left out, and
    // the status log names the field and the characters. Control characters are left out
    // of a command, and the status log names them too.
    auto sendCommand = [&](const QString &field, const QString &asShown, const QString &command,
                           int pauseMs) {
        if (fitsTheLine(command)) {
            skipOnFailure([&] { MSComm1.Output(command + lineEnd); });
            const QString controls = controlCharactersIn(asShown);
            if (!controls.isEmpty()) {
                Text29.appendText(QStringLiteral("\r\n") + controlsLeftOutNote(field, controls));
                written.controlsLeftOut
                    << QStringLiteral("%1: %2").arg(field, characterNames(controls));
            }
        } else {
            const QString beyond = charactersBeyondTheLine(command);
            Text29.appendText(QStringLiteral("\r\n") + notSentNote(field, beyond));
            written.leftOut << leftOutNote(field, beyond);
        }
        if (pauseMs > 0)
            wait(pauseMs);
    };
    // The fields' commands in the table's command order; a field with a step of its own
    // (the address mode, which sends the address rows with a static address) takes it.
    struct Steps : SettingsTable::CommandSteps
    {
        Steps(Form1 &form, decltype(sendCommand) &output) : form(form), output(output) {}
        void send(const SettingsTable::SettingsField &field) override
        {
            const QStringList values = SettingsTable::shownValues(form, field);
            const QString command = SettingsTable::commandText(field, values, &lineSafe);
            output(SettingsTable::caption(form, field),
                   SettingsTable::commandText(field, values, nullptr),
                   field.newLineFirst ? lineEnd + command : command, field.pauseMs);
        }
        void delay(int ms) override { form.Delay(ms); }

        Form1 &form;
        decltype(sendCommand) &output;
    } steps(*this, sendCommand);
    try {
        for (const SettingsTable::SettingsField *field : SettingsTable::commandOrder()) {
            if (field->writeStep)
                field->writeStep(steps, *this, *field);
            else
                steps.send(*field);
        }

        // The device acknowledges the whole write once, with "freq save".
        for (int poll = 0; poll <= 15; ++poll) {
            wait(500);
            if (poll >= 14)
                Text29.appendText(writeFail());
            if (bFreqSaved == 1) {
                Text29.appendText(tr("\r\nWrite complete"));
                break;
            }
        }
        Delay(100);
    } catch (const LineLost &) {
        // The log ends as the log of a write that was never acknowledged.
        Text29.appendText(writeFail() + writeFail());
        written.result = Result::LineLost;
        written.reason = MSComm1.lostReason();
    }
    Command7.setCaption(tr("Write data"));
    skipOnFailure([&] { MSComm1.setPortOpen(false); });

    if (written.succeeded()) {
        if (bFreqSaved != 1) {
            written.result = Result::NotAcknowledged;
            written.reason = tr("the device did not confirm the settings");
        } else if (!written.leftOut.isEmpty()) {
            written.result = Result::SettingsLeftOut;
            written.reason = tr("some settings were not sent");
        }
    }
    finishOperation(written);
}

// "Read data": connect to the device, read its settings into the window.

#include "app/form1.h"
#include "app/settingstable.h"
#include "platform/userdialogs.h"
#include "protocol/devicecommands.h"

namespace {

// The logs, then the fields the read fills.
void emptySettingsFields(Form1 &f)
{
    f.Text29.setText(QString());
    f.Text30.setText(QString());
    SettingsTable::emptyForRead(f);
    f.receivedSettings.clear();
}

// A read that has ended with "READ END" is complete only when every setting came: a line
// lost on the way leaves its field empty, and settings kept from such a read would put
// that empty value on the device.
Outcome readEnded(Form1 &f)
{
    Outcome ended = Outcome::of(Outcome::Operation::Read, Outcome::Result::Success);
    for (const SettingsTable::SettingsField *field : f.receivedSettings.missingFields())
        ended.leftOut << SettingsTable::caption(f, *field);
    if (ended.leftOut.isEmpty())
        return ended;
    ended.result = Outcome::Result::Incomplete;
    ended.reason = Form1::tr("not every setting came; missing: %1")
                       .arg(ended.leftOut.join(QStringLiteral(", ")));
    f.Text29.appendLine(Form1::tr("Not every setting came from the device; missing: %1. Read "
                                  "again before writing or saving these settings.")
                            .arg(ended.leftOut.join(QStringLiteral(", "))));
    return ended;
}

} // namespace

void Form1::Command6_Click()
{
    using Result = Outcome::Result;
    const auto finish = [this](Result result, const QString &reason = QString()) {
        finishOperation(Outcome::Operation::Read, result, reason);
    };
    if (updateRefuses(portHeldByUpdate()))
        return finish(Result::Refused, tr("an update is running"));
    emptySettingsFields(*this);
    bConnectOk = 0;
    bReadEnd = 0;

    if (MSComm1.PortOpen()) { // a press during a running operation cancels it
        Command6.setCaption(tr("Port is open"));
        MSComm1.setPortOpen(false);
        Command7.setEnabled(true);
        return finish(Result::Cancelled, tr("it stopped the operation under way"));
    }

    const PortHold hold = holdPort(tr("Read data"));
    Command6.setCaption(tr("reading"));
    Command7.setEnabled(false);
    try {
        Delay(100);
        MSComm1.setSettings(QStringLiteral("115200,n,8,1"));
        MSComm1.setPortOpen(true);
        checkPortName();
        WriteCommSet(Combo1.text(), QStringLiteral("115200"), QStringLiteral("1"),
                     QStringLiteral("n"), QStringLiteral("8"), QStringLiteral("0"),
                     QStringLiteral("2048"), QStringLiteral("2048"));

        for (int attempt = 1; attempt <= 20; ++attempt) {
            Text29.setText(
                tr("Please restart MELKO......Connection %1/20Times......").arg(attempt));
            if (MSComm1.PortOpen())
                MSComm1.Output(QStringLiteral("\r\nSETUP#") + DeviceCommands::lineEnd);
            else if (!MSComm1.lostReason().isEmpty()) // the device went away: no use waiting
                throw CommError(MSComm1.lostReason().toStdString());
            if (Command6.caption() == tr("Port is open")) { // cancelled meanwhile
                Text3.setText(tr("test fail"));
                MSComm1.setPortOpen(false);
                break;
            }
            if (bConnectOk == 1) {
                Text3.setText(tr("Connection is successful\r\n"));
                Text29.appendText(tr("\r\nConnection is successful"));
                break;
            }
            Delay(1000);
        }

        // The read runs whether the device answered the connect or not.
        bReadEnd = 0;
        for (int attempt = 1; attempt <= 20; ++attempt) {
            MSComm1.Output(QStringLiteral("AT+READ#") + DeviceCommands::lineEnd);
            Delay(1000);
            Text29.setText(tr("Connection OK\r\nReading %1/20Times......").arg(attempt));
            if (bReadEnd == 1) {
                Text29.appendText(tr("\r\nread ok"));
                Command7.setEnabled(true);
                Command6.setCaption(tr("read data"));
                MSComm1.setPortOpen(false);
                return finishOperation(readEnded(*this));
            }
        }

        Delay(500);
        if (MSComm1.PortOpen())
            MSComm1.setPortOpen(false);
        Command7.setEnabled(true);
        Command6.setCaption(tr("read data"));
        sRxLine.clear();
        finish(Result::NoAnswer, bConnectOk == 1 ? tr("the device did not send its settings")
                                                 : tr("the device did not answer"));
    } catch (const std::exception &error) {
        // Nothing is restored: the caption and "Write data" keep their state. A device
        // that went away is named again, since the attempts' status texts replaced the
        // note written when it happened.
        if (!MSComm1.lostReason().isEmpty())
            Text29.appendLine(lineLossNote(MSComm1.lostReason()));
        dialogs().message(tr("Port is open or no"), failureDetails(error));
        // A second press closed the port under the read.
        if (Command6.caption() == tr("Port is open"))
            return finish(Result::Cancelled, tr("a second press stopped it"));
        finishOperation(failureOutcome(Outcome::Operation::Read, error));
    }
}

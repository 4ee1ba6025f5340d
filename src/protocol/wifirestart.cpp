// "Apply" sends the WiFi credentials; "restart" restarts the device.

#include "app/form1.h"
#include "platform/userdialogs.h"
#include "protocol/devicecommands.h"

using namespace DeviceCommands;

// Refuses during an update, opens the port at 115200 8N1 and sends the SSID and password as one
// AT+WIFI command. It then polls for the acknowledgement flag and sends REBOOT# only once the
// device has confirmed the write, so a failed write never restarts the device.
void Form1::Command8_Click()
{
    using Result = Outcome::Result;
    // Tags each report with the Wifi operation; on success no reason is passed, so it stays empty.
    const auto finish = [this](Result result, const QString &reason = QString()) {
        finishOperation(Outcome::Operation::Wifi, result, reason);
    };
    if (updateRefuses(portHeldByUpdate()))
        return finish(Result::Refused, tr("an update is running"));
    bool stoppedAnother = false;
    try {
        // The throw sends control to the catch below, where stoppedAnother turns the report into
        // Cancelled rather than a port failure.
        if (MSComm1.PortOpen()) { // also the cancel sign for a running read
            Command6.setCaption(tr("Port is open"));
            MSComm1.setPortOpen(false);
            stoppedAnother = true;
            throw CommError("Port was open");
        }
        // The hold lives until the try block is left, on every path out of it, the catch included.
        const PortHold hold = holdPort(tr("Apply"));
        Command8.setCaption(tr("Write"));
        MSComm1.setSettings(QStringLiteral("115200,n,8,1"));
        MSComm1.setPortOpen(true);
        checkPortName();
        Delay(200);
        // During the 200 ms wait the port may have closed. Opening clears the lost reason, so a
        // non-empty one here means the device went away after this opening (LineLost). Otherwise
        // something else closed the port, which is reported as Cancelled.
        if (!MSComm1.PortOpen()) {
            Command8.setCaption(tr("Apply"));
            if (!MSComm1.lostReason().isEmpty())
                return finish(Result::LineLost, MSComm1.lostReason());
            return finish(Result::Cancelled, tr("the port was closed meanwhile"));
        }
        // Credentials the line cannot carry as shown are not sent in a changed form.
        for (const auto &[label, box] :
             {std::pair{&LabelSsid, &Text34}, {&LabelWifiPass, &Text33}}) {
            // The SSID is checked before the password. The first one that does not fit closes the
            // port and ends the operation before any byte is written, so neither credential is
            // ever sent alone.
            if (!fitsTheLine(box->text())) {
                const QString note =
                    notSentNote(label->caption(), charactersBeyondTheLine(box->text()));
                Text29.setText(tr("WIFI Writing.....\r\n") + note + tr("\r\nWIFI Write Fail\r\n"));
                MSComm1.setPortOpen(false);
                Command8.setCaption(tr("Apply"));
                Outcome leftOut = Outcome::of(Outcome::Operation::Wifi, Result::SettingsLeftOut,
                                              tr("nothing was sent"));
                leftOut.leftOut << note;
                return finishOperation(leftOut);
            }
        }
        // With an SSID of home and a password of pw1, and lineSafe leaving both unchanged, the
        // line is AT+WIFI,home,pw1# followed by lineEnd.
        MSComm1.Output(QStringLiteral("AT+WIFI,") + lineSafe(Text34.text()) + QLatin1Char(',') +
                       lineSafe(Text33.text()) + QLatin1Char('#') + lineEnd);
        Text29.setText(tr("WIFI Writing.....\r\n"));
        bool acknowledged = false;
        // Once the device has gone away there is no acknowledgement to wait for.
        for (int poll = 1; poll <= 16 && !acknowledged && MSComm1.lostReason().isEmpty(); ++poll) {
            // There are at most 16 polls of 800 ms, about 12.8 s. This method only reads bWifiOk;
            // something else must set it to 1 while Delay runs.
            Delay(800);
            acknowledged = bWifiOk == 1;
        }
        // Reset so that the next Apply waits for a fresh acknowledgement rather than seeing this
        // one.
        bWifiOk = 0;
        if (acknowledged) {
            Text29.appendText(tr("WIFI Write complete\r\n"));
            MSComm1.Output(QStringLiteral("REBOOT#") + lineEnd);
            Text29.appendText(tr("WIFI reset...\r\n"));
        } else {
            Text29.appendText(tr("WIFI Write Fail\r\n"));
        }
        MSComm1.setPortOpen(false);
        Command8.setCaption(tr("Apply"));
        // An acknowledgement wins even if the line was lost afterwards. Without one, a lost line
        // is reported before a plain silence.
        if (acknowledged)
            finish(Result::Success);
        else if (!MSComm1.lostReason().isEmpty())
            finish(Result::LineLost, MSComm1.lostReason());
        else
            finish(Result::NotAcknowledged, tr("the device did not confirm the WiFi settings"));
    } catch (const std::exception &error) {
        // Reached by CommError from opening or output, and by the deliberate throw when another
        // operation held the port.
        dialogs().message(tr("Port is open or no"), failureDetails(error));
        Command8.setCaption(tr("Apply"));
        if (stoppedAnother)
            finish(Result::Cancelled, tr("it stopped the operation under way"));
        else
            finishOperation(failureOutcome(Outcome::Operation::Wifi, error));
    }
}

void Form1::Command9_Click()
{
    using Result = Outcome::Result;
    const auto finish = [this](Result result, const QString &reason = QString()) {
        finishOperation(Outcome::Operation::Restart, result, reason);
    };
    if (updateRefuses(portHeldByUpdate()))
        return finish(Result::Refused, tr("an update is running"));
    // An open port means another operation is under way. Closing it cancels that operation, and
    // this click sends nothing.
    if (MSComm1.PortOpen()) {
        MSComm1.setPortOpen(false);
        Command9.setCaption(tr("Port is open"));
        return finish(Result::Cancelled, tr("it stopped the operation under way"));
    }
    const PortHold hold = holdPort(tr("restart"));
    Delay(100);
    // Stays Success unless opening or output throws.
    Outcome restarted = Outcome::of(Outcome::Operation::Restart, Result::Success);
    try {
        MSComm1.setPortOpen(true);
        MSComm1.Output(QStringLiteral("REBOOT#") + lineEnd);
        Delay(500);
        MSComm1.Output(QStringLiteral("REBOOT#") + lineEnd);
    } catch (const std::exception &error) {
        dialogs().message(tr("Port is open or no"), failureDetails(error));
        restarted = failureOutcome(Outcome::Operation::Restart, error);
    }
    // Closing lets the second command drain before the port goes away.
    MSComm1.setPortOpen(false);
    Command9.setCaption(tr("restart"));
    finishOperation(restarted);
}

// "Read data": connect, read, progress texts, cancel and failure.

#include "devicelink.h"
#include "operationfixture.h"
#include "serial/inifile.h"

#include <QtTest>

// Every test slot except the _data one presses Command6 ("Read data") on a fresh OperationFixture
// form. It then checks the bytes written to the line, the captions and log texts, and whether the
// port ends closed.
class TestReadOperation : public QObject
{
    Q_OBJECT

private slots:
    void promptDeviceFillsTheWindow();
    void silentDeviceEndsQuietly();
    void connectNeverAnsweredButReadIs();
    void portThatCannotBeOpened();
    void secondPressDuringConnectCancels();
    void pressWithPortOpenCancelsAtOnce();
    void portNameThatIsNotCom();
    void applyDuringReadCancelsIt();
    void deviceGoneDuringConnectEndsAtOnce();
    void aReadLackingASettingSaysWhich_data();
    void aReadLackingASettingSaysWhich();
};

// With a DeviceLink answering, the read makes two SETUP# attempts 1001 ms apart, then sends one
// AT+READ#. Every field the form shows must match what the simulated device model holds.
void TestReadOperation::promptDeviceFillsTheWindow()
{
    OperationFixture fx;
    DeviceLink link(fx.loop, fx.line);
    Form1 &form = *fx.form;
    QStringList captions;
    // Records each caption Command6 takes during the read, so the test sees the sequence "reading"
    // then "read data" and not only the final caption.
    connect(&form.Command6, &Control::changed, this, [&] { captions << form.Command6.caption(); });

    form.Command6.click();

    QCOMPARE(fx.writesOf("SETUP#").size(), 2);
    // The first SETUP# goes out with a CRLF in front of it, unlike AT+READ#.
    QCOMPARE(fx.writesOf("SETUP#").first().bytes, QByteArray("\r\nSETUP#\r\n"));
    QCOMPARE(fx.writesOf("AT+READ#").size(), 1);
    QCOMPARE(fx.writesOf("AT+READ#").first().bytes, QByteArray("AT+READ#\r\n"));
    QCOMPARE(fx.writesOf("SETUP#")[1].timeMs - fx.writesOf("SETUP#")[0].timeMs, 1001);
    QCOMPARE(form.Text3.text(), QStringLiteral("Connection is successful\r\n"));
    QCOMPARE(form.Text29.text(),
             QStringLiteral("Connection OK\r\nReading 1/20Times......\r\nread ok"));
    QCOMPARE(captions, (QStringList{"reading", "read data"}));
    QVERIFY(form.Command7.isEnabled());
    QVERIFY(!fx.line.isOpen());
    QVERIFY(fx.dialogs.messages.isEmpty());

    const DeviceSettings device = link.model().settings();
    QCOMPARE(form.Text4.text().toLatin1(), device.callsign);
    QCOMPARE(form.Combo5.text().toLatin1(), device.ssid);
    QCOMPARE(form.Text5.text().toLatin1(), device.passcode);
    QCOMPARE(form.Combo2.text(), QStringLiteral("STATIC IP"));
    // The device reports the address as one comma-separated value that the read spreads over
    // Text13 to Text16. Joining the four boxes with commas must give it back unchanged.
    QCOMPARE(form.Text13.text() + "," + form.Text14.text() + "," + form.Text15.text() + "," +
                 form.Text16.text(),
             QString::fromLatin1(device.address));
    QCOMPARE(form.Text8.text().toLatin1(), device.position);
    QCOMPARE(form.Text7.text().toLatin1(), device.comment);
    QCOMPARE(form.Combo3.text().toLatin1(), device.server);
    QCOMPARE(form.Text6.text().toLatin1(), device.version);
    QCOMPARE(form.Text31.text().toLatin1(), device.frequency);
    // A successful read stores the port name under PortSet/par5 in PortSet.ini.
    QCOMPARE(IniFile::read("PortSet", "par5", fx.path("PortSet.ini")), QStringLiteral("COM1"));
}

// No DeviceLink is created, so nothing answers. All 20 connect attempts and all 20 read attempts
// go out, and the read ends without a dialog.
void TestReadOperation::silentDeviceEndsQuietly()
{
    OperationFixture fx;
    Form1 &form = *fx.form;
    form.Command6.click();

    const auto setups = fx.writesOf("SETUP#");
    const auto reads = fx.writesOf("AT+READ#");
    QCOMPARE(setups.size(), 20);
    QCOMPARE(reads.size(), 20);
    for (int i = 1; i < 20; ++i) {
        QCOMPARE(setups[i].timeMs - setups[i - 1].timeMs, 1001);
        QCOMPARE(reads[i].timeMs - reads[i - 1].timeMs, 1001);
    }
    // 100 ms, 20 and 20 waits of a second, 500 ms: about 40.6 s.
    QVERIFY(qAbs(fx.loop.nowMs() - 40600) < 100);
    QVERIFY(fx.dialogs.messages.isEmpty());
    QCOMPARE(form.Command6.caption(), QStringLiteral("read data"));
    QCOMPARE(form.Text29.text(), QStringLiteral("Connection OK\r\nReading 20/20Times......"));
    QVERIFY(form.Command7.isEnabled());
    QVERIFY(!fx.line.isOpen());
    // No partial received line is left behind after the unanswered attempts.
    QCOMPARE(form.sRxLine, QString());
    // The lists emptied at the start show a single space, the rest nothing.
    QCOMPARE(form.Combo3.text(), QStringLiteral(" "));
    QCOMPARE(form.Combo6.text(), QString());
    QCOMPARE(form.Text4.text(), QString());
}

void TestReadOperation::connectNeverAnsweredButReadIs()
{
    OperationFixture fx;
    DeviceOptions options;
    // The device ignores SETUP. All 20 connect attempts are used up, yet the read still goes on,
    // gets an answer on its first AT+READ#, and ends with "read ok".
    options.faults.ignored = {"SETUP"};
    DeviceLink link(fx.loop, fx.line, options);
    fx.form->Command6.click();
    QCOMPARE(fx.writesOf("SETUP#").size(), 20);
    QCOMPARE(fx.writesOf("AT+READ#").size(), 1);
    QVERIFY(fx.form->Text29.text().endsWith("read ok"));
}

void TestReadOperation::portThatCannotBeOpened()
{
    OperationFixture fx;
    // With no openable ports, every open fails.
    fx.line.openablePorts.clear();
    Form1 &form = *fx.form;
    form.Command0.click(); // enables "Write data"
    form.Command6.click();
    QCOMPARE(fx.dialogs.messages, QStringList{"Port is open or no"});
    // The failed open leaves the caption at "reading" and disables Command7, even though Command0
    // had enabled it.
    QCOMPARE(form.Command6.caption(), QStringLiteral("reading"));
    QVERIFY(!form.Command7.isEnabled());
    QVERIFY(fx.line.writes().isEmpty());
}

void TestReadOperation::secondPressDuringConnectCancels()
{
    OperationFixture fx;
    Form1 &form = *fx.form;
    // The second press comes at 1500 ms, between the SETUP# sends at 101 and 1102. The cancel
    // closes the port, so the attempt due at 2103 is never written.
    fx.loop.at(1500, [&] { form.Command6.click(); });
    form.Command6.click();
    QCOMPARE(form.Text3.text(), QStringLiteral("test fail"));
    QCOMPARE(fx.dialogs.messages, QStringList{"Port is open or no"});
    QCOMPARE(form.Command6.caption(), QStringLiteral("Port is open"));
    QVERIFY(form.Command7.isEnabled());
    QVERIFY(!fx.line.isOpen());
    QCOMPARE(fx.writesOf("SETUP#").size(), 2); // at 101 and 1102; at 2103 the port is closed
    QVERIFY(fx.writesOf("AT+READ#").isEmpty());

    // The next press starts a new read.
    fx.dialogs.messages.clear();
    // The link is created only now, so the first read met a silent line and this second press
    // meets an answering device on the same form.
    DeviceLink link(fx.loop, fx.line);
    form.Command6.click();
    QCOMPARE(form.Command6.caption(), QStringLiteral("read data"));
    QVERIFY(fx.dialogs.messages.isEmpty());
}

// The port is already open when Command6 is pressed. The press only closes it and re-enables
// Command7, with no writes and no dialog, but the fields are still emptied first.
void TestReadOperation::pressWithPortOpenCancelsAtOnce()
{
    OperationFixture fx;
    Form1 &form = *fx.form;
    form.Command0.click();
    form.MSComm1.setPortOpen(true);
    form.Command7.setEnabled(false);
    form.Command6.click();
    QCOMPARE(form.Command6.caption(), QStringLiteral("Port is open"));
    QVERIFY(!fx.line.isOpen());
    QVERIFY(form.Command7.isEnabled());
    QVERIFY(fx.line.writes().isEmpty());
    QVERIFY(fx.dialogs.messages.isEmpty());
    QCOMPARE(form.Text4.text(), QString()); // emptied all the same
    QCOMPARE(form.Combo2.text(), QStringLiteral(" "));
}

void TestReadOperation::portNameThatIsNotCom()
{
    OperationFixture fx;
    DeviceLink link(fx.loop, fx.line);
    // "port7" is not a COM name, so the read falls back to COM1, opens the fixture line's device
    // /dev/ttyUSB0, and saves COM1 to the ini file.
    fx.form->Combo1.setText("port7");
    fx.form->Command6.click();
    QCOMPARE(fx.form->Combo1.text(), QStringLiteral("COM1"));
    QCOMPARE(fx.line.openedName(), QStringLiteral("/dev/ttyUSB0"));
    QCOMPARE(IniFile::read("PortSet", "par5", fx.path("PortSet.ini")), QStringLiteral("COM1"));
}

void TestReadOperation::applyDuringReadCancelsIt()
{
    OperationFixture fx;
    Form1 &form = *fx.form;
    // Command8 ("Apply") is pressed at 2500 ms, while the read is still in its connect attempts.
    fx.loop.at(2500, [&] { form.Command8.click(); });
    form.Command6.click();
    QCOMPARE(form.Command6.caption(), QStringLiteral("Port is open"));
    // Apply's own message, then the read's failure exit at its next send.
    QCOMPARE(fx.dialogs.messages, (QStringList{"Port is open or no", "Port is open or no"}));
    QVERIFY(!fx.line.isOpen());
}

void TestReadOperation::deviceGoneDuringConnectEndsAtOnce()
{
    // The adapter is pulled while the read waits for "CONNECT": the read ends through
    // its failure exit at the next attempt, not after the remaining attempts, and says
    // why in the status log.
    OperationFixture fx;
    Form1 &form = *fx.form;
    // SETUP# goes out at 101, 1102 and 2103. The hang-up at 2500 ends the read at its fourth
    // attempt (log "Connection 4/20Times"), due near 3104, which is below the 3200 limit. Without
    // the early exit it would run all 20 attempts.
    fx.loop.at(2500, [&] { fx.line.hangUp(); });
    form.Command6.click();
    QVERIFY(fx.loop.nowMs() < 3200);
    QCOMPARE(fx.dialogs.messages, QStringList{"Port is open or no"});
    QCOMPARE(
        form.Text29.text(),
        QStringLiteral("Please restart MELKO......Connection 4/20Times......\r\nThe connection "
                       "on COM1 (/dev/ttyUSB0) was lost: the device hung up.\r\n"));
    QCOMPARE(fx.writesOf("SETUP#").size(), 3);
    QVERIFY(!fx.line.isOpen());
}

// Each row gives the device lines to leave out, the address the device reports, and the setting
// names the outcome must list as missing.
void TestReadOperation::aReadLackingASettingSaysWhich_data()
{
    QTest::addColumn<QByteArrayList>("omitted");
    QTest::addColumn<QByteArray>("address");
    QTest::addColumn<QStringList>("missing");
    const QByteArray address = "192,168,1,99";
    QTest::newRow("every line") << QByteArrayList() << address << QStringList();
    // Leaving out "VER:" names nothing, so the version is not among the settings whose absence
    // makes a read incomplete.
    QTest::newRow("no version line") << QByteArrayList{"VER:"} << address << QStringList();
    QTest::newRow("passcode lost") << QByteArrayList{"PASS:"} << address << QStringList{"Pass"};
    // The expected names follow the order "Pass", "Filter", not the order in which the lines were
    // omitted.
    QTest::newRow("two lost") << QByteArrayList{"FILTER:", "PASS:"} << address
                              << QStringList{"Pass", "Filter"};
    // The dispatcher cannot cut it into the four boxes: the boxes hold nothing from it.
    QTest::newRow("address it cannot take")
        << QByteArrayList() << QByteArray("192.168.1.99") << QStringList{"IP"};
}

// "READ END" after a line was lost: the read still says "read ok", as it always has, but
// ends incomplete, naming each setting that did not come.
void TestReadOperation::aReadLackingASettingSaysWhich()
{
    QFETCH(QByteArrayList, omitted);
    QFETCH(QByteArray, address);
    QFETCH(QStringList, missing);
    OperationFixture fx;
    DeviceOptions options;
    options.faults.omittedLines = omitted;
    options.settings.address = address;
    DeviceLink link(fx.loop, fx.line, options);
    // operationFinished must fire exactly once for the read.
    QList<Outcome> outcomes;
    connect(fx.form.get(), &Form1::operationFinished, this,
            [&](const Outcome &outcome) { outcomes << outcome; });

    fx.form->Command6.click();

    QCOMPARE(outcomes.size(), 1);
    const QString log = fx.form->Text29.text();
    QVERIFY2(log.startsWith("Connection OK\r\nReading 1/20Times......\r\nread ok"),
             qPrintable(log));
    QCOMPARE(outcomes[0].leftOut, missing);
    // With nothing missing, the outcome is Success and the log ends at "read ok". Otherwise it is
    // Incomplete and the log adds the names joined by ", ", for example "missing: Pass, Filter."
    // for the row "two lost".
    if (missing.isEmpty()) {
        QCOMPARE(outcomes[0].result, Outcome::Result::Success);
        QVERIFY(log.endsWith("read ok"));
    } else {
        QCOMPARE(outcomes[0].result, Outcome::Result::Incomplete);
        QVERIFY2(log.contains("Not every setting came from the device; missing: " +
                              missing.join(", ") + "."),
                 qPrintable(log));
    }
    QCOMPARE(fx.form->Command6.caption(), QStringLiteral("read data"));
    QVERIFY(fx.form->Command7.isEnabled());
}

QTEST_GUILESS_MAIN(TestReadOperation)
#include "tst_readoperation.moc"

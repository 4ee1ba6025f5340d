// "Write data": the commands, their bytes and pauses, the acknowledgement wait, and
// the APRS checks agreeing with it on what the line cannot carry.

#include "app/settingstable.h"
#include "aprs/checks.h"
#include "devicelink.h"
#include "operationfixture.h"
#include "setupfile/shownsettings.h"

#include <QtTest>

// Most slots press Command0, which enables "Write data" (Command7), before pressing Command7. They
// then compare the exact commands sent, their timing, and the log.
class TestWriteOperation : public QObject
{
    Q_OBJECT

private slots:
    void dhcpWrite();
    void staticWrite();
    void acknowledgement_data();
    void acknowledgement();
    void codes_data();
    void codes();
    void portOpenAtPress();
    void portThatCannotBeOpened();
    void roundTripThroughTheDevice();
    void valuesTheLineCannotCarry();
    void checksAgreeWithTheWrite_data();
    void checksAgreeWithTheWrite();
    void fileInAnotherCodePageReachesTheDevice();
    void writeAfterLoadSeesTheAcknowledgement();
};

// This is the device's reply to AT+FREQ, the one the write's polls wait for.
static const QByteArray ack = "freq save\r\n";

// The default form is set for DHCP, so the address rows are not sent. That is why the "not read"
// in Text13 never reaches the line.
void TestWriteOperation::dhcpWrite()
{
    OperationFixture fx;
    Form1 &form = *fx.form;
    form.Command0.click();
    form.Text13.setText("not read");
    form.Command7.click();

    const QByteArrayList expected = {
        "AT+CALL,NOCALL-10#\r\n",
        "AT+PASS,27351#\r\n",
        "AT+DHCP,1#\r\n",
        "AT+POSI,!3035.00N/11417.00ErPHG1010#\r\n",
        "AT+COMMENT,MELKO 144.640MHz#\r\n",
        "AT+SERVER," + form.Combo3.text().toLatin1() + "#\r\n",
        "AT+TIME,0600#\r\n",
        "AT+FILTER,b/MELKO#\r\n",
        "AT+BACKLIGHT,00#\r\n",
        "AT+UNIT,1#\r\n",
        "AT+DIGI,1#\r\n",
        "AT+MOD,3#\r\n",
        "AT+PATH,1#\r\n",
        "AT+ALIAS,3#\r\n",
        "\r\nAT+FREQ,144.6400#\r\n",
    };
    QCOMPARE(fx.sent(), expected);
    const auto writes = fx.line.writes();
    QCOMPARE(writes.first().timeMs, 101); // no pause after the open
    for (int i = 1; i < writes.size(); ++i)
        QCOMPARE(writes[i].timeMs - writes[i - 1].timeMs, i == 14 ? 0 : 201); // alias, then freq
    QCOMPARE(form.Command7.caption(), QStringLiteral("Write data"));
    QVERIFY(!fx.line.isOpen());
}

void TestWriteOperation::staticWrite()
{
    OperationFixture fx;
    Form1 &form = *fx.form;
    form.Command0.click();
    form.Combo2.setText("STATIC IP");
    form.Command7.click();

    const QByteArrayList sent = fx.sent();
    // STATIC IP adds the four address commands, IP, SUB, GW and DNS, to the 15 of a DHCP write.
    // They sit after DHCP at positions 2 to 6.
    QCOMPARE(sent.size(), 19);
    QCOMPARE(sent.mid(2, 5), (QByteArrayList{"AT+DHCP,0#\r\n", "AT+IP,192,168,1,99#\r\n",
                                             "AT+SUB,255,255,255,0#\r\n", "AT+GW,192,168,1,1#\r\n",
                                             "AT+DNS,8,8,8,8#\r\n"}));
    const auto writes = fx.line.writes();
    // After DNS the pause doubles to 402 ms before the position command.
    QCOMPARE(writes[7].timeMs - writes[6].timeMs, 402); // after "AT+DNS,"
}

// The rows show the pattern: an ack seen by poll 14 logs no failure. Poll 15 logs one failure line
// first, and poll 16 or no ack at all logs two.
void TestWriteOperation::acknowledgement_data()
{
    QTest::addColumn<int>("ackAtPoll"); // 0: never; the poll (1 to 16) that first sees it
    QTest::addColumn<QString>("log");

    const QString fail = QString::fromUtf8("Write fail\uFF0CPlease try again.\r\n");
    QTest::newRow("first poll") << 1 << "Writing......\r\nWrite complete";
    QTest::newRow("fourteenth poll") << 14 << "Writing......\r\nWrite complete";
    QTest::newRow("never") << 0 << "Writing......" + fail + fail;
    QTest::newRow("fifteenth poll") << 15 << "Writing......" + fail + "\r\nWrite complete";
    QTest::newRow("sixteenth poll") << 16 << "Writing......" + fail + fail + "\r\nWrite complete";
}

void TestWriteOperation::acknowledgement()
{
    QFETCH(int, ackAtPoll);
    QFETCH(QString, log);
    OperationFixture fx;
    Form1 &form = *fx.form;
    form.Command0.click();
    // The last command goes out at 101 + 13 * 201 ms; its pause ends 201 ms later, and
    // poll k comes 501 ms after the one before.
    const int lastCommand = 101 + 13 * 201;
    const int pollAt = lastCommand + 201 + 501 * ackAtPoll;
    if (ackAtPoll > 0)
        fx.loop.at(pollAt - 300, [&] { fx.line.deliver(ack); });
    form.Command7.click();
    QCOMPARE(fx.line.writes().last().timeMs, lastCommand);
    QCOMPARE(form.Text29.text(), log);
    QCOMPARE(int(form.bFreqSaved), ackAtPoll > 0 ? 1 : 0);
}

// Each row maps a value typed into one control to the command it must produce. Backlight ON gives
// 00. Unit mi and any unknown unit give 2, and the row's third unit gives 3. A grey check (2)
// gives DIGI 0. A callsign is padded with spaces to six characters but is not cut when longer.
void TestWriteOperation::codes_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("command");

    QTest::newRow("backlight ON") << "Combo16"
                                  << "ON" << QByteArray("AT+BACKLIGHT,00#");
    QTest::newRow("backlight 05") << "Combo16"
                                  << "05" << QByteArray("AT+BACKLIGHT,05#");
    QTest::newRow("unit mi") << "Combo4"
                             << "mi" << QByteArray("AT+UNIT,2#");
    QTest::newRow("unit third") << "Combo4" << QString::fromUtf8("\u516C\u91CC")
                                << QByteArray("AT+UNIT,3#");
    QTest::newRow("unit other") << "Combo4"
                                << "KM" << QByteArray("AT+UNIT,2#");
    QTest::newRow("digi clear") << "Check1"
                                << "0" << QByteArray("AT+DIGI,0#");
    QTest::newRow("digi grey") << "Check1"
                               << "2" << QByteArray("AT+DIGI,0#");
    QTest::newRow("path None") << "Combo7"
                               << "None" << QByteArray("AT+PATH,0#");
    QTest::newRow("path 2-2") << "Combo7"
                              << "WIDE1-1WIDE2-2" << QByteArray("AT+PATH,3#");
    QTest::newRow("path other") << "Combo7"
                                << "wide" << QByteArray("AT+PATH,1#");
    QTest::newRow("alias WIDE1") << "Combo8"
                                 << "WIDE1" << QByteArray("AT+ALIAS,1#");
    QTest::newRow("alias WIDE2") << "Combo8"
                                 << "WIDE2" << QByteArray("AT+ALIAS,2#");
    QTest::newRow("alias other") << "Combo8"
                                 << "" << QByteArray("AT+ALIAS,3#");
    QTest::newRow("empty callsign") << "Text4"
                                    << "" << QByteArray("AT+CALL,      -10#");
    QTest::newRow("six characters") << "Text4"
                                    << "AB1CDE" << QByteArray("AT+CALL,AB1CDE-10#");
    QTest::newRow("four characters") << "Text4"
                                     << "AB1C" << QByteArray("AT+CALL,AB1C  -10#");
    QTest::newRow("longer callsign sent whole") << "Text4"
                                                << "AB1CDEFG" << QByteArray("AT+CALL,AB1CDEFG-10#");
    QTest::newRow("comma and hash unchanged") << "Text7"
                                              << "a,b#c" << QByteArray("AT+COMMENT,a,b#c#");
    QTest::newRow("line break left out")
        << "Text7"
        << "a\nAT+RESET#\r" << QByteArray("AT+COMMENT,aAT+RESET##");
    QTest::newRow("frequency") << "Text31"
                               << "145.0000" << QByteArray("\r\nAT+FREQ,145.0000#");
}

void TestWriteOperation::codes()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QByteArray, command);
    OperationFixture fx;
    Form1 &f = *fx.form;
    f.Command0.click();
    // The value is placed only in the control whose name matches the row's field.
    if (field == "Check1")
        f.Check1.setValue(value.toInt());
    for (TextBox *box : {&f.Text4, &f.Text7, &f.Text31})
        if (box->name() == field)
            box->setText(value);
    for (ComboBox *combo : {&f.Combo4, &f.Combo7, &f.Combo8, &f.Combo16})
        if (combo->name() == field)
            combo->setText(value);
    f.Command7.click();
    QVERIFY2(fx.sent().contains(command + "\r\n"), qPrintable(fx.sent().join("|")));
    // Fifteen commands, the DHCP count, prove that text like "AT+RESET#" stayed inside the comment
    // once the line breaks were dropped.
    QCOMPARE(fx.sent().size(), 15); // nothing extra reached the line
}

void TestWriteOperation::portOpenAtPress()
{
    OperationFixture fx;
    Form1 &form = *fx.form;
    form.Text29.setText("old log");
    form.Command7.setEnabled(true);
    form.MSComm1.setPortOpen(true);
    form.Command7.click();
    QVERIFY(fx.line.writes().isEmpty());
    // Pressing with the port open clears the log and sends nothing. It only closes the port and
    // leaves Command7 enabled.
    QCOMPARE(form.Text29.text(), QString());
    QCOMPARE(form.Command6.caption(), QStringLiteral("Port is open"));
    QCOMPARE(form.Command7.caption(), QStringLiteral("Write data"));
    QVERIFY(form.Command7.isEnabled());
    QVERIFY(!fx.line.isOpen());
}

void TestWriteOperation::portThatCannotBeOpened()
{
    OperationFixture fx;
    fx.line.openablePorts.clear();
    Form1 &form = *fx.form;
    form.Command0.click();
    form.Command7.click();
    const QString fail = QString::fromUtf8("Write fail\uFF0CPlease try again.\r\n");
    // Even with no port, the write logs the failure line twice and shows no dialog.
    QCOMPARE(form.Text29.text(), "Writing......" + fail + fail);
    QCOMPARE(form.Command7.caption(), QStringLiteral("Write data"));
    QVERIFY(fx.dialogs.messages.isEmpty());
    // The limit of 2800 + 8000 = 10800 ms means the command pauses and the full acknowledgement
    // wait ran despite the failed open.
    QVERIFY(fx.loop.nowMs() > 2800 + 8000); // the pauses and the wait still ran
}

void TestWriteOperation::roundTripThroughTheDevice()
{
    OperationFixture fx;
    DeviceLink link(fx.loop, fx.line);
    Form1 &form = *fx.form;
    // This is a read, an edit, a write and a read back on the same device model. A four-character
    // callsign comes back with the two spaces that padded it on the way out.
    form.Command6.click();
    form.Text4.setText("AB1C");
    form.Combo5.setText("7");
    form.Text7.setText("edited, #1");
    form.Text16.setText("42");
    form.Combo16.setText("ON");
    form.Combo7.setText("None");
    form.Check1.setValue(1);
    form.Command7.click();
    QVERIFY(form.Text29.text().endsWith("Write complete"));

    form.Command6.click();
    QCOMPARE(form.Text4.text(), QStringLiteral("AB1C  ")); // the fill comes back
    QCOMPARE(form.Combo5.text(), QStringLiteral("7"));
    QCOMPARE(form.Text7.text(), QStringLiteral("edited, #1"));
    QCOMPARE(form.Text16.text(), QStringLiteral("42"));
    QCOMPARE(form.Combo16.text(), QStringLiteral("ON"));
    QCOMPARE(form.Combo7.text(), QStringLiteral("None"));
    QCOMPARE(form.Check1.value(), 1);
}

void TestWriteOperation::valuesTheLineCannotCarry()
{
    // Latin-1 goes out as its bytes; a character beyond it is not turned into "?": the
    // command is left out, the field is named, and the rest of the write goes on.
    OperationFixture fx;
    // fx.answer makes the line reply with the ack to AT+FREQ, so "Write complete" appears without
    // a DeviceLink.
    fx.answer("AT+FREQ,", ack);
    Form1 &form = *fx.form;
    form.Command0.click();
    form.Text8.setText(QString::fromUtf8("!3035.00N/11417.00E> 20\u00B0C"));
    form.Text7.setText(QString::fromUtf8("MELKO \u6E29\u5EA6"));
    form.Command7.click();
    const QByteArrayList sent = fx.sent();
    // One command fewer than the 15: the comment is dropped, while the position with its degree
    // sign goes out with byte 0xB0.
    QCOMPARE(sent.size(), 14);
    QVERIFY(sent.contains("AT+POSI,!3035.00N/11417.00E> 20\xB0"
                          "C#\r\n"));
    QVERIFY(fx.writesOf("AT+COMMENT,").isEmpty());
    QCOMPARE(form.Text29.text(),
             QString::fromUtf8("Writing......\r\nNot sent: \"Status\" holds \"\u6E29\u5EA6\", "
                               "which the serial line cannot carry.\r\nWrite complete"));

    // Control characters are left out of what is sent, and the log names them.
    form.Text7.setText(QStringLiteral("club\tgate\x1b"));
    form.Text8.setText(QStringLiteral("!3035.00N/11417.00E>"));
    form.Command7.click();
    QCOMPARE(fx.writesOf("AT+COMMENT,").last().bytes, QByteArray("AT+COMMENT,clubgate#\r\n"));
    QCOMPARE(form.Text29.text(),
             QStringLiteral("Writing......\r\n\"Status\" was sent without the control characters "
                            "it holds: <TAB><ESC>.\r\nWrite complete"));
}

void TestWriteOperation::checksAgreeWithTheWrite_data()
{
    // Every control of every field "Write data" sends, with a character beyond the line
    // and with a control character.
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("insert");
    // A separate FormFixture supplies a form only to read the control names.
    FormFixture names;
    const Form1 &form = names.create();
    // Rows come from the settings table. Fields with no command place are skipped, and so is the
    // check box.
    for (const SettingsTable::SettingsField &field : SettingsTable::fields()) {
        if (field.place == SettingsTable::CommandPlace::None)
            continue;
        for (const SettingsTable::FieldControl &control : field.controls) {
            const QString name = control.control(form).name();
            if (name == QLatin1String("Check1"))
                continue; // a check box holds no text
            QTest::addRow("%s beyond the line", qPrintable(name))
                << name << QString::fromUtf8("\u6E29");
            QTest::addRow("%s control character", qPrintable(name)) << name << QStringLiteral("\t");
        }
    }
}

void TestWriteOperation::checksAgreeWithTheWrite()
{
    QFETCH(QString, control);
    QFETCH(QString, insert);
    OperationFixture fx;
    fx.answer("AT+FREQ,", ack);
    Form1 &form = *fx.form;
    form.Command0.click();
    form.Combo2.setText(QStringLiteral("STATIC IP")); // the address rows go out too
    const QString shown = SettingsTable::shown(form, control);
    // The insert goes after the first character: for "MELKO" and a tab the control shows
    // "M\tELKO". An empty value gets the insert alone.
    QVERIFY(SettingsTable::setShown(form, control, shown.left(1) + insert + shown.mid(1)));
    std::optional<Outcome> written;
    connect(&form, &Form1::operationFinished, this,
            [&](const Outcome &outcome) { written = outcome; });
    form.Command7.click();
    QVERIFY(written);

    // What the checks say of the line, against what the write did.
    QStringList said;
    for (const Aprs::Finding &finding : Aprs::checkSettings(shownSettings(form))) {
        if (finding.text.startsWith(QLatin1String("The serial line cannot carry")) ||
            finding.text.startsWith(QLatin1String("The write leaves out the control")))
            said << finding.field;
    }
    // The write changed the value in transit if it left a command out or stripped control
    // characters.
    const bool changedInTransit =
        !written->leftOut.isEmpty() || !written->controlsLeftOut.isEmpty();
    // The checks must report exactly this control when the write changed it, and nothing
    // otherwise.
    QCOMPARE(said, changedInTransit ? QStringList{control} : QStringList());
    // The write names the character it could not send as shown.
    if (changedInTransit) {
        // A tab is named "<TAB>" in the log, while other characters appear as they are.
        const QString named = insert == QLatin1String("\t") ? QStringLiteral("<TAB>") : insert;
        QVERIFY2(form.Text29.text().contains(named), qPrintable(form.Text29.text()));
    }
}

void TestWriteOperation::fileInAnotherCodePageReachesTheDevice()
{
    // A setup file saved in a single-byte code page: its bytes reach the device as they
    // stand in the file.
    OperationFixture fx;
    const QString file = fx.path("latin1.ini");
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    // The bytes 0xB0 and 0xE9 in the file load as the Latin-1 characters ° and é, and go back out
    // to the device as the same single bytes.
    out.write("[MELKO]\r\n\r\nCOMMENT TEXT:MELKO 20\xB0 caf\xE9\r\nFREQ:144.6400\r\n");
    out.close();
    fx.dialogs.fileAnswers << file;
    fx.form->Command4.click();
    QCOMPARE(fx.form->Text7.text(), QString::fromUtf8("MELKO 20\u00B0 caf\u00E9"));
    fx.form->Command7.click();
    const auto comment = fx.writesOf("AT+COMMENT,");
    QCOMPARE(comment.size(), 1);
    QCOMPARE(comment.first().bytes, QByteArray("AT+COMMENT,MELKO 20\xB0 caf\xE9#\r\n"));
}

void TestWriteOperation::writeAfterLoadSeesTheAcknowledgement()
{
    // "Load file" leaves the file's last line as the line received so far; the device's
    // "freq save" after the write must not be read as the rest of that line.
    OperationFixture fx;
    fx.answer("AT+FREQ,", ack);
    const QString file = fx.path("setup.ini");
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    // The file has no final CRLF, so "ALIAS:3" remains in sRxLine as a partial line.
    out.write("[MELKO]\r\n\r\nCALLSIGN:AB1CDE-7\r\nALIAS:3");
    out.close();
    fx.dialogs.fileAnswers << file;
    fx.form->Command4.click();
    QCOMPARE(fx.form->sRxLine, QStringLiteral("ALIAS:3"));
    fx.form->Command7.click();
    // The flag proves the "freq save" reply was seen on its own, not joined onto the leftover
    // "ALIAS:3".
    QCOMPARE(fx.form->bFreqSaved, std::uint8_t(1));
    QVERIFY(fx.form->Text29.text().endsWith("Write complete"));
}

QTEST_GUILESS_MAIN(TestWriteOperation)
#include "tst_writeoperation.moc"

// The line dispatcher: every key with its value column, the codes, the failure points.

#include "app/settingsfields.h"
#include "formfixture.h"

#include <QtTest>

#include <stdexcept>

// Each test sets a known state, feeds one line to peizhi through apply, and reads the fields back.
// init builds a new FormFixture before each test function.
class TestPeizhi : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        fx = std::make_unique<FormFixture>();
        // The form exists only after create, so form() may not be called before init.
        fx->create();
    }

    void fieldLines_data();
    void fieldLines();
    void codedLines_data();
    void codedLines();
    void digi_data();
    void digi();
    void callsign_data();
    void callsign();
    void addressLines_data();
    void addressLines();
    void dhcpLines();
    void statusLines_data();
    void statusLines();
    void linesWithoutKeyChangeNothing_data();
    void linesWithoutKeyChangeNothing();

private:
    // Valid only while fx holds a fixture created in init.
    Form1 &form() { return *fx->form; }
    // Applies one line as the setup-file loader does; true when the dispatcher failed.
    bool apply(const QString &line)
    {
        // peizhi takes its line from sRxLine rather than from an argument, so the line has to be
        // stored before the call.
        form().sRxLine = line;
        return !form().peizhi();
    }
    QString textOf(const QString &name);
    // A fixed order, so two snapshots compare box by box. Text13 and Text28 are not among the
    // fixed boxes and are found by textOf among addressBoxes.
    QStringList snapshot()
    {
        QStringList texts;
        for (const char *name : {"Text4", "Text5", "Text6", "Text7", "Text8", "Text10", "Text11",
                                 "Text31", "Text29", "Combo2", "Combo3", "Combo4", "Combo5",
                                 "Combo6", "Combo7", "Combo8", "Combo16", "Text13", "Text28"})
            texts << textOf(QString::fromLatin1(name));
        return texts;
    }

    std::unique_ptr<FormFixture> fx;
};

// Searches the fixed text boxes, then the combos, then addressBoxes. An unknown name ends the run
// through qFatal instead of returning an empty text, so a misspelt field in a data row cannot pass
// as an empty field.
QString TestPeizhi::textOf(const QString &name)
{
    Form1 &f = form();
    for (TextBox *box : {&f.Text4, &f.Text5, &f.Text6, &f.Text7, &f.Text8, &f.Text10, &f.Text11,
                         &f.Text31, &f.Text29})
        if (box->name() == name)
            return box->text();
    for (ComboBox *combo :
         {&f.Combo2, &f.Combo3, &f.Combo4, &f.Combo5, &f.Combo6, &f.Combo7, &f.Combo8, &f.Combo16})
        if (combo->name() == name)
            return combo->text();
    for (TextBox *box : f.addressBoxes)
        if (box->name() == name)
            return box->text();
    qFatal("no field %s", qPrintable(name));
}

void TestPeizhi::fieldLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");

    QTest::newRow("pass") << "PASS:27351"
                          << "Text5"
                          << "27351";
    // The value is trimmed, so the spaces around 27351 do not reach the box.
    QTest::newRow("pass trimmed by the field") << "PASS: 27351 "
                                               << "Text5"
                                               << "27351";
    QTest::newRow("position from column 10") << "POSITION:!3035.00N/11417.00ErPHG1010"
                                             << "Text8"
                                             << "!3035.00N/11417.00ErPHG1010";
    // Whatever stands in column 9 after the key is skipped: "POSITIONX12" leaves "12".
    QTest::newRow("position any ninth char") << "POSITIONX12"
                                             << "Text8"
                                             << "12";
    QTest::newRow("comment from column 14") << "COMMENT TEXT:MELKO 144.640MHz"
                                            << "Text7"
                                            << "MELKO 144.640MHz";
    // "COMMENT TEXT:" fills columns 1 to 13; a line of only 11 characters leaves the comment empty
    // and is no failure.
    QTest::newRow("short comment line") << "COMMENT TEX"
                                        << "Text7"
                                        << "";
    QTest::newRow("server") << "SERVER:asia.aprs2.net"
                            << "Combo3"
                            << "asia.aprs2.net";
    QTest::newRow("tx time keeps zeros") << "SENT TIME:0600"
                                         << "Text10"
                                         << "0600";
    QTest::newRow("tx time trimmed") << "SENT TIME: 600 "
                                     << "Text10"
                                     << "600";
    QTest::newRow("filter") << "FILTER:b/MELKO"
                            << "Text11"
                            << "b/MELKO";
    QTest::newRow("version replaces") << "VER:KS936 V2.1"
                                      << "Text6"
                                      << "KS936 V2.1";
    QTest::newRow("freq") << "FREQ:144.6400"
                          << "Text31"
                          << "144.6400";
    // 0 and 00 both show as ON, while 05 and 000 are kept as written.
    QTest::newRow("backlight 0") << "BACKLIGHT:0"
                                 << "Combo16"
                                 << "ON";
    QTest::newRow("backlight 00") << "BACKLIGHT:00"
                                  << "Combo16"
                                  << "ON";
    QTest::newRow("backlight 05") << "BACKLIGHT:05"
                                  << "Combo16"
                                  << "05";
    QTest::newRow("backlight 000") << "BACKLIGHT:000"
                                   << "Combo16"
                                   << "000";
    // MOD takes a single character, so "12" gives "1" and a missing value empties the field.
    QTest::newRow("mod one character") << "MOD:12"
                                       << "Combo6"
                                       << "1";
    QTest::newRow("mod alone empties") << "MOD:"
                                       << "Combo6"
                                       << "";
    QTest::newRow("long value kept whole") << "PASS:1234567890"
                                           << "Text5"
                                           << "1234567890";
}

void TestPeizhi::fieldLines()
{
    QFETCH(QString, line);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QVERIFY(!apply(line));
    QCOMPARE(textOf(field), value);
}

// A one-digit code after the key chooses the combo text; a code without a mapping leaves the
// preset. The kilometre text is read from SettingsFields, so these rows use the same text as the
// program.
void TestPeizhi::codedLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value"); // "unchanged" keeps the preset text

    const QString km = SettingsFields::kilometreUnit;
    QTest::newRow("unit 1") << "UNIT:1"
                            << "Combo4"
                            << "km";
    QTest::newRow("unit 2") << "UNIT:2"
                            << "Combo4"
                            << "mi";
    QTest::newRow("unit 3") << "UNIT:3"
                            << "Combo4" << km;
    QTest::newRow("unit 4") << "UNIT:4"
                            << "Combo4"
                            << "unchanged";
    QTest::newRow("unit none") << "UNIT:"
                               << "Combo4"
                               << "unchanged";
    // Only the first character after the colon is read: "21" is read as 2, giving mi.
    QTest::newRow("unit only one character") << "UNIT:21"
                                             << "Combo4"
                                             << "mi";
    QTest::newRow("path 0") << "PATH:0"
                            << "Combo7"
                            << "None";
    QTest::newRow("path 2") << "PATH:2"
                            << "Combo7"
                            << "WIDE1-1WIDE2-1";
    QTest::newRow("path 3") << "PATH:3"
                            << "Combo7"
                            << "WIDE1-1WIDE2-2";
    QTest::newRow("path 9") << "PATH:9"
                            << "Combo7"
                            << "unchanged";
    QTest::newRow("alias 1") << "ALIAS:1"
                             << "Combo8"
                             << "WIDE1";
    QTest::newRow("alias 3") << "ALIAS:3"
                             << "Combo8"
                             << "WIDE1+WIDE2";
    QTest::newRow("alias 0") << "ALIAS:0"
                             << "Combo8"
                             << "unchanged";
}

void TestPeizhi::codedLines()
{
    QFETCH(QString, line);
    QFETCH(QString, field);
    QFETCH(QString, value);
    // The preset shows whether an unmapped code wrote anything at all.
    for (ComboBox *combo : {&form().Combo4, &form().Combo7, &form().Combo8})
        combo->setText(QStringLiteral("unchanged"));
    QVERIFY(!apply(line));
    QCOMPARE(textOf(field), value);
}

// Only the character in column 6 counts: "1" ticks the box, and anything else, or no character,
// clears it.
void TestPeizhi::digi_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("value");
    QTest::newRow("1 ticks") << "DIGI:1" << 1;
    QTest::newRow("0 clears") << "DIGI:0" << 0;
    QTest::newRow("other clears") << "DIGI:Y" << 0;
    QTest::newRow("nothing clears") << "DIGI:" << 0;
    QTest::newRow("only column 6 counts") << "DIGI:10" << 1;
}

void TestPeizhi::digi()
{
    QFETCH(QString, line);
    QFETCH(int, value);
    // 2 is neither expected value, so both 0 and 1 prove that the line wrote the box.
    form().Check1.setValue(2);
    QVERIFY(!apply(line));
    QCOMPARE(form().Check1.value(), value);
}

// The value from column 10 is split at its first dash; the left part is kept untrimmed and the
// rest, dashes included, becomes the SSID. The dash must stand at column 10 or later ("CALLSIGN-X"
// has it at 9), and with no dash the line fails and both fields keep their old text.
void TestPeizhi::callsign_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<QString>("callsign");
    QTest::addColumn<QString>("ssid");

    QTest::newRow("plain") << "CALLSIGN:NOCALL-10" << false << "NOCALL"
                           << "10";
    QTest::newRow("empty callsign") << "CALLSIGN:-5" << false << ""
                                    << "5";
    QTest::newRow("fill spaces stay") << "CALLSIGN:AB1C  -9" << false << "AB1C  "
                                      << "9";
    QTest::newRow("first dash wins") << "CALLSIGN:A-B-C" << false << "A"
                                     << "B-C";
    QTest::newRow("long callsign whole") << "CALLSIGN:AB1CDEFGH-1" << false << "AB1CDEFGH"
                                         << "1";
    QTest::newRow("dash before column 10 ignored") << "CALLSIGN-X" << true << "old"
                                                   << "old";
    QTest::newRow("no dash fails") << "CALLSIGN:AB1CD" << true << "old"
                                   << "old";
}

void TestPeizhi::callsign()
{
    QFETCH(QString, line);
    QFETCH(bool, fails);
    QFETCH(QString, callsign);
    QFETCH(QString, ssid);
    form().Text4.setText("old");
    form().Combo5.setText("old");
    QCOMPARE(apply(line), fails);
    QCOMPARE(form().Text4.text(), callsign);
    QCOMPARE(form().Combo5.text(), ssid);
}

// first indexes addressBoxes: 0 for IP, 4 for MASK, 8 for GATE, 12 for DNS. A part is written only
// when a comma follows it, and the fourth takes the rest: "1,2,3,4,5" gives "4,5". When a comma is
// missing the line fails, but the parts already found stay written, so "192,168,1" sets only 192
// and 168.
void TestPeizhi::addressLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("first"); // index of the first of the four boxes
    QTest::addColumn<bool>("fails");
    QTest::addColumn<QStringList>("boxes");

    QTest::newRow("ip") << "IP:192,168,1,99" << 0 << false << QStringList{"192", "168", "1", "99"};
    QTest::newRow("ip three commas less one")
        << "IP:192,168,1" << 0 << true << QStringList{"192", "168", "old", "old"};
    QTest::newRow("ip two parts") << "IP:192,168" << 0 << true
                                  << QStringList{"192", "old", "old", "old"};
    QTest::newRow("ip extra commas in part 4")
        << "IP:1,2,3,4,5" << 0 << false << QStringList{"1", "2", "3", "4,5"};
    QTest::newRow("ip dots") << "IP:192.168.1.99" << 0 << true
                             << QStringList{"old", "old", "old", "old"};
    QTest::newRow("ip empty parts") << "IP:,,," << 0 << false << QStringList{"", "", "", ""};
    QTest::newRow("mask") << "MASK:255,255,255,0" << 4 << false
                          << QStringList{"255", "255", "255", "0"};
    QTest::newRow("gate") << "GATE:192,168,1,1" << 8 << false
                          << QStringList{"192", "168", "1", "1"};
    QTest::newRow("dns") << "DNS:8,8,4,4" << 12 << false << QStringList{"8", "8", "4", "4"};
}

void TestPeizhi::addressLines()
{
    QFETCH(QString, line);
    QFETCH(int, first);
    QFETCH(bool, fails);
    QFETCH(QStringList, boxes);
    for (TextBox *box : form().addressBoxes)
        box->setText("old");
    QCOMPARE(apply(line), fails);
    // All 16 boxes are checked, so a write to a neighbouring group also fails.
    for (int i = 0; i < 16; ++i) {
        const bool target = i >= first && i < first + 4;
        QCOMPARE(form().addressBoxes[i]->text(), target ? boxes[i - first] : QStringLiteral("old"));
    }
}

// The order matters: a static line on a fresh form shows that the boxes start enabled, and the
// last static line shows that it does not undo the disabling done by DHCP.
void TestPeizhi::dhcpLines()
{
    QVERIFY(!apply("DHCP:0#"));
    QCOMPARE(form().Combo2.text(), QStringLiteral("STATIC IP"));
    for (TextBox *box : form().addressBoxes)
        QVERIFY(box->isEnabled()); // static mode enables nothing

    QVERIFY(!apply("DHCP:1#"));
    QCOMPARE(form().Combo2.text(), QStringLiteral("DHCP"));
    for (TextBox *box : form().addressBoxes)
        QVERIFY(!box->isEnabled());

    QVERIFY(!apply("DHCP:0#"));
    for (TextBox *box : form().addressBoxes)
        QVERIFY(!box->isEnabled()); // stays disabled until the user picks a mode
}

// A status line is matched by its leading text, so trailing text as in "freq saved!" still counts.
// Each line sets one flag, and only CONNECT and READ END append to the log in Text29.
void TestPeizhi::statusLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QString>("log");

    QTest::newRow("eeram reset with more text") << "eeram reset done"
                                                << "bEeramReset"
                                                << "";
    QTest::newRow("connect") << "CONNECT"
                             << "bConnectOk"
                             << "\r\nConnect OK";
    QTest::newRow("read end") << "READ END"
                              << "bReadEnd"
                              << "\r\nRead end";
    QTest::newRow("wifi") << "WIFI Write success"
                          << "bWifiOk"
                          << "";
    QTest::newRow("freq save and more") << "freq saved!"
                                        << "bFreqSaved"
                                        << "";
}

void TestPeizhi::statusLines()
{
    QFETCH(QString, line);
    QFETCH(QString, flag);
    QFETCH(QString, log);
    Form1 &f = form();
    f.Text29.setText("log");
    QVERIFY(!apply(line));
    // All five flags are checked, so a line that set a second flag would fail too.
    const std::pair<QString, std::uint8_t> flags[] = {{"bEeramReset", f.bEeramReset},
                                                      {"bConnectOk", f.bConnectOk},
                                                      {"bReadEnd", f.bReadEnd},
                                                      {"bWifiOk", f.bWifiOk},
                                                      {"bFreqSaved", f.bFreqSaved}};
    for (const auto &[name, value] : flags)
        QCOMPARE(int(value), name == flag ? 1 : 0);
    QCOMPARE(f.Text29.text(), "log" + log);
}

// Keys are matched case-sensitively from column 1, and a line shorter than a key never matches it.
void TestPeizhi::linesWithoutKeyChangeNothing_data()
{
    QTest::addColumn<QString>("line");
    QTest::newRow("lower case key") << "pass:1";
    QTest::newRow("leading space") << " PASS:1";
    QTest::newRow("header") << "[MELKO]";
    QTest::newRow("empty") << "";
    QTest::newRow("shorter than key") << "CONNEC";
    QTest::newRow("garbage") << QString::fromLatin1("\xff\x01\x7f#");
}

void TestPeizhi::linesWithoutKeyChangeNothing()
{
    QFETCH(QString, line);
    Form1 &f = form();
    // Command0 leaves Check1 at 1 and every flag at 0, so any write by the line shows as a change.
    f.Command0.click(); // every field holds a value
    const QStringList before = snapshot();
    QVERIFY(!apply(line));
    QCOMPARE(snapshot(), before);
    QCOMPARE(f.Check1.value(), 1);
    QCOMPARE(f.bConnectOk + f.bReadEnd + f.bFreqSaved + f.bWifiOk + f.bEeramReset, 0);
}

QTEST_GUILESS_MAIN(TestPeizhi)
#include "tst_peizhi.moc"

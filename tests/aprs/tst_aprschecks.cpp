// The checks that know APRS: each check's passing and failing values, from the APRS
// facts and from the mistakes users make (a passcode of another callsign, decimal
// degrees or seconds in the position, SSID 16 or "-01", 14.39 MHz, a mask with a hole),
// the values servers and the device take that must stay silent, and what the serial
// line does to the texts the write sends.

#include "aprs/checks.h"

#include <QtTest>

#include <map>

using namespace Aprs;

namespace {

// "Text16 warning": a finding's field and severity, as the rows expect them.
QStringList outline(const QList<Finding> &findings)
{
    // Keeps the findings' order and count, so a QCOMPARE against an expected outline fails on a
    // missing finding, an extra one, or one that comes in another order.
    QStringList lines;
    for (const Finding &finding : findings)
        lines << finding.field + QLatin1Char(' ') + severityName(finding.severity);
    return lines;
}

// NOCALL with passcode 27351 gives exactly two findings, on Text4 and Text5; the whole-settings
// test relies on that. DHCP keeps the address boxes out of the checks.
SetupValues defaultSettings()
{
    // What "Default" puts into the window.
    SetupValues values;
    values.callsign = QStringLiteral("NOCALL");
    values.ssid = QStringLiteral("10");
    values.passcode = QStringLiteral("27351");
    values.addressMode = QStringLiteral("DHCP");
    // Rows of four: address, mask, gateway, name server. Box index i belongs to field Text(13 +
    // i), so index 4 is Text17, the first mask box.
    const char *const octets[16] = {"192", "168", "1", "99", "255", "255", "255", "0",
                                    "192", "168", "1", "1",  "8",   "8",   "8",   "8"};
    for (int i = 0; i < 16; ++i)
        values.addressOctets[i] = QString::fromLatin1(octets[i]);
    values.position = QStringLiteral("!3035.00N/11417.00ErPHG1010");
    values.comment = QStringLiteral("MELKO 144.640MHz");
    values.server = QStringLiteral("asia.aprs2.net");
    values.txTime = QStringLiteral("0600");
    values.filter = QStringLiteral("b/MELKO");
    values.backlight = QStringLiteral("ON");
    values.frequency = QStringLiteral("144.6400");
    values.unit = QStringLiteral("km");
    values.digi = 1;
    values.txVol = QStringLiteral("3");
    values.path = QStringLiteral("WIDE1-1");
    values.alias = QStringLiteral("WIDE1+WIDE2");
    return values;
}

// Four dotted addresses into the sixteen boxes.
std::array<QString, 16> boxes(const QStringList &addresses)
{
    // parts.value(i) returns an empty string for a part that is missing. "192.168..99" therefore
    // leaves its third box empty, and a shorter address leaves its last boxes empty. The list
    // needs at least four entries, because at() is given rows 0 to 3.
    std::array<QString, 16> octets;
    for (int row = 0; row < 4; ++row) {
        const QStringList parts = addresses.at(row).split(QLatin1Char('.'));
        for (int i = 0; i < 4; ++i)
            octets[row * 4 + i] = parts.value(i);
    }
    return octets;
}

} // namespace

// Each check has a _data slot that fills a table, plus a slot QTest runs once for each row of that
// table. The last two slots run once and drive checkSettings as a whole.
class TestAprsChecks : public QObject
{
    Q_OBJECT

private slots:
    void callsign_data();
    void callsign();
    void callsignWithItsSsid_data();
    void callsignWithItsSsid();
    void ssid_data();
    void ssid();
    void passcode_data();
    void passcode();
    void position_data();
    void position();
    void server_data();
    void server();
    void txTime_data();
    void txTime();
    void frequency_data();
    void frequency();
    void filter_data();
    void filter();
    void pathAndAlias_data();
    void pathAndAlias();
    void pathHops_data();
    void pathHops();
    void network_data();
    void network();
    void lineCharacters_data();
    void lineCharacters();
    // Also checks that checkedFields() lists the flagged fields in the order checkSettings reports
    // them, and that Text28 comes last.
    void wholeSettingsInTheWindowsOrder();
    void findingsOfOneField();

private:
    // The common columns: the findings' outline, a part of one finding's text, and that
    // finding's suggestion.
    static void addResultColumns();
    static void compareResult(const QList<Finding> &findings);
};

// Called after a row's own input columns. Every row has to stream its values in the same column
// order: input first, then outline, then says, then suggestion.
void TestAprsChecks::addResultColumns()
{
    QTest::addColumn<QStringList>("outline");
    QTest::addColumn<QString>("says");
    QTest::addColumn<QString>("suggestion");
}

// The outline has to match exactly. After that, the first finding whose text contains "says" is
// the one whose suggestion is compared, so a row can pick out one finding among several.
void TestAprsChecks::compareResult(const QList<Finding> &findings)
{
    QFETCH(QStringList, outline);
    QFETCH(QString, says);
    QFETCH(QString, suggestion);
    QCOMPARE(::outline(findings), outline);
    if (findings.isEmpty())
        return;
    // Only the first match is kept. Later findings with the same words are still checked for
    // non-empty text but are never compared.
    const Finding *meant = nullptr;
    for (const Finding &finding : findings) {
        QVERIFY(!finding.text.isEmpty());
        if (!meant && finding.text.contains(says))
            meant = &finding;
    }
    // On failure, the message shows the first finding's text, which tells which finding the checks
    // produced instead.
    QVERIFY2(meant, qPrintable(findings.constFirst().text));
    QCOMPARE(meant->suggestion, suggestion);
}

// Two spaces after "W1AW" pass, the way the device pads the field, but a leading space warns. A
// seven-letter callsign with no digit collects two findings, one per broken rule.
void TestAprsChecks::callsign_data()
{
    QTest::addColumn<QString>("callsign");
    addResultColumns();
    const QStringList none;
    const QStringList warned{QStringLiteral("Text4 warning")};
    QTest::newRow("six") << "BG7ZDQ" << none << ""
                         << "";
    QTest::newRow("three") << "K1A" << none << ""
                           << "";
    QTest::newRow("the device's fill") << "W1AW  " << none << ""
                                       << "";
    QTest::newRow("empty") << "" << warned << "No callsign"
                           << "";
    QTest::newRow("NOCALL") << "NOCALL" << warned << "placeholder"
                            << "";
    QTest::newRow("N0CALL") << "N0CALL" << warned << "placeholder"
                            << "";
    QTest::newRow("nocall") << "nocall" << warned << "placeholder"
                            << "";
    // A typed SSID is cut off in the suggestion. Small letters are suggested in capitals.
    QTest::newRow("SSID typed into it") << "BG7ZDQ-9" << warned << "own box"
                                        << "BG7ZDQ";
    QTest::newRow("small letters") << "bg7zdq" << warned << "capitals"
                                   << "BG7ZDQ";
    QTest::newRow("seven") << "BG7ZDQX" << warned << "At most 6"
                           << "";
    QTest::newRow("no digit") << "ABCDEF" << warned << "one letter and one digit"
                              << "";
    QTest::newRow("no letter") << "12345" << warned << "one letter and one digit"
                               << "";
    QTest::newRow("space inside") << "BG7 ZQ" << warned << "Only letters"
                                  << "";
    QTest::newRow("space in front") << " BG7ZD" << warned << "Only letters"
                                    << "";
    QTest::newRow("long and no digit")
        << "ABCDEFG" << QStringList{"Text4 warning", "Text4 warning"} << "At most 6"
        << "";
}

void TestAprsChecks::callsign()
{
    QFETCH(QString, callsign);
    compareResult(checkCallsign(callsign));
}

// Only the callsign findings that carry an SSID are covered here. The SSID goes into the Combo5
// box alongside the callsign, and only when it is a valid SSID.
void TestAprsChecks::callsignWithItsSsid_data()
{
    QTest::addColumn<QString>("callsign");
    QTest::addColumn<QString>("suggestion");
    QTest::addColumn<QString>("ssid"); // what goes into the SSID box with it, or empty
    QTest::newRow("gateway") << "BH1ABC-10"
                             << "BH1ABC"
                             << "10";
    QTest::newRow("small letters, leading zero") << "bh1abc-07"
                                                 << "BH1ABC"
                                                 << "7";
    // 16 is not a valid SSID, so only the callsign is suggested and nothing is moved into Combo5.
    QTest::newRow("not an SSID") << "BH1ABC-16"
                                 << "BH1ABC"
                                 << "";
    QTest::newRow("a dash alone") << "BH1ABC-"
                                  << "BH1ABC"
                                  << "";
}

void TestAprsChecks::callsignWithItsSsid()
{
    QFETCH(QString, callsign);
    QFETCH(QString, suggestion);
    QFETCH(QString, ssid);
    const QList<Finding> findings = checkCallsign(callsign);
    QCOMPARE(findings.size(), 1);
    QCOMPARE(findings.first().suggestion, suggestion);
    const QList<FieldValue> alongside =
        ssid.isEmpty() ? QList<FieldValue>() : QList<FieldValue>{{"Combo5", ssid}};
    QCOMPARE(findings.first().alongside, alongside);
}

// 0 to 15 pass as written. A leading zero, a leading dash or a leading space each warns, and the
// suggestion is the bare number, so "-01" suggests "1". A single space counts as no SSID at all.
void TestAprsChecks::ssid_data()
{
    QTest::addColumn<QString>("ssid");
    addResultColumns();
    const QStringList none;
    const QStringList warned{QStringLiteral("Combo5 warning")};
    // The value itself becomes the row's name. Every accepted value produces no finding.
    for (const char *fine : {"0", "7", "10", "15"})
        QTest::addRow("%s", fine) << fine << none << ""
                                  << "";
    QTest::newRow("16") << "16" << warned << "0 to 15"
                        << "";
    QTest::newRow("100") << "100" << warned << "0 to 15"
                         << "";
    QTest::newRow("letter") << "A" << warned << "0 to 15"
                            << "";
    QTest::newRow("leading zero") << "01" << warned << "No leading zero"
                                  << "1";
    QTest::newRow("-01") << "-01" << warned << "without \"-\""
                         << "1";
    QTest::newRow("-1") << "-1" << warned << "without \"-\""
                        << "1";
    QTest::newRow("space in front") << " 1" << warned << "spaces"
                                    << "1";
    QTest::newRow("empty") << "" << warned << "No SSID"
                           << "";
    QTest::newRow("a read's clearing") << " " << warned << "No SSID"
                                       << "";
}

void TestAprsChecks::ssid()
{
    QFETCH(QString, ssid);
    compareResult(checkSsid(ssid));
}

// The passcode is compared with the one computed for the callsign. Small letters, an SSID and
// trailing fill do not change the match: "bg7zdq" and "BG7ZDQ-9" both expect 17070. "-1" passes as
// receive-only.
void TestAprsChecks::passcode_data()
{
    QTest::addColumn<QString>("passcode");
    QTest::addColumn<QString>("callsign");
    addResultColumns();
    const QStringList none;
    const QStringList warned{QStringLiteral("Text5 warning")};
    QTest::newRow("BG7ZDQ") << "17070"
                            << "BG7ZDQ" << none << ""
                            << "";
    QTest::newRow("small letters") << "17070"
                                   << "bg7zdq" << none << ""
                                   << "";
    QTest::newRow("SSID in the callsign") << "17070"
                                          << "BG7ZDQ-9" << none << ""
                                          << "";
    QTest::newRow("N0CALL") << "13023"
                            << "N0CALL" << none << ""
                            << "";
    QTest::newRow("the device's fill") << "25988"
                                       << "W1AW  " << none << ""
                                       << "";
    QTest::newRow("K1A") << "31187"
                         << "K1A" << none << ""
                         << "";
    QTest::newRow("receive-only") << "-1"
                                  << "BG7ZDQ" << none << ""
                                  << "";
    // A wrong passcode is suggested the callsign's own, here 17070.
    QTest::newRow("another callsign's") << "12345"
                                        << "BG7ZDQ" << warned << "Not the passcode of BG7ZDQ"
                                        << "17070";
    QTest::newRow("the window's default") << "27351"
                                          << "NOCALL" << warned << "Not the passcode of NOCALL"
                                          << "12960";
    // Missing or out-of-range passcodes still get the callsign's own passcode suggested, as long
    // as there is a callsign to compute it from.
    QTest::newRow("empty") << ""
                           << "BG7ZDQ" << warned << "No passcode"
                           << "17070";
    QTest::newRow("too big") << "40000"
                             << "BG7ZDQ" << warned << "0 to 32767"
                             << "17070";
    QTest::newRow("not a number") << "12a"
                                  << "BG7ZDQ" << warned << "0 to 32767"
                                  << "17070";
    // Without a callsign, or with one that fails the callsign rules, the passcode is not matched
    // at all. Only a missing passcode still warns.
    QTest::newRow("no callsign to match") << "12345"
                                          << "" << none << ""
                                          << "";
    QTest::newRow("no callsign, no passcode") << ""
                                              << "" << warned << "No passcode"
                                              << "";
    QTest::newRow("a callsign that cannot log in") << "12345"
                                                   << "AB 1" << none << ""
                                                   << "";
}

void TestAprsChecks::passcode()
{
    QFETCH(QString, passcode);
    QFETCH(QString, callsign);
    compareResult(checkPasscode(passcode, callsign));
}

// The uncompressed position form, checked part by part: data type, latitude, symbol table,
// longitude, symbol code, then the optional PHG or course/speed and the comment.
void TestAprsChecks::position_data()
{
    QTest::addColumn<QString>("position");
    addResultColumns();
    const QStringList none;
    const QStringList warned{QStringLiteral("Text8 warning")};
    QTest::newRow("the window's default") << "!3035.00N/11417.00ErPHG1010" << none << ""
                                          << "";
    QTest::newRow("messaging, comment") << "=5130.00N/00007.00W-Club gate" << none << ""
                                        << "";
    QTest::newRow("ambiguity") << "!3035.  N/11417.  E-" << none << ""
                               << "";
    // APRS applies the latitude's ambiguity to the longitude.
    QTest::newRow("ambiguity in the latitude alone") << "!3035.  N/11417.00E-" << none << ""
                                                     << "";
    // "I" as an overlay stands in the symbol-table place and passes.
    QTest::newRow("overlay") << "!3035.00NI11417.00E&" << none << ""
                             << "";
    // The limits themselves pass: 90°00.00' latitude and 180°00.00' longitude.
    QTest::newRow("pole and antimeridian") << "!9000.00N/18000.00W>" << none << ""
                                           << "";
    QTest::newRow("course and speed") << "!4903.50N/07201.75W>360/036" << none << ""
                                      << "";
    // 43 characters of comment fit after the symbol. PHG1010 takes seven of them, which leaves 43
    // − 7 = 36.
    QTest::newRow("comment of 43") << "!3035.00N/11417.00E-" + QString(43, 'c') << none << ""
                                   << "";
    QTest::newRow("comment of 36 after PHG")
        << "!3035.00N/11417.00ErPHG1010" + QString(36, 'c') << none << ""
        << "";

    QTest::newRow("empty") << "" << warned << "No position"
                           << "";
    // Timestamped and compressed forms get a note instead of a warning, so they never block a
    // write.
    QTest::newRow("timestamped: not checked")
        << "/092345z4903.50N/07201.75W>" << QStringList{"Text8 note"} << "Not checked"
        << "";
    QTest::newRow("compressed: not checked")
        << "!/5L!!<*e7>7P[" << QStringList{"Text8 note"} << "Not checked"
        << "";
    // Each decimal fraction is turned into minutes for the suggestion: 0.5833 × 60 = 35.00, giving
    // 3035.00, and 0.2833 × 60 = 17.00, giving 11417.00.
    QTest::newRow("decimal degrees")
        << "!30.5833N/114.2833E>" << warned << "Latitude is not in the form"
        << "!3035.00N/11417.00E>";
    // Seconds become hundredths of a minute: 45 s / 60 = 0.75, giving 35.75. Written with spaces,
    // the same value gives the same suggestion.
    QTest::newRow("seconds, compact") << "!303545N/1141700E>" << warned << "Latitude"
                                      << "!3035.75N/11417.00E>";
    QTest::newRow("seconds, spaced") << "!30 35 45N/114 17 00E>" << warned << "Latitude"
                                     << "!3035.75N/11417.00E>";
    QTest::newRow("no data type") << "3035.00N/11417.00Er" << warned << "Begins without"
                                  << "!3035.00N/11417.00Er";
    QTest::newRow("no symbol code") << "!3035.00N/11417.00E" << warned << "No symbol code"
                                    << "";
    // Minutes of 75 and 65 are read as decimal degrees instead. 30.75 gives 0.75 × 60 = 45.00, and
    // 114.6523 gives 0.6523 × 60 = 39.138, rounded to 39.14. The three warnings cover both minute
    // fields and the decimal reading.
    QTest::newRow("decimal degrees without points")
        << "!3075.00N/11465.23E>" << QStringList{"Text8 warning", "Text8 warning", "Text8 warning"}
        << "Looks like decimal degrees"
        << "!3045.00N/11439.14E>";
    // Only the longitude breaks the form: the latitude is taken as written, and no
    // decimal reading (which would move it by 26 km) is offered.
    QTest::newRow("minutes of 65 in the longitude only")
        << "!3035.00N/11465.23E>" << warned << "Longitude minutes must be below 60"
        << "";
    // One blank in the latitude and two in the longitude. The suggestion blanks both to two
    // places.
    QTest::newRow("the longitude blanks more than the latitude")
        << "!3035.0 N/11417.  E-" << warned << "different number"
        << "!3035.  N/11417.  E-";
    // The missing "!" is added, and the longitude takes the latitude's blanks, so the suggestion
    // is a position that passes.
    QTest::newRow("ambiguity, no data type") << "3035.  N/11417.00E-" << warned << "Begins without"
                                             << "!3035.  N/11417.  E-";
    // The whole expected text is given here: without a symbol code, the "P" of PHG is read as the
    // symbol code.
    QTest::newRow("no symbol code before PHG")
        << "!3035.00N/11417.00EPHG1010" << warned
        << "No symbol code before PHG: this reads as the symbol \"/P\" with the comment \"HG1010\""
        << "";
    // 60 minutes is already out of range. So is 0.01 minutes past 90°, in either hemisphere.
    QTest::newRow("minutes of 60 in the latitude only")
        << "!3060.00N/11417.00E>" << warned << "Latitude minutes must be below 60"
        << "";
    QTest::newRow("latitude 91") << "!9100.00N/11417.00E>" << warned << "beyond 90"
                                 << "";
    QTest::newRow("latitude just past 90") << "!9000.01S/11417.00E>" << warned << "beyond 90"
                                           << "";
    QTest::newRow("longitude 181") << "!3035.00N/18100.00E>" << warned << "beyond 180"
                                   << "";
    // 0,0 is flagged even though each number is in range.
    QTest::newRow("zero, zero") << "!0000.00N/00000.00E>" << warned << "both 0"
                                << "";
    // "*" is not a symbol table, and an overlay has to be a capital letter or digit, so "i" warns
    // where "I" passed.
    QTest::newRow("symbol table") << "!3035.00N*11417.00E>" << warned << "symbol table"
                                  << "";
    QTest::newRow("small-letter overlay") << "!3035.00Ni11417.00E&" << warned << "symbol table"
                                          << "";
    // A space as symbol code warns, and so do a PHG direction digit of 9, fewer than four PHG
    // digits, and a course of 361. A course of 360 passed above.
    QTest::newRow("symbol code") << "!3035.00N/11417.00E " << warned << "symbol code"
                                 << "";
    QTest::newRow("PHG direction 9") << "!3035.00N/11417.00ErPHG1019" << warned << "PHG direction 9"
                                     << "";
    QTest::newRow("PHG short") << "!3035.00N/11417.00ErPHG10" << warned << "four digits"
                               << "";
    QTest::newRow("course 361") << "!4903.50N/07201.75W>361/036" << warned << "course"
                                << "";
    // One character past each limit warns and names both numbers, so the user sees how many to
    // remove.
    QTest::newRow("comment of 44")
        << "!3035.00N/11417.00E-" + QString(44, 'c') << warned << "44 characters; 43 fit"
        << "";
    QTest::newRow("comment of 37 after PHG")
        << "!3035.00N/11417.00ErPHG1010" + QString(37, 'c') << warned << "37 characters; 36 fit"
        << "";
}

void TestAprsChecks::position()
{
    QFETCH(QString, position);
    compareResult(checkPosition(position));
}

// Host names in any case, with or without a trailing dot, and dotted addresses pass. A scheme,
// port, path or space warns, and the suggestion is the bare host. Names with characters outside
// the host rules warn without a suggestion.
void TestAprsChecks::server_data()
{
    QTest::addColumn<QString>("server");
    addResultColumns();
    const QStringList none;
    const QStringList warned{QStringLiteral("Combo3 warning")};
    for (const char *fine : {"asia.aprs2.net", "rotate.aprs2.net", "192.168.1.10",
                             "aprs-gw.example.org", "myserver", "ASIA.APRS2.NET."})
        QTest::addRow("%s", fine) << fine << none << ""
                                  << "";
    // A single space is treated as an empty server, as with the SSID.
    QTest::newRow("empty") << "" << warned << "No server"
                           << "";
    QTest::newRow("a read's clearing") << " " << warned << "No server"
                                       << "";
    QTest::newRow("scheme") << "http://asia.aprs2.net" << warned << "without \"http://\""
                            << "asia.aprs2.net";
    QTest::newRow("scheme, port and path")
        << "https://euro.aprs2.net:14580/" << warned << "without \"https://\""
        << "euro.aprs2.net";
    QTest::newRow("port") << "noam.aprs2.net:14580" << warned << "without a port"
                          << "noam.aprs2.net";
    QTest::newRow("path") << "noam.aprs2.net/status" << warned << "without a path"
                          << "noam.aprs2.net";
    QTest::newRow("space inside") << "asia. aprs2.net" << warned << "no spaces"
                                  << "asia.aprs2.net";
    QTest::newRow("space after") << "asia.aprs2.net " << warned << "no spaces"
                                 << "asia.aprs2.net";
    // All-number names are checked as addresses, so three numbers, or a 256, fail the address rule
    // rather than the host rule.
    QTest::newRow("three numbers") << "192.168.1" << warned << "four numbers from 0 to 255"
                                   << "";
    QTest::newRow("octet 256") << "192.168.1.256" << warned << "four numbers"
                               << "";
    QTest::newRow("underscore") << "asia_aprs2.net" << warned << "letters A to Z, digits"
                                << "";
    QTest::newRow("empty label") << "asia..aprs2.net" << warned << "letters A to Z, digits"
                                 << "";
    QTest::newRow("label ends in -") << "asia-.aprs2.net" << warned << "letters A to Z, digits"
                                     << "";
    QTest::newRow("letters beyond A to Z")
        << "s\u00FCd.aprs2.net" << warned << "letters A to Z, digits"
        << "";
}

void TestAprsChecks::server()
{
    QFETCH(QString, server);
    compareResult(checkServer(server));
}

// The value is limited, not its digit count: "09999" passes, and "10000" warns. Units and signs
// count as not a whole number.
void TestAprsChecks::txTime_data()
{
    QTest::addColumn<QString>("txTime");
    addResultColumns();
    const QStringList none;
    const QStringList warned{QStringLiteral("Text10 warning")};
    for (const char *fine : {"0600", "600", "0", "9999", "09999"})
        QTest::addRow("%s", fine) << fine << none << ""
                                  << "";
    QTest::newRow("empty") << "" << warned << "No Tx time"
                           << "";
    QTest::newRow("five digits") << "10000" << warned << "from 0 to 9999"
                                 << "";
    QTest::newRow("minutes") << "10m" << warned << "whole number"
                             << "";
    QTest::newRow("a sign") << "-600" << warned << "whole number"
                            << "";
}

void TestAprsChecks::txTime()
{
    QFETCH(QString, txTime);
    compareResult(checkTxTime(txTime));
}

// Known 2 m channels pass. A value outside the band gets a suggestion when moving the point or
// adding a digit gives a known channel, always written with four decimals: "14.39", "1443.9",
// "144390" and "144/39" all give 144.3900.
void TestAprsChecks::frequency_data()
{
    QTest::addColumn<QString>("frequency");
    addResultColumns();
    const QStringList none;
    const QStringList warned{QStringLiteral("Text31 warning")};
    const QStringList noted{QStringLiteral("Text31 note")};
    for (const char *channel : {"144.6400", "144.390", "144.8000", "145.175", "144.575"})
        QTest::addRow("%s", channel) << channel << none << ""
                                     << "";
    QTest::newRow("a digit missing") << "14.39" << warned << "2 m band"
                                     << "144.3900";
    QTest::newRow("point misplaced") << "1443.9" << warned << "2 m band"
                                     << "144.3900";
    QTest::newRow("kHz") << "144390" << warned << "2 m band"
                         << "144.3900";
    QTest::newRow("a digit missing, Europe") << "14.48" << warned << "2 m band"
                                             << "144.8000";
    // 70 cm is outside the band, and no channel is near it, so no suggestion is given.
    QTest::newRow("70 cm") << "430.000" << warned << "2 m band"
                           << "";
    QTest::newRow("slash as point") << "144/39" << warned << "Not a number"
                                    << "144.3900";
    QTest::newRow("two points") << "144.64.0" << warned << "Not a number"
                                << "";
    QTest::newRow("empty") << "" << warned << "No frequency"
                           << "";
    // Inside the band but off every usual channel: a note, not a warning.
    QTest::newRow("in the band, no channel")
        << "145.000" << noted << "Not a usual APRS channel. Usual: 144.390 North America"
        << "";
    // Above 146 MHz gives a second note besides the channel note. 148 counts as inside that range.
    QTest::newRow("above Region 1's band")
        << "147.000" << QStringList{"Text31 note", "Text31 note"} << "Above 146 MHz"
        << "";
    QTest::newRow("band edge") << "148" << QStringList{"Text31 note", "Text31 note"}
                               << "Above 146 MHz"
                               << "";
}

void TestAprsChecks::frequency()
{
    QFETCH(QString, frequency);
    compareResult(checkFrequency(frequency));
}

// Terms are separated by spaces, and a doubled space is allowed. A leading "-" excludes a term,
// and the filter type can be written in either case. An empty filter passes, and so does a term at
// the coordinate limits.
void TestAprsChecks::filter_data()
{
    QTest::addColumn<QString>("filter");
    addResultColumns();
    const QStringList none;
    const QStringList warned{QStringLiteral("Text11 warning")};
    for (const char *fine : {"", "b/MELKO", "m/50", "r/51/0/50", "r/-33.87/151.2/25", "f/BG7ZDQ/10",
                             "t/poimqstunw", "t/m/BG7ZDQ/50", "a/52/-1/50/1", "s/->", "s//#",
                             "s//#/T", "b/BG7*/K1A", "-b/NOCALL", "m/50 -t/w", "p/BG/BH", "o/OBJ",
                             "d/WIDE1-1", "e/BG7ZDQ-10", "g/BG7ZDQ", "u/APRS", "q/C", "m/50  b/K1A",
                             // Servers read the type in either case, the q constructs'
                             // list may be empty, t/ takes c (CWOP) and * (all), and os/
                             // is the strict object filter.
                             "M/50", "B/MELKO", "T/P", "-T/w", "q//I", "t/c", "t/*", "os/OBJ",
                             "r/-90/-180/1", "a/90/-180/-90/180"})
        QTest::addRow("%s", *fine ? fine : "empty") << fine << none << ""
                                                    << "";
    QTest::newRow("a callsign alone") << "MELKO" << warned << "not a known filter term"
                                      << "";
    QTest::newRow("unknown type") << "x/1" << warned << "not a known filter term"
                                  << "";
    // A first number beyond 90 that would fit as a longitude counts as swapped, and the suggestion
    // exchanges the two. In a filter with several terms, only the swapped term is changed.
    QTest::newRow("latitude and longitude swapped")
        << "r/116.4/39.9/100" << warned
        << "\"r/116.4/39.9/100\": latitude and longitude are swapped"
        << "r/39.9/116.4/100";
    QTest::newRow("swapped, beside another term") << "m/50 -r/116.4/39.9/100" << warned << "swapped"
                                                  << "m/50 -r/39.9/116.4/100";
    // Both values are out of range even when swapped, so nothing is suggested.
    QTest::newRow("latitude and longitude both too far")
        << "r/95/200/10" << warned << "a latitude goes from -90 to 90"
        << "";
    QTest::newRow("longitude too far") << "r/39.9/216.4/10" << warned << "a longitude goes"
                                       << "";
    // Every distance must be positive, whether it appears in m/, r/, f/ or t/.
    QTest::newRow("m/0") << "m/0" << warned << "\"m/0\": the distance must be above 0 km"
                         << "";
    QTest::newRow("m/-5") << "m/-5" << warned << "above 0"
                          << "";
    QTest::newRow("r with distance 0") << "r/51/0/0" << warned << "above 0"
                                       << "";
    QTest::newRow("f with distance 0") << "f/BG7ZDQ/0" << warned << "above 0"
                                       << "";
    QTest::newRow("t with distance 0") << "t/m/BG7ZDQ/0" << warned << "above 0"
                                       << "";
    // The box is given north, west, south, east. The suggestion orders both pairs, so 50/1/52/-1
    // and 50/-1/52/1 both become 52/-1/50/1.
    QTest::newRow("box corners swapped")
        << "a/50/1/52/-1" << warned << "the box's corners are swapped"
        << "a/52/-1/50/1";
    QTest::newRow("box north and south swapped") << "a/50/-1/52/1" << warned << "corners"
                                                 << "a/52/-1/50/1";
    QTest::newRow("box beyond the pole") << "a/95/-1/50/1" << warned << "a latitude goes"
                                         << "";
    // A term with the wrong shape is quoted and shown with its expected form, so one bad term
    // among good ones is named on its own.
    QTest::newRow("m without distance") << "m/" << warned << "should read m/dist"
                                        << "";
    QTest::newRow("m with a word") << "m/fifty" << warned << "should read m/dist"
                                   << "";
    QTest::newRow("r short") << "r/51/0" << warned << "\"r/51/0\" should read r/lat/lon/dist"
                             << "";
    QTest::newRow("f without distance") << "f/BG7ZDQ" << warned << "f/call/dist"
                                        << "";
    QTest::newRow("t with other letters") << "t/xyz" << warned << "t/poimqstunw"
                                          << "";
    QTest::newRow("t with two parts") << "t/p/BG7ZDQ" << warned << "t/poimqstunw"
                                      << "";
    QTest::newRow("a short box") << "a/52/-1/50" << warned << "a/latN/lonW/latS/lonE"
                                 << "";
    QTest::newRow("b empty") << "b/" << warned << "b/call1/call2"
                             << "";
    QTest::newRow("s empty") << "s//" << warned << "s/pri/alt/over"
                             << "";
    QTest::newRow("one bad term of two") << "m/50 r/51/0" << warned << "\"r/51/0\""
                                         << "";
    // Each bad term brings its own finding, and "says" picks the one about "m/".
    QTest::newRow("two bad terms")
        << "MELKO m/" << QStringList{warned.at(0), warned.at(0)} << "\"m/\""
        << "";
}

void TestAprsChecks::filter()
{
    QFETCH(QString, filter);
    compareResult(checkFilter(filter));
}

// Combo7 is the path and Combo8 the alias. An item from the device's list passes. A typed value
// warns and is offered a list item, and an empty value, or one with no hops such as RELAY, is
// offered WIDE1-1 rather than None.
void TestAprsChecks::pathAndAlias_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    addResultColumns();
    const QStringList none;
    for (const char *item : {"None", "WIDE1-1", "WIDE1-1WIDE2-1"})
        QTest::addRow("path %s", item) << "Combo7" << item << none << ""
                                       << "";
    for (const char *item : {"WIDE1", "WIDE2", "WIDE1+WIDE2"})
        QTest::addRow("alias %s", item) << "Combo8" << item << none << ""
                                        << "";
    // The device's own item: a note, never a warning.
    QTest::newRow("path of three hops") << "Combo7"
                                        << "WIDE1-1WIDE2-2" << QStringList{"Combo7 note"}
                                        << "3 hops: many digipeaters drop a path of more than two"
                                        << "WIDE1-1WIDE2-1";
    // A typed path is offered the item spelled the same, else the one with its hops.
    QTest::newRow("path typed with a comma") << "Combo7"
                                             << "WIDE1-1,WIDE2-1" << QStringList{"Combo7 warning"}
                                             << "Not in the list: the device uses WIDE1-1"
                                             << "WIDE1-1WIDE2-1";
    QTest::newRow("path typed with a comma and a space, three hops")
        << "Combo7"
        << "WIDE1-1, WIDE2-2" << QStringList{"Combo7 warning"} << "Not in the list"
        << "WIDE1-1WIDE2-2";
    QTest::newRow("path typed in small letters")
        << "Combo7"
        << "wide1-1" << QStringList{"Combo7 warning"} << "Not in the list"
        << "WIDE1-1";
    // WIDE2-2 has two hops, so it is offered the list's two-hop item. WIDE3-3 is offered the
    // three-hop item.
    QTest::newRow("path typed, two hops in one")
        << "Combo7"
        << "WIDE2-2" << QStringList{"Combo7 warning"} << "Not in the list: the device uses WIDE1-1"
        << "WIDE1-1WIDE2-1";
    QTest::newRow("path typed, three hops in one")
        << "Combo7"
        << "WIDE3-3" << QStringList{"Combo7 warning"} << "Not in the list"
        << "WIDE1-1WIDE2-2";
    QTest::newRow("path typed, no hops")
        << "Combo7"
        << "RELAY" << QStringList{"Combo7 warning"} << "Not in the list"
        << "WIDE1-1";
    QTest::newRow("path after a read's clearing")
        << "Combo7"
        << "" << QStringList{"Combo7 warning"} << "Not in the list"
        << "WIDE1-1";
    // A typed alias is offered the list item spelled the same, ignoring case and with the comma
    // read as "+". Anything else is offered WIDE1+WIDE2.
    QTest::newRow("alias typed, not in the list")
        << "Combo8"
        << "WIDE3" << QStringList{"Combo8 warning"}
        << "Not in the list: the device answers WIDE1+WIDE2"
        << "WIDE1+WIDE2";
    QTest::newRow("alias typed with a comma")
        << "Combo8"
        << "WIDE1,WIDE2" << QStringList{"Combo8 warning"} << "Not in the list"
        << "WIDE1+WIDE2";
    QTest::newRow("alias in small letters")
        << "Combo8"
        << "wide2" << QStringList{"Combo8 warning"} << "Not in the list"
        << "WIDE2";
    // The typed text is not sent, only the last item's code: its hops do not count.
    QTest::newRow("alias of three hops")
        << "Combo8"
        << "WIDE3-3" << QStringList{"Combo8 warning"} << "Not in the list"
        << "WIDE1+WIDE2";
}

void TestAprsChecks::pathAndAlias()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    // The field column picks which check runs, so paths and aliases can share one table.
    compareResult(field == QLatin1String("Combo7") ? checkPath(value) : checkAlias(value));
}

// Hops are added up per element, in any case: "WIDE1-1,WIDE2-2" gives 1 + 2 = 3. An alias spelled
// with "+" counts as none.
void TestAprsChecks::pathHops_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("hops");
    QTest::newRow("None") << "None" << 0;
    QTest::newRow("WIDE1-1") << "WIDE1-1" << 1;
    QTest::newRow("list spelling") << "WIDE1-1WIDE2-1" << 2;
    QTest::newRow("comma") << "WIDE1-1,WIDE2-2" << 3;
    QTest::newRow("WIDE3-3") << "WIDE3-3" << 3;
    QTest::newRow("small letters") << "wide2-2" << 2;
    QTest::newRow("TRACE") << "TRACE3-3" << 3;
    QTest::newRow("an alias has no hops") << "WIDE1+WIDE2" << 0;
}

void TestAprsChecks::pathHops()
{
    QFETCH(QString, path);
    QFETCH(int, hops);
    QCOMPARE(Aprs::pathHops(path), hops);
}

// Each row has the address mode, the four dotted rows and the result. A finding is filed under the
// box where the rule first breaks. For the address that is Text13 to Text16, for the mask Text17
// to Text20, for the gateway Text21 to Text24, and for the name server Text25 to Text28.
void TestAprsChecks::network_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QStringList>("addresses"); // address, mask, gateway, name server
    addResultColumns();
    const QString fixed = QStringLiteral("STATIC IP");
    const QStringList none;
    const auto set = [](const char *ip, const char *mask, const char *gate,
                        const char *dns = "8.8.8.8") {
        return QStringList{ip, mask, gate, dns};
    };
    QTest::newRow("the window's default")
        << fixed << set("192.168.1.99", "255.255.255.0", "192.168.1.1") << none << ""
        << "";
    // A host ending in .0 passes when the mask leaves more than the last octet for hosts. A /31
    // has no network or broadcast address to avoid.
    QTest::newRow("a /16 with a host ending in .0")
        << fixed << set("10.0.1.0", "255.255.0.0", "10.0.0.1") << none << ""
        << "";
    QTest::newRow("a /31 has no network or broadcast address")
        << fixed << set("10.0.0.0", "255.255.255.254", "10.0.0.1") << none << ""
        << "";
    // Without STATIC IP, even invalid boxes pass. A single space as the mode counts as not static.
    QTest::newRow("DHCP: the boxes are not sent")
        << "DHCP" << set("300.1.1.1", "255.0.255.0", "x", "") << none << ""
        << "";
    QTest::newRow("DHCP after a read's clearing") << " " << set("", "", "", "") << none << ""
                                                  << "";

    QTest::newRow("octet 300") << fixed << set("192.168.1.300", "255.255.255.0", "192.168.1.1")
                               << QStringList{"Text16 warning"} << "0 to 255"
                               << "";
    QTest::newRow("empty box") << fixed << set("192.168..99", "255.255.255.0", "192.168.1.1")
                               << QStringList{"Text15 warning"} << "0 to 255"
                               << "";
    QTest::newRow("name server 256")
        << fixed << set("192.168.1.99", "255.255.255.0", "192.168.1.1", "8.8.8.256")
        << QStringList{"Text28 warning"} << "0 to 255"
        << "";
    QTest::newRow("mask with a hole") << fixed << set("192.168.1.99", "255.0.255.0", "192.168.1.1")
                                      << QStringList{"Text19 warning"} << "ones, then zeros"
                                      << "";
    QTest::newRow("mask with a hole inside an octet")
        << fixed << set("192.168.1.99", "255.255.253.0", "192.168.1.1")
        << QStringList{"Text19 warning"} << "ones, then zeros"
        << "";
    QTest::newRow("mask ending in 1")
        << fixed << set("192.168.1.99", "255.255.255.1", "192.168.1.1")
        << QStringList{"Text20 warning"} << "ones, then zeros"
        << "";
    QTest::newRow("mask reversed") << fixed << set("192.168.1.99", "0.255.255.255", "192.168.1.1")
                                   << QStringList{"Text18 warning"} << "ones, then zeros"
                                   << "";
    QTest::newRow("gateway in another subnet")
        << fixed << set("192.168.1.99", "255.255.255.0", "192.168.2.1")
        << QStringList{"Text23 warning"} << "outside"
        << "";
    QTest::newRow("gateway far away") << fixed << set("192.168.1.99", "255.255.255.0", "10.0.0.1")
                                      << QStringList{"Text21 warning"} << "outside"
                                      << "";
    QTest::newRow("gateway is the address")
        << fixed << set("192.168.1.99", "255.255.255.0", "192.168.1.99")
        << QStringList{"Text24 warning"} << "own address"
        << "";
    QTest::newRow("network address")
        << fixed << set("192.168.1.0", "255.255.255.0", "192.168.1.1")
        << QStringList{"Text16 warning"} << "192.168.1.0 is the subnet's network address"
        << "";
    QTest::newRow("broadcast address")
        << fixed << set("192.168.1.255", "255.255.255.0", "192.168.1.1")
        << QStringList{"Text16 warning"} << "broadcast"
        << "";
    QTest::newRow("0.0.0.0") << fixed << set("0.0.0.0", "255.255.255.0", "192.168.1.1")
                             << QStringList{"Text13 warning", "Text21 warning"}
                             << "0.0.0.0 cannot be"
                             << "";
}

void TestAprsChecks::network()
{
    QFETCH(QString, mode);
    QFETCH(QStringList, addresses);
    compareResult(checkNetwork(mode, boxes(addresses)));
}

void TestAprsChecks::lineCharacters_data()
{
    // One field of the window's defaults changed; what the checks say about the line.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("outline"); // that field's findings
    QTest::addColumn<QStringList>("says");    // a part of each
    QTest::addColumn<QString>("suggestion");  // of the first

    const QString wuhan = QString::fromUtf8("\u6B66\u6C49\u7F51\u5173");
    QTest::newRow("a comment in Chinese")
        << "Text8"
        << "!3035.00N/11417.00Er" + wuhan << QStringList{"Text8 warning"}
        << QStringList{"The serial line cannot carry \"" + wuhan +
                       "\": the write leaves this setting out"}
        << "!3035.00N/11417.00Er";
    QTest::newRow("each character named once")
        << "Text7" << QString::fromUtf8("\u20AC5 \u20AC6 \U0001F4E1")
        << QStringList{"Text7 warning"} << QStringList{QString::fromUtf8("\"\u20AC\U0001F4E1\"")}
        << "5 6 ";
    QTest::newRow("Latin-1 goes as its bytes")
        << "Text7" << QString::fromUtf8("20\u00B0C caf\u00E9") << QStringList() << QStringList()
        << "";
    QTest::newRow("a tab in the status")
        << "Text7"
        << "club\tgate" << QStringList{"Text7 warning"}
        << QStringList{"The write leaves out the control characters <TAB>"} << "clubgate";
    QTest::newRow("both kinds in the server")
        << "Combo3" << QString::fromUtf8("asia.aprs2.net\u3002\x1b")
        << QStringList{"Combo3 warning", "Combo3 warning", "Combo3 warning"}
        << QStringList{"letters A to Z", QString::fromUtf8("\"\u3002\""), "<ESC>"} << "";
    QTest::newRow("an escape in the filter")
        << "Text11"
        << "b/MELKO\x1b[2J" << QStringList{"Text11 warning"}
        << QStringList{"control characters <ESC>"} << "b/MELKO[2J";
    QTest::newRow("a line break in the Tx time")
        << "Text10"
        << "0600\n"
        << QStringList{"Text10 warning"} << QStringList{"<LF>"} << "0600";
    QTest::newRow("the passcode") << "Text5"
                                  << "17070\x7f" << QStringList{"Text5 warning", "Text5 warning"}
                                  << QStringList{"0 to 32767", "<DEL>"} << "17070";
    QTest::newRow("the frequency")
        << "Text31"
        << "144.6400\t" << QStringList{"Text31 warning"} << QStringList{"<TAB>"} << "144.6400";
    QTest::newRow("the backlight")
        << "Combo16" << QString::fromUtf8("\u5E38\u4EAE") << QStringList{"Combo16 warning"}
        << QStringList{"cannot carry"} << "";
    QTest::newRow("TX vol") << "Combo6"
                            << "3\t" << QStringList{"Combo6 warning"} << QStringList{"<TAB>"}
                            << "3";
    QTest::newRow("the SSID") << "Combo5" << QString::fromUtf8("\uFF11\uFF10") // full-width digits
                              << QStringList{"Combo5 warning", "Combo5 warning"}
                              << QStringList{"0 to 15", QString::fromUtf8("\uFF11\uFF10")} << "";
    // Lists sent as codes carry none of their text: "公里" goes out as "3".
    QTest::newRow("the unit's own Chinese item")
        << "Combo4" << QString::fromUtf8("\u516C\u91CC") << QStringList() << QStringList() << "";
    QTest::newRow("a path in Chinese")
        << "Combo7" << QString::fromUtf8("\u65E0") << QStringList{"Combo7 warning"}
        << QStringList{"Not in the list"} << "WIDE1-1";
    QTest::newRow("an address box with DHCP: not sent")
        << "Text14"
        << "1\t68" << QStringList() << QStringList() << "";
}

// The row's field starts out valid, with a valid callsign and passcode, so any finding comes from
// the changed field. "says" is matched position by position, and only the first finding's
// suggestion is compared.
void TestAprsChecks::lineCharacters()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QStringList, outline);
    QFETCH(QStringList, says);
    QFETCH(QString, suggestion);
    SetupValues values = defaultSettings();
    values.callsign = QStringLiteral("BG7ZDQ");
    values.passcode = QStringLiteral("17070");
    // Maps each row's field name to the member it sets. fields.at throws for a name that is not
    // listed, so every row's field has to be one of these keys.
    const std::map<QString, QString *> fields{{"Text5", &values.passcode},
                                              {"Combo5", &values.ssid},
                                              {"Text8", &values.position},
                                              {"Text7", &values.comment},
                                              {"Combo3", &values.server},
                                              {"Text10", &values.txTime},
                                              {"Text11", &values.filter},
                                              {"Text31", &values.frequency},
                                              {"Combo16", &values.backlight},
                                              {"Combo6", &values.txVol},
                                              {"Combo4", &values.unit},
                                              {"Combo7", &values.path},
                                              {"Text14", &values.addressOctets[1]}};
    *fields.at(field) = value;
    const QList<Finding> findings = checkSettings(values);
    QCOMPARE(::outline(findings), outline);
    for (int i = 0; i < says.size(); ++i)
        QVERIFY2(findings.at(i).text.contains(says.at(i)), qPrintable(findings.at(i).text));
    if (!findings.isEmpty())
        QCOMPARE(findings.first().suggestion, suggestion);
}

// A settings list that passes gets no findings. Then a bad value is set in almost every field, in
// an order of its own, to show that the findings follow the window's field order and not the order
// in which the values were set.
void TestAprsChecks::wholeSettingsInTheWindowsOrder()
{
    // The defaults: only the placeholder callsign and the passcode that is not its own.
    const QList<Finding> defaults = checkSettings(defaultSettings());
    QCOMPARE(outline(defaults), (QStringList{"Text4 warning", "Text5 warning"}));
    QCOMPARE(defaults.at(1).suggestion, QStringLiteral("12960"));

    SetupValues values = defaultSettings();
    values.callsign = QStringLiteral("BG7ZDQ");
    values.passcode = QStringLiteral("17070");
    QVERIFY(checkSettings(values).isEmpty());

    values.addressMode = QStringLiteral("STATIC IP");
    values.addressOctets[17 - 13] = QStringLiteral("0");
    values.alias = QStringLiteral("WIDE9");
    values.path = QStringLiteral("WIDE1-1WIDE2-2");
    values.filter = QStringLiteral("r/1");
    values.frequency = QStringLiteral("14.39");
    values.position = QStringLiteral("!30.5833N/114.2833E>");
    values.passcode = QStringLiteral("1");
    values.ssid = QStringLiteral("16");
    values.callsign = QStringLiteral("bg7zdq");
    values.comment = QStringLiteral("club\tgate");
    values.server = QStringLiteral("http://asia.aprs2.net");
    values.txTime = QStringLiteral("99999");
    values.txVol = QStringLiteral("3\t");
    // Index 0 is Text13. "1\t" gives it two findings, which is why Text13 appears twice in the
    // expected list.
    values.addressOctets[13 - 13] = QStringLiteral("1\t");
    const QList<Finding> all = checkSettings(values);
    QStringList fields;
    for (const Finding &finding : all)
        fields << finding.field;
    QCOMPARE(fields, (QStringList{"Text4", "Combo5", "Text5", "Text8", "Text7", "Combo3", "Text10",
                                  "Text31", "Text11", "Combo7", "Combo8", "Combo6", "Text13",
                                  "Text13", "Text18"}));
    // Every field with a finding is a checked field, in the same order.
    QStringList order = checkedFields();
    for (const QString &field : fields) {
        QVERIFY2(order.contains(field), qPrintable(field));
        order = order.mid(order.indexOf(field));
    }
    QCOMPARE(checkedFields().last(), QStringLiteral("Text28"));
    QVERIFY(hasWarning(all));
    // A list that holds only a note contains no warning.
    QVERIFY(!hasWarning({{"Text31", Finding::Severity::Note, "hint", QString(), {}}}));
}

// 91°N and 181°E each give one Text8 finding, latitude first. findingsOf returns only the findings
// of the field asked for, so Text31 comes back empty.
void TestAprsChecks::findingsOfOneField()
{
    SetupValues values = defaultSettings();
    values.position = QStringLiteral("!9100.00N/18100.00E>");
    const QList<Finding> position = findingsOf(checkSettings(values), QStringLiteral("Text8"));
    QCOMPARE(position.size(), 2);
    QVERIFY(position.at(0).text.contains(QLatin1String("90")));
    QVERIFY(position.at(1).text.contains(QLatin1String("180")));
    QVERIFY(findingsOf(checkSettings(values), QStringLiteral("Text31")).isEmpty());
}

QTEST_GUILESS_MAIN(TestAprsChecks)
#include "tst_aprschecks.moc"

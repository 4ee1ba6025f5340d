// The APRS pieces the checks and helpers build on: the passcode, angles as people type
// them and as a position report writes them, position text to parts and back, PHG,
// symbols and channels.

#include "aprs/channels.h"
#include "aprs/coordinates.h"
#include "aprs/passcode.h"
#include "aprs/phg.h"
#include "aprs/position.h"
#include "aprs/symbols.h"

#include <QtTest>

#include <set>
#include <utility>

using namespace Aprs;

Q_DECLARE_METATYPE(Aprs::Axis)
Q_DECLARE_METATYPE(Aprs::PositionReading::Form)
Q_DECLARE_METATYPE(std::optional<double>)

class TestAprsFormats : public QObject
{
    Q_OBJECT

private slots:
    void passcode_data();
    void passcode();
    void typedAngles_data();
    void typedAngles();
    void reportAngles_data();
    void reportAngles();
    void positionRoundTrip_data();
    void positionRoundTrip();
    void positionFromTypedParts();
    void positionOtherForms_data();
    void positionOtherForms();
    void phgDigitsToValues();
    void phgValuesToDigits_data();
    void phgValuesToDigits();
    void phgEveryDigitComesBack();
    void phgText();
    void symbolTable();
    void findSymbol_data();
    void findSymbol();
    void channels();
};

void TestAprsFormats::passcode_data()
{
    QTest::addColumn<QString>("callsign");
    QTest::addColumn<int>("passcode");
    // Each later row expects the same number as its bare callsign: the SSID after '-', the letter
    // case and the spaces padding the callsign before the SSID must all leave the passcode
    // unchanged.
    QTest::newRow("N0CALL") << "N0CALL" << 13023;
    QTest::newRow("NOCALL") << "NOCALL" << 12960;
    QTest::newRow("W1AW, even length") << "W1AW" << 25988;
    QTest::newRow("K1A, a last single character") << "K1A" << 31187;
    QTest::newRow("BG7ZDQ") << "BG7ZDQ" << 17070;
    QTest::newRow("SSID does not count") << "BG7ZDQ-9" << 17070;
    QTest::newRow("case does not count") << "bg7zdq" << 17070;
    QTest::newRow("the device's fill does not count") << "K1A   -10" << 31187;
}

void TestAprsFormats::passcode()
{
    QFETCH(QString, callsign);
    QFETCH(int, passcode);
    QCOMPARE(Aprs::passcode(callsign), passcode);
}

void TestAprsFormats::typedAngles_data()
{
    // The problem column holds only a fragment that the reason text must contain, so the rest of
    // the wording around it can change without breaking these rows.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Axis>("axis");
    QTest::addColumn<std::optional<double>>("degrees");
    QTest::addColumn<QString>("problem"); // part of the reason, when not read

    // Accepted rows carry an empty problem; refused rows carry an empty optional, which means
    // parseAngle must return nothing and explain why through the reason text.
    const auto row = [](const char *name, const char *typed, Axis axis, double degrees) {
        QTest::newRow(name) << QString::fromUtf8(typed) << axis << std::optional<double>(degrees)
                            << QString();
    };
    const auto refused = [](const char *name, const char *typed, Axis axis, const char *problem) {
        QTest::newRow(name) << QString::fromUtf8(typed) << axis << std::optional<double>()
                            << QString::fromUtf8(problem);
    };
    const Axis lat = Axis::Latitude;
    const Axis lon = Axis::Longitude;
    row("decimal", "30.5833", lat, 30.5833);
    row("decimal, sign", "-114.2833", lon, -114.2833);
    row("decimal, plus", "+45", lat, 45);
    row("decimal, letter after", "30.5833N", lat, 30.5833);
    row("decimal, letter before, space", "S 33.87", lat, -33.87);
    row("decimal, small letter", "33.87s", lat, -33.87);
    // Minutes follow degrees as a fraction of 60: "30 35.00" gives 30 + 35/60 = 30.58333 degrees.
    row("degrees minutes", "30 35.00", lat, 30 + 35 / 60.0);
    row("degrees minutes, marks", "30°35.00'N", lat, 30 + 35 / 60.0);
    row("degrees minutes, colon", "30:35.5 N", lat, 30 + 35.5 / 60);
    row("dms", "30 35 45", lat, 30 + 35 / 60.0 + 45 / 3600.0);
    row("dms, marks", "30°35'45\"N", lat, 30 + 35 / 60.0 + 45 / 3600.0);
    row("dms, primes, south", "30°35′45″S", lat, -(30 + 35 / 60.0 + 45 / 3600.0));
    row("dms, colons, west", "114:17:00 W", lon, -(114 + 17 / 60.0));
    // The report form is split by digit count: "3035.00N" is 30 degrees and 35.00 minutes, and a
    // longitude takes three degree digits, so "11417.00E" is 114 degrees and 17 minutes.
    row("report form", "3035.00N", lat, 30 + 35 / 60.0);
    // Leading zeros still count as degree digits: "0030.50S" is 0 degrees and 30.5 minutes south,
    // about -0.50833.
    row("report form near zero", "0030.50S", lat, -30.5 / 60);
    row("report form, longitude", "11417.00E", lon, 114 + 17 / 60.0);
    // Without a decimal point the last two digits are seconds: "303545N" reads as 30°35'45", which
    // is 30.595833 degrees.
    row("compact seconds", "303545N", lat, 30 + 35 / 60.0 + 45 / 3600.0);
    row("compact seconds, longitude", "1141700E", lon, 114 + 17 / 60.0);
    row("pole", "90", lat, 90);
    row("antimeridian west", "-180", lon, -180);

    refused("nothing", "  ", lat, "Nothing typed");
    refused("beyond 90", "91", lat, "up to 90");
    refused("beyond 180", "180.5", lon, "up to 180");
    refused("minutes of 60", "30 60", lat, "Minutes must be below 60");
    refused("seconds of 60", "30 35 60", lat, "Seconds must be below 60");
    // Minutes inside the report form are held to the same limit as typed minutes, so 75 is refused
    // with the same message.
    refused("report form, minutes of 75", "3075.00N", lat, "Minutes must be below 60");
    refused("fraction before the end", "30.5 35", lat, "Only the last number");
    refused("sign and letter", "-30N", lat, "not both");
    refused("longitude letter on a latitude", "30E", lat, "N or S");
    refused("latitude letter on a longitude", "S114", lon, "E or W");
    refused("two letters", "N30S", lat, "Two hemisphere letters");
    refused("comma", "30,5", lat, "is not a number");
    refused("four numbers", "1 2 3 4", lat, "degrees and minutes");
}

void TestAprsFormats::typedAngles()
{
    QFETCH(QString, typed);
    QFETCH(Axis, axis);
    QFETCH(std::optional<double>, degrees);
    QFETCH(QString, problem);
    QString reason;
    // The reason is written only for refusals, and only refused rows check it.
    const std::optional<double> read = parseAngle(typed, axis, &reason);
    QCOMPARE(read.has_value(), degrees.has_value());
    // The tolerance absorbs binary rounding in sums such as 30 + 35/60, and the failure message
    // prints what was read to nine places.
    if (degrees)
        QVERIFY2(std::fabs(*read - *degrees) < 1e-9, qPrintable(QString::number(*read, 'f', 9)));
    else
        QVERIFY2(reason.contains(problem), qPrintable(reason));
}

void TestAprsFormats::reportAngles_data()
{
    // The expected text has fixed width: two degree digits for a latitude or three for a
    // longitude, minutes with two decimals, then a hemisphere letter.
    QTest::addColumn<double>("degrees");
    QTest::addColumn<Axis>("axis");
    QTest::addColumn<QString>("text");
    QTest::newRow("north") << 30 + 35 / 60.0 << Axis::Latitude << "3035.00N";
    // Minutes are the fraction times 60: 0.87 * 60 = 52.2, so -33.87 is written as "3352.20S".
    QTest::newRow("south, hundredths") << -33.87 << Axis::Latitude << "3352.20S";
    QTest::newRow("east, three degree digits") << 114 + 17 / 60.0 << Axis::Longitude << "11417.00E";
    QTest::newRow("west, leading zeros") << -30.5 / 60 << Axis::Longitude << "00030.50W";
    // 30.999999 leaves 59.99994 minutes, which round to 60.00. The expected text carries that into
    // the degrees as 31 00.00 and never writes 60 minutes.
    QTest::newRow("rounds up into the next degree, never 60 minutes")
        << 30.999999 << Axis::Latitude << "3100.00N";
    // 59.995 is held a hair below itself in binary; the half it was typed as goes up.
    QTest::newRow("a typed half carries into the next degree")
        << 32 + 59.995 / 60 << Axis::Latitude << "3300.00N";
    QTest::newRow("the same, west") << -(33 + 59.995 / 60) << Axis::Longitude << "03400.00W";
    QTest::newRow("rounds to the nearest hundredth")
        << 10 + 20.126 / 60 << Axis::Latitude << "1020.13N";
    // The minutes round to zero and the expected letter is N, so a value that rounds to zero is
    // written as north and never as a signed zero south.
    QTest::newRow("a tiny south is zero, north") << -0.000001 << Axis::Latitude << "0000.00N";
    QTest::newRow("pole") << 90.0 << Axis::Latitude << "9000.00N";
    QTest::newRow("antimeridian") << -180.0 << Axis::Longitude << "18000.00W";
    // Out-of-range and NaN inputs still produce text: 1e300 is written as the 180 limit, and NaN
    // as zero north.
    QTest::newRow("beyond 180 stops there") << 1e300 << Axis::Longitude << "18000.00E";
    QTest::newRow("not a number") << std::nan("") << Axis::Latitude << "0000.00N";
}

void TestAprsFormats::reportAngles()
{
    QFETCH(double, degrees);
    QFETCH(Axis, axis);
    QFETCH(QString, text);
    const ReportAngle angle = reportAngle(degrees, axis);
    QCOMPARE(reportAngleText(angle, axis), text);
    // Rows beyond 180 degrees and NaN, for which fabs comparisons are false, skip the return
    // check. The bound 0.5/6000 degrees is half a hundredth of a minute, the most that two-decimal
    // rounding can move a value, plus 1e-12 for binary noise.
    if (std::fabs(degrees) <= 180)
        QVERIFY(std::fabs(toDegrees(angle) - degrees) <= 0.5 / 6000 + 1e-12);
}

void TestAprsFormats::positionRoundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    // The symbol is written as the table character followed by the code character, as it appears
    // in the report.
    QTest::addColumn<QString>("symbol"); // table and code
    QTest::addColumn<int>("ambiguity");
    // The extension column is rebuilt from the parsed fields, so a row passes only if PHG or
    // course/speed was really recognised and not left in the comment.
    QTest::addColumn<QString>("extension"); // as written, or empty
    QTest::addColumn<QString>("comment");

    const double lat3035 = 30 + 35 / 60.0;
    const double lon11417 = 114 + 17 / 60.0;
    QTest::newRow("the window's default")
        << "!3035.00N/11417.00ErPHG1010" << lat3035 << lon11417 << "/r" << 0 << "PHG1010"
        << "";
    QTest::newRow("messaging, west, comment")
        << "=5130.00N/00007.00W-Club gate" << 51.5 << -7 / 60.0 << "/-" << 0 << ""
        << "Club gate";
    QTest::newRow("south, alternate table")
        << "!3352.20S\\15112.60E#" << -33.87 << 151.21 << "\\#" << 0 << ""
        << "";
    QTest::newRow("overlay, PHG and comment")
        << "!3035.00NI11417.00E&PHG5132 iGate" << lat3035 << lon11417 << "I&" << 0 << "PHG5132"
        << " iGate";
    // Course and speed are read as numbers and written back padded to three digits, so "088/036"
    // must come back exactly.
    QTest::newRow("course and speed") << "!4903.50N/07201.75W>088/036 on the road" << 49 + 3.5 / 60
                                      << -(72 + 1.75 / 60) << "/>" << 0 << "088/036"
                                      << " on the road";
    // Each ambiguity level blanks one more trailing minute digit with a space. The expected
    // degrees read each blank as a zero, so "303 .  N" at level 3 is 30°30', which is 30.5.
    QTest::newRow("ambiguity 1") << "!3035.0 N/11417.0 E-" << lat3035 << lon11417 << "/-" << 1 << ""
                                 << "";
    QTest::newRow("ambiguity 2") << "!3035.  N/11417.  E-" << lat3035 << lon11417 << "/-" << 2 << ""
                                 << "";
    // A latitude that is ambiguous on its own is expected to read as level 2 and to be written
    // back unchanged. An ambiguous longitude on its own is instead Broken in positionOtherForms.
    QTest::newRow("ambiguity in the latitude alone")
        << "!3035.  N/11417.00E-" << lat3035 << lon11417 << "/-" << 2 << ""
        << "";
    QTest::newRow("ambiguity 3") << "!303 .  N/1141 .  E-" << 30.5 << 114 + 10 / 60.0 << "/-" << 3
                                 << ""
                                 << "";
    QTest::newRow("ambiguity 4") << "!30  .  N/114  .  E-" << 30.0 << 114.0 << "/-" << 4 << ""
                                 << "";
    QTest::newRow("extremes") << "!9000.00S/18000.00W/" << -90.0 << -180.0 << "//" << 0 << ""
                              << "";
    // PHG counts only when it directly follows the symbol code; after a space it stays part of the
    // comment.
    QTest::newRow("a PHG after a space is comment")
        << "!3035.00N/11417.00Er PHG1010" << lat3035 << lon11417 << "/r" << 0 << ""
        << " PHG1010";
    // PHG needs all four digits; "PHG10" falls through to the comment.
    QTest::newRow("a short PHG is comment")
        << "!3035.00N/11417.00ErPHG10" << lat3035 << lon11417 << "/r" << 0 << ""
        << "PHG10";
    // Reading does not enforce ranges: 95°75' must parse to 95 + 75/60 = 96.25 degrees.
    QTest::newRow("out of range still reads: the checks judge it")
        << "!9575.00N/11417.00E-" << 95 + 75 / 60.0 << lon11417 << "/-" << 0 << ""
        << "";
}

void TestAprsFormats::positionRoundTrip()
{
    QFETCH(QString, text);
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    QFETCH(QString, symbol);
    QFETCH(int, ambiguity);
    QFETCH(QString, extension);
    QFETCH(QString, comment);

    const std::optional<PositionReport> report = parsePosition(text);
    QVERIFY(report);
    // The data type is the text's first character, '!' or '=' in these rows, and it must be kept
    // so the written text can match.
    QCOMPARE(report->dataType, text.front());
    QVERIFY(std::fabs(toDegrees(report->latitude) - latitude) < 1e-9);
    QVERIFY(std::fabs(toDegrees(report->longitude) - longitude) < 1e-9);
    QCOMPARE(QString(report->symbolTable) + report->symbolCode, symbol);
    QCOMPARE(report->ambiguity, ambiguity);
    // The text stays empty when the report has no extension, matching the empty column.
    QString written;
    if (report->extension == PositionReport::Extension::Phg)
        written = Aprs::phgText(report->phg);
    else if (report->extension == PositionReport::Extension::CourseSpeed)
        written = QStringLiteral("%1/%2")
                      .arg(report->courseSpeed.course, 3, 10, QLatin1Char('0'))
                      .arg(report->courseSpeed.speed, 3, 10, QLatin1Char('0'));
    QCOMPARE(written, extension);
    QCOMPARE(report->comment, comment);

    // Both directions must be exact: writing the report reproduces the input text character for
    // character, and parsing that text again gives an equal report.
    QCOMPARE(positionText(*report), text);
    QCOMPARE(parsePosition(positionText(*report)), report);
}

// What a position dialog does: angles typed in any accepted way, a symbol from the
// table, PHG digits from values, ambiguity and a comment, built into the field's text.
void TestAprsFormats::positionFromTypedParts()
{
    PositionReport report;
    // The dereferences rely on these literal inputs being accepted. "30°35'N" becomes 30 degrees
    // and 35.00 minutes in report form.
    report.latitude =
        reportAngle(*parseAngle(QStringLiteral("30°35'N"), Axis::Latitude), Axis::Latitude);
    report.longitude =
        reportAngle(*parseAngle(QStringLiteral("114 17 E"), Axis::Longitude), Axis::Longitude);
    const Symbol *gateway = Aprs::findSymbol(QLatin1Char('I'), QLatin1Char('&'));
    QVERIFY(gateway);
    report.symbolTable = gateway->table;
    report.symbolCode = gateway->code;
    report.extension = PositionReport::Extension::Phg;
    // Each digit comes from a value: 25 W gives 5, since sqrt(25) = 5; 20 m is about 65.6 ft,
    // which gives 3; 3 dB gives 3; and no direction gives 0. Together they make "PHG5330".
    report.phg = {phgPowerDigit(25), phgHeightDigit(20, LengthUnit::Metres), phgGainDigit(3),
                  phgDirectionDigit(std::nullopt)};
    // Level 2 blanks the last two minute digits in both angles, which is why the expected text
    // shows "3035.  N" and "11417.  E".
    report.ambiguity = 2;
    report.comment = QStringLiteral("hello");
    QCOMPARE(positionText(report), QStringLiteral("!3035.  NI11417.  E&PHG5330hello"));
}

void TestAprsFormats::positionOtherForms_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<PositionReading::Form>("form");
    // Both columns compare by fragment or emptiness: problem must be contained in the reading's
    // problem, and an empty repaired means repairedPosition returns nothing.
    QTest::addColumn<QString>("problem");  // part of it
    QTest::addColumn<QString>("repaired"); // empty: none

    const auto broken = PositionReading::Form::Broken;
    const auto other = PositionReading::Form::Other;
    // A text missing only its data type is repaired by putting '!' in front.
    QTest::newRow("no data type") << "3035.00N/11417.00Er" << broken << "Begins without"
                                  << "!3035.00N/11417.00Er";
    // 30.5833 degrees is 34.998 minutes, which rounds to 35.00 in the repair; 114.2833 likewise
    // becomes 17.00.
    QTest::newRow("decimal degrees") << "!30.5833N/114.2833E>" << broken << "Latitude"
                                     << "!3035.00N/11417.00E>";
    // 35'45" is 35 + 45/60 = 35.75 minutes. The comment after the symbol survives the repair.
    QTest::newRow("seconds with spaces, comment kept")
        << "!30 35 45N/114 17 00E>moving" << broken << "Latitude"
        << "!3035.75N/11417.00E>moving";
    QTest::newRow("seconds in a compact form") << "=303545N/1141700E>" << broken << "Latitude"
                                               << "=3035.75N/11417.00E>";
    QTest::newRow("only the longitude in decimal degrees")
        << "!3035.00N/114.2833E>" << broken << "Longitude"
        << "!3035.00N/11417.00E>";
    QTest::newRow("small hemisphere letters") << "!3035.00n/11417.00e-" << broken << "Latitude"
                                              << "!3035.00N/11417.00E-";
    // Without a symbol code no repair is offered.
    QTest::newRow("no symbol code") << "!3035.00N/11417.00E" << broken << "No symbol code"
                                    << "";
    // The rougher of the two, in both.
    QTest::newRow("ambiguity differs") << "!3035.  N/11417.0 E-" << broken << "different number"
                                       << "!3035.  N/11417.  E-";
    // The longitude "1141 .  " is level 3 and the latitude is level 0. The repair applies level 3
    // to both, giving "303 .  N".
    QTest::newRow("ambiguity in the longitude alone")
        << "!3035.00N/1141 .  E-" << broken << "different number"
        << "!303 .  N/1141 .  E-";
    // The repair fixes both problems at once: it adds the missing '!' and carries the latitude's
    // level 2 over to the longitude.
    QTest::newRow("ambiguity kept without a data type")
        << "3035.  N/11417.00E-" << broken << "Begins without"
        << "!3035.  N/11417.  E-";
    // "!" alone is Broken, and its problem names the latitude first.
    QTest::newRow("a data type alone") << "!" << broken << "Latitude"
                                       << "";
    // Timestamped, compressed, status and plain texts are Other: a different form, not a fault in
    // a plain position, and none of them is repaired.
    QTest::newRow("timestamped") << "/092345z4903.50N/07201.75W>" << other << ""
                                 << "";
    QTest::newRow("compressed") << "!/5L!!<*e7>7P[" << other << ""
                                << "";
    QTest::newRow("status") << ">on the air" << other << ""
                            << "";
    QTest::newRow("plain words") << "hello" << other << ""
                                 << "";
}

void TestAprsFormats::positionOtherForms()
{
    QFETCH(QString, text);
    QFETCH(PositionReading::Form, form);
    QFETCH(QString, problem);
    QFETCH(QString, repaired);
    const PositionReading reading = readPosition(text);
    QCOMPARE(reading.form, form);
    QVERIFY2(reading.problem.contains(problem), qPrintable(reading.problem));
    // parsePosition refuses every row here, Broken or Other alike, so a repaired text is the only
    // way these inputs can become a report.
    QVERIFY(!parsePosition(text));
    QCOMPARE(repairedPosition(text).value_or(QString()), repaired);
}

void TestAprsFormats::phgDigitsToValues()
{
    // Power is the digit squared in watts, and height is 10 ft doubled once per digit, that is 10
    // * 2^digit.
    const int watts[] = {0, 1, 4, 9, 16, 25, 36, 49, 64, 81};
    const int feet[] = {10, 20, 40, 80, 160, 320, 640, 1280, 2560, 5120};
    for (int digit = 0; digit <= 9; ++digit) {
        QCOMPARE(phgPowerWatts(digit), watts[digit]);
        QCOMPARE(phgHeightFeet(digit), feet[digit]);
        QCOMPARE(phgHeightMetres(digit), feet[digit] * 0.3048);
        QCOMPARE(phgGainDb(digit), digit);
    }
    // Direction digits 1 to 8 give 45 degrees each, so 8 is north written as 360; 0 means omni and
    // 9 has no direction.
    QCOMPARE(phgDirectionDegrees(0), std::nullopt); // omni
    QCOMPARE(phgDirectionDegrees(1), 45);           // northeast
    QCOMPARE(phgDirectionDegrees(8), 360);          // north
    QCOMPARE(phgDirectionDegrees(9), std::nullopt);
    QVERIFY(!isPhgDirectionDigit(9));
    // Height in metres is rounded for display: 20 ft * 0.3048 = 6.096 is shown as "6 m". Direction
    // digit 2 is 90 degrees, named east.
    QCOMPARE(phgDescription({5, 1, 3, 2}),
             QStringLiteral("25 W, 20 ft (6 m), 3 dB, toward the east (90°)"));
    QCOMPARE(phgDescription({1, 0, 1, 0}), QStringLiteral("1 W, 10 ft (3 m), 1 dB, omni"));
}

void TestAprsFormats::phgValuesToDigits_data()
{
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("digit");
    const auto row = [](const char *quantity, double value, int digit) {
        // The row name is built from the unit and the value, so each "%s %g" label such as "W
        // 6.25" stays unique.
        QTest::addRow("%s %g", quantity, value) << QString::fromLatin1(quantity) << value << digit;
    };
    // The power digit is the square root of the watts rounded to nearest. Negative watts give 0,
    // and anything above 81 W is held at 9.
    row("W", 0, 0);
    row("W", -3, 0);
    row("W", 1, 1);
    row("W", 5, 2);    // √5 = 2.24
    row("W", 6.25, 3); // √ = 2.5: halves go up
    row("W", 7, 3);
    row("W", 50, 7);
    row("W", 81, 9);
    row("W", 100, 9);
    // Height is judged on the doubling scale: 14 ft is log2(1.4) = 0.49 steps above 10 ft, giving
    // 0, while 15 ft is log2(1.5) = 0.58 steps, giving 1. Beyond 5120 ft the digit stays 9.
    row("ft", 5, 0);
    row("ft", 14, 0);
    row("ft", 15, 1);
    row("ft", 80, 3);
    row("ft", 5120, 9);
    row("ft", 10000, 9);
    row("m", 6, 1);  // 19.7 ft
    row("m", 20, 3); // 65.6 ft: nearer 80 than 40 on a doubling scale
    // 24.4 m is 80.05 ft, just over the 80 ft of digit 3.
    row("m", 24.4, 3);
    row("dB", -1, 0);
    // Gain rounds halves up, so 2.5 dB gives 3, and it is held at 9 above that.
    row("dB", 2.5, 3);
    row("dB", 6, 6);
    row("dB", 12, 9);
    // Direction picks the nearest multiple of 45. Both 0 and 360 give 8, a half step goes up (22.5
    // gives 1), and -45 wraps round to 315, which gives 7.
    row("deg", 0, 8); // north
    row("deg", 22.4, 8);
    row("deg", 22.5, 1);
    row("deg", 90, 2);
    row("deg", 180, 4);
    row("deg", 315, 7);
    row("deg", 360, 8);
    row("deg", -45, 7);
}

void TestAprsFormats::phgValuesToDigits()
{
    QFETCH(QString, quantity);
    QFETCH(double, value);
    QFETCH(int, digit);
    int picked = -1;
    // Any quantity other than W, ft, m and dB is taken as degrees of direction.
    if (quantity == QLatin1String("W"))
        picked = phgPowerDigit(value);
    else if (quantity == QLatin1String("ft"))
        picked = phgHeightDigit(value, LengthUnit::Feet);
    else if (quantity == QLatin1String("m"))
        picked = phgHeightDigit(value, LengthUnit::Metres);
    else if (quantity == QLatin1String("dB"))
        picked = phgGainDigit(value);
    else
        picked = phgDirectionDigit(value);
    QCOMPARE(picked, digit);
}

void TestAprsFormats::phgEveryDigitComesBack()
{
    for (int digit = 0; digit <= 9; ++digit) {
        QCOMPARE(phgPowerDigit(phgPowerWatts(digit)), digit);
        // The metres case checks that converting feet to metres does not push a value across a
        // digit boundary, for example 3.048 m for digit 0.
        QCOMPARE(phgHeightDigit(phgHeightFeet(digit), LengthUnit::Feet), digit);
        QCOMPARE(phgHeightDigit(phgHeightMetres(digit), LengthUnit::Metres), digit);
        QCOMPARE(phgGainDigit(phgGainDb(digit)), digit);
    }
    // Digit 9 is left out of the direction loop because phgDirectionDegrees(9) is empty and cannot
    // be dereferenced.
    QCOMPARE(phgDirectionDigit(std::nullopt), 0);
    for (int digit = 1; digit <= 8; ++digit)
        QCOMPARE(phgDirectionDigit(*phgDirectionDegrees(digit)), digit);
}

void TestAprsFormats::phgText()
{
    QCOMPARE(parsePhg(QStringLiteral("PHG5132")), (Phg{5, 1, 3, 2}));
    QCOMPARE(Aprs::phgText({5, 1, 3, 2}), QStringLiteral("PHG5132"));
    // parsePhg accepts only an upper-case "PHG" followed by exactly four digits. These rows cover
    // three digits, five digits, lower case, a letter among the digits and a wrong prefix.
    for (const char *notPhg : {"PHG513", "PHG51320", "phg5132", "PHG51a2", "PHX5132"})
        QVERIFY2(!parsePhg(QString::fromLatin1(notPhg)), notPhg);
}

// The table itself: every entry writable into a report, no two alike, overlays only on
// alternate symbols.
void TestAprsFormats::symbolTable()
{
    // Each entry is keyed by its table and code characters; a false second member from insert
    // marks a duplicate.
    std::set<std::pair<ushort, ushort>> seen;
    for (const Symbol &symbol : commonSymbols()) {
        const QString written = QString(symbol.table) + symbol.code;
        QVERIFY2(isSymbolTable(symbol.table), qPrintable(written));
        QVERIFY2(isSymbolCode(symbol.code), qPrintable(written));
        QVERIFY2(seen.insert({symbol.table.unicode(), symbol.code.unicode()}).second,
                 qPrintable(written));
        QVERIFY2(!symbolName(symbol).isEmpty(), qPrintable(written));
        // overlayAllowed must be true exactly for entries whose table is not the primary '/'.
        QCOMPARE(symbol.overlayAllowed, symbol.table != QLatin1Char('/'));
    }
}

void TestAprsFormats::findSymbol_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("name"); // empty: not in the table
    // Each written symbol is the table or overlay character followed by the code character, and an
    // empty name means findSymbol must return null.
    QTest::newRow("house") << "/-"
                           << "House, fixed station";
    QTest::newRow("car") << "/>"
                         << "Car";
    QTest::newRow("dish") << "/`"
                          << "Dish antenna";
    // "I&" and "R&" have entries of their own, so they are named for what they are rather than
    // falling back to the generic gateway overlay that "X&" gets.
    QTest::newRow("internet gateway, own entry") << "I&"
                                                 << "Internet gateway, two-way";
    QTest::newRow("receive-only gateway") << "R&"
                                          << "Internet gateway, receive only";
    QTest::newRow("overlay on the digipeater") << "3#"
                                               << "Digipeater with an overlay";
    QTest::newRow("other overlay on the gateway") << "X&"
                                                  << "Gateway with an overlay";
    QTest::newRow("primary digipeater") << "/#"
                                        << "Digipeater";
    QTest::newRow("not common") << "/~"
                                << "";
    // Only some characters count as overlays: a small letter does not, and the car symbol takes no
    // overlay at all.
    QTest::newRow("small letter is no overlay") << "a#"
                                                << "";
    QTest::newRow("overlay on a symbol that takes none") << "3>"
                                                         << "";
}

void TestAprsFormats::findSymbol()
{
    QFETCH(QString, written);
    QFETCH(QString, name);
    // Every row holds exactly two characters, so at(0) and at(1) are always in range.
    const Symbol *symbol = Aprs::findSymbol(written.at(0), written.at(1));
    QCOMPARE(symbol ? symbolName(*symbol) : QString(), name);
}

void TestAprsFormats::channels()
{
    // channelAt takes megahertz and the channel stores kilohertz. 144.3904 must match 144390 kHz
    // while 144.391 must match nothing, so matching allows less than 1 kHz of difference.
    QCOMPARE(channelAt(144.39).value().kilohertz, 144390);
    QCOMPARE(channelRegion(*channelAt(144.3904)), QStringLiteral("North America"));
    QVERIFY(!channelAt(144.391));
    QCOMPARE(channelDescription(*channelAt(144.8)),
             QStringLiteral("144.800 Europe, Africa and Russia"));
    QCOMPARE(channelMegahertz(*channelAt(145.175)), QStringLiteral("145.175"));
    for (const Channel &channel : usualChannels()) {
        // bandLowMegahertz and bandHighMegahertz are in megahertz, so they are scaled by 1000
        // before being compared with kilohertz.
        QVERIFY(channel.kilohertz >= bandLowMegahertz * 1000);
        QVERIFY(channel.kilohertz <= bandHighMegahertz * 1000);
    }
}

// QTEST_GUILESS_MAIN gives a main with a non-GUI application. The moc include is needed because
// this Q_OBJECT class is declared in the .cpp file.
QTEST_GUILESS_MAIN(TestAprsFormats)
#include "tst_aprsformats.moc"

// The position helper's logic without its window: a field's text into the boxes and back,
// positions typed in every form the boxes take, the symbol and its overlay, PHG from
// watts, height, gain and direction, ambiguity, the comment's room, and the map's address.

#include "aprs/positiondraft.h"

#include <QtTest>

using namespace Aprs;

// Each slot builds a PositionDraft, the content of the helper's boxes, passes it to buildPosition,
// and checks the text, readings and problems that come out.
class TestPositionDraft : public QObject
{
    Q_OBJECT

private slots:
    void textToBoxesAndBack_data();
    void textToBoxesAndBack();
    void boxesShowTheParts();
    void textInAnotherForm();
    void typedAngles_data();
    void typedAngles();
    void symbols_data();
    void symbols();
    void phgFromValues_data();
    void phgFromValues();
    void commentRoom_data();
    void commentRoom();
    void mapAddress();
};

// This is the least a draft needs to build. 30.58333° is 30° plus 0.58333 × 60 = 35.00′, so it is
// written as 3035.00N, followed by 11417.00E and the symbol code r.
static PositionDraft station()
{
    PositionDraft draft;
    draft.latitude = QStringLiteral("30.58333");
    draft.longitude = QStringLiteral("114.28333");
    draft.symbolCode = QLatin1Char('r');
    return draft;
}

// Each row must come back unchanged, except for PHG9999, which the test adjusts. Spaces in place
// of trailing digits show ambiguity, and course/speed and the comment are kept as they are.
void TestPositionDraft::textToBoxesAndBack_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("default") << "!3035.00N/11417.00ErPHG1010";
    QTest::newRow("messaging, west, comment") << "=4903.50N/07201.75W-Test 123";
    QTest::newRow("south, overlay") << "!3352.10SI15112.50E&igate";
    QTest::newRow("alternate without overlay") << "!3035.00N\\11417.00E#";
    QTest::newRow("ambiguity 2") << "!3035.  N/11417.  E-";
    QTest::newRow("ambiguity 4") << "!30  .  N/114  .  E-";
    QTest::newRow("course and speed kept") << "!3035.00N/11417.00E>090/045 mobile";
    QTest::newRow("every PHG digit") << "!0000.01N/00000.01EyPHG9999";
    QTest::newRow("directional PHG") << "!3035.00N/11417.00E#PHG5338";
    QTest::newRow("edges") << "!9000.00S/18000.00W-";
}

// What the boxes show of a text gives the same text back: OK without a change writes what
// was there.
void TestPositionDraft::textToBoxesAndBack()
{
    QFETCH(QString, text);
    bool read = false;
    // read reports whether the text could be understood; compressed text is not, as
    // textInAnotherForm shows.
    const PositionDraft draft = draftFromText(text, &read);
    QVERIFY(read);
    // A field limit of 0 means no limit, as the commentRoom rows show.
    const PositionResult result = buildPosition(draft, 0);
    QVERIFY2(result.ok(), qPrintable(result.latitudeProblem + result.longitudeProblem +
                                     result.symbolProblem + result.phgProblem));
    if (text.endsWith("PHG9999")) // direction 9 stands for nothing: offered as omni
        QCOMPARE(result.text, text.chopped(1) + "0");
    else
        QCOMPARE(result.text, text);
}

void TestPositionDraft::boxesShowTheParts()
{
    const PositionDraft draft = draftFromText("=3352.10SI15112.50E&PHG5132 igate");
    // The box shows the value with degree and minute marks; the reading at 507 uses spaces and a
    // prime instead.
    QCOMPARE(draft.latitude, QStringLiteral("33°52.10'S"));
    QCOMPARE(draft.longitude, QStringLiteral("151°12.50'E"));
    QVERIFY(draft.messaging);
    QCOMPARE(draft.symbolTable, QLatin1Char('\\'));
    QCOMPARE(draft.overlay, QLatin1Char('I'));
    QCOMPARE(draft.symbolCode, QLatin1Char('&'));
    QVERIFY(draft.withPhg);
    QCOMPARE(draft.powerWatts, QStringLiteral("25"));
    QCOMPARE(draft.height, QStringLiteral("20"));
    QCOMPARE(draft.heightUnit, LengthUnit::Feet);
    QCOMPARE(draft.gainDecibels, QStringLiteral("3"));
    QCOMPARE(draft.direction, 2);
    // Everything after the PHG digits is kept as the comment, including its leading space.
    QCOMPARE(draft.comment, QStringLiteral(" igate"));

    const PositionResult result = buildPosition(draft, 0);
    QCOMPARE(result.latitudeReading, QStringLiteral("33° 52.10′ S"));
    QCOMPARE(result.symbolName, QStringLiteral("Internet gateway, two-way"));
    QCOMPARE(result.phgReading,
             QStringLiteral("PHG5132: 25 W, 20 ft (6 m), 3 dB, toward the east (90°)"));
    // South makes the number negative: 33 + 52.10 / 60 = 33.86833, with its sign flipped.
    QVERIFY(qAbs(*result.latitude - -33.86833) < 1e-5);
}

void TestPositionDraft::textInAnotherForm()
{
    // Decimal degrees typed into the field: the boxes get them, made into the form.
    bool read = false;
    PositionDraft draft = draftFromText("!30.58333N/114.28333E>", &read);
    QVERIFY(read);
    QCOMPARE(buildPosition(draft, 0).text, QStringLiteral("!3035.00N/11417.00E>"));

    // Ambiguity written in the latitude alone, as APRS allows: kept, and written in both.
    draft = draftFromText("!3035.  N/11417.00E-", &read);
    QVERIFY(read);
    QCOMPARE(draft.ambiguity, 2);
    QCOMPARE(buildPosition(draft, 0).text, QStringLiteral("!3035.  N/11417.  E-"));

    // A compressed position or any other text: empty boxes, and nothing to write yet.
    draft = draftFromText("/5L!!<*e7>7P[", &read);
    QVERIFY(!read);
    QVERIFY(draft.latitude.isEmpty());
    // The failing draft carries a field limit of 61, and the problem is reported on the latitude
    // box.
    const PositionResult result = buildPosition(draft, 61);
    QVERIFY(!result.ok());
    QCOMPARE(result.latitudeProblem, QStringLiteral("Type the latitude"));
}

// With no letter or sign, a latitude is north and a longitude east. "30 35 45" is 35 + 45 / 60 =
// 35.75 minutes. Longitudes are padded to three degree digits, so -70.5 becomes 07030.00W.
void TestPositionDraft::typedAngles_data()
{
    QTest::addColumn<QString>("latitude");
    QTest::addColumn<QString>("longitude");
    QTest::addColumn<QString>("text"); // empty: a box cannot be read

    QTest::newRow("decimal degrees") << "30.58333"
                                     << "114.28333"
                                     << "!3035.00N/11417.00E-";
    QTest::newRow("decimal, signs") << "-33.8683"
                                    << "-70.5"
                                    << "!3352.10S/07030.00W-";
    QTest::newRow("decimal, letters") << "S 33.8683"
                                      << "151.2083E"
                                      << "!3352.10S/15112.50E-";
    QTest::newRow("degrees minutes") << "30 35.00"
                                     << "114 17"
                                     << "!3035.00N/11417.00E-";
    QTest::newRow("degrees minutes, marks") << "30°35.5'N"
                                            << "114°17.25'W"
                                            << "!3035.50N/11417.25W-";
    QTest::newRow("dms") << "30 35 45"
                         << "114:17:00 W"
                         << "!3035.75N/11417.00W-";
    QTest::newRow("dms, marks") << "30°35'45\"N"
                                << "114°17'30\"E"
                                << "!3035.75N/11417.50E-";
    QTest::newRow("report form") << "3035.00N"
                                 << "11417.00E"
                                 << "!3035.00N/11417.00E-";
    QTest::newRow("compact seconds") << "303545N"
                                     << "1141700E"
                                     << "!3035.75N/11417.00E-";
    // 0.999999 × 60 = 59.99994 minutes, which rounds to 60.00, so the degree carries to 3100.00.
    QTest::newRow("rounded up to a degree") << "30.999999"
                                            << "0"
                                            << "!3100.00N/00000.00E-";
    // A typed half of a hundredth of a minute goes up, into the next degree.
    QTest::newRow("a half carries into the next degree") << "32 59.995"
                                                         << "114 59 59.7 W"
                                                         << "!3300.00N/11500.00W-";
    // Minutes typed as 60 are refused, even though rounding can reach 60 and carry as shown above.
    QTest::newRow("minutes of 60") << "30 60"
                                   << "114"
                                   << "";
    QTest::newRow("latitude beyond 90") << "91"
                                        << "114"
                                        << "";
    QTest::newRow("east on a latitude") << "30E"
                                        << "114"
                                        << "";
    QTest::newRow("empty longitude") << "30"
                                     << " "
                                     << "";
}

// A rejected row must name a problem on at least one of the two boxes, and it produces no text at
// all.
void TestPositionDraft::typedAngles()
{
    QFETCH(QString, latitude);
    QFETCH(QString, longitude);
    QFETCH(QString, text);
    PositionDraft draft;
    draft.latitude = latitude;
    draft.longitude = longitude;
    const PositionResult result = buildPosition(draft, 0);
    QCOMPARE(result.text, text);
    QCOMPARE(result.ok(), !text.isEmpty());
    if (text.isEmpty())
        QVERIFY(!result.latitudeProblem.isEmpty() || !result.longitudeProblem.isEmpty());
}

// written holds the character that goes in the table's place, then the code. With an overlay, the
// overlay takes the table's place, which is allowed only on the alternate table. An empty name
// means the code has no name to show.
void TestPositionDraft::symbols_data()
{
    QTest::addColumn<QChar>("table");
    QTest::addColumn<QChar>("code");
    QTest::addColumn<QChar>("overlay");   // null: none
    QTest::addColumn<QString>("written"); // the table and code in the text; empty: refused
    QTest::addColumn<QString>("name");

    QTest::newRow("car") << QChar('/') << QChar('>') << QChar() << "/>"
                         << "Car";
    QTest::newRow("alternate digipeater") << QChar('\\') << QChar('#') << QChar() << "\\#"
                                          << "Digipeater with an overlay";
    QTest::newRow("overlay on a digipeater") << QChar('\\') << QChar('#') << QChar('3') << "3#"
                                             << "Digipeater with an overlay";
    QTest::newRow("igate overlay") << QChar('\\') << QChar('&') << QChar('I') << "I&"
                                   << "Internet gateway, two-way";
    QTest::newRow("uncommon alternate takes one") << QChar('\\') << QChar('k') << QChar('A') << "Ak"
                                                  << "";
    QTest::newRow("any code can be typed") << QChar('/') << QChar('~') << QChar() << "/~"
                                           << "";
    QTest::newRow("no overlay on the primary table") << QChar('/') << QChar('#') << QChar('3') << ""
                                                     << "";
    QTest::newRow("overlay lower case") << QChar('\\') << QChar('#') << QChar('a') << ""
                                        << "";
    QTest::newRow("code a space") << QChar('/') << QChar(' ') << QChar() << ""
                                  << "";
    QTest::newRow("table other") << QChar('x') << QChar('-') << QChar() << ""
                                 << "";
}

void TestPositionDraft::symbols()
{
    QFETCH(QChar, table);
    QFETCH(QChar, code);
    QFETCH(QChar, overlay);
    QFETCH(QString, written);
    QFETCH(QString, name);
    PositionDraft draft = station();
    draft.symbolTable = table;
    draft.symbolCode = code;
    draft.overlay = overlay;
    const PositionResult result = buildPosition(draft, 0);
    if (written.isEmpty()) {
        QVERIFY(!result.ok());
        QVERIFY(!result.symbolProblem.isEmpty());
        return;
    }
    // The first written character goes between the latitude and longitude and the rest follows the
    // longitude: "3#" gives "!3035.00N3" + "11417.00E#".
    QCOMPARE(result.text, "!3035.00N" + written.left(1) + "11417.00E" + written.mid(1));
    QCOMPARE(result.symbolName, name);
}

// The readings follow these formulas. Power is the digit squared: 2 gives 4 W, 9 gives 81 W.
// Height is 10 ft × 2^digit: 3 gives 80 ft, 9 gives 5120 ft. Direction is digit × 45°.
void TestPositionDraft::phgFromValues_data()
{
    QTest::addColumn<QString>("watts");
    QTest::addColumn<QString>("height");
    QTest::addColumn<int>("unit"); // 0 metres, 1 feet
    QTest::addColumn<QString>("gain");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("reading"); // empty: refused

    QTest::newRow("default station")
        << "1"
        << "20" << 1 << "1" << 0 << "PHG1110: 1 W, 20 ft (6 m), 1 dB, omni";
    QTest::newRow("metres") << "25"
                            << "24" << 0 << "3" << 0 << "PHG5330: 25 W, 80 ft (24 m), 3 dB, omni";
    // 5 W goes to digit 2 (4 W), 100 ft to digit 3 (80 ft), and 6.4 dB to 6. Direction 8 is north
    // at 360°.
    QTest::newRow("nearest digits")
        << "5"
        << "100" << 1 << "6.4" << 8 << "PHG2368: 4 W, 80 ft (24 m), 6 dB, toward the north (360°)";
    // The comma is read as a decimal point, and 0.5 W goes to digit 1 (1 W). 3 m goes to digit 0
    // (10 ft).
    QTest::newRow("comma decimal")
        << "0,5"
        << "3" << 0 << "0" << 4 << "PHG1004: 1 W, 10 ft (3 m), 0 dB, toward the south (180°)";
    // Values beyond the largest digit are clamped to 9, not refused.
    QTest::newRow("beyond the ends")
        << "200"
        << "9000" << 0 << "20" << 0 << "PHG9990: 81 W, 5120 ft (1561 m), 9 dB, omni";
    QTest::newRow("power missing") << ""
                                   << "20" << 0 << "3" << 0 << "";
    QTest::newRow("negative height") << "5"
                                     << "-3" << 0 << "3" << 0 << "";
    QTest::newRow("gain not a number") << "5"
                                       << "20" << 0 << "x" << 0 << "";
}

void TestPositionDraft::phgFromValues()
{
    QFETCH(QString, watts);
    QFETCH(QString, height);
    QFETCH(int, unit);
    QFETCH(QString, gain);
    QFETCH(int, direction);
    QFETCH(QString, reading);
    PositionDraft draft = station();
    draft.withPhg = true;
    draft.powerWatts = watts;
    draft.height = height;
    draft.heightUnit = unit == 0 ? LengthUnit::Metres : LengthUnit::Feet;
    draft.gainDecibels = gain;
    draft.direction = direction;
    const PositionResult result = buildPosition(draft, 0);
    QCOMPARE(result.phgReading, reading);
    QCOMPARE(result.ok(), !reading.isEmpty());
    if (result.ok())
        QCOMPARE(result.text, "!3035.00N/11417.00Er" + reading.left(7));
    else
        QVERIFY(!result.phgProblem.isEmpty());
}

// The base text "!3035.00N/11417.00Er" is 20 characters, and PHG adds 7. The comment alone has
// room for 43 characters, 36 with PHG, and a field limit lowers that further: 61 − 30 = 31.
void TestPositionDraft::commentRoom_data()
{
    QTest::addColumn<bool>("phg");
    QTest::addColumn<int>("commentLength");
    QTest::addColumn<int>("fieldLimit");
    QTest::addColumn<int>("left");

    QTest::newRow("no extension, no field limit") << false << 10 << 0 << 33;
    QTest::newRow("PHG, no field limit") << true << 10 << 0 << 26;
    QTest::newRow("the field is tighter") << false << 10 << 61 << 31;
    QTest::newRow("the field, with PHG") << true << 0 << 61 << 34;
    // 20 + 7 + 40 = 67 characters against a field limit of 61, which leaves −6.
    QTest::newRow("too long") << true << 40 << 61 << -6;
}

void TestPositionDraft::commentRoom()
{
    QFETCH(bool, phg);
    QFETCH(int, commentLength);
    QFETCH(int, fieldLimit);
    QFETCH(int, left);
    PositionDraft draft = station();
    draft.withPhg = phg;
    // Setting all three values to 1 lets the PHG extension build in the rows that turn it on.
    draft.powerWatts = draft.height = draft.gainDecibels = QStringLiteral("1");
    draft.comment = QString(commentLength, QLatin1Char('c'));
    const PositionResult result = buildPosition(draft, fieldLimit);
    QCOMPARE(result.commentLeft, left);
    QVERIFY(result.ok()); // too long is told, never refused
    // The text length plus the room left always equals the field limit, even past it: 67 + (−6) =
    // 61.
    if (fieldLimit > 0)
        QCOMPARE(int(result.text.size()) + result.commentLeft, fieldLimit);
}

// A signed latitude and a longitude ending in W both come out negative. The URL is built from the
// numbers that buildPosition parsed, with 14 in the map fragment.
void TestPositionDraft::mapAddress()
{
    PositionDraft draft = station();
    draft.latitude = QStringLiteral("-33.86833");
    draft.longitude = QStringLiteral("151.20833W");
    const PositionResult result = buildPosition(draft, 0);
    QVERIFY(result.ok());
    const QUrl url = mapUrl(*result.latitude, *result.longitude);
    QCOMPARE(url.toString(), QStringLiteral("https://www.openstreetmap.org/"
                                            "?mlat=-33.86833&mlon=-151.20833"
                                            "#map=14/-33.86833/-151.20833"));
}

// Runs with a QCoreApplication and no GUI. The moc include is needed because the Q_OBJECT class is
// defined in this .cpp file.
QTEST_GUILESS_MAIN(TestPositionDraft)
#include "tst_positiondraft.moc"

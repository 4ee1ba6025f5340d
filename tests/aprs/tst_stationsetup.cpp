// The set-up assistant's choices without its window: what each role decides in each part of
// the world, that the result passes the checks, what it leaves alone, and how its values go
// into the window's fields.

#include "app/settingstable.h"
#include "aprs/checks.h"
#include "aprs/stationsetup.h"
#include "formfixture.h"
#include "setupfile/shownsettings.h"

#include <QtTest>

using namespace Aprs;

// Registers StationRole with Qt's meta-type system, which QTest::addColumn and QFETCH need to hold
// and fetch the role column.
Q_DECLARE_METATYPE(Aprs::StationRole)

class TestStationSetup : public QObject
{
    Q_OBJECT

private slots:
    // Each name_data slot fills the rows for the slot of the same name, and QtTest runs that slot
    // once per row.
    void choices_data();
    void choices();
    void regions_data();
    void regions();
    void answersOverTheRegion();
    void otherFieldsKeptOrDefaulted();
    void enterAsTheUserDoes_data();
    void enterAsTheUserDoes();
    void enterStationFillsTheWindow();
    void summaryRows();
    void factoryCallsignsAndWifi();
};

void TestStationSetup::choices_data()
{
    // The first five columns are the answers; the rest are the expected values, read by QTEST by
    // column name, so each name must stay as choices() spells it.
    QTest::addColumn<StationRole>("role");
    QTest::addColumn<QString>("callsign");
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<int>("ambiguity");
    QTest::addColumn<QString>("ssid");
    QTest::addColumn<QString>("position");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("digi");
    QTest::addColumn<QString>("alias");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("frequency");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("passcode");

    using R = StationRole;
    // Fields a role leaves alone keep the defaults: alias "WIDE1+WIDE2", filter "b/MELKO".
    QTest::newRow("two-way gateway, Beijing")
        << R::Gateway << "bg7zdq" << 39.9042 << 116.4074 << 0 << "10"
        << "!3954.25NI11624.44E&"
        << "WIDE1-1WIDE2-1" << 0 << "WIDE1+WIDE2"
        << "m/50"
        << "144.6400"
        << "asia.aprs2.net"
        << "17070";
    // The receive-only gateway's path is "None" and it keeps the default filter, so only the
    // two-way gateway rows choose "m/50".
    QTest::newRow("receive-only gateway, Sydney")
        << R::ReceiveOnlyGateway << "VK2ABC" << -33.8688 << 151.2093 << 0 << "10"
        << "!3352.13SR15112.56E&"
        << "None" << 0 << "WIDE1+WIDE2"
        << "b/MELKO"
        << "145.1750"
        << "aunz.aprs2.net"
        << "21931";
    // Worked position: longitude -104.9903 is 104 degrees and 0.9903 × 60 = 59.418 minutes,
    // written "10459.42W"; the car rows choose SSID 9 and the single hop "WIDE1-1".
    QTest::newRow("car, Denver") << R::CarTracker << "W1AW" << 39.7392 << -104.9903 << 0 << "9"
                                 << "!3944.35N/10459.42W>"
                                 << "WIDE1-1" << 0 << "WIDE1+WIDE2"
                                 << "b/MELKO"
                                 << "144.3900"
                                 << "noam.aprs2.net"
                                 << "25988";
    // Near the prime meridian the degrees are zero-padded: -0.1278 gives 0.1278 × 60 = 7.668
    // minutes, "00007.67W".
    QTest::newRow("on foot, London") << R::FootTracker << "G4XYZ" << 51.5074 << -0.1278 << 0 << "7"
                                     << "!5130.44N/00007.67W["
                                     << "WIDE1-1" << 0 << "WIDE1+WIDE2"
                                     << "b/MELKO"
                                     << "144.8000"
                                     << "euro.aprs2.net"
                                     << "13967";
    // Only the digipeater row sets digi to 1 and changes the alias to "WIDE1"; every other row
    // keeps "WIDE1+WIDE2".
    QTest::newRow("digipeater, São Paulo")
        << R::Digipeater << "PY2ABC" << -23.5505 << -46.6333 << 0 << "1"
        << "!2333.03S/04638.00W#"
        << "WIDE1-1WIDE2-1" << 1 << "WIDE1"
        << "b/MELKO"
        << "145.5700"
        << "soam.aprs2.net"
        << "21433";
    // Ambiguity 2 blanks the last two digits of the minutes: "3954.25N" becomes "3954.  N", and
    // likewise for the longitude.
    QTest::newRow("weather station, Beijing, ambiguity 2")
        << R::WeatherStation << "BG7ZDQ" << 39.9042 << 116.4074 << 2 << "13"
        << "!3954.  N/11624.  E_"
        << "WIDE1-1WIDE2-1" << 0 << "WIDE1+WIDE2"
        << "b/MELKO"
        << "144.6400"
        << "asia.aprs2.net"
        << "17070";
    // Tokyo shares Beijing's server but gets another frequency, and its passcode differs because
    // the callsign differs. Both Beijing rows give 17070, one with "bg7zdq" and one with "BG7ZDQ",
    // so case does not change it.
    QTest::newRow("two-way gateway, Tokyo")
        << R::Gateway << "JA1ABC" << 35.6762 << 139.6503 << 0 << "10"
        << "!3540.57NI13939.02E&"
        << "WIDE1-1WIDE2-1" << 0 << "WIDE1+WIDE2"
        << "m/50"
        << "144.6600"
        << "asia.aprs2.net"
        << "19105";
    // Auckland and Sydney share the server "aunz.aprs2.net" but get different frequencies, one for
    // each of their two regions.
    QTest::newRow("car, Auckland") << R::CarTracker << "ZL1ABC" << -36.8485 << 174.7633 << 0 << "9"
                                   << "!3650.91S/17445.80E>"
                                   << "WIDE1-1" << 0 << "WIDE1+WIDE2"
                                   << "b/MELKO"
                                   << "144.5750"
                                   << "aunz.aprs2.net"
                                   << "23212";
    // No usual channel is known in the middle of the Pacific: the frequency stays.
    QTest::newRow("gateway at sea") << R::Gateway << "K0ABC" << 0.5 << -150.0 << 0 << "10"
                                    << "!0030.00NI15000.00W&"
                                    << "WIDE1-1WIDE2-1" << 0 << "WIDE1+WIDE2"
                                    << "m/50"
                                    << "144.6400"
                                    << "rotate.aprs2.net"
                                    << "14992";
}

// Each role and place from a window that holds the defaults: the values chosen, and the
// checks find nothing in them.
void TestStationSetup::choices()
{
    // Only the answer columns are fetched; the expected values are compared straight from their
    // columns by QTEST below.
    QFETCH(StationRole, role);
    QFETCH(QString, callsign);
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    QFETCH(int, ambiguity);

    StationAnswers answers;
    answers.role = role;
    answers.callsign = callsign;
    answers.latitude = latitude;
    answers.longitude = longitude;
    answers.ambiguity = ambiguity;
    // defaultSettings() stands for a window that holds the defaults; setUpStation keeps what it
    // does not decide from that second argument.
    const StationSetup setup = setUpStation(answers, defaultSettings());
    const SetupValues &values = setup.values;
    // The callsign is upper-cased, so the Beijing row's "bg7zdq" comes out as "BG7ZDQ".
    QCOMPARE(values.callsign, callsign.toUpper());
    QTEST(values.ssid, "ssid");
    QTEST(values.position, "position");
    QTEST(values.path, "path");
    QTEST(values.digi, "digi");
    QTEST(values.alias, "alias");
    QTEST(values.filter, "filter");
    QTEST(values.frequency, "frequency");
    QTEST(values.server, "server");
    QTEST(values.passcode, "passcode");
    // These answers never set staticAddress, so every row gets DHCP.
    QCOMPARE(values.addressMode, QString("DHCP"));
    // No WiFi name was answered, so the setup carries none.
    QVERIFY(setup.wifiName.isEmpty());

    // If there are findings, the message names the first one. QList::value(0) returns a default
    // Finding on an empty list, so building the message never indexes past the end.
    const QList<Finding> findings = checkSettings(values);
    QVERIFY2(findings.isEmpty(),
             qPrintable(findings.value(0).field + ": " + findings.value(0).text));
}

void TestStationSetup::regions_data()
{
    // The region column is compared with the name of the entry that regionAt's index picks in
    // stationRegions().
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<QString>("region");
    // Places near the borders the boxes draw, each on its own side.
    QTest::newRow("Seoul is not China") << 37.5665 << 126.978 << "Asia, elsewhere";
    // Shenyang and Harbin lie north-east, near Seoul and Vladivostok, yet must fall inside the
    // China box while those two fall outside it.
    QTest::newRow("Shenyang") << 41.8057 << 123.4315 << "China";
    QTest::newRow("Harbin") << 45.8038 << 126.535 << "China";
    QTest::newRow("Ulaanbaatar") << 47.8864 << 106.9057 << "Asia, elsewhere";
    // Urumqi at 87.6 east must be inside China, while Almaty at 76.9 east, at nearly the same
    // latitude, belongs to the Europe, Africa, Middle East and Russia region.
    QTest::newRow("Urumqi") << 43.8256 << 87.6168 << "China";
    QTest::newRow("Almaty") << 43.2220 << 76.8512 << "Europe, Africa, the Middle East and Russia";
    // Vladivostok lies at about the latitude of Sapporo (43.06), so the Japan box must stop short
    // of 131.9 east at that latitude.
    QTest::newRow("Vladivostok is not Japan")
        << 43.1155 << 131.8855 << "Europe, Africa, the Middle East and Russia";
    QTest::newRow("Fukuoka") << 33.5904 << 130.4017 << "Japan";
    QTest::newRow("Sapporo") << 43.0618 << 141.3545 << "Japan";
    QTest::newRow("Naha") << 26.2124 << 127.6809 << "Japan";
    QTest::newRow("Hong Kong") << 22.3193 << 114.1694 << "China";
    QTest::newRow("Hanoi") << 21.0278 << 105.8342 << "Asia, elsewhere";
    QTest::newRow("Mumbai") << 19.076 << 72.8777 << "Asia, elsewhere";
    QTest::newRow("Cairo") << 30.0444 << 31.2357 << "Europe, Africa, the Middle East and Russia";
    QTest::newRow("Nairobi") << -1.2921 << 36.8219 << "Europe, Africa, the Middle East and Russia";
    QTest::newRow("Tehran") << 35.6892 << 51.389 << "Europe, Africa, the Middle East and Russia";
    QTest::newRow("Reykjavík") << 64.1466 << -21.9426
                               << "Europe, Africa, the Middle East and Russia";
    QTest::newRow("Anchorage") << 61.2181 << -149.9003 << "North America";
    QTest::newRow("Honolulu") << 21.3069 << -157.8583 << "North America";
    QTest::newRow("Panama") << 8.9824 << -79.5199 << "North America";
    QTest::newRow("Manaus") << -3.119 << -60.0217 << "Brazil";
    QTest::newRow("Buenos Aires") << -34.6037 << -58.3816 << "South America, elsewhere";
    QTest::newRow("Lima") << -12.0464 << -77.0428 << "South America, elsewhere";
    QTest::newRow("Hobart") << -42.8821 << 147.3272 << "Australia";
    QTest::newRow("Christchurch") << -43.532 << 172.6306 << "New Zealand";
    // The South Pole falls in no box and gets "Elsewhere", so regionAt still returns an index that
    // at() can use.
    QTest::newRow("the South Pole") << -90.0 << 0.0 << "Elsewhere";
}

void TestStationSetup::regions()
{
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    // The index is used with at(), so regionAt must return a valid index for any place, including
    // places no box covers.
    const int index = regionAt(latitude, longitude);
    QTEST(QString::fromLatin1(stationRegions().at(index).name), "region");
}

// What the user chose over what the region gives, and a static address.
void TestStationSetup::answersOverTheRegion()
{
    StationAnswers answers;
    answers.role = StationRole::CarTracker;
    answers.callsign = "BG7ZDQ";
    answers.latitude = 39.9042;
    answers.longitude = 116.4074;
    answers.region = 5; // Japan
    answers.staticAddress = true;
    // Sixteen octets, four to an address; the first four are the station's own address, as the
    // check on octets[3] below shows.
    answers.addressOctets = {"10", "0", "0", "5", "255", "255", "255", "0",
                             "10", "0", "0", "1", "10",  "0",   "0",   "2"};
    answers.wifiName = "club net";
    answers.wifiPassword = "secret";
    StationSetup setup = setUpStation(answers, defaultSettings());
    // The region answer overrides the one the coordinates give: Beijing alone would choose
    // 144.6400, but region 5 gives 144.6600.
    QCOMPARE(setup.values.frequency, QString("144.6600"));
    QCOMPARE(setup.values.addressMode, QString("STATIC IP"));
    QCOMPARE(setup.values.addressOctets[3], QString("5"));
    QCOMPARE(setup.wifiName, QString("club net"));
    // decided lists the window controls the answers set. Text33 is the WiFi password box, as
    // enterStationFillsTheWindow shows.
    QVERIFY(setup.decided.contains("Text28"));
    QVERIFY(setup.decided.contains("Text33"));

    // A frequency or server given in the answers replaces the region's choice and is taken as
    // typed: "144.8" is not padded to "144.8000".
    answers.frequency = "144.8";
    answers.server = "192.168.1.10";
    setup = setUpStation(answers, defaultSettings());
    QCOMPARE(setup.values.frequency, QString("144.8"));
    QCOMPARE(setup.values.server, QString("192.168.1.10"));
}

// Fields the answers do not decide keep what the window holds, or get their defaults
// where the window holds nothing (as a read that has just begun leaves them).
void TestStationSetup::otherFieldsKeptOrDefaulted()
{
    // A field holding only a space counts as holding nothing, just as an empty one does: txVol " "
    // becomes "3" and addressMode " " becomes "DHCP".
    SetupValues current;
    current.backlight = "30";
    current.unit = "mi";
    current.comment = "Club gate";
    current.alias = "WIDE2";
    current.txVol = " ";
    current.addressMode = " ";
    // Each octet is kept or defaulted on its own: octets[0] keeps "10" while the empty octets[1]
    // gets "168".
    current.addressOctets[0] = "10";
    // The passcode is always decided from the callsign, so "99999" gives way to G4XYZ's 13967, as
    // in the London row.
    current.passcode = "99999";
    StationAnswers answers;
    answers.role = StationRole::FootTracker;
    answers.callsign = "G4XYZ";
    answers.latitude = 51.5;
    answers.longitude = 0;
    const SetupValues values = setUpStation(answers, current).values;
    QCOMPARE(values.backlight, QString("30"));
    QCOMPARE(values.unit, QString("mi"));
    QCOMPARE(values.comment, QString("Club gate"));
    // The alias is left as the window had it, because a foot tracker does not decide the alias.
    QCOMPARE(values.alias, QString("WIDE2"));
    QCOMPARE(values.txVol, QString("3"));
    QCOMPARE(values.txTime, QString("0600"));
    QCOMPARE(values.filter, QString("b/MELKO"));
    QCOMPARE(values.addressOctets[0], QString("10"));
    QCOMPARE(values.addressOctets[1], QString("168"));
    QCOMPARE(values.addressMode, QString("DHCP"));
    QCOMPARE(values.passcode, QString("13967"));
}

void TestStationSetup::enterAsTheUserDoes_data()
{
    // The columns are the control entered into, the text entered, the text the control then shows,
    // and whether Text13, one of the boxes the address mode switches, is still enabled.
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("boxesEnabled");
    // The callsign's key filter upper-cases the letters as they are typed.
    QTest::newRow("callsign through its key filter") << "Text4"
                                                     << "bg7zdq"
                                                     << "BG7ZDQ" << true;
    // Seven characters entered, six kept: the callsign box stops at its limit.
    QTest::newRow("callsign cut to its limit") << "Text4"
                                               << "BG7ZDQX"
                                               << "BG7ZDQ" << true;
    // Letters and spaces are dropped: " 144.39 MHz" leaves "144.39".
    QTest::newRow("frequency keeps digits and points") << "Text31"
                                                       << " 144.39 MHz"
                                                       << "144.39" << true;
    QTest::newRow("passcode keeps its digits") << "Text5"
                                               << "17 070"
                                               << "17070" << true;
    // A list item is picked, so the address mode's pick handler runs; other text is
    // typed into the list and picks nothing.
    QTest::newRow("address mode picked") << "Combo2"
                                         << "DHCP"
                                         << "DHCP" << false;
    // Lower-case "dhcp" matches no list item, so no pick happens and the boxes stay enabled.
    QTest::newRow("address mode typed") << "Combo2"
                                        << "dhcp"
                                        << "dhcp" << true;
    QTest::newRow("server typed") << "Combo3"
                                  << "soam.aprs2.net"
                                  << "soam.aprs2.net" << true;
    QTest::newRow("DIGI ticked") << "Check1"
                                 << "1"
                                 << "1" << true;
}

void TestStationSetup::enterAsTheUserDoes()
{
    QFETCH(QString, control);
    QFETCH(QString, value);
    // A fresh window for each row, so no earlier entry affects the enabled state checked.
    FormFixture fx;
    Form1 &form = fx.create();
    QVERIFY(SettingsTable::enter(form, control, value));
    QTEST(SettingsTable::shown(form, control), "shown");
    QTEST(form.Text13.isEnabled(), "boxesEnabled");
    // Command7 is a button, not a setting; enter refuses it and returns false.
    QVERIFY(!SettingsTable::enter(form, "Command7", "1"));
}

void TestStationSetup::enterStationFillsTheWindow()
{
    FormFixture fx;
    Form1 &form = fx.create();
    // A new window starts with Command7 disabled; entering a station must enable it, as checked
    // further down.
    QVERIFY(!form.Command7.isEnabled());
    // These WiFi boxes hold old values, to show that they are kept when no WiFi name is answered.
    form.Text34.setText("old net");
    form.Text33.setText("old pass");
    StationAnswers answers;
    answers.role = StationRole::Digipeater;
    answers.callsign = "PY2ABC";
    answers.latitude = -23.5505;
    answers.longitude = -46.6333;
    // The setup is built from what the window shows, so any field the answers leave alone comes
    // back unchanged.
    const StationSetup setup = setUpStation(answers, shownSettings(form));
    enterStation(form, setup);

    // Every field the setup file holds, as the setup has it.
    const SetupValues shown = shownSettings(form);
    QCOMPARE(shown.callsign, QString("PY2ABC"));
    QCOMPARE(shown.position, QString("!2333.03S/04638.00W#"));
    QCOMPARE(shown.server, QString("soam.aprs2.net"));
    QCOMPARE(shown.backlight, QString("ON")); // blank in a new window: the default
    // All sixteen octets are entered, not only the four the summary joins into one address.
    QCOMPARE(shown.addressOctets, setup.values.addressOctets);
    QCOMPARE(form.Check1.value(), 1);
    QVERIFY(!form.Text13.isEnabled()); // DHCP picked
    QVERIFY(form.Command7.isEnabled());
    QVERIFY(checkSettings(shown).isEmpty());
    // No WiFi name given: the WiFi boxes stay.
    QCOMPARE(form.Text34.text(), QString("old net"));
    QCOMPARE(form.Text33.text(), QString("old pass"));

    // With a WiFi name answered, both WiFi boxes are overwritten; the password is written along
    // with the name.
    answers.wifiName = "club net";
    answers.wifiPassword = "secret";
    enterStation(form, setUpStation(answers, shownSettings(form)));
    QCOMPARE(form.Text34.text(), QString("club net"));
    QCOMPARE(form.Text33.text(), QString("secret"));
}

// The summary's rows: what the answers decide even when it stays, and whatever changes.
void TestStationSetup::summaryRows()
{
    FormFixture fx;
    Form1 &form = fx.create();
    // After the defaults, the callsign and SSID are set to match the answers, so their rows are
    // decided but do not change.
    SettingsTable::setDefaults(form);
    form.Text4.setText("BG7ZDQ");
    form.Combo5.setText("10");
    StationAnswers answers;
    answers.role = StationRole::Gateway;
    answers.callsign = "BG7ZDQ";
    answers.latitude = 39.9042;
    answers.longitude = 116.4074;
    answers.staticAddress = true;
    answers.addressOctets = {"192", "168", "1", "99", "255", "255", "255", "0",
                             "192", "168", "1", "1",  "8",   "8",   "8",   "8"};
    answers.wifiName = "club net";
    QMap<QString, SetupChange> rows;
    // Rows are keyed by caption; QMap keys are case-sensitive, so "Pass" (the passcode) and "pass"
    // (the WiFi password) are separate rows.
    for (const SetupChange &change : setupChanges(form, setUpStation(answers, shownSettings(form))))
        rows.insert(change.caption, change);
    QVERIFY(rows.contains("Callsign"));
    QVERIFY(!rows["Callsign"].changes());
    // now holds what the window shows before the setup, here the "10" set above.
    QCOMPARE(rows["SSID"].now, QString("10"));
    QCOMPARE(rows["Pass"].after, QString("17070"));
    QVERIFY(rows["Pass"].changes());
    // The address row spans four octet boxes and shows them joined with dots.
    QCOMPARE(rows["IP"].controls.size(), 4);
    QCOMPARE(rows["IP"].after, QString("192.168.1.99"));
    // decided and changes() are independent: the answers decide this address, but it is counted as
    // unchanged.
    QVERIFY(rows["IP"].decided && !rows["IP"].changes());
    QCOMPARE(rows["ssid"].after, QString("club net"));
    // No WiFi password was answered, so its row's after value is empty even though the WiFi name
    // is set.
    QCOMPARE(rows["pass"].after, QString());
    // Neither decided nor changed: not listed.
    QVERIFY(!rows.contains("Backlight"));
    QVERIFY(!rows.contains("Status"));
}

void TestStationSetup::factoryCallsignsAndWifi()
{
    // Empty and all-blank callsigns count as factory values, and the match ignores case.
    for (const char *factory : {"NOCALL", "N0CALL", "nocall", "", "      "})
        QVERIFY2(isFactoryCallsign(factory), factory);
    // Near misses are not factory values: the whole callsign must match, so a missing or extra
    // character makes it the user's own.
    for (const char *own : {"BG7ZDQ", "NOCAL", "N0CALL1"})
        QVERIFY2(!isFactoryCallsign(own), own);

    // The third argument is the length limit. A comma and "#" are accepted in the password.
    QVERIFY(wifiProblem("club net", "pa,ss#1", 20).isEmpty());
    QVERIFY(wifiProblem("club,net", "x", 20).contains("comma"));
    // Twenty-one characters exceed the limit of 20, and the message names the password.
    QVERIFY(wifiProblem("club net", QString(21, 'x'), 20).contains("password"));
    // The message quotes the character that cannot be sent.
    QVERIFY(wifiProblem("café €", "x", 20).contains("€"));
    // DEL would be left out on its way to the device: the password would change.
    QVERIFY(!wifiProblem("club net", QStringLiteral("pa\x7fss"), 20).isEmpty());
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication; the window models need no display.
// The .moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestStationSetup)
#include "tst_stationsetup.moc"

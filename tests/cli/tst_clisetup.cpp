// ks936-cli setup, run as a script runs it: the setup file of a new station, which "check"
// passes; the same settings written to ks936-sim with the WiFi name after them; and the
// command lines it refuses.

#include "clirun.h"
#include "simulatorprocess.h"

#include <QTemporaryDir>
#include <QTest>

// Each slot runs the program as its own process through CliRun. No slot needs a device except
// toTheDevice, which starts a ks936-sim.
class TestCliSetup : public QObject
{
    Q_OBJECT
private slots:
    void helpNamesIt();
    void setupFilePassesTheChecks_data();
    void setupFilePassesTheChecks();
    void standardOutputHoldsTheFile();
    void refused_data();
    void refused();
    void toTheDevice();
};

void TestCliSetup::helpNamesIt()
{
    // --help must exit with status 0 and print its usage on standard output.
    const CliRun help = CliRun::run({"--help"});
    QCOMPARE(help.exitCode, 0);
    // The failure message names the word that is missing from the help text.
    for (const char *word : {"setup --callsign C --role ROLE --lat LATITUDE --lon LONGITUDE",
                             "igate-rx", "--wifi-ssid S", "--freq MHZ"})
        QVERIFY2(help.out.contains(word), word);
}

void TestCliSetup::setupFilePassesTheChecks_data()
{
    QTest::addColumn<QStringList>("arguments");
    // The expected lines leave out the carriage return that ends each line of the file; the test
    // adds it.
    QTest::addColumn<QByteArrayList>("lines");
    // Decimal degrees become degrees and minutes. For 39.9042 the 39 stays, and 0.9042 × 60 =
    // 54.252 is written 54.25; 116.4074 gives 24.444, written 24.44. The lower-case callsign comes
    // out in upper case, with the igate's SSID 10.
    QTest::newRow("gateway, Beijing, decimal degrees")
        << QStringList{"--callsign", "bg7zdq",  "--role", "igate",
                       "--lat",      "39.9042", "--lon",  "116.4074"}
        << QByteArrayList{"CALLSIGN:BG7ZDQ-10",
                          "PASS:17070",
                          "POSITION:!3954.25NI11624.44E&",
                          "SERVER:asia.aprs2.net",
                          "FREQ:144.6400",
                          "FILTER:m/50",
                          "PATH:2",
                          "DIGI:0",
                          "DHCP:1#"};
    // The callsign is padded to six characters before its SSID, so "W1AW" gets two spaces.
    // -104.9903 becomes 104° 59.418', written 10459.42W.
    QTest::newRow("car, Denver, west as a negative value")
        << QStringList{"--callsign", "W1AW",    "--role", "car",
                       "--lat",      "39.7392", "--lon",  "-104.9903"}
        << QByteArrayList{"CALLSIGN:W1AW  -9",     "PASS:25988",    "POSITION:!3944.35N/10459.42W>",
                          "SERVER:noam.aprs2.net", "FREQ:144.3900", "PATH:1"};
    // "--lon=0 07.67 W" is one argument in the --option=value form. The minutes pass through as
    // given, and the degrees are padded to three digits.
    QTest::newRow("on foot, London, degrees and minutes")
        << QStringList{"--callsign", "G4XYZ",      "--role",         "foot",
                       "--lat",      "51 30.44 N", "--lon=0 07.67 W"}
        << QByteArrayList{"CALLSIGN:G4XYZ -7", "POSITION:!5130.44N/00007.67W[",
                          "SERVER:euro.aprs2.net", "FREQ:144.8000"};
    // Seconds fold into minutes: 33' 01.8" is 33 + 1.8/60 = 33.03, and 46°38'00"W becomes
    // 04638.00W.
    QTest::newRow("digipeater, São Paulo, degrees, minutes and seconds")
        << QStringList{"--callsign", "PY2ABC",       "--role", "digipeater",
                       "--lat",      "23 33 01.8 S", "--lon",  "46°38'00\"W"}
        << QByteArrayList{"CALLSIGN:PY2ABC-1",
                          "POSITION:!2333.03S/04638.00W#",
                          "SERVER:soam.aprs2.net",
                          "FREQ:145.5700",
                          "DIGI:1",
                          "ALIAS:1"};
    // Half a degree is 30 minutes, written 0030.00N. The given frequency appears as typed,
    // "144.390", not in the four-decimal form of the other rows. The same place without --freq is
    // refused below.
    QTest::newRow("weather station at sea, its frequency given")
        << QStringList{"--callsign", "K0ABC", "--role", "weather", "--lat",
                       "0.5",        "--lon", "-150",   "--freq",  "144.390"}
        << QByteArrayList{"CALLSIGN:K0ABC -13", "POSITION:!0030.00N/15000.00W_",
                          "SERVER:rotate.aprs2.net", "FREQ:144.390"};
}

// The file of a new station, with every other field at its default: "check" finds nothing.
void TestCliSetup::setupFilePassesTheChecks()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArrayList, lines);
    QTemporaryDir folder;
    const QString file = folder.filePath("station.ini");
    // The file goes to -o, so standard output must stay empty while standard error carries a line
    // starting with the command's name.
    const CliRun setup = CliRun::run(QStringList{"setup"} + arguments + QStringList{"-o", file});
    QVERIFY2(setup.exitCode == 0, setup.err.constData());
    QVERIFY(setup.out.isEmpty());
    QVERIFY2(setup.err.startsWith("ks936-cli: setup: "), setup.err.constData());
    // Splitting on '\n' leaves each line's '\r' in place, so the expected lines are matched with
    // '\r' added.
    const QByteArrayList written = readFile(file).split('\n');
    for (const QByteArray &line : lines)
        QVERIFY2(written.contains(line + '\r'), line.constData());
    QVERIFY(written.contains("BACKLIGHT:00\r")); // a field it does not decide: the default

    const CliRun check = CliRun::run({"check", file});
    // For a file with no finding, "check" prints nothing on standard output and exits with 0.
    QCOMPARE(check.out, QByteArray());
    QCOMPARE(check.exitCode, 0);
}

void TestCliSetup::standardOutputHoldsTheFile()
{
    QTemporaryDir folder;
    // Sydney, with a south latitude given as a negative value and the igate-rx role.
    const QStringList station{"setup", "--callsign", "BG7ZDQ", "--role",  "igate-rx",
                              "--lat", "-33.8688",   "--lon",  "151.2093"};
    const CliRun toFile = CliRun::run(station + QStringList{"-o", folder.filePath("a.ini")});
    QCOMPARE(toFile.exitCode, 0);
    const CliRun toOutput = CliRun::run(station);
    QCOMPARE(toOutput.exitCode, 0);
    // The file and standard output must hold the same bytes, line ends included.
    QCOMPARE(toOutput.out, readFile(folder.filePath("a.ini")));
    // -33.8688 gives 52.128 minutes, written 3352.13S, and 151.2093 gives 12.558, written
    // 15112.56E.
    QVERIFY(toOutput.out.contains("POSITION:!3352.13SR15112.56E&\r\n"));
}

void TestCliSetup::refused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("message");
    // These are valid base arguments; the rows that use them add one option the setup command must
    // refuse.
    const QStringList beijing{"--callsign", "BG7ZDQ", "--role", "igate",
                              "--lat",      "39.9",   "--lon",  "116.4"};
    QTest::newRow("no position") << QStringList{"--callsign", "BG7ZDQ", "--role", "igate"}
                                 << QByteArray("setup needs --callsign, --role, --lat and --lon");
    QTest::newRow("unknown role") << QStringList{"--callsign", "BG7ZDQ", "--role", "bus",
                                                 "--lat",      "1",      "--lon",  "1"}
                                  << QByteArray("the roles are igate, igate-rx, car, foot, "
                                                "digipeater, weather");
    QTest::newRow("placeholder callsign")
        << QStringList{"--callsign", "N0CALL", "--role", "car", "--lat", "1", "--lon", "1"}
        << QByteArray("--callsign \"N0CALL\": N0CALL is a placeholder");
    QTest::newRow("callsign with its SSID")
        << QStringList{"--callsign", "BG7ZDQ-9", "--role", "car", "--lat", "1", "--lon", "1"}
        << QByteArray("The SSID goes in its own box");
    QTest::newRow("latitude beyond 90")
        << QStringList{"--callsign", "BG7ZDQ", "--role", "car", "--lat", "95", "--lon", "1"}
        << QByteArray("--lat \"95\": A latitude goes up to 90");
    // This is the same place the weather row gives a frequency for. Without --freq, no channel is
    // known there.
    QTest::newRow("no usual channel there")
        << QStringList{"--callsign", "K0ABC", "--role", "car", "--lat", "0.5", "--lon", "-150"}
        << QByteArray("no usual APRS channel is known at 0.5, -150 (Elsewhere): give the one "
                      "used there with --freq MHz");
    QTest::newRow("frequency outside the band")
        << beijing + QStringList{"--freq", "14.39"}
        << QByteArray("--freq \"14.39\": Outside the 2 m band");
    // -o and --port together are refused. The row's a.ini would land in the test folder, which is
    // checked to stay empty.
    QTest::newRow("file and device")
        << beijing + QStringList{"-o", "a.ini", "--port", "COM1"} << QByteArray("give one of them");
    QTest::newRow("WiFi into a file") << beijing + QStringList{"--wifi-ssid", "club"}
                                      << QByteArray("--wifi-ssid goes with --port");
    QTest::newRow("password without a name")
        << beijing + QStringList{"--port", "COM1", "--wifi-pass", "x"}
        << QByteArray("--wifi-pass and --pass-file go with --wifi-ssid");
    // The name and password are sent comma-separated in one AT+WIFI command, as toTheDevice
    // checks. A --port is given here so that the earlier WiFi rules pass and the comma rule is the
    // one hit.
    QTest::newRow("WiFi name with a comma")
        << beijing + QStringList{"--port", "/dev/null", "--wifi-ssid", "club,net"}
        << QByteArray("The WiFi name cannot hold a comma");
    // setup takes --wifi-ssid; the row's --ssid must be refused rather than taken for it.
    QTest::newRow("the wifi command's option")
        << beijing + QStringList{"--ssid", "club"} << QByteArray("setup takes no --ssid");
}

// Refused before anything is written or sent, with the reason and the usage status.
void TestCliSetup::refused()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, message);
    QTemporaryDir folder;
    // The run uses the empty folder as its working folder and a long timeout. Status 2 is
    // expected, and no file may appear in the folder afterwards.
    const CliRun run = CliRun::run(QStringList{"setup"} + arguments, 120000, folder.path());
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(message), run.err.constData());
    QVERIFY(run.out.isEmpty());
    QVERIFY(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}

// "Write data" with the station's settings, then "Apply" with the WiFi name.
void TestCliSetup::toTheDevice()
{
    QTemporaryDir folder;
    SimulatorProcess sim(folder);
    // device.txt is not written first; after the run, the simulator is expected to hold the
    // written settings there.
    QVERIFY(sim.start({"--settings", folder.filePath("device.txt")}));
    // The password from a file: no other user sees it in the process list.
    QVERIFY(writeFile(folder.filePath("wifi.txt"), "secret\n"));
    // The password file ends in a newline, which must not reach the device.
    const CliRun run =
        CliRun::run({"setup", "--callsign", "G4XYZ", "--role", "igate", "--lat", "51.5074", "--lon",
                     "-0.1278", "--port", sim.ptyPath(), "--wifi-ssid", "club net", "--pass-file",
                     folder.filePath("wifi.txt")},
                    60000);
    QVERIFY2(run.exitCode == 0, run.err.constData());
    // Standard error may carry progress text but no warning.
    QVERIFY2(!run.err.contains("warning"), run.err.constData());
    const QByteArray device = readFile(folder.filePath("device.txt"));
    // These are the settings as the simulator stores them: the callsign padded to six characters
    // with a trailing space, SSID 10 for an igate, and London's 51.5074 and -0.1278 as 30.44 and
    // 07.67 minutes.
    for (const char *line :
         {"callsign=G4XYZ \n", "ssid=10\n", "passcode=13967\n", "position=!5130.44NI00007.67W&\n",
          "server=euro.aprs2.net\n", "frequency=144.8000\n", "filter=m/50\n", "wifiname=club net\n",
          "wifipassword=secret\n"})
        QVERIFY2(device.contains(line), line);
    // Exactly one AT+WIFI command is sent, carrying the name and the password without the file's
    // newline.
    QCOMPARE(sim.logCount("host> AT+WIFI,club net,secret#"), 1);
}

QTEST_GUILESS_MAIN(TestCliSetup)
#include "tst_clisetup.moc"

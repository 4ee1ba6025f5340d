// "diff" of two setup files and of a setup file against ks936-sim, and the backup that
// "read" keeps.

#include "clirun.h"
#include "simulatorprocess.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

class TestCliDiff : public QObject
{
    Q_OBJECT
private slots:
    void twoFiles_data();
    void twoFiles();
    void againstTheDevice_data();
    void againstTheDevice();
    void aReadIsBackedUpOnce();
    void controlCharactersAreShownByName_data();
    void controlCharactersAreShownByName();
};

namespace {

QByteArray changed(QByteArray setupFile, const QByteArray &from, const QByteArray &to)
{
    // The setup file is taken by value, so the caller's copy stays as it was; every occurrence is
    // replaced, and calls can nest.
    return setupFile.replace(from, to);
}

} // namespace

void TestCliDiff::twoFiles_data()
{
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    // The first file is always clubSetupFile; each row gives only the second file.
    QTest::newRow("equal") << clubSetupFile() << 0 << QByteArray();
    // CR LF becomes LF and then LF becomes CR, leaving bare CR line ends; diff reads the two files
    // as equal.
    QTest::newRow("equal, CR line ends")
        << changed(clubSetupFile(), "\r\n", "\n").replace("\n", "\r") << 0 << QByteArray();
    // Each difference is one line, "Caption: \"first\" -> \"second\"", with the first file's value
    // on the left.
    QTest::newRow("two fields differ")
        << changed(changed(clubSetupFile(), "PASS:23456", "PASS:11111"), "FREQ:144.8000",
                   "FREQ:145.0000")
        << 1 << QByteArray("Pass: \"23456\" -> \"11111\"\nTx/Rx: \"144.8000\" -> \"145.0000\"\n");
    QTest::newRow("a field missing") << changed(clubSetupFile(), "FILTER:r/51/0/50\r\n", "") << 1
                                     << QByteArray("Filter: \"r/51/0/50\" -> (missing)\n");
    // A second file that cannot be read as a setup file gives status 2 and an explanation on
    // standard error.
    QTest::newRow("not a setup file") << QByteArray("hello\r\n") << 2 << QByteArray();
}

void TestCliDiff::twoFiles()
{
    QFETCH(QByteArray, second);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QTemporaryDir folder;
    QVERIFY(writeFile(folder.filePath("a.ini"), clubSetupFile()));
    QVERIFY(writeFile(folder.filePath("b.ini"), second));
    const CliRun run = CliRun::run({"diff", folder.filePath("a.ini"), folder.filePath("b.ini")});
    QVERIFY2(run.exitCode == exitCode, run.err.constData());
    QCOMPARE(run.out, out);
    if (exitCode == 2)
        QVERIFY2(run.err.contains("is not a setup file"), run.err.constData());
}

void TestCliDiff::againstTheDevice_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("device");
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    const QByteArray club = clubSettings();
    QTest::newRow("equal") << clubSetupFile() << club << QStringList() << 0 << QByteArray();
    // The setup file's value is on the left and the device's on the right.
    QTest::newRow("different") << changed(clubSetupFile(), "COMMENT TEXT:Club gate, 2m",
                                          "COMMENT TEXT:Home")
                               << club << QStringList() << 1
                               << QByteArray("Status: \"Home\" -> \"Club gate, 2m\"\n");
    // The window has no list item for path 7: the device's line is compared as it stands.
    QTest::newRow("a code the window does not know")
        << clubSetupFile() << changed(club, "path=2", "path=7") << QStringList() << 1
        << QByteArray("Path: \"2\" -> \"7\"\n");
    // "Load file" leaves the last of two lines in the field, and the write sends that.
    QTest::newRow("the last of two lines of a key")
        << changed(clubSetupFile(), "PASS:23456\r\n", "PASS:11111\r\nPASS:23456\r\n") << club
        << QStringList() << 0 << QByteArray();
    // --omit-line makes the simulator leave out its FILTER line; diff still compares what arrived
    // and shows Filter as missing.
    QTest::newRow("a line lost on the way")
        << clubSetupFile() << club << QStringList{"--omit-line", "FILTER:"} << 1
        << QByteArray("Filter: \"r/51/0/50\" -> (missing)\n");
}

void TestCliDiff::againstTheDevice()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, device);
    QFETCH(QStringList, faults);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QTemporaryDir folder;
    SimulatorProcess sim(folder);
    QVERIFY(writeFile(folder.filePath("device.txt"), device));
    // Each row's fault options are added to the simulator's command line.
    QVERIFY(sim.start(QStringList{"--settings", folder.filePath("device.txt")} + faults));
    QVERIFY(writeFile(folder.filePath("club.ini"), file));

    const CliRun run = CliRun::run({"diff", folder.filePath("club.ini"), "--port", sim.ptyPath()});
    QVERIFY2(run.exitCode == exitCode, run.err.constData());
    QCOMPARE(run.out, out);
    // A setting that did not arrive is named on standard error.
    if (!faults.isEmpty())
        QVERIFY2(run.err.contains("not every setting came from the device on " +
                                  sim.ptyPath().toUtf8() + "; missing: Filter"),
                 run.err.constData());
    // Nothing was written to the device.
    QCOMPARE(readFile(folder.filePath("device.txt")), device);
}

void TestCliDiff::aReadIsBackedUpOnce()
{
    QTemporaryDir folder;
    SimulatorProcess sim(folder);
    QVERIFY(writeFile(folder.filePath("device.txt"), clubSettings()));
    QVERIFY(sim.start({"--settings", folder.filePath("device.txt")}));
    // Backups for the station read go to a folder named after its callsign and SSID, under the
    // data home.
    const QDir station(CliRun::dataHome() + "/ks936-config/backups/AB1CDE-7");
    // Files already there before this test count too.
    const int before = station.entryList(QDir::Files).size();

    for (int i = 0; i < 2; ++i) {
        const CliRun run = CliRun::run({"read", "--port", sim.ptyPath()});
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QCOMPARE(run.out, clubSetupFile());
    }
    // One file for two identical reads (none when "diff" kept the same before).
    const QStringList files = station.entryList(QDir::Files, QDir::Name);
    // With no earlier backup, the two identical reads leave one file; with earlier ones, a read
    // matching an existing backup adds none.
    QCOMPARE(files.size(), before == 0 ? 1 : before);
    // The last file in name order holds what read printed.
    QCOMPARE(readFile(station.filePath(files.last())), clubSetupFile());
}

// What a device or a file holds reaches the terminal as text: an escape sequence shows
// as <ESC>, it is never sent to the terminal to obey.
void TestCliDiff::controlCharactersAreShownByName_data()
{
    // The letters are replaced in the test: A and B by the two files, PORT by the simulator's
    // pseudo-terminal.
    QTest::addColumn<QStringList>("arguments"); // A, B: setup files; PORT: the simulator
    QTest::addColumn<QByteArray>("second");     // B's bytes
    QTest::addColumn<bool>("onStandardOutput");
    QTest::addColumn<QByteArray>("says");
    // Puts an ESC-started screen-clearing sequence into the file's comment text.
    const QByteArray escape = changed(clubSetupFile(), "Club gate", "Club\x1b[2J gate");
    QTest::newRow("diff of two files")
        << QStringList{"diff", "A", "B"} << escape << true
        << QByteArray("\"Club gate, 2m\" -> \"Club<ESC>[2J gate, 2m\"\n");
    QTest::newRow("diff with the device")
        << QStringList{"diff", "A", "--port", "PORT"} << QByteArray() << true
        << QByteArray("\"Club gate, 2m\" -> \"Club<ESC>[2J<BEL> gate, 2m\"\n");
    // A sequence that starts with ESC and ends with BEL is added to the filter line and shown with
    // both bytes named.
    QTest::newRow("check") << QStringList{"check", "B"}
                           << changed(clubSetupFile(), "FILTER:r/51/0/50",
                                      "FILTER:r/51/0/50 \x1b]0;owned\x07")
                           << true << QByteArray("\"<ESC>]0;owned<BEL>\" is not a known filter");
    // A file name that carries a sequence: the missing file's error goes to standard error with
    // ESC named.
    QTest::newRow("error message") << QStringList{"check", "A\x1b[31m"} << QByteArray() << false
                                   << QByteArray("a.ini<ESC>[31m\": No such file or directory");
    // doctor reports the port's name, with its ESC named, on standard output.
    QTest::newRow("doctor") << QStringList{"doctor", "--port", "/nonexistent/tty\x1b[5m"}
                            << QByteArray() << true
                            << QByteArray("/nonexistent/tty<ESC>[5m: a problem was found\n");
}

void TestCliDiff::controlCharactersAreShownByName()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, second);
    QFETCH(bool, onStandardOutput);
    QFETCH(QByteArray, says);
    QTemporaryDir folder;
    QVERIFY(writeFile(folder.filePath("a.ini"), clubSetupFile()));
    QVERIFY(writeFile(folder.filePath("b.ini"), second));
    SimulatorProcess sim(folder);
    // Only rows that name PORT start the simulator, with its device settings carrying ESC and BEL.
    if (arguments.contains("PORT")) {
        QVERIFY(writeFile(folder.filePath("device.txt"),
                          changed(clubSettings(), "Club gate", "Club\x1b[2J\x07 gate")));
        QVERIFY(sim.start({"--settings", folder.filePath("device.txt")}));
    }
    for (QString &argument : arguments) {
        // Replaces only the first character, so "A\x1b[31m" keeps its tail after the file's path;
        // the command names do not start with a capital A.
        if (argument.startsWith('A'))
            argument.replace(0, 1, folder.filePath("a.ini"));
        else if (argument == "B")
            argument = folder.filePath("b.ini");
        else if (argument == "PORT")
            argument = sim.ptyPath();
    }
    const CliRun run = CliRun::run(arguments, 60000);
    QVERIFY(run.finished);
    const QByteArray &shown = onStandardOutput ? run.out : run.err;
    QVERIFY2(shown.contains(says), shown.constData());
    // No raw ESC or BEL in either stream, whichever stream the row checks.
    QVERIFY(!run.out.contains('\x1b') && !run.err.contains('\x1b'));
    QVERIFY(!run.out.contains('\x07') && !run.err.contains('\x07'));
}

QTEST_GUILESS_MAIN(TestCliDiff)
#include "tst_clidiff.moc"

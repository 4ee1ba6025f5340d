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
};

namespace {

QByteArray changed(QByteArray setupFile, const QByteArray &from, const QByteArray &to)
{
    return setupFile.replace(from, to);
}

} // namespace

void TestCliDiff::twoFiles_data()
{
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    QTest::newRow("equal") << clubSetupFile() << 0 << QByteArray();
    QTest::newRow("equal, CR line ends")
        << changed(clubSetupFile(), "\r\n", "\n").replace("\n", "\r") << 0 << QByteArray();
    QTest::newRow("two fields differ")
        << changed(changed(clubSetupFile(), "PASS:23456", "PASS:11111"), "FREQ:144.8000",
                   "FREQ:145.0000")
        << 1 << QByteArray("Pass: \"23456\" -> \"11111\"\nTx/Rx: \"144.8000\" -> \"145.0000\"\n");
    QTest::newRow("a field missing") << changed(clubSetupFile(), "FILTER:r/51/0/50\r\n", "") << 1
                                     << QByteArray("Filter: \"r/51/0/50\" -> (missing)\n");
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
    QVERIFY(sim.start(QStringList{"--settings", folder.filePath("device.txt")} + faults));
    QVERIFY(writeFile(folder.filePath("club.ini"), file));

    const CliRun run = CliRun::run({"diff", folder.filePath("club.ini"), "--port", sim.ptyPath()});
    QVERIFY2(run.exitCode == exitCode, run.err.constData());
    QCOMPARE(run.out, out);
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
    const QDir station(CliRun::dataHome() + "/ks936-config/backups/AB1CDE-7");
    const int before = station.entryList(QDir::Files).size();

    for (int i = 0; i < 2; ++i) {
        const CliRun run = CliRun::run({"read", "--port", sim.ptyPath()});
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QCOMPARE(run.out, clubSetupFile());
    }
    // One file for two identical reads (none when "diff" kept the same before).
    const QStringList files = station.entryList(QDir::Files, QDir::Name);
    QCOMPARE(files.size(), before == 0 ? 1 : before);
    QCOMPARE(readFile(station.filePath(files.last())), clubSetupFile());
}

QTEST_GUILESS_MAIN(TestCliDiff)
#include "tst_clidiff.moc"

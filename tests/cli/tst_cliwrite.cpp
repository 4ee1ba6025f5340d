// "write", "wifi" and "restart" end to end against ks936-sim: acknowledged, not
// acknowledged, and what reaches the device.

#include "clirun.h"
#include "simulatorprocess.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// Each slot starts ks936-sim, with fault options where a case needs them, then runs ks936-cli and
// checks its exit status and the simulator's log or settings file.
class TestCliWrite : public QObject
{
    Q_OBJECT
private slots:
    void writeIsAcknowledged();
    void writeNotAcknowledged_data();
    void writeNotAcknowledged();
    void settingLeftOutIsAFailure();
    void wifi_data();
    void wifi();
    void wifiPasswordSources_data();
    void wifiPasswordSources();
    void restart();
};

void TestCliWrite::writeIsAcknowledged()
{
    QTemporaryDir folder;
    SimulatorProcess sim(folder);
    // device.txt does not exist yet; the simulator records the settings it receives there.
    QVERIFY(sim.start({"--settings", folder.filePath("device.txt")}));
    QVERIFY(writeFile(folder.filePath("club.ini"), clubSetupFile()));

    const CliRun run =
        CliRun::run({"write", folder.filePath("club.ini"), "--port", sim.ptyPath()}, 60000);
    QVERIFY2(run.exitCode == 0, run.err.constData());
    // A write that succeeds prints nothing at all.
    QVERIFY(run.out.isEmpty() && run.err.isEmpty());
    // The WiFi values are left out on both sides of the comparison.
    QCOMPARE(withoutWifi(readFile(folder.filePath("device.txt"))), withoutWifi(clubSettings()));
}

// The device acknowledges the rest of the write, but keeps its old comment: the script
// must not report success.
void TestCliWrite::settingLeftOutIsAFailure()
{
    QTemporaryDir folder;
    SimulatorProcess sim(folder);
    QVERIFY(sim.start({"--settings", folder.filePath("device.txt")}));
    QByteArray file = clubSetupFile();
    // The comment gets a multi-byte UTF-8 sequence and a "5" added, which the serial line cannot
    // carry.
    file.replace("COMMENT TEXT:Club gate, 2m", "COMMENT TEXT:Club gate, 2m \xE2\x82\xAC"
                                               "5");
    QVERIFY(writeFile(folder.filePath("club.ini"), file));

    const CliRun run =
        CliRun::run({"write", folder.filePath("club.ini"), "--port", sim.ptyPath()}, 60000);
    // Exit status 1 even though every other setting was acknowledged.
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("Status: it holds \"\xE2\x82\xAC\", which the serial line cannot "
                              "carry"),
             run.err.constData());
    // The comment command never went out, while the frequency command went out once.
    QCOMPARE(sim.logCount("host> AT+COMMENT"), 0);
    QCOMPARE(sim.logCount("host> AT+FREQ,144.8000#"), 1); // the rest went out
}

void TestCliWrite::writeNotAcknowledged_data()
{
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<QByteArray>("statusLogSays");
    // --ignore makes the simulator give no answer to the named command.
    QTest::newRow("no freq save") << QStringList{"--ignore", "AT+FREQ"} << QByteArray("Write fail");
    // The simulator drops the line after three lines, part-way through the write.
    QTest::newRow("line lost part-way")
        << QStringList{"--hang-up-after-lines", "3"} << QByteArray("was lost");
}

void TestCliWrite::writeNotAcknowledged()
{
    QFETCH(QStringList, faults);
    QFETCH(QByteArray, statusLogSays);
    QTemporaryDir folder;
    SimulatorProcess sim(folder);
    QVERIFY(sim.start(faults));
    QVERIFY(writeFile(folder.filePath("club.ini"), clubSetupFile()));

    const CliRun run =
        CliRun::run({"write", folder.filePath("club.ini"), "--port", sim.ptyPath()}, 60000);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("did not acknowledge the settings"), run.err.constData());
    // The window's own account of it follows.
    QVERIFY(run.err.contains("The status log reads:\n"));
    QVERIFY(run.err.contains(statusLogSays));
}

void TestCliWrite::wifi_data()
{
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<int>("exitCode");
    // A device that does not answer the WiFi command gives exit status 1.
    QTest::newRow("acknowledged") << QStringList{} << 0;
    QTest::newRow("silent device") << QStringList{"--ignore", "AT+WIFI"} << 1;
}

void TestCliWrite::wifi()
{
    QFETCH(QStringList, faults);
    QFETCH(int, exitCode);
    QTemporaryDir folder;
    SimulatorProcess sim(folder);
    QVERIFY(sim.start(QStringList{"--settings", folder.filePath("device.txt")} + faults));

    const CliRun run = CliRun::run(
        {"wifi", "--ssid", "club net", "--pass", "pa,ss#1", "--port", sim.ptyPath()}, 60000);
    QCOMPARE(run.exitCode, exitCode);
    // The command carries the password raw, so its own "#" stands just before the closing "#".
    QCOMPARE(sim.logCount("host> AT+WIFI,club net,pa,ss#1#"), 1);
    if (exitCode == 0) {
        const QByteArray settings = readFile(folder.filePath("device.txt"));
        QVERIFY(settings.contains("wifiname=club net\n"));
        QVERIFY(settings.contains("wifipassword=pa,ss#1\n"));
        // Only an acknowledged change is followed by a restart; the else branch checks that no
        // REBOOT went out.
        QVERIFY(sim.waitForLog("host> REBOOT#")); // the device restarts to use them
    } else {
        QVERIFY2(run.err.contains("did not acknowledge the WiFi settings"), run.err.constData());
        QCOMPARE(sim.logCount("host> REBOOT#"), 0);
    }
}

// The password from standard input or a file stays out of the process list; one on the
// command line still works, with a warning.
void TestCliWrite::wifiPasswordSources_data()
{
    QTest::addColumn<QStringList>("options");
    // These bytes are written to the program's standard input, which is then closed.
    QTest::addColumn<QByteArray>("input"); // standard input
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("says"); // on standard error; empty: nothing
    const QByteArray warning = "can be read by every user of this computer in the process list";
    QTest::newRow("--pass") << QStringList{"--pass", "club pass,1#"} << QByteArray() << 0
                            << warning;
    QTest::newRow("--pass -: standard input")
        << QStringList{"--pass", "-"} << QByteArray("club pass,1#\n") << 0 << QByteArray();
    // Only the first line is used, and its CR LF is dropped.
    QTest::newRow("no --pass: standard input")
        << QStringList{} << QByteArray("club pass,1#\r\nnext line\n") << 0 << QByteArray();
    // The password is still taken when the input has no line end.
    QTest::newRow("standard input without a line end")
        << QStringList{} << QByteArray("club pass,1#") << 0 << QByteArray();
    QTest::newRow("--pass-file") << QStringList{"--pass-file", "FILE"} << QByteArray() << 0
                                 << QByteArray();
    // Empty standard input is a usage error (exit status 2), and nothing is sent.
    QTest::newRow("empty standard input")
        << QStringList{} << QByteArray() << 2
        << QByteArray("wifi: standard input ended without a password");
    QTest::newRow("--pass-file that cannot be read")
        << QStringList{"--pass-file", "missing.txt"} << QByteArray() << 2
        << QByteArray("wifi: cannot read the password from \"missing.txt\": ");
}

void TestCliWrite::wifiPasswordSources()
{
    QFETCH(QStringList, options);
    QFETCH(QByteArray, input);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, says);
    QTemporaryDir folder;
    SimulatorProcess sim(folder);
    QVERIFY(sim.start({"--settings", folder.filePath("device.txt")}));
    QVERIFY(writeFile(folder.filePath("pass.txt"), "club pass,1#\nnext line\n"));
    // FILE is replaced with pass.txt, whose first line holds the password.
    options.replaceInStrings(QRegularExpression("^FILE$"), folder.filePath("pass.txt"));

    QProcess process;
    CliRun::start(process,
                  QStringList{"wifi", "--ssid", "clubnet", "--port", sim.ptyPath()} + options,
                  folder.path());
    process.write(input);
    // Closing the write channel ends the program's standard input; otherwise a program reading it
    // would keep waiting.
    process.closeWriteChannel();
    const CliRun run = CliRun::finish(process, 60000);
    QCOMPARE(run.exitCode, exitCode);
    if (says.isEmpty())
        QVERIFY2(run.err.isEmpty(), run.err.constData());
    else
        QVERIFY2(run.err.contains(says), run.err.constData());
    if (exitCode == 0) {
        // The password ends in "#", so the line ends with "##".
        QCOMPARE(sim.logCount("host> AT+WIFI,clubnet,club pass,1##"), 1);
        QVERIFY(readFile(folder.filePath("device.txt")).contains("wifipassword=club pass,1#\n"));
    } else {
        // A refused password source sends nothing to the device.
        QVERIFY(!sim.log().contains("host>"));
    }
}

void TestCliWrite::restart()
{
    QTemporaryDir folder;
    SimulatorProcess sim(folder);
    QVERIFY(sim.start());
    // restart takes no settings, so the simulator starts without any.
    const CliRun run = CliRun::run({"restart", "--port", sim.ptyPath()}, 30000);
    QVERIFY2(run.exitCode == 0, run.err.constData());
    // Restarting is the one operation the device does not answer: both commands went out,
    // and the device went into its boot.
    QVERIFY(sim.waitForLog("rebooting"));
    // The second, half a second later, meets the loader (the test's boot takes 300 ms).
    QVERIFY(sim.waitForLog("host> 52 45 42 4F 4F 54 23 0D 0A"));
    // The first command appears once in the device's text log.
    QCOMPARE(sim.logCount("host> REBOOT#"), 1);
}

QTEST_GUILESS_MAIN(TestCliWrite)
#include "tst_cliwrite.moc"

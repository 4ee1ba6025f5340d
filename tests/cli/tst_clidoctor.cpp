// ks936-cli doctor as a script runs it: the report on standard output, and an exit
// status that says whether the ports checked look usable.

#include "clirun.h"
#include "simulatorprocess.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestCliDoctor : public QObject
{
    Q_OBJECT
private slots:
    void helpExplainsDoctor();
    void usableSimulator();
    void portHeldByAnotherProgram();
    void missingDevice_data();
    void missingDevice();
    void usageErrors_data();
    void usageErrors();
    void everyDevice();
};

void TestCliDoctor::helpExplainsDoctor()
{
    const CliRun help = CliRun::run({"--help"});
    QCOMPARE(help.exitCode, 0);
    // The help text names the command and how its exit status is decided.
    for (const char *words : {"doctor [--port P]", "doctor exits with 0 when every port"})
        QVERIFY2(help.out.contains(words), words);
}

// The simulator's pseudo-terminal, named by its COM number as the window maps it.
void TestCliDoctor::usableSimulator()
{
    QTemporaryDir folder;
    SimulatorProcess sim(folder);
    // --register records COM7 for the simulator's pseudo-terminal in PortSet.ini inside the
    // temporary folder.
    QVERIFY(sim.start({"--register", folder.filePath("PortSet.ini") + ":COM7"}));
    // The program is copied into the same folder as that PortSet.ini, the arrangement
    // missingDevice also uses, so COM7 resolves through that file.
    const QString program = CliRun::copyInto(folder.path());
    QVERIFY(!program.isEmpty());

    const CliRun run = CliRun::run({"doctor", "--port", "COM7"}, 20000, folder.path(), program);
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.startsWith("COM7 (" + sim.ptyPath().toLocal8Bit() + "): looks usable\n"),
             run.out.constData());
    QVERIFY(run.out.contains("  adapter: a pseudo-terminal"));
    QVERIFY(run.out.contains("  in use: no other program holds it"));
    QVERIFY(run.err.isEmpty());
    // The simulator logs no host lines, so doctor opened nothing on the port.
    QVERIFY(!sim.log().contains("host>")); // the check opened nothing
}

void TestCliDoctor::portHeldByAnotherProgram()
{
    QTemporaryDir folder;
    SimulatorProcess sim(folder);
    QVERIFY(sim.start());
    QProcess holder;
    // sh passes the pseudo-terminal's path as $0, and exec replaces the shell with sleep, so sleep
    // holds the device open as its input under the pid that holder reports.
    holder.start("sh", {"-c", "exec sleep 30 < \"$0\"", sim.ptyPath()});
    QVERIFY(holder.waitForStarted());
    const QByteArray held = "PROBLEM in use: held by sleep (pid " +
                            QByteArray::number(holder.processId()) + ")\n      Close sleep";
    CliRun run;
    // Retried for up to 5 s, as the redirect may not be in place when waitForStarted returns; each
    // try is a whole doctor run, and run keeps the last.
    QTRY_VERIFY_WITH_TIMEOUT(
        (run = CliRun::run({"doctor", "--port", sim.ptyPath()}, 20000)).out.contains(held), 5000);
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.out.startsWith(sim.ptyPath().toLocal8Bit() + ": a problem was found\n"));
    // Killing sleep frees the pseudo-terminal before the simulator stops.
    holder.kill();
    holder.waitForFinished();
}

void TestCliDoctor::missingDevice_data()
{
    // Three kinds of absence: a path with no device, a COM name mapped to one, and a COM name
    // mapped to nothing.
    QTest::addColumn<QString>("port");
    QTest::addColumn<QByteArray>("says");
    QTest::newRow("device path") << "/nonexistent/ttyUSB9"
                                 << QByteArray("/nonexistent/ttyUSB9: a problem was found\n"
                                               "  PROBLEM missing: the device is not there\n");
    QTest::newRow("COM name mapped to a missing device")
        << "COM5"
        << QByteArray("COM5 (/nonexistent/ttyACM7): a problem was found\n"
                      "  PROBLEM missing: the device is not there\n");
    QTest::newRow("COM name that stands for nothing")
        << "COM16"
        << QByteArray("COM16: a problem was found\n  PROBLEM missing: no device stands for it\n");
}

void TestCliDoctor::missingDevice()
{
    QFETCH(QString, port);
    QFETCH(QByteArray, says);
    QTemporaryDir folder;
    QVERIFY(
        writeFile(folder.filePath("PortSet.ini"), "[PortMap]\r\nCOM5=/nonexistent/ttyACM7\r\n"));
    const QString program = CliRun::copyInto(folder.path());
    QVERIFY(!program.isEmpty());
    const CliRun run = CliRun::run({"doctor", "--port", port}, 20000, folder.path(), program);
    // A problem makes the status 1.
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.out.startsWith(says), run.out.constData());
}

void TestCliDoctor::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("says");
    QTest::newRow("port neither COM nor path")
        << QStringList{"doctor", "--port", "ttyUSB0"} << QByteArray("COM1 to COM16");
    QTest::newRow("an option of another command")
        << QStringList{"doctor", "--json"} << QByteArray("doctor takes no --json");
    QTest::newRow("an argument") << QStringList{"doctor", "COM1"}
                                 << QByteArray("unexpected argument \"COM1\"");
}

void TestCliDoctor::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, says);
    const CliRun run = CliRun::run(arguments, 10000);
    // Usage errors give status 2 with nothing on standard output.
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.out.isEmpty());
    QVERIFY2(run.err.contains(says), run.err.constData());
}

// Whatever this machine has: a report either way, and a status that matches it.
void TestCliDoctor::everyDevice()
{
    // Without --port, doctor checks the ports it finds on this machine, so the outcome varies.
    const CliRun run = CliRun::run({"doctor"}, 20000);
    QVERIFY(run.finished);
    QVERIFY(!run.out.isEmpty());
    // The status must agree with the report: 1 if any PROBLEM line appears, 0 otherwise.
    QCOMPARE(run.exitCode, run.out.contains("PROBLEM") ? 1 : 0);
}

QTEST_GUILESS_MAIN(TestCliDoctor)
#include "tst_clidoctor.moc"

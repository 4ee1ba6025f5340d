// The command line itself: help, version, usage errors, files that cannot be used, ports
// that cannot be opened, and the port list. None of the refused runs may reach the device.

#include "clirun.h"
#include "serial/portmap.h"
#include "simulatorprocess.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// Every refused run must end with exit status 2 or 3. Where a simulator is running, its log must
// also show no "host>" line.
class TestCliUsage : public QObject
{
    Q_OBJECT
private slots:
    void helpExplainsEveryCommandAndOption();
    void version();
    void usageErrors_data();
    void usageErrors();
    void unusableInput_data();
    void unusableInput();
    void portCannotBeOpened_data();
    void portCannotBeOpened();
    void portsListsTheWindowsMap();
    void portsListsNumberedDevices();
};

void TestCliUsage::helpExplainsEveryCommandAndOption()
{
    const CliRun help = CliRun::run({"--help"});
    QCOMPARE(help.exitCode, 0);
    // Help goes only to standard output; nothing appears on standard error.
    QVERIFY(help.err.isEmpty());
    // Each check is a substring test, so "write FILE" needs the command shown with its argument
    // name.
    for (const char *word : {"ports",
                             "read",
                             "write FILE",
                             "wifi",
                             "restart",
                             "flash IMAGE",
                             "--port",
                             "--output",
                             "--json",
                             "--ssid",
                             "--pass",
                             "--keep-settings",
                             "--settings-file",
                             "--boot-wait",
                             "--verbose",
                             "--help",
                             "--version",
                             "Exit status",
                             "diff FILE --port P",
                             "diff FILE1 FILE2"})
        QVERIFY2(help.out.contains(word), word);
}

void TestCliUsage::version()
{
    const CliRun run = CliRun::run({"--version"});
    QCOMPARE(run.exitCode, 0);
    // The version output is exactly one line: the program name and the built-in version.
    QCOMPARE(run.out, QByteArray("ks936-cli " KS936_VERSION "\n"));
}

void TestCliUsage::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("says");
    QTest::newRow("no command") << QStringList{} << QByteArray("no command");
    QTest::newRow("unknown command")
        << QStringList{"erase", "--port", "COM1"} << QByteArray("unknown command \"erase\"");
    QTest::newRow("unknown option")
        << QStringList{"read", "--port", "COM1", "--fast"} << QByteArray("Unknown option 'fast'");
    QTest::newRow("no port") << QStringList{"read"} << QByteArray("read needs --port");
    // "ttyUSB0" is neither a COM name nor a path, so the message lists the COM range it accepts.
    QTest::newRow("port neither COM nor path")
        << QStringList{"read", "--port", "ttyUSB0"} << QByteArray("COM1 to COM16");
    // COM17 is one past the top of that range.
    QTest::newRow("COM17") << QStringList{"restart", "--port", "COM17"}
                           << QByteArray("COM1 to COM16");
    QTest::newRow("write without its file")
        << QStringList{"write", "--port", "COM1"} << QByteArray("write needs FILE");
    QTest::newRow("flash without its image")
        << QStringList{"flash", "--port", "COM1"} << QByteArray("flash needs IMAGE");
    // write accepts only one file, so the second is reported by name.
    QTest::newRow("a second file") << QStringList{"write", "a.ini", "b.ini", "--port", "COM1"}
                                   << QByteArray("unexpected argument \"b.ini\"");
    QTest::newRow("wifi with two passwords")
        << QStringList{"wifi", "--ssid", "net", "--pass", "p", "--pass-file", "f", "--port", "COM1"}
        << QByteArray("not from both");
    QTest::newRow("trace secrets without a trace")
        << QStringList{"read", "--port", "COM1", "--trace-secrets"}
        << QByteArray("--trace-secrets goes with --trace");
    QTest::newRow("option of another command")
        << QStringList{"write", "a.ini", "--json", "--port", "COM1"}
        << QByteArray("write takes no --json");
    QTest::newRow("ports takes no port")
        << QStringList{"ports", "--port", "COM1"} << QByteArray("ports takes no --port");
    QTest::newRow("boot wait without keep-settings")
        << QStringList{"flash", "x.bin", "--port", "COM1", "--boot-wait", "30"}
        << QByteArray("--keep-settings");
    // 0 is refused even though --keep-settings is given.
    QTest::newRow("boot wait of 0")
        << QStringList{"flash", "x.bin", "--port", "COM1", "--keep-settings", "--boot-wait", "0"}
        << QByteArray("--boot-wait takes whole seconds");
    // diff needs exactly one of a second file or a port; having neither, or both, gives the same
    // message.
    QTest::newRow("diff with nothing to compare with")
        << QStringList{"diff", "a.ini"} << QByteArray("give one of them");
    QTest::newRow("diff with a second file and a port")
        << QStringList{"diff", "a.ini", "b.ini", "--port", "COM1"}
        << QByteArray("give one of them");
    QTest::newRow("diff with a third file") << QStringList{"diff", "a.ini", "b.ini", "c.ini"}
                                            << QByteArray("unexpected argument \"c.ini\"");
    QTest::newRow("aprsis with nothing to log in with")
        << QStringList{"aprsis"} << QByteArray("aprsis logs in with the settings of FILE or of "
                                               "the device on --port: give one of them");
    QTest::newRow("aprsis with a file and a port")
        << QStringList{"aprsis", "a.ini", "--port", "COM1"} << QByteArray("give one of them");
    // The part after the colon must be a port number; a service name such as "http" is refused.
    QTest::newRow("aprsis with a server that is none")
        << QStringList{"aprsis", "a.ini", "--server", "asia.aprs2.net:http"}
        << QByteArray("--server takes HOST or HOST:PORT, not \"asia.aprs2.net:http\"");
    QTest::newRow("a server for another command")
        << QStringList{"check", "a.ini", "--server", "localhost"}
        << QByteArray("check takes no --server");
}

void TestCliUsage::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, says);
    const CliRun run = CliRun::run(arguments, 10000);
    QCOMPARE(run.exitCode, 2);
    // A usage error writes nothing to standard output. Standard error carries the message and the
    // hint to --help.
    QVERIFY(run.out.isEmpty());
    QVERIFY2(run.err.contains(says), run.err.constData());
    QVERIFY(run.err.contains("Try ks936-cli --help."));
}

void TestCliUsage::unusableInput_data()
{
    // The exact argument "PORT" is replaced with the simulator's pty path before the run.
    QTest::addColumn<QStringList>("arguments"); // "PORT" stands for the simulator's path
    QTest::addColumn<QByteArray>("says");
    QTest::newRow("missing setup file")
        << QStringList{"write", "missing.ini", "--port", "PORT"} << QByteArray("missing.ini");
    QTest::newRow("not a setup file")
        << QStringList{"write", "partial.ini", "--port", "PORT"}
        << QByteArray("it is not a setup file: it has no \"PASS:\" line");
    QTest::newRow("missing image")
        << QStringList{"flash", "missing.bin", "--port", "PORT"} << QByteArray("missing.bin");
    // 4999 bytes is one below the 5000-byte minimum.
    QTest::newRow("image under 5000 bytes")
        << QStringList{"flash", "short.bin", "--port", "PORT"}
        << QByteArray("holds 4999 bytes; a firmware image holds at least 5000");
    // 21 characters is one over the 20 that the SSID box holds.
    QTest::newRow("SSID longer than the box")
        << QStringList{"wifi", "--ssid", QString(21, 'n'), "--pass", "p", "--port", "PORT"}
        << QByteArray("--ssid takes at most 20 characters");
    QTest::newRow("SSID with a comma")
        << QStringList{"wifi", "--ssid", "club,net", "--pass", "p", "--port", "PORT"}
        << QByteArray("cannot hold a comma");
    // The password is written in non-Latin letters, which the serial line cannot carry.
    QTest::newRow("password the line cannot carry")
        << QStringList{"wifi",   "--ssid", "net", "--pass", QString::fromUtf8("пароль"),
                       "--port", "PORT"}
        << QByteArray("the serial line cannot carry");
}

void TestCliUsage::unusableInput()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, says);
    QTemporaryDir folder;
    // partial.ini has a section header and a callsign line but no "PASS:" line.
    QVERIFY(writeFile(folder.filePath("partial.ini"), "[MELKO]\r\n\r\nCALLSIGN:AB1CD -7\r\n"));
    QVERIFY(writeFile(folder.filePath("short.bin"), QByteArray(4999, 'x')));
    SimulatorProcess sim(folder);
    QVERIFY(sim.start());
    // The pattern is anchored at both ends, so only an argument that is exactly "PORT" is
    // replaced.
    arguments.replaceInStrings(QRegularExpression("^PORT$"), sim.ptyPath());

    // The run happens in folder, so the bare file names in the rows resolve to the files written
    // above.
    const CliRun run = CliRun::run(arguments, 10000, folder.path());
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(says), run.err.constData());
    // Input is refused before the port is used.
    QVERIFY(!sim.log().contains("host>")); // nothing reached the device
}

void TestCliUsage::portCannotBeOpened_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("reason");
    // Each of the six commands gets two rows: one for a path that does not exist, and one for a
    // COM name mapped to such a path.
    const QStringList commands[] = {
        {"read"},    {"write", "setup.ini"}, {"wifi", "--ssid", "net", "--pass", "secret"},
        {"restart"}, {"flash", "image.bin"}, {"diff", "setup.ini"}};
    for (const QStringList &command : commands) {
        QTest::addRow("%s, missing device", qPrintable(command.first()))
            << command + QStringList{"--port", "/nonexistent/ttyUSB9"}
            << QByteArray("Cannot open /nonexistent/ttyUSB9: No such file or directory");
        // COM5 is resolved through the PortSet.ini beside the copied program, so the message names
        // the mapped path and not COM5.
        QTest::addRow("%s, COM name mapped to a missing device", qPrintable(command.first()))
            << command + QStringList{"--port", "COM5"}
            << QByteArray("Cannot open /nonexistent/ttyACM7: No such file or directory");
    }
}

void TestCliUsage::portCannotBeOpened()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, reason);
    QTemporaryDir folder;
    // The setup file and the 6000-byte image are valid, so the port is the only thing that can
    // fail.
    QVERIFY(writeFile(folder.filePath("setup.ini"), clubSetupFile()));
    QVERIFY(writeFile(folder.filePath("image.bin"), QByteArray(6000, 'x')));
    // A copy of the program beside its own PortSet.ini, where COM5 names a missing device.
    QVERIFY(
        writeFile(folder.filePath("PortSet.ini"), "[PortMap]\r\nCOM5=/nonexistent/ttyACM7\r\n"));
    // The copied program reads the PortSet.ini in its own folder. An empty result means the copy
    // failed.
    const QString program = CliRun::copyInto(folder.path());
    QVERIFY(!program.isEmpty());

    const CliRun run = CliRun::run(arguments, 20000, folder.path(), program);
    // Exit status 3 keeps a port that does not open apart from usage errors (2) and from a device
    // that answers wrongly (1).
    QCOMPARE(run.exitCode, 3);
    QVERIFY(run.out.isEmpty());
    QVERIFY2(run.err.contains("the port cannot be opened: " + reason), run.err.constData());
}

void TestCliUsage::portsListsTheWindowsMap()
{
    QTemporaryDir folder;
    SimulatorProcess sim(folder);
    // The simulator is asked to register its pty as COM7 in folder's PortSet.ini, which the copied
    // program then reads.
    QVERIFY(sim.start({"--register", folder.filePath("PortSet.ini") + ":COM7"}));
    const QString program = CliRun::copyInto(folder.path());
    QVERIFY(!program.isEmpty());

    const CliRun run = CliRun::run({"ports"}, 20000, folder.path(), program);
    QCOMPARE(run.exitCode, 0);
    // A listed port is its COM name, a tab, its path, a tab, and an empty last field.
    const QByteArray line = "COM7\t" + sim.ptyPath().toLocal8Bit() + "\t\n";
    QVERIFY2(run.out.contains(line), run.out.constData());
    QVERIFY(!sim.log().contains("host>")); // listing opens ports but sends nothing
}

// Devices that no [PortMap] entry names get their numbers as a fresh window gives them.
void TestCliUsage::portsListsNumberedDevices()
{
    // These are the real serial devices of this machine; with none, there is nothing to number.
    const QList<SystemPort> devices = systemSerialPorts();
    if (devices.isEmpty())
        QSKIP("this machine has no serial device to number");
    QTemporaryDir folder;
    // The copy sits in an empty folder, so no PortSet.ini names any device and every device is
    // numbered.
    const QString program = CliRun::copyInto(folder.path());
    QVERIFY(!program.isEmpty());

    const CliRun run = CliRun::run({"ports"}, 20000, folder.path(), program);
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(!run.err.contains("no serial port found"), run.err.constData());
    // Each device is listed with its number, or named with the reason it does not open.
    const QByteArray said = run.out + run.err;
    for (const SystemPort &device : devices)
        QVERIFY2(said.contains(device.path.toLocal8Bit()) || said.contains("is not listed"),
                 said.constData());
    // The first numbered device must be COM1, unless the program reports COM1 as not listed.
    QVERIFY2(run.out.startsWith("COM1\t") || run.err.contains("COM1 is not listed"),
             said.constData());
}

QTEST_GUILESS_MAIN(TestCliUsage)
#include "tst_cliusage.moc"

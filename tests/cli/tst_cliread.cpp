// "read" end to end against ks936-sim: the setup file's bytes, JSON, a COM name mapped
// as the window maps it, a silent device, and a read and write round trip.

#include "clirun.h"
#include "nulldevice.h"
#include "simulatorprocess.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

// Each private slot is one QTest case that runs the command-line program as a separate process
// through CliRun against a ks936-sim simulator process; a slot with a _data twin runs once for
// each row that its twin adds.
class TestCliRead : public QObject
{
    Q_OBJECT
private slots:
    void readsTheSetupFile_data();
    void readsTheSetupFile();
    void readsJson();
    void portSettingsAsTheWindowKeepsThem();
    void silentDevice();
    void aLostLineFailsTheReadAndKeepsNoBackup();
    void readThenWriteRoundTrips();
    void outputsAreNotReplaced_data();
    void outputsAreNotReplaced();
    void busyDevicePathNamesItsHolder();
};

namespace {

// A simulator serving the club's settings, kept in a file of the folder.
bool startClubDevice(SimulatorProcess &sim, const QTemporaryDir &folder,
                     const QStringList &extra = {})
{
    // The && stops early: if device.txt cannot be written, the simulator is not started and the
    // caller's QVERIFY fails. Any extra arguments follow the --settings pair.
    return writeFile(folder.filePath("device.txt"), clubSettings()) &&
           sim.start(QStringList{"--settings", folder.filePath("device.txt")} + extra);
}

} // namespace

void TestCliRead::readsTheSetupFile_data()
{
    QTest::addColumn<QString>("output"); // empty: standard output
    // An empty string adds no -o at all, so this row tests the default. The next row passes "-"
    // explicitly, and both must end up on standard output.
    QTest::newRow("standard output") << QString();
    QTest::newRow("dash: standard output") << QStringLiteral("-");
    // This is a relative name. The run is given the folder as its third argument, and the test
    // then looks for club.ini inside that folder.
    QTest::newRow("file") << QStringLiteral("club.ini");
}

void TestCliRead::readsTheSetupFile()
{
    QFETCH(QString, output);
    QTemporaryDir folder;
    SimulatorProcess sim(folder);
    QVERIFY(startClubDevice(sim, folder));

    QStringList arguments{"read", "--port", sim.ptyPath()};
    if (!output.isEmpty())
        arguments << "-o" << output;
    const CliRun run = CliRun::run(arguments, 60000, folder.path());
    QVERIFY2(run.exitCode == 0, run.err.constData());
    // Only the ".ini" row counts as a file. For "" and "-" the expected bytes are compared with
    // run.out instead. The "file" row, for example, reads folder/club.ini and also requires
    // standard output to stay empty.
    const bool toFile = output.endsWith(".ini");
    QCOMPARE(toFile ? readFile(folder.filePath(output)) : run.out, clubSetupFile());
    if (toFile)
        QVERIFY(run.out.isEmpty());
    // A successful read writes nothing to standard error in any row, so added progress or warning
    // text would break all three rows.
    QVERIFY(run.err.isEmpty());
}

void TestCliRead::readsJson()
{
    QTemporaryDir folder;
    SimulatorProcess sim(folder);
    QVERIFY(startClubDevice(sim, folder));
    const CliRun run = CliRun::run({"read", "--json", "--port", sim.ptyPath()}, 60000);
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QJsonParseError error;
    // A parse failure yields an empty object, so the error code is checked next to report that
    // failure rather than a mismatch on every field.
    const QJsonObject fields = QJsonDocument::fromJson(run.out, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    // The values are the ones clubSettings() gives the simulator. Every field is compared as a
    // string, "ssid" and "txTime" included, except "digi", which must be a JSON boolean.
    QCOMPARE(fields.value("callsign").toString(), QStringLiteral("AB1CDE"));
    QCOMPARE(fields.value("ssid").toString(), QStringLiteral("7"));
    QCOMPARE(fields.value("addressMode").toString(), QStringLiteral("STATIC IP"));
    QCOMPARE(fields.value("gateway").toString(), QStringLiteral("10.0.0.1"));
    QCOMPARE(fields.value("comment").toString(), QStringLiteral("Club gate, 2m"));
    QCOMPARE(fields.value("txTime").toString(), QStringLiteral("0900"));
    QCOMPARE(fields.value("backlight").toString(), QStringLiteral("ON"));
    QCOMPARE(fields.value("digi").toBool(), true);
    QCOMPARE(fields.value("frequency").toString(), QStringLiteral("144.8000"));
    QCOMPARE(fields.value("version").toString(), QStringLiteral("KS936 SIM 1.0"));
}

void TestCliRead::portSettingsAsTheWindowKeepsThem()
{
    QTemporaryDir folder;
    SimulatorProcess sim(folder);
    const QString portSettings = folder.filePath("PortSet.ini");
    QVERIFY(writeFile(portSettings, "[PortSet]\r\npar5=COM9\r\n"));
    // --register adds a COM7 entry for the simulator's terminal to PortSet.ini, which the check
    // below confirms, while par5 still names COM9.
    QVERIFY(startClubDevice(sim, folder, {"--register", portSettings + ":COM7"}));
    // The program is copied into the folder so that PortSet.ini sits beside it. An empty path
    // means the copy did not happen.
    const QString program = CliRun::copyInto(folder.path());
    QVERIFY(!program.isEmpty());
    // This snapshot lets the test show that the first read leaves the file unchanged byte for
    // byte.
    const QByteArray before = readFile(portSettings);
    QVERIFY(before.contains("COM7=" + sim.ptyPath().toLocal8Bit()));

    // A device path needs no port map, and leaves the window's port choice alone.
    CliRun run = CliRun::run({"read", "--port", sim.ptyPath()}, 60000, folder.path(), program);
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QCOMPARE(readFile(portSettings), before);

    // COM7 is the device PortSet.ini beside the program maps it to; a successful read
    // remembers the port, as the window's does.
    run = CliRun::run({"read", "--port", "COM7"}, 60000, folder.path(), program);
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QCOMPARE(run.out, clubSetupFile());
    // par5 held COM9 before, so finding par5=COM7 shows that the read wrote the port choice back.
    QVERIFY(readFile(portSettings).contains("par5=COM7"));
}

void TestCliRead::silentDevice()
{
    QTemporaryDir folder;
    SimulatorProcess sim(folder);
    // Both the setup request and the read command are ignored, so no try gets any answer.
    QVERIFY(sim.start({"--ignore", "SETUP#", "--ignore", "AT+READ#"}));
    const CliRun run = CliRun::run({"read", "--port", sim.ptyPath()}, 90000);
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.out.isEmpty()); // no partial or empty setup file
    QVERIFY2(run.err.contains("the device on " + sim.ptyPath().toLocal8Bit() + " did not answer"),
             run.err.constData());
    // The read is sent exactly twenty times before the program gives up, so changing the retry
    // count changes this number.
    QCOMPARE(sim.logCount("host> AT+READ#"), 20);
}

void TestCliRead::aLostLineFailsTheReadAndKeepsNoBackup()
{
    QTemporaryDir folder;
    SimulatorProcess sim(folder);
    QVERIFY(writeFile(folder.filePath("device.txt"), "callsign=LOST1\nssid=3\n"));
    // --omit-line drops the PASS: line from what the simulator sends, so one field never arrives.
    QVERIFY(sim.start({"--settings", folder.filePath("device.txt"), "--omit-line", "PASS:"}));
    const CliRun run = CliRun::run({"read", "--port", sim.ptyPath()});
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.out.isEmpty());
    // The missing field is reported by its name, "Pass", and no setup file reaches standard
    // output. The backup folder checked next is named from the callsign and SSID, LOST1 and 3.
    QVERIFY2(run.err.contains("not every setting came from the device on " +
                              sim.ptyPath().toLocal8Bit() + "; missing: Pass"),
             run.err.constData());
    // Settings kept from it would put an empty passcode back on the device.
    QVERIFY(!QDir(CliRun::dataHome() + "/ks936-config/backups/LOST1-3").exists());
}

void TestCliRead::readThenWriteRoundTrips()
{
    QTemporaryDir folder;
    SimulatorProcess club(folder);
    QVERIFY(startClubDevice(club, folder));
    QTemporaryDir otherFolder;
    SimulatorProcess factory(otherFolder);
    // Nothing is written to this device.txt beforehand. After the write below, the simulator's
    // file must hold the club's settings.
    QVERIFY(factory.start({"--settings", otherFolder.filePath("device.txt")}));

    const QString saved = folder.filePath("saved.ini");
    // This is the first hop of the round trip: the club device goes to saved.ini, saved.ini goes
    // to the factory device, and the factory device is read back to standard output.
    CliRun run = CliRun::run({"read", "--port", club.ptyPath(), "-o", saved}, 60000);
    QVERIFY2(run.exitCode == 0, run.err.constData());
    run = CliRun::run({"write", saved, "--port", factory.ptyPath()}, 60000);
    QVERIFY2(run.exitCode == 0, run.err.constData());
    run = CliRun::run({"read", "--port", factory.ptyPath()}, 60000);
    QVERIFY2(run.exitCode == 0, run.err.constData());

    // The factory device must read back, byte for byte, what was saved from the club device.
    QCOMPARE(run.out, readFile(saved));
    // WiFi lines are stripped on both sides because a setup file carries no WiFi credentials.
    QCOMPARE(withoutWifi(readFile(otherFolder.filePath("device.txt"))),
             withoutWifi(clubSettings()));
}

// A device or FIFO given as -o or --trace is written into; a link another user left in a
// shared folder is not followed.
void TestCliRead::outputsAreNotReplaced_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("target"); // FIFO, LINK, NULL: made by the test
    // NULL, FIFO and LINK are markers that the test body swaps for a real path before the run.
    QTest::newRow("-o null device") << "-o"
                                    << "NULL";
    QTest::newRow("--trace null device") << "--trace"
                                         << "NULL";
    QTest::newRow("-o FIFO") << "-o"
                             << "FIFO";
    QTest::newRow("-o another user's link in a shared folder") << "-o"
                                                               << "LINK";
    QTest::newRow("--trace another user's link in a shared folder") << "--trace"
                                                                    << "LINK";
}

void TestCliRead::outputsAreNotReplaced()
{
    QFETCH(QString, option);
    QFETCH(QString, target);
    // The LINK rows need root, since only root can lchown the link to user 65534 below.
    if (target == "LINK" && ::geteuid() != 0)
        QSKIP("only root can give a link to another user");
    QTemporaryDir folder;
    SimulatorProcess sim(folder);
    QVERIFY(startClubDevice(sim, folder));
    // The reader is declared out here so that the FIFO's reader keeps running until the end of the
    // test.
    QProcess reader;
    const QString victim = folder.filePath("victim.txt");
    NullDevice null;
    if (target == "NULL") {
        // An empty path from NullDevice means no device node could be made, so the row is skipped.
        target = null.path();
        if (target.isEmpty())
            QSKIP("no device node can be made here");
    } else if (target == "FIFO") {
        target = folder.filePath("fifo");
        QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
        // cat opens the FIFO for reading before the program runs. Opening a FIFO for writing waits
        // for a reader, so without cat the program's write would block.
        reader.start("cat", {target});
        QVERIFY(reader.waitForStarted());
    } else if (target == "LINK") {
        const QString shared = folder.filePath("tmp");
        QVERIFY(QDir().mkdir(shared));
        // 01777 makes the folder writable by everyone and sets the sticky bit, as a shared
        // temporary folder has.
        QCOMPARE(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
        QVERIFY(writeFile(victim, "the victim's own bytes"));
        target = shared + "/out.txt";
        QVERIFY(QFile::link(victim, target));
        // lchown changes the owner of the link itself, not of victim.txt, so the link belongs to a
        // user other than the one running the program.
        QCOMPARE(::lchown(QFile::encodeName(target).constData(), 65534, 65534), 0); // nobody
    }

    const CliRun run = CliRun::run({"read", "--port", sim.ptyPath(), option, target}, 60000);
    // Only the LINK rows' target ends in out.txt. Those rows must fail with status 2 and leave
    // victim.txt as it was.
    if (target.endsWith("out.txt")) {
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains(target.toLocal8Bit() +
                                  "\": it is a symbolic link that another user made in the "
                                  "shared folder"),
                 run.err.constData());
        QCOMPARE(readFile(victim), QByteArray("the victim's own bytes"));
        return;
    }
    QVERIFY2(run.exitCode == 0, run.err.constData());
    struct stat status = {};
    // lstat examines the path itself, so a node replaced by a regular file or a link would fail
    // the checks that follow.
    QCOMPARE(::lstat(QFile::encodeName(target).constData(), &status), 0);
    if (target == null.path()) {
        // The null device must still be a character device after being written into.
        QVERIFY(null.isCharacterDevice());
        return;
    }
    QVERIFY(S_ISFIFO(status.st_mode));
    // cat ends when the program closes the FIFO's writing end, and what it read must be the whole
    // setup file.
    QVERIFY(reader.waitForFinished(10000));
    QCOMPARE(reader.readAllStandardOutput(), clubSetupFile());
}

// The device path a script names is explained as doctor and a COM name explain it: the
// program that holds it.
void TestCliRead::busyDevicePathNamesItsHolder()
{
    QTemporaryDir folder;
    SimulatorProcess sim(folder);
    QVERIFY(sim.start());
    // The test opens the terminal first, so the program finds the port in use.
    QSerialPort holder(sim.ptyPath());
    QVERIFY2(holder.open(QIODevice::ReadWrite), qPrintable(holder.errorString()));

    const CliRun run = CliRun::run({"read", "--port", sim.ptyPath()}, 30000);
    // A busy port gives status 3, and the message names this test process as the holder, with its
    // own pid.
    QCOMPARE(run.exitCode, 3);
    QVERIFY2(run.err.contains("held by tst_cliread (pid " +
                              QByteArray::number(QCoreApplication::applicationPid()) + ")"),
             run.err.constData());
    // A device path was given, not a COM name, so no [PortMap] text belongs in the message.
    QVERIFY(!run.err.contains("[PortMap]"));
    // No host> line in the simulator's log means nothing was sent to the device.
    QVERIFY(!sim.log().contains("host>"));
}

QTEST_GUILESS_MAIN(TestCliRead)
#include "tst_cliread.moc"

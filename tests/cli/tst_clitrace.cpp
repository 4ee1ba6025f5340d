// ks936-cli --trace end to end against ks936-sim: the log of a read and of an update, a
// trace that cannot be written, and a command that uses no line.

#include "clirun.h"
#include "fullfilesystem.h"
#include "simulatorprocess.h"
#include "testbytes.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// Each slot runs ks936-cli as a separate process with --trace and reads back the file it wrote;
// every slot but commandWithoutTheLine first starts ks936-sim in a temporary folder for the
// command to talk to.
class TestCliTrace : public QObject
{
    Q_OBJECT
private slots:
    void readIsTraced();
    void flashIsTraced();
    void secrets_data();
    void secrets();
    void traceThatCannotBeWrittenStopsTheCommand();
    void fullDiskKeepsTheEarlierFile_data();
    void fullDiskKeepsTheEarlierFile();
    void commandWithoutTheLine();
};

namespace {

// The log's entry lines (after the header's blank line), each checked for its form, the
// times in order.
QStringList entryLines(const QString &log)
{
    // The header ends at the first blank line, so the entries begin two characters after the first
    // "\n\n". A log with no blank line, or whose last line has no line end, gives an empty list,
    // which every caller treats as a failure.
    const qsizetype start = log.indexOf(QStringLiteral("\n\n"));
    if (start < 0 || !log.endsWith('\n'))
        return {};
    // chopped(1) drops the final line end, so split does not add an empty last entry that would
    // then fail the form check.
    const QStringList lines = log.mid(start + 2).chopped(1).split('\n');
    // An entry is optional leading spaces, whole seconds, a dot, exactly three digits of
    // milliseconds, one of the markers "->", "<-" or "--", a space and some text.
    static const QRegularExpression form(QStringLiteral("^ *(\\d+)\\.(\\d{3}) (->|<-|--) .+$"));
    // Starting below any real time means the first entry always passes the order check.
    std::int64_t previous = -1;
    for (const QString &line : lines) {
        const QRegularExpressionMatch match = form.match(line);
        // On a bad line the list holds one diagnostic line instead of the entries. hasLine then
        // fails, and readIsTraced's first-line check prints the line at fault.
        if (!match.hasMatch())
            return {QStringLiteral("malformed: ") + line};
        // For example, "  12.045 -> X" gives 12 * 1000 + 45 = 12045 ms. Two equal times pass; only
        // a time that goes back is reported.
        const std::int64_t time = match.captured(1).toLongLong() * 1000 + match.captured(2).toInt();
        if (time < previous)
            return {QStringLiteral("out of order: ") + line};
        previous = time;
    }
    return lines;
}

// Matches on the end of the line, so the time in front is ignored. Callers include the leading
// space and the marker, so the direction is part of the match.
bool hasLine(const QStringList &lines, const QString &end)
{
    return std::any_of(lines.begin(), lines.end(),
                       [&](const QString &line) { return line.endsWith(end); });
}

} // namespace

void TestCliTrace::readIsTraced()
{
    QTemporaryDir folder;
    SimulatorProcess sim(folder);
    // device.txt seeds the simulator with the club's settings, so the read returns exactly
    // clubSetupFile().
    QVERIFY(writeFile(folder.filePath("device.txt"), clubSettings()));
    QVERIFY(sim.start({"--settings", folder.filePath("device.txt")}));
    const QString trace = folder.filePath("trace.txt");

    const CliRun run = CliRun::run(
        {"read", "--port", sim.ptyPath(), "-o", folder.filePath("club.ini"), "--trace", trace});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QCOMPARE(readFile(folder.filePath("club.ini")), clubSetupFile());

    const QString log = QString::fromUtf8(readFile(trace));
    // The header must name the program with its built-in version and the port path as given,
    // followed by the start of the recording line.
    QVERIFY2(
        log.startsWith(QStringLiteral("KS936 Config traffic log\nProgram: ks936-cli " KS936_VERSION
                                      "\nPort: %1\nRecording began: ")
                           .arg(sim.ptyPath())),
        qPrintable(log));
    const QStringList lines = entryLines(log);
    // If entryLines refused the log, its single "malformed" or "out of order" line lands here as
    // the first line.
    QVERIFY2(!lines.isEmpty() && !lines.first().startsWith("malformed") &&
                 !lines.first().startsWith("out of order"),
             qPrintable(lines.value(0)));
    QVERIFY2(hasLine(lines, " -> SETUP#<CR><LF>"), qPrintable(log));
    QVERIFY(hasLine(lines, " <- CONNECT<CR><LF>"));
    QVERIFY(hasLine(lines, " -> AT+READ#<CR><LF>"));
    // Each line of the setup file came from the device as it stands there.
    for (const QByteArray &line : clubSetupFile().split('\n')) {
        // Only lines with a colon are setting lines; section headers and blank lines are skipped.
        // trimmed() removes the CR, because the trace writes control characters as the literal
        // text <CR><LF>.
        if (line.contains(':'))
            QVERIFY2(hasLine(lines, " <- " + QString::fromLatin1(line.trimmed()) + "<CR><LF>"),
                     line.constData());
    }
    QVERIFY(hasLine(lines, " <- READ END<CR><LF>"));
    // The port appears as COM1, with the pty path in parentheses.
    QVERIFY(hasLine(
        lines, QStringLiteral(" -- Read data on COM1 (%1) ended: succeeded").arg(sim.ptyPath())));
    // Saving club.ini must be the last entry, coming after the read has ended.
    QVERIFY(lines.last().endsWith(" -- Save file ended: succeeded"));
}

void TestCliTrace::flashIsTraced()
{
    QTemporaryDir folder;
    SimulatorProcess sim(folder);
    QVERIFY(sim.start());
    // 6000 bytes is above the flash size minimum and fills two whole blocks and a part block.
    QVERIFY(writeFile(folder.filePath("new.bin"), randomBytes(6000, 8)));
    const QString trace = folder.filePath("trace.txt");

    const CliRun run = CliRun::run(
        {"flash", folder.filePath("new.bin"), "--port", sim.ptyPath(), "--trace", trace});
    QVERIFY2(run.exitCode == 0, run.err.constData());

    const QString log = QString::fromUtf8(readFile(trace));
    const QStringList lines = entryLines(log);
    QVERIFY2(hasLine(lines, " -> AT+RESET#<CR><LF>"), qPrintable(log));
    QVERIFY(hasLine(lines, " <- eeram reset<CR><LF>"));
    QVERIFY(hasLine(lines, " -> REBOOT#<CR><LF>"));
    // Loader traffic is logged as hex bytes with a description, not as text lines.
    QVERIFY(hasLine(lines, " -> loader probe: 5F 00 00 F5"));
    QVERIFY(hasLine(lines, " <- loader reply E5: ready"));
    // 6 000 bytes: 2 whole blocks (02) and a part block of 1 904 bytes (07 70).
    QVERIFY(hasLine(lines, " -> loader header: 5E 07 70 02 E5 (an image of 6 000 bytes: 3 "
                           "blocks)"));
    // Each of the three block lines is looked for by its number, and all of them must name 2 049
    // bytes, the part block too.
    for (int block = 1; block <= 3; ++block) {
        QVERIFY2(std::any_of(lines.begin(), lines.end(),
                             [&](const QString &line) {
                                 return line.contains(
                                     QStringLiteral(" -> block %1 of 3: 2 049 bytes, ").arg(block));
                             }),
                 qPrintable(log));
    }
    // The update's summary, with its count of blocks sent, must be the trace's last entry.
    QVERIFY(lines.last().endsWith(
        QStringLiteral(" -- update on COM1 (%1) ended: succeeded, 3 of 3 blocks sent")
            .arg(sim.ptyPath())));
}

// The WiFi password is <hidden> in a trace unless --trace-secrets asks for it; the
// APRS-IS passcode of a read stays.
void TestCliTrace::secrets_data()
{
    // Each row gives the command's own arguments; secrets() adds the port and trace options.
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<QString>("line");      // a line the trace has
    QTest::addColumn<QByteArray>("absent"); // what it never holds
    const QStringList wifi{"wifi", "--ssid", "clubnet", "--pass", "s3cret!pw"};
    // absent is a prefix of the password, so even a partly written password would be caught.
    QTest::newRow("wifi") << wifi << " -> AT+WIFI,clubnet,<hidden>#<CR><LF>"
                          << QByteArray("s3cret");
    QTest::newRow("wifi, --trace-secrets")
        << wifi + QStringList{"--trace-secrets"} << " -> AT+WIFI,clubnet,s3cret!pw#<CR><LF>"
        << QByteArray("<hidden>");
    // The read row checks that the device's passcode line is logged in full and that nothing in
    // the trace is hidden.
    QTest::newRow("read") << QStringList{"read"} << " <- PASS:23456<CR><LF>"
                          << QByteArray("<hidden>");
}

void TestCliTrace::secrets()
{
    QFETCH(QStringList, command);
    QFETCH(QString, line);
    QFETCH(QByteArray, absent);
    QTemporaryDir folder;
    SimulatorProcess sim(folder);
    QVERIFY(writeFile(folder.filePath("device.txt"), clubSettings()));
    QVERIFY(sim.start({"--settings", folder.filePath("device.txt")}));
    const QString trace = folder.filePath("trace.txt");

    const CliRun run =
        CliRun::run(command + QStringList{"--port", sim.ptyPath(), "--trace", trace});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    const QByteArray log = readFile(trace);
    QVERIFY2(hasLine(entryLines(QString::fromUtf8(log)), line), log.constData());
    // absent is searched in the raw bytes of the whole file, header included, not only in the
    // entries.
    QVERIFY2(!log.contains(absent), log.constData());
}

void TestCliTrace::traceThatCannotBeWrittenStopsTheCommand()
{
    QTemporaryDir folder;
    SimulatorProcess sim(folder);
    QVERIFY(sim.start());
    // The parent folder does not exist, so the trace file cannot be created.
    const QString trace = folder.filePath("no such folder/trace.txt");

    const CliRun run = CliRun::run({"restart", "--port", sim.ptyPath(), "--trace", trace});
    // Exit status 2 is the same status that usage errors give.
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(
        run.err.startsWith(
            QStringLiteral("ks936-cli: --trace: cannot write \"%1\": ").arg(trace).toLocal8Bit()),
        run.err.constData());
    QVERIFY(!QFile::exists(trace));
    // The simulator logged nothing from the host, so the command stopped before anything was sent.
    QCOMPARE(sim.logCount("host>"), 0);

    // A --trace with no file name after it is refused with the same status.
    const CliRun noName = CliRun::run({"restart", "--port", sim.ptyPath(), "--trace"});
    QCOMPARE(noName.exitCode, 2);
}

// On a file system that is really full, the -o and --trace files that were there stay
// whole, and the message gives the system's reason.
void TestCliTrace::fullDiskKeepsTheEarlierFile_data()
{
    // Each row names the option that gets the file on the full disk, and a part of the message
    // that this option's failure must print.
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("says");
    QTest::newRow("-o") << "-o"
                        << "Cannot save the setup file";
    QTest::newRow("--trace") << "--trace"
                             << "--trace: cannot write";
}

void TestCliTrace::fullDiskKeepsTheEarlierFile()
{
    QFETCH(QString, option);
    QFETCH(QString, says);
    FullFileSystem disk;
    // FullFileSystem reports whether it managed to mount; without root it cannot.
    if (!disk.isMounted())
        QSKIP("a file system that is full for another process needs root, to mount a tmpfs");
    QTemporaryDir folder;
    SimulatorProcess sim(folder);
    QVERIFY(writeFile(folder.filePath("device.txt"), clubSettings()));
    QVERIFY(sim.start({"--settings", folder.filePath("device.txt")}));
    const QString file = disk.filePath("earlier.txt");
    // The file is written before the disk is filled, so it exists with known content when the
    // command tries to replace it.
    QVERIFY(writeFile(file, "what the file held before"));
    QVERIFY(disk.fill());

    // The same file goes to whichever option the row names, so either the setup file or the trace
    // must be written to a disk with no space left.
    const CliRun run = CliRun::run({"read", "--port", sim.ptyPath(), option, file});
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(says.toLocal8Bit()), run.err.constData());
    QVERIFY2(run.err.contains("No space left on device"), run.err.constData());
    // Space is freed before the checks, so reading the file back is not affected by the full disk.
    disk.empty();
    QCOMPARE(readFile(file), QByteArray("what the file held before"));
    // No other file is left in the disk's folder after the failed write.
    QCOMPARE(disk.entries(), QStringList{"earlier.txt"});
}

void TestCliTrace::commandWithoutTheLine()
{
    QTemporaryDir folder;
    const QString trace = folder.filePath("trace.txt");
    // passcode works from a callsign alone and gets no --port, so the trace has no line to record.
    const CliRun run = CliRun::run({"passcode", "N0CALL", "--trace", trace});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QVERIFY(!run.out.isEmpty());
    const QString log = QString::fromUtf8(readFile(trace));
    QVERIFY2(log.startsWith("KS936 Config traffic log\n"), qPrintable(log));
    // With no port given, the header reads "none".
    QVERIFY(log.contains("\nPort: none\n"));
    QVERIFY(log.contains("\nEntries: 0 kept, 0 earlier ones dropped"));
    // The log ends with the header's blank line, after a full stop, with no entries after it.
    QVERIFY(log.endsWith(".\n\n"));
}

QTEST_GUILESS_MAIN(TestCliTrace)
#include "tst_clitrace.moc"

// ks936-cli check and passcode, run as a script runs them: the findings of a setup file
// as "Load file" reads it, the exit status they give, and the passcode of a callsign.

#include "clirun.h"
#include "simulatorprocess.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The club's setup file with some of its lines replaced: each entry's key ("PASS:")
// finds the line, which then reads key and value.
QByteArray clubFileWith(const QList<std::pair<QByteArray, QByteArray>> &changes)
{
    // The setup file uses CR LF line ends, so splitting on '\n' leaves a '\r' at the end of every
    // line, and a replaced line has it put back. Every line starting with the key is replaced,
    // duplicates included; a key that starts no line adds nothing. Entries apply in list order, so
    // a later entry for the same key wins.
    QList<QByteArray> lines = clubSetupFile().split('\n');
    for (const auto &[key, value] : changes) {
        for (QByteArray &line : lines) {
            if (line.startsWith(key))
                line = key + value + '\r';
        }
    }
    // Joining on '\n' gives back CR LF ends throughout.
    return lines.join('\n');
}

// The club's file with a callsign and passcode that belong together and a full
// position: nothing to find.
QByteArray cleanClubFile()
{
    // A callsign and passcode that belong together clear the Callsign and Pass warnings that the
    // club file as it stands gives, as strictWrite's first row shows.
    return clubFileWith({{"CALLSIGN:", "BG7ZDQ-10"},
                         {"PASS:", "17070"},
                         {"POSITION:", "!5130.00N/00007.00W&PHG5132"}});
}

} // namespace

class TestCliCheck : public QObject
{
    Q_OBJECT
private slots:
    void helpNamesBothCommands();
    void findingsAndExitStatus_data();
    void findingsAndExitStatus();
    void unusableFile_data();
    void unusableFile();
    void passcode_data();
    void passcode();
    void strictWrite_data();
    void strictWrite();
    void strictBelongsToWrite();
    void readJsonCarriesTheFindings();
};

void TestCliCheck::helpNamesBothCommands()
{
    // CliRun::run with no timeout given, unlike the calls elsewhere that pass one.
    const CliRun help = CliRun::run({"--help"});
    QCOMPARE(help.exitCode, 0);
    // Each phrase is checked on its own, and the failure message names the one missing.
    for (const char *word : {"check FILE", "passcode CALLSIGN", "field: severity: text",
                             "(suggested: \"VALUE\")", "check: at least one warning"})
        QVERIFY2(help.out.contains(word), word);
}

void TestCliCheck::findingsAndExitStatus_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<int>("exitCode");

    // No finding prints nothing at all and gives status 0.
    QTest::newRow("nothing found") << cleanClubFile() << QByteArray() << 0;
    // Only a warning turns the status to 1; this row's one finding is a note, so the status stays
    // 0.
    QTest::newRow("a note alone leaves the status 0")
        << clubFileWith({{"CALLSIGN:", "BG7ZDQ-10"},
                         {"PASS:", "17070"},
                         {"POSITION:", "!5130.00N/00007.00W&"},
                         {"FREQ:", "145.0000"}})
        << QByteArray("Tx/Rx: note: Not a usual APRS channel. Usual: 144.390 North America; "
                      "144.800 Europe, Africa and Russia; 144.640 China; 144.660 Japan; "
                      "145.175 Australia; 144.575 New Zealand; 145.570 Brazil\n")
        << 0;
    // The window's defaults, saved to a file.
    QTest::newRow("the window's defaults")
        << readFile(QFINDTESTDATA("../setupfile/default-setup.ini"))
        << QByteArray("Callsign: warning: NOCALL is a placeholder: enter your own callsign\n"
                      "Pass: warning: Not the passcode of NOCALL (suggested: \"12960\")\n")
        << 1;
    // Read as "Load file" reads it: the SSID after the callsign's first "-", the path's
    // code turned into its list text, and the address rows into their boxes.
    QTest::newRow("the mistakes users make")
        << clubFileWith({{"CALLSIGN:", "BG7ZDQ--01"},
                         {"PASS:", "12345"},
                         {"POSITION:", "!51.5N/0.1167W-"},
                         {"FREQ:", "14.39"},
                         {"MASK:", "255,0,255,0"},
                         {"GATE:", "10,1,0,1"},
                         {"FILTER:", "r/51/0"},
                         {"PATH:", "3"}})
        << QByteArray("SSID: warning: Only the number, without \"-\" or spaces (suggested: \"1\")\n"
                      "Pass: warning: Not the passcode of BG7ZDQ (suggested: \"17070\")\n"
                      "Posi+Comment: warning: Latitude is not in the form ddmm.hhN or ddmm.hhS "
                      "(suggested: \"!5130.00N/00007.00W-\")\n"
                      "Tx/Rx: warning: Outside the 2 m band (144 to 148 MHz) "
                      "(suggested: \"144.3900\")\n"
                      "Filter: warning: \"r/51/0\" should read r/lat/lon/dist\n"
                      "Path: note: 3 hops: many digipeaters drop a path of more than two "
                      "(suggested: \"WIDE1-1WIDE2-1\")\n"
                      "Mask box 3: warning: A mask is ones, then zeros: 255.255.255.0, not "
                      "255.0.255.0\n")
        << 1;
    // The device's own list item is at most a note.
    QTest::newRow("the device's path of three hops")
        << clubFileWith({{"CALLSIGN:", "BG7ZDQ-10"},
                         {"PASS:", "17070"},
                         {"POSITION:", "!5130.00N/00007.00W&"},
                         {"PATH:", "3"}})
        << QByteArray("Path: note: 3 hops: many digipeaters drop a path of more than two "
                      "(suggested: \"WIDE1-1WIDE2-1\")\n")
        << 0;
    // What "write" could not send as it stands is found, each character named.
    QTest::newRow("a comment in Chinese, a tab in the status")
        << clubFileWith({{"CALLSIGN:", "BG7ZDQ-10"},
                         {"PASS:", "17070"},
                         {"POSITION:", "!5130.00N/00007.00W&\xE6\xAD\xA6\xE6\xB1\x89"},
                         {"COMMENT TEXT:", "Club\tgate"}})
        << QByteArray("Posi+Comment: warning: The serial line cannot carry "
                      "\"\xE6\xAD\xA6\xE6\xB1\x89\": the write leaves this setting out "
                      "(suggested: \"!5130.00N/00007.00W&\")\n"
                      "Status: warning: The write leaves out the control characters <TAB> "
                      "(suggested: \"Clubgate\")\n")
        << 1;
    QTest::newRow("a static address at the subnet's end")
        << clubFileWith({{"CALLSIGN:", "BG7ZDQ-10"},
                         {"PASS:", "17070"},
                         {"POSITION:", "!5130.00N/00007.00W&"},
                         {"IP:", "10,0,255,255"}})
        << QByteArray("IP box 4: warning: 10.0.255.255 is the subnet's broadcast address\n") << 1;
    // With DHCP set as "1#", the IP boxes are not judged, so even 300 in the first box gives no
    // finding.
    QTest::newRow("addresses are not judged with DHCP")
        << clubFileWith({{"CALLSIGN:", "BG7ZDQ-10"},
                         {"PASS:", "17070"},
                         {"POSITION:", "!5130.00N/00007.00W&"},
                         {"DHCP:", "1#"},
                         {"IP:", "300,0,0,0"}})
        << QByteArray() << 0;
}

void TestCliCheck::findingsAndExitStatus()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, out);
    QFETCH(int, exitCode);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("club.ini"));
    // A file read from disk for a row that comes back empty fails here, not later as a confusing
    // difference in the output.
    QVERIFY(!file.isEmpty());
    QVERIFY(writeFile(path, file));

    const CliRun run = CliRun::run({"check", path}, 30000);
    QVERIFY(run.finished);
    // Compared byte for byte: the order of the findings and their wording are part of what is
    // tested.
    QCOMPARE(run.out, out);
    QVERIFY2(run.err.isEmpty(), run.err.constData());
    QCOMPARE(run.exitCode, exitCode);
    // check only reads the file; its bytes are the same afterwards.
    QCOMPARE(readFile(path), file); // looked at, not changed
}

void TestCliCheck::unusableFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("says");
    // A file that does not exist is reported by name.
    QTest::newRow("missing") << "missing.ini" << QByteArray("missing.ini");
    QTest::newRow("not a setup file")
        << "notes.ini" << QByteArray("it is not a setup file: it has no \"CALLSIGN:\" line");
    QTest::newRow("a setup file without its filter")
        << "partial.ini" << QByteArray("it has no \"FILTER:\" line");
}

void TestCliCheck::unusableFile()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, says);
    QTemporaryDir folder;
    // Written for every row, though each row uses only one of the files.
    QVERIFY(writeFile(folder.filePath("notes.ini"), "callsign and passcode to do\n"));
    QByteArray partial = clubSetupFile();
    // Removes the whole FILTER line, CR LF included, by taking the length of that exact text; the
    // club file's line has to read just that.
    partial.remove(partial.indexOf("FILTER:"), qstrlen("FILTER:r/51/0/50\r\n"));
    QVERIFY(writeFile(folder.filePath("partial.ini"), partial));

    const CliRun run = CliRun::run({"check", folder.filePath(name)}, 30000);
    // An unusable file gives status 2 and nothing on standard output, unlike the 1 of a file with
    // warnings.
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.out.isEmpty());
    QVERIFY2(run.err.contains("check: cannot use"), run.err.constData());
    QVERIFY2(run.err.contains(says), run.err.constData());
}

void TestCliCheck::passcode_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err"); // a part of it
    // Each row names the arguments, the status, the exact standard output and a piece that
    // standard error must contain.
    QTest::newRow("N0CALL") << QStringList{"passcode", "N0CALL"} << 0 << QByteArray("13023\n")
                            << QByteArray();
    // Small letters and the SSID give the same passcode as BG7ZDQ-10 elsewhere in these tests.
    QTest::newRow("SSID and small letters")
        << QStringList{"passcode", "bg7zdq-9"} << 0 << QByteArray("17070\n") << QByteArray();
    QTest::newRow("K1A") << QStringList{"passcode", "K1A"} << 0 << QByteArray("31187\n")
                         << QByteArray();
    QTest::newRow("not a callsign") << QStringList{"passcode", "BG7 ZDQ"} << 2 << QByteArray()
                                    << QByteArray("\"BG7 ZDQ\" is not a callsign");
    QTest::newRow("empty") << QStringList{"passcode", ""} << 2 << QByteArray()
                           << QByteArray("\"\" is not a callsign");
    QTest::newRow("no callsign") << QStringList{"passcode"} << 2 << QByteArray()
                                 << QByteArray("passcode needs CALLSIGN");
    // Options that belong to other commands are usage errors with status 2.
    QTest::newRow("no port needed") << QStringList{"passcode", "K1A", "--port", "COM1"} << 2
                                    << QByteArray() << QByteArray("passcode takes no --port");
    QTest::newRow("check needs its file")
        << QStringList{"check"} << 2 << QByteArray() << QByteArray("check needs FILE");
}

void TestCliCheck::passcode()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    const CliRun run = CliRun::run(arguments, 30000);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.out, out);
    // An empty expected piece is contained in any QByteArray, so the rows that expect success do
    // not test standard error.
    QVERIFY2(run.err.contains(err), run.err.constData());
}

void TestCliCheck::strictWrite_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("sent");
    // The club file as it stands has warnings, among them a passcode that is not its callsign's.
    QTest::newRow("warnings: refused") << clubSetupFile() << false;
    QTest::newRow("nothing found: written") << cleanClubFile() << true;
    QTest::newRow("a comment the line cannot carry: refused")
        << clubFileWith({{"CALLSIGN:", "BG7ZDQ-10"},
                         {"PASS:", "17070"},
                         {"POSITION:", "!5130.00N/00007.00W&\xE6\xAD\xA6\xE6\xB1\x89"}})
        << false;
    // A note alone does not stop a strict write, the same as it leaves check's status at 0.
    QTest::newRow("the device's path of three hops: written")
        << clubFileWith({{"CALLSIGN:", "BG7ZDQ-10"},
                         {"PASS:", "17070"},
                         {"POSITION:", "!5130.00N/00007.00W&"},
                         {"PATH:", "3"}})
        << true;
    QTest::newRow("a note alone: written") << clubFileWith({{"CALLSIGN:", "BG7ZDQ-10"},
                                                            {"PASS:", "17070"},
                                                            {"POSITION:", "!5130.00N/00007.00W&"},
                                                            {"FREQ:", "145.0000"}})
                                           << true;
}

// write --strict refuses a file with warnings before the port is touched, and prints the
// findings as check prints them; without a warning it writes as write does.
void TestCliCheck::strictWrite()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, sent);
    QTemporaryDir folder;
    SimulatorProcess sim(folder);
    // This simulator starts without a settings file, unlike the ones in the JSON and diff tests.
    QVERIFY(sim.start());
    const QString path = folder.filePath("club.ini");
    QVERIFY(writeFile(path, file));

    // check runs first on the same file so the refused write's output can be compared with it.
    const CliRun check = CliRun::run({"check", path}, 30000);
    const CliRun run = CliRun::run({"write", path, "--strict", "--port", sim.ptyPath()}, 60000);
    QVERIFY(run.finished);
    if (sent) {
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QVERIFY(run.out.isEmpty() && run.err.isEmpty());
        // The simulator's log shows the write reached the device.
        QVERIFY(sim.waitForLog("host> AT+FREQ,"));
        return;
    }
    // The refusal and check share status 1 and the same findings text.
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(check.exitCode, 1);
    QVERIFY(!run.out.isEmpty());
    QCOMPARE(run.out, check.out);
    QVERIFY2(run.err.contains("write: not sent: --strict, and the APRS checks find warnings"),
             run.err.constData());
    // Not one host line in the simulator's log: the port was never written to.
    QCOMPARE(sim.logCount("host>"), 0);
}

void TestCliCheck::strictBelongsToWrite()
{
    // read rejects --strict with status 2 as a usage error.
    const CliRun read = CliRun::run({"read", "--strict", "--port", "COM1"}, 30000);
    QCOMPARE(read.exitCode, 2);
    QVERIFY2(read.err.contains("read takes no --strict"), read.err.constData());
    const CliRun help = CliRun::run({"--help"});
    for (const char *words : {"write FILE --port P [--strict]", "--strict", "\"findings\""})
        QVERIFY2(help.out.contains(words), words);
}

// read --json's findings are check's findings of the same settings, with the field's
// designer name besides its caption.
void TestCliCheck::readJsonCarriesTheFindings()
{
    QTemporaryDir folder;
    SimulatorProcess sim(folder);
    QVERIFY(writeFile(folder.filePath("device.txt"), clubSettings()));
    QVERIFY(sim.start({"--settings", folder.filePath("device.txt")}));
    // --json turns the settings read from the simulator into a JSON object on standard output.
    const CliRun run = CliRun::run({"read", "--json", "--port", sim.ptyPath()}, 60000);
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QJsonParseError error;
    const QJsonObject fields = QJsonDocument::fromJson(run.out, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    // The callsign field holds the callsign without its SSID.
    QCOMPARE(fields.value("callsign").toString(), QStringLiteral("AB1CDE"));
    const QJsonArray findings = fields.value("findings").toArray();
    QVERIFY(!findings.isEmpty());

    QByteArray asCheckPrintsThem;
    bool sawNull = false;
    for (const QJsonValue &value : findings) {
        const QJsonObject finding = value.toObject();
        // QJsonObject::keys() comes back in sorted order, so this list is alphabetical; every
        // finding carries all six keys, including one whose suggestion is null.
        QCOMPARE(finding.keys(),
                 (QStringList{"alongside", "caption", "field", "severity", "suggestion", "text"}));
        // Rebuilds check's line format: caption, severity and text joined by ": ".
        asCheckPrintsThem +=
            QStringLiteral("%1: %2: %3")
                .arg(finding.value("caption").toString(), finding.value("severity").toString(),
                     finding.value("text").toString())
                .toUtf8();
        // A null suggestion adds no "(suggested: ...)" part; sawNull makes sure at least one
        // finding takes this path.
        if (finding.value("suggestion").isNull())
            sawNull = true;
        else
            asCheckPrintsThem +=
                " (suggested: \"" + finding.value("suggestion").toString().toUtf8() + "\")";
        asCheckPrintsThem += '\n';
    }
    QVERIFY(sawNull);
    // The first finding is the passcode's: "Text5" is the field's designer name and "Pass" its
    // caption.
    const QJsonObject passcode = findings.at(0).toObject();
    QCOMPARE(passcode.value("field").toString(), QStringLiteral("Text5"));
    QCOMPARE(passcode.value("caption").toString(), QStringLiteral("Pass"));
    QCOMPARE(passcode.value("severity").toString(), QStringLiteral("warning"));

    // The club file holds the same settings the simulator was given, as the read in the backup
    // test shows by printing it.
    QVERIFY(writeFile(folder.filePath("club.ini"), clubSetupFile()));
    const CliRun check = CliRun::run({"check", folder.filePath("club.ini")}, 30000);
    QCOMPARE(asCheckPrintsThem, check.out);
}

QTEST_GUILESS_MAIN(TestCliCheck)
#include "tst_clicheck.moc"

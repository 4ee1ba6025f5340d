// "Save file" and "Load file" in the window model, through the file dialog seam.

#include "app/settingsfields.h"
#include "formfixture.h"
#include "setupfile/setupfileformat.h"
#include "setupfile/shownsettings.h"

#include <QtTest>

#include <csignal>
#include <optional>
#include <sys/resource.h>

// Each slot builds a fresh FormFixture and inspects its folder, fake dialogs and fake line.
// Command5 saves and Command4 loads, using the file names queued in the fixture's dialog answers.
// Command0 is clicked first in most slots to bring the fields to the values the default fixture
// holds.
class TestSetupFile : public QObject
{
    Q_OBJECT

private slots:
    void defaultsSaveAsTheFixture();
    void saveThenLoadGivesFieldsBack_data();
    void saveThenLoadGivesFieldsBack();
    void failingLinesDoNotStopTheLoad();
    void lineFeedsAloneMakeOneLine();
    void emptyFileLoadsNothing();
    void overlongLineIsCutAsOnTheLine();
    void saveFailureKeepsTheEarlierFile_data();
    void saveFailureKeepsTheEarlierFile();
    void loadFailureIsReported_data();
    void loadFailureIsReported();
    void cancelChangesNothing_data();
    void cancelChangesNothing();
    void dialogsCarryTitleFilterFolderAndOptions();
    void eachLineNamesItsFieldsLabel();
};

// While it lives, no file can grow past the given size, as on a full disk. Unlike file
// modes it binds root too, and the tests run as root.
class FileSizeLimit
{
public:
    // SIGXFSZ is ignored first, then only the soft limit is lowered. If reading or setting the
    // limit fails, isActive stays false, and callers must check it, since no full disk would be
    // simulated.
    explicit FileSizeLimit(rlim_t bytes)
    {
        // The write then fails with "File too large" instead of ending the process.
        m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        // Without the current limits there is nothing to restore, so no limit is set.
        if (getrlimit(RLIMIT_FSIZE, &m_saved) != 0)
            return;
        rlimit limited = m_saved;
        // Only the soft limit changes and the hard limit stays, so the destructor can raise the
        // soft limit back.
        limited.rlim_cur = bytes;
        m_active = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    // The limit is restored before the handler, so no write between the two can raise SIGXFSZ once
    // the earlier handler is back.
    ~FileSizeLimit()
    {
        if (m_active)
            setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_savedHandler);
    }
    bool isActive() const { return m_active; }

private:
    rlimit m_saved{};
    void (*m_savedHandler)(int) = nullptr;
    bool m_active = false;
};

// Returns a marker instead of empty bytes when the file cannot be opened, so an unreadable file
// never compares equal to an empty one.
static QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// A failing QVERIFY or QCOMPARE here returns from this helper only, but the failure is still
// recorded for the running test.
static void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Hidden entries are listed too, so a leftover file from a failed save would show in the
// comparison.
static QStringList folderEntries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Every field a setup file holds, as "control=text" in the window's order.
static QStringList shownFields(const Form1 &form)
{
    QStringList fields;
    // Each value is prefixed with its control's name, so a mismatched list in a comparison names
    // the field.
    const auto add = [&fields](const Control &control, const QString &text) {
        fields << control.name() + QLatin1Char('=') + text;
    };
    add(form.Text4, form.Text4.text());
    add(form.Combo5, form.Combo5.text());
    add(form.Text5, form.Text5.text());
    add(form.Combo2, form.Combo2.text());
    // The address boxes follow the order that addressBoxes holds them in.
    for (const TextBox *box : form.addressBoxes)
        add(*box, box->text());
    add(form.Text8, form.Text8.text());
    add(form.Text7, form.Text7.text());
    add(form.Combo3, form.Combo3.text());
    add(form.Text10, form.Text10.text());
    add(form.Text11, form.Text11.text());
    add(form.Combo16, form.Combo16.text());
    add(form.Text31, form.Text31.text());
    add(form.Combo4, form.Combo4.text());
    // The check box is compared by its numeric value, since it has no text.
    add(form.Check1, QString::number(form.Check1.value()));
    add(form.Combo6, form.Combo6.text());
    add(form.Combo7, form.Combo7.text());
    add(form.Combo8, form.Combo8.text());
    return fields;
}

// Something other than the defaults in every field, picked so that each code, fill
// and mode takes a different turn from the defaults.
static void editEveryField(Form1 &form)
{
    form.Text4.setText(QStringLiteral("AB1"));
    form.Combo5.setText(QStringLiteral("9"));
    form.Text5.setText(QStringLiteral("123"));
    form.Combo2.setText(QStringLiteral("STATIC IP"));
    // There are sixteen values, one per address box in addressBoxes order, and they differ between
    // the four groups, so a box loaded into the wrong place would show.
    const char *const octets[16] = {"10", "0", "0", "7", "255", "0", "0", "0",
                                    "10", "0", "0", "1", "9",   "9", "9", "9"};
    for (int i = 0; i < 16; ++i)
        form.addressBoxes[i]->setText(QString::fromLatin1(octets[i]));
    form.Text8.setText(QStringLiteral("!0000.00N/00000.00E-"));
    // Non-ASCII text checks that the comment survives the file's encoding on the way out and back.
    form.Text7.setText(QString::fromUtf8("Gr\xC3\xBC\xC3\x9F\x65 \xE5\x85\xAC"));
    // The last server item is used, so a load that fell back to the first item would show.
    form.Combo3.setText(SettingsFields::serverItems().last());
    form.Text10.setText(QStringLiteral("30"));
    form.Text11.setText(QStringLiteral("b/AB1"));
    form.Combo16.setText(QStringLiteral("05"));
    form.Text31.setText(QStringLiteral("430.1000"));
    form.Combo4.setText(SettingsFields::kilometreUnit);
    form.Check1.setValue(0);
    form.Combo6.setText(QStringLiteral("5"));
    form.Combo7.setText(QStringLiteral("None"));
    form.Combo8.setText(QStringLiteral("WIDE2"));
}

// The saved bytes must equal the stored fixture exactly. A save must also leave Text29's log alone
// and write nothing to the line.
void TestSetupFile::defaultsSaveAsTheFixture()
{
    const QString fixture = QFINDTESTDATA("default-setup.ini");
    QVERIFY(!fixture.isEmpty());
    FormFixture fx;
    Form1 &form = fx.create();
    const QString target = fx.path(QStringLiteral("setup.ini"));
    // An existing file longer than the new one shows that the save replaces the whole file and
    // leaves no tail of the old bytes.
    writeFile(target, QByteArray(2000, 'x') + "\r\nPATH:3\r\n"); // longer than what replaces it
    form.Command0.click();
    // The log is set after Command0, so the check below proves that the save itself writes nothing
    // to it.
    form.Text29.setText(QStringLiteral("log"));

    fx.dialogs.fileAnswers << target;
    form.Command5.click();

    QCOMPARE(fileBytes(target), fileBytes(fixture));
    QVERIFY(fx.dialogs.messages.isEmpty());
    QCOMPARE(form.Text29.text(), QStringLiteral("log"));
    QVERIFY(fx.line.writes().isEmpty());
}

void TestSetupFile::saveThenLoadGivesFieldsBack_data()
{
    QTest::addColumn<bool>("edit");
    QTest::addColumn<QString>("callsignBack");
    QTest::addColumn<QString>("txTimeBack");

    // Backlight "ON" goes out as "00" and comes back as "ON".
    QTest::newRow("defaults") << false << "NOCALL"
                              << "0600";
    // After the edits, "AB1" comes back padded with three spaces and "30" comes back as "0030", as
    // the file holds them.
    QTest::newRow("edited: fill spaces and zeros stay") << true << "AB1   "
                                                        << "0030";
}

// Saves, sets the two fields the file fills to their filled form, then loads into a second form
// and expects every shown field to match. The load must also put the file's path, a blank line and
// the file's text in Text29, and enable Command7.
void TestSetupFile::saveThenLoadGivesFieldsBack()
{
    QFETCH(bool, edit);
    QFETCH(QString, callsignBack);
    QFETCH(QString, txTimeBack);
    FormFixture fx;
    Form1 &form = fx.create();
    form.Command0.click();
    if (edit)
        editEveryField(form);
    const QString file = fx.path(QStringLiteral("setup.ini"));
    fx.dialogs.fileAnswers << file;
    form.Command5.click();
    QVERIFY(fx.dialogs.messages.isEmpty());
    // The two values the file holds filled come back filled.
    form.Text4.setText(callsignBack);
    form.Text10.setText(txTimeBack);
    const QStringList expected = shownFields(form);

    // A second form from the same fixture uses its folder and dialogs, so the answer queued next
    // reaches it, and its Command7 starts disabled.
    Form1 &emptied = fx.create();
    QVERIFY(!emptied.Command7.isEnabled());
    fx.dialogs.fileAnswers << file;
    emptied.Command4.click();

    QCOMPARE(shownFields(emptied), expected);
    QCOMPARE(emptied.Text29.text(),
             file + QStringLiteral("\r\n\r\n") + QString::fromUtf8(fileBytes(file)));
    QVERIFY(emptied.Command7.isEnabled());
    QVERIFY(fx.dialogs.messages.isEmpty());
    QVERIFY(fx.line.writes().isEmpty());
}

// Failing lines leave their fields as they were, or as far as they got, and the lines after them
// still load; sRxLine ends as the last line read.
void TestSetupFile::failingLinesDoNotStopTheLoad()
{
    FormFixture fx;
    Form1 &form = fx.create();
    form.Command0.click();
    // Command7 is disabled so the test can see the load enable it again.
    form.Command7.setEnabled(false);
    const QByteArray content = "[MELKO]\r\n"
                               "CALLSIGN:AB1CD\r\n" // no "-": fails before writing anything
                               "PASS:123\r\n"
                               "IP:10,20\r\n" // fills the first box, then fails
                               "FILTER:b/AB1\r\n";
    const QString file = fx.path(QStringLiteral("broken.ini"));
    writeFile(file, content);

    fx.dialogs.fileAnswers << file;
    form.Command4.click();

    // The CALLSIGN line failed, so the callsign before the load stays.
    QCOMPARE(form.Text4.text(), QStringLiteral("NOCALL"));
    // Combo5 keeps its earlier value, as the failed callsign line wrote nothing.
    QCOMPARE(form.Combo5.text(), QStringLiteral("10"));
    QCOMPARE(form.Text5.text(), QStringLiteral("123"));
    // Text13 takes the IP line's first value, 10, and Text14 keeps 168 from before the load, as
    // the line stopped after one value.
    QCOMPARE(form.Text13.text(), QStringLiteral("10"));
    QCOMPARE(form.Text14.text(), QStringLiteral("168"));
    QCOMPARE(form.Text11.text(), QStringLiteral("b/AB1"));
    QCOMPARE(form.Text29.text(), file + QStringLiteral("\r\n\r\n") + QString::fromLatin1(content));
    QCOMPARE(form.sRxLine, QStringLiteral("FILTER:b/AB1"));
    QVERIFY(form.Command7.isEnabled());
    QVERIFY(fx.dialogs.messages.isEmpty());
}

// With LF-only line ends, no field changes and the whole file arrives as a single line in sRxLine;
// Text29 shows that line followed by CR LF.
void TestSetupFile::lineFeedsAloneMakeOneLine()
{
    FormFixture fx;
    Form1 &form = fx.create();
    form.Command0.click();
    const QStringList before = shownFields(form);
    const QByteArray content = "[MELKO]\n\nCALLSIGN:AB1-9\nPASS:123\nUNIT:2\n";
    const QString file = fx.path(QStringLiteral("unix.ini"));
    writeFile(file, content);

    fx.dialogs.fileAnswers << file;
    form.Command4.click();

    QCOMPARE(shownFields(form), before);
    QCOMPARE(form.sRxLine, QString::fromLatin1(content));
    QCOMPARE(form.Text29.text(), file + QStringLiteral("\r\n\r\n") + QString::fromLatin1(content) +
                                     QStringLiteral("\r\n"));
}

// An empty file is not a failure: there is no message, the fields stay as they were, the log is
// replaced by the path and a blank line, and Command7 is enabled.
void TestSetupFile::emptyFileLoadsNothing()
{
    FormFixture fx;
    Form1 &form = fx.create();
    form.Command0.click();
    form.Command7.setEnabled(false);
    form.Text29.setText(QStringLiteral("earlier log"));
    const QStringList before = shownFields(form);
    const QString file = fx.path(QStringLiteral("empty.ini"));
    writeFile(file, QByteArray());

    fx.dialogs.fileAnswers << file;
    form.Command4.click();

    QCOMPARE(form.Text29.text(), file + QStringLiteral("\r\n\r\n"));
    QCOMPARE(shownFields(form), before);
    QVERIFY(form.Command7.isEnabled());
    QVERIFY(fx.dialogs.messages.isEmpty());
}

void TestSetupFile::overlongLineIsCutAsOnTheLine()
{
    // A line far longer than any setup line is kept to its first 1024 characters, as
    // the receive path keeps a device line; the lines after it load as usual.
    FormFixture fx;
    Form1 &form = fx.create();
    const QString file = fx.path(QStringLiteral("long.ini"));
    writeFile(file, "COMMENT TEXT:" + QByteArray(60000, 'x') + "\r\nPASS:42\r\n");
    fx.dialogs.fileAnswers << file;
    form.Command4.click();
    // 1024 less the 13 characters of "COMMENT TEXT:" leaves 1011 x's in the field.
    QCOMPARE(form.Text7.text(), QString(1024 - 13, QLatin1Char('x')));
    QCOMPARE(form.Text5.text(), QStringLiteral("42"));
    // The log also shows the line as cut, not the file's 60000 x's.
    QCOMPARE(form.Text29.text(), file + "\r\n\r\nCOMMENT TEXT:" +
                                     QString(1024 - 13, QLatin1Char('x')) + "\r\nPASS:42\r\n");
}

// Three ways for a save to fail, each set up differently: a missing folder, a directory at the
// target path, and a file size limit below what the save needs.
enum class SaveFailure
{
    MissingFolder,
    DirectoryInPlace,
    DiskFull
};
Q_DECLARE_METATYPE(SaveFailure)

void TestSetupFile::saveFailureKeepsTheEarlierFile_data()
{
    QTest::addColumn<SaveFailure>("failure");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("reason");

    QTest::newRow("folder that does not exist") << SaveFailure::MissingFolder << "missing/setup.ini"
                                                << "No such file or directory";
    QTest::newRow("directory in the target's place") << SaveFailure::DirectoryInPlace << "setup.ini"
                                                     << "Filename refers to a directory";
    QTest::newRow("disk full part-way") << SaveFailure::DiskFull << "setup.ini"
                                        << "File too large";
}

// Each failure must give exactly one message with the system's reason, leave the folder's entries
// as they were, and keep any earlier file.
void TestSetupFile::saveFailureKeepsTheEarlierFile()
{
    QFETCH(SaveFailure, failure);
    QFETCH(QString, target);
    QFETCH(QString, reason);
    FormFixture fx;
    Form1 &form = fx.create();
    form.Command0.click();
    target = fx.path(target);
    // This file sits inside the setup.ini folder of the directory case, and shows that the
    // folder's content survives the failed save.
    const QString kept = fx.path(QStringLiteral("setup.ini/kept.ini"));
    if (failure == SaveFailure::DirectoryInPlace) {
        QVERIFY(QDir(fx.folder.path()).mkdir(QStringLiteral("setup.ini")));
        writeFile(kept, "earlier");
    } else if (failure == SaveFailure::DiskFull) {
        writeFile(target, "earlier");
    }
    // The entries are taken after the setup, so the save must add nothing and remove nothing.
    const QStringList entries = folderEntries(fx.folder.path());

    fx.dialogs.fileAnswers << target;
    {
        // The limit is scoped so that it is lifted before the checks read files and before the
        // fixture cleans up.
        std::optional<FileSizeLimit> limit;
        if (failure == SaveFailure::DiskFull)
            limit.emplace(64); // less than the file needs
        // A limit that could not be set would turn this row into a plain save, so it fails the
        // test instead.
        if (limit)
            QVERIFY(limit->isActive());
        form.Command5.click();
    }

    QCOMPARE(
        fx.dialogs.messages,
        QStringList{QStringLiteral("Cannot save the setup file \"%1\": %2").arg(target, reason)});
    QCOMPARE(folderEntries(fx.folder.path()), entries); // no temporary file left behind
    switch (failure) {
    case SaveFailure::MissingFolder:
        // The save must not create the missing folder.
        QVERIFY(!QFileInfo::exists(fx.path(QStringLiteral("missing"))));
        break;
    case SaveFailure::DirectoryInPlace:
        QVERIFY(QFileInfo(target).isDir());
        QCOMPARE(fileBytes(kept), QByteArray("earlier"));
        break;
    case SaveFailure::DiskFull:
        QCOMPARE(fileBytes(target), QByteArray("earlier"));
        break;
    }
}

// Four ways a load is refused before any line of the file changes a field.
enum class LoadFailure
{
    Missing,
    Directory,
    TooLarge,
    EndlessDevice
};
Q_DECLARE_METATYPE(LoadFailure)

void TestSetupFile::loadFailureIsReported_data()
{
    QTest::addColumn<LoadFailure>("failure");
    QTest::addColumn<QString>("reason");

    QTest::newRow("missing file") << LoadFailure::Missing << "No such file or directory";
    QTest::newRow("directory") << LoadFailure::Directory << "file to open is a directory";
    // 65537 is one byte past the 65536-byte cap. For a file the reason states its size, while for
    // the endless device it can only say that the cap was passed.
    QTest::newRow("too large") << LoadFailure::TooLarge
                               << "it is 65537 bytes long, and a setup file is at most 65536 bytes";
    QTest::newRow("device that never ends")
        << LoadFailure::EndlessDevice
        << "it holds more than 65536 bytes, the most a setup file can hold";
}

// In every case the message must appear, the log must hold only the path and a blank line, every
// field must stay as it was, and Command7 must still be enabled.
void TestSetupFile::loadFailureIsReported()
{
    QFETCH(LoadFailure, failure);
    QFETCH(QString, reason);
    FormFixture fx;
    Form1 &form = fx.create();
    form.Command0.click();
    form.Command7.setEnabled(false);
    const QStringList before = shownFields(form);
    const QString file = fx.path(QStringLiteral("setup.ini"));
    switch (failure) {
    case LoadFailure::Missing:
        break;
    case LoadFailure::Directory:
        QVERIFY(QDir(fx.folder.path()).mkdir(QStringLiteral("setup.ini")));
        break;
    case LoadFailure::TooLarge: {
        // Lines that would change fields, had the file been read.
        QByteArray content = "PASS:1\r\n";
        // The file is padded to exactly 65537 bytes, so its leading PASS line would change Text5
        // if any of the file were loaded.
        content += QByteArray(65537 - content.size(), 'x');
        writeFile(file, content);
        break;
    }
    case LoadFailure::EndlessDevice:
        // A link to /dev/zero gives a path whose reads never end.
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), file));
        break;
    }

    fx.dialogs.fileAnswers << file;
    form.Command4.click();

    QCOMPARE(
        fx.dialogs.messages,
        QStringList{QStringLiteral("Cannot load the setup file \"%1\": %2").arg(file, reason)});
    QCOMPARE(form.Text29.text(), file + QStringLiteral("\r\n\r\n"));
    QCOMPARE(shownFields(form), before);
    QVERIFY(form.Command7.isEnabled());
}

void TestSetupFile::cancelChangesNothing_data()
{
    QTest::addColumn<bool>("save");
    QTest::newRow("save") << true;
    QTest::newRow("load") << false;
}

// With no answer queued, the fake dialog reports a cancel, and neither save nor load may change
// anything, including the firmware file the dialog still names.
void TestSetupFile::cancelChangesNothing()
{
    QFETCH(bool, save);
    FormFixture fx;
    Form1 &form = fx.create();
    form.Command0.click();
    form.Command7.setEnabled(false);
    form.Text29.setText(QStringLiteral("log"));
    // A firmware image was opened just before: the dialog still names it.
    const QString firmware = fx.path(QStringLiteral("firmware.bin"));
    writeFile(firmware, "ROM");
    // FileName still names the firmware file, and the checks below show that a cancel neither
    // loads it nor overwrites it.
    form.CommonDialog1.FileName = firmware;
    const QStringList before = shownFields(form);
    const QStringList entries = folderEntries(fx.folder.path());

    (save ? form.Command5 : form.Command4).click(); // no answer queued: cancelled

    // Exactly one dialog was asked for.
    QCOMPARE(fx.dialogs.fileRequests.size(), 1);
    QCOMPARE(fileBytes(firmware), QByteArray("ROM"));
    QCOMPARE(folderEntries(fx.folder.path()), entries);
    QCOMPARE(shownFields(form), before);
    QCOMPARE(form.Text29.text(), QStringLiteral("log"));
    QVERIFY(!form.Command7.isEnabled());
    QVERIFY(fx.dialogs.messages.isEmpty());
}

// Flags are set afresh for each dialog, so the overwrite prompt the save adds is gone again on the
// next load.
void TestSetupFile::dialogsCarryTitleFilterFolderAndOptions()
{
    FormFixture fx;
    Form1 &form = fx.create();
    // InitDir is pointed elsewhere, and the requests still carry the fixture's folder as their
    // initial folder.
    form.CommonDialog1.InitDir = QStringLiteral("/elsewhere");

    form.Command4.click();
    QCOMPARE(form.CommonDialog1.Flags, int(CommonDialog::HelpButton));
    form.Command5.click();
    QCOMPARE(form.CommonDialog1.Flags, CommonDialog::HelpButton | CommonDialog::OverwritePrompt);
    form.Command4.click();
    QCOMPARE(form.CommonDialog1.Flags, int(CommonDialog::HelpButton));

    // One request per click; the first load and the save are compared in full.
    QCOMPARE(fx.dialogs.fileRequests.size(), 3);
    const FileDialogRequest load = fx.dialogs.fileRequests.at(0);
    QCOMPARE(load.mode, FileDialogRequest::Mode::Open);
    QCOMPARE(load.title, QStringLiteral("Please choose fireware."));
    QCOMPARE(load.filter, QString::fromUtf8("ini\xE6\x96\x87\xE4\xBB\xB6 (*.ini)"));
    QCOMPARE(load.initialFolder, fx.folder.path());
    QVERIFY(!load.confirmOverwrite);
    const FileDialogRequest save = fx.dialogs.fileRequests.at(1);
    QCOMPARE(save.mode, FileDialogRequest::Mode::Save);
    QCOMPARE(save.title, QStringLiteral("Save"));
    QCOMPARE(save.filter, QStringLiteral("setup file (*.ini)"));
    QCOMPARE(save.initialFolder, fx.folder.path());
    QVERIFY(save.confirmOverwrite);
}

// Code that compares settings line by line names each line by the label the user sees
// beside its field.
void TestSetupFile::eachLineNamesItsFieldsLabel()
{
    FormFixture fx;
    Form1 &form = fx.create();
    form.Command0.click();
    // The file's lines are built from the form's shown settings, and lineFields gives, for each
    // line, the field it comes from or none.
    const QStringList lines = SetupFileFormat::lines(shownSettings(form));
    const auto fields = SetupFileFormat::lineFields();
    QCOMPARE(fields.size(), lines.size());
    QStringList named;
    // Lines with no field are tagged "-": the section header and the blank line after it.
    for (int i = 0; i < lines.size(); ++i)
        named << (fields[i] ? SettingsTable::caption(form, *fields[i]) : QStringLiteral("-")) +
                     QLatin1Char('|') + lines[i];
    // The expected list fixes both the line order of a saved file and each line's label, so a new
    // line needs an entry here.
    QCOMPARE(named, (QStringList{"-|[MELKO]",
                                 "-|",
                                 "Callsign|CALLSIGN:NOCALL-10",
                                 "Pass|PASS:27351",
                                 "DHCP|DHCP:1#",
                                 "IP|IP:192,168,1,99",
                                 "Mask|MASK:255,255,255,0",
                                 "Gate|GATE:192,168,1,1",
                                 "DNS|DNS:8,8,8,8",
                                 "Posi+Comment|POSITION:!3035.00N/11417.00ErPHG1010",
                                 "Status|COMMENT TEXT:MELKO 144.640MHz",
                                 "Server|SERVER:asia.aprs2.net",
                                 "Tx time|SENT TIME:0600",
                                 "Filter|FILTER:b/MELKO",
                                 "Backlight|BACKLIGHT:00",
                                 "Tx/Rx|FREQ:144.6400",
                                 "Unit|UNIT:1",
                                 "DIGI|DIGI:1",
                                 "TX vol|MOD:3",
                                 "Path|PATH:1",
                                 "Alias|ALIAS:3"}));
}

QTEST_GUILESS_MAIN(TestSetupFile)
#include "tst_setupfile.moc"

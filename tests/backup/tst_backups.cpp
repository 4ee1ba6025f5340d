// Backups after every read, by station, with a cap, and the comparison of two sets of
// settings, on the virtual clock.

#include "app/form1.h"
#include "backup/headlessdevice.h"
#include "backup/readbackups.h"
#include "backup/settingsbackups.h"
#include "backup/settingscomparison.h"
#include "backup/updatekeepingsettings.h"
#include "devicelink.h"
#include "formfixture.h"
#include "setupfile/setupfileformat.h"
#include "setupfile/shownsettings.h"
#include "testbytes.h"
#include "testfiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTest>

// Each test uses its own temporary folder or fixture, so no backups carry over between tests.
class TestBackups : public QObject
{
    Q_OBJECT
private slots:
    void aReadIsKeptOncePerChange();
    void aBackupThatCannotBeWrittenLeavesTheReadSuccessful();
    void eachStationKeepsAtMostItsCap();
    void twoChangesWithinOneSecondKeepBoth();
    void clockSetBack_data();
    void clockSetBack();
    void stationNames_data();
    void stationNames();
    void compare_data();
    void compare();
    void compareLabelsEveryField();
    void comparedValuesAreShownAsTheWindowShowsThem_data();
    void comparedValuesAreShownAsTheWindowShowsThem();
    void theSecondModelUsesTheWindowsDevice();
    void updateWithoutSettingsAsksNothing();
};

namespace {

using Row = SettingsComparison::Row;

// A window model whose COM1 reaches the device model on the virtual clock.
struct ReadFixture : FormFixture
{
    // Owned by the fixture and built only after create(), because it needs the fixture's loop and
    // line.
    std::unique_ptr<DeviceLink> link;

    // The port is added before create() so that the window lists it as COM1, and COM1 is picked
    // before the device link is attached to the line. Pacing is turned off in the device options.
    explicit ReadFixture(DeviceSettings settings = DeviceSettings::factory())
    {
        addPort("/dev/ttyUSB0");
        create();
        form->Combo1.pick("COM1");
        DeviceOptions options;
        options.pacing = false;
        options.settings = settings;
        link = std::make_unique<DeviceLink>(loop, line, options);
    }

    // The connection is removed before returning so the lambda, which captures the local outcome
    // by reference, cannot fire after it is gone. The read is over when click() returns, because
    // ended is already filled then.
    Outcome read()
    {
        Outcome ended;
        const auto connection = QObject::connect(form.get(), &Form1::operationFinished,
                                                 [&](const Outcome &outcome) { ended = outcome; });
        form->Command6.click();
        QObject::disconnect(connection);
        return ended;
    }
};

// The names are sorted, so timestamped backup names come out oldest first.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// The lines of a setup file with one value changed.
QStringList withValue(const QString &key, const QString &value)
{
    // Callsign AB1CDE with SSID 7 files every backup made from these lines under the station
    // "AB1CDE-7".
    SetupValues values;
    values.callsign = "AB1CDE";
    values.ssid = "7";
    QStringList lines = SetupFileFormat::lines(values);
    for (QString &line : lines) {
        // The key is matched together with its colon, so "PASS" does not touch a longer key that
        // starts with it. If no line has the key, the lines come back unchanged.
        if (line.startsWith(key + ':'))
            line = key + ':' + value;
    }
    return lines;
}

} // namespace

void TestBackups::aReadIsKeptOncePerChange()
{
    ReadFixture fixture;
    QTemporaryDir data;
    ReadBackups backups(*fixture.form, data.path());
    int minute = 0;
    // Each call of the clock moves one minute on, so the first backup is stamped 09:00:00 and its
    // file is named "20240512-090000.ini".
    backups.clock = [&] { return QDateTime({2024, 5, 12}, {9, minute++, 0}); };

    QVERIFY(fixture.read().succeeded());
    // The station folder is named from the window's callsign and SSID, joined with "-" as a
    // callsign line holds them.
    const QString station = SettingsBackups::stationName(fixture.form->Text4.text() + "-" +
                                                         fixture.form->Combo5.text());
    const QString folder = data.filePath("backups/" + station);
    QCOMPARE(filesIn(folder), QStringList{"20240512-090000.ini"});
    // The bytes "Save file" writes.
    QFile kept(folder + "/20240512-090000.ini");
    QVERIFY(kept.open(QIODevice::ReadOnly));
    // The backup holds exactly the bytes of the setup file encoded from what the window shows.
    QCOMPARE(kept.readAll(),
             SetupFileFormat::encode(SetupFileFormat::lines(shownSettings(*fixture.form))));

    // The same settings again: nothing new.
    QVERIFY(fixture.read().succeeded());
    QCOMPARE(filesIn(folder).size(), 1);

    // A change on the device: a second file, the newest listed first.
    fixture.form->Text10.setText("0300");
    fixture.form->Command7.click();
    QVERIFY(fixture.read().succeeded());
    QCOMPARE(filesIn(folder).size(), 2);
    const QList<SettingsBackups::Entry> entries = backups.backups().backupsOf(station);
    QCOMPARE(entries.size(), 2);
    // backupsOf lists the newest first.
    QVERIFY(entries[0].time > entries[1].time);
    QCOMPARE(backups.backups().stations(), QStringList{station});
}

void TestBackups::aBackupThatCannotBeWrittenLeavesTheReadSuccessful()
{
    ReadFixture fixture;
    // The data folder is a file: no folder can be made in it.
    const QString notAFolder = fixture.path("data");
    QVERIFY(writeFile(notAFolder, "x"));
    ReadBackups backups(*fixture.form, notAFolder);
    QList<SettingsBackups::Kept> results;
    // backedUp is emitted for each attempt to keep a read, whether it succeeds or fails.
    connect(&backups, &ReadBackups::backedUp, this,
            [&](const SettingsBackups::Kept &kept) { results << kept; });

    const Outcome read = fixture.read();
    QVERIFY(read.succeeded());
    QCOMPARE(results.size(), 1);
    QVERIFY(!results[0].succeeded());
    // The read's own log stands, followed by one line about the backup.
    const QStringList log = fixture.form->Text29.text().split("\r\n", Qt::SkipEmptyParts);
    QVERIFY2(log.last().startsWith("The settings read were not backed up: cannot make the "
                                   "folder"),
             qPrintable(log.join('|')));
    QCOMPARE(log.filter("not backed up").size(), 1);
    QVERIFY(log.contains("read ok"));
    // Command7 stays enabled, as after any successful read, despite the failed backup.
    QVERIFY(fixture.form->Command7.isEnabled());
}

void TestBackups::eachStationKeepsAtMostItsCap()
{
    QTemporaryDir data;
    const SettingsBackups backups(data.path());
    const QDateTime start({2024, 1, 1}, {0, 0, 0});
    const int total = SettingsBackups::maxPerStation + 5;
    // The backups are 61 seconds apart, so each one falls in its own second and its own minute.
    for (int i = 0; i < total; ++i)
        QVERIFY(backups.keep(withValue("PASS", QString::number(i)), start.addSecs(i * 61)).result ==
                SettingsBackups::Kept::Result::Written);
    // Another station's files are its own.
    QVERIFY(backups.keep(withValue("CALLSIGN", "ZZ9ZZ -1"), start).succeeded());

    const QList<SettingsBackups::Entry> kept = backups.backupsOf("AB1CDE-7");
    QCOMPARE(kept.size(), SettingsBackups::maxPerStation);
    // The five oldest went; the newest is the last kept.
    QCOMPARE(kept.last().time, start.addSecs(5 * 61));
    QCOMPARE(kept.first().time, start.addSecs((total - 1) * 61));
    QCOMPARE(backups.backupsOf("ZZ9ZZ-1").size(), 1);
    QCOMPARE(backups.stations(), (QStringList{"AB1CDE-7", "ZZ9ZZ-1"}));
}

void TestBackups::twoChangesWithinOneSecondKeepBoth()
{
    QTemporaryDir data;
    const SettingsBackups backups(data.path());
    const QDateTime now({2024, 1, 1}, {12, 0, 0});
    const SettingsBackups::Kept first = backups.keep(withValue("PASS", "1"), now);
    // Same second, different settings: the second backup gets its own path instead of overwriting
    // the first.
    const SettingsBackups::Kept second = backups.keep(withValue("PASS", "2"), now);
    QVERIFY(second.path != first.path);
    // Settings equal to the newest backup's are not written again; the result names that backup's
    // path.
    const SettingsBackups::Kept again = backups.keep(withValue("PASS", "2"), now);
    QCOMPARE(again.result, SettingsBackups::Kept::Result::Unchanged);
    QCOMPARE(again.path, second.path);
    // The second of the same second is the newest.
    QCOMPARE(backups.backupsOf("AB1CDE-7").first().path, second.path);
}

void TestBackups::stationNames_data()
{
    QTest::addColumn<QString>("callsignLine");
    QTest::addColumn<QString>("station");
    QTest::newRow("padded") << "AB1C  -7"
                            << "AB1C-7";
    QTest::newRow("lower case") << "ab1cde-10"
                                << "AB1CDE-10";
    QTest::newRow("no callsign") << "      -0"
                                 << "no-callsign-0";
    QTest::newRow("no line at all") << ""
                                    << "no-callsign";
    // Each ".", "/" and other path character becomes "_": "../X/-1" gives "___X_-1".
    QTest::newRow("path characters") << "../X/-1"
                                     << "___X_-1";
    QTest::newRow("beyond ASCII") << "BÄ1-2"
                                  << "B_1-2";
    // Names Windows keeps for its devices, whatever their case or extension.
    QTest::newRow("CON") << "CON"
                         << "_CON";
    // The empty SSID after "-" is dropped, leaving "NUL", which is reserved, so it gets the "_"
    // prefix.
    QTest::newRow("nul, lower case") << "nul-"
                                     << "_NUL";
    QTest::newRow("COM1") << "COM1"
                          << "_COM1";
    // The dot becomes "_", so "LPT1_TXT" is no longer a reserved name and gets no prefix.
    QTest::newRow("LPT1 with an extension") << "lpt1.txt-"
                                            << "LPT1_TXT";
    // "CON-1" as a whole is not reserved, so it stays as it is.
    QTest::newRow("reserved name with its SSID") << "CON-1"
                                                 << "CON-1";
    // 72 characters exceed 64: 55 of them are kept, then "~", then the first 8 hex digits of the
    // SHA-1 of the original line, 55 + 1 + 8 = 64.
    QTest::newRow("over 64 characters")
        << QString(70, 'A') + "-1"
        << QString(55, 'A') + "~" +
               QCryptographicHash::hash(QByteArray(70, 'A') + "-1", QCryptographicHash::Sha1)
                   .toHex()
                   .left(8)
                   .toUpper();
}

void TestBackups::stationNames()
{
    QFETCH(QString, callsignLine);
    QFETCH(QString, station);
    QCOMPARE(SettingsBackups::stationName(callsignLine), station);
}

// A clock set back to 2000: the file just written is still the newest, is never the
// oldest that the cap removes, and the next read is compared with it.
void TestBackups::clockSetBack_data()
{
    QTest::addColumn<int>("earlier"); // backups written before, with the right clock
    QTest::newRow("one earlier backup") << 1;
    QTest::newRow("at the cap") << int(SettingsBackups::maxPerStation);
}

void TestBackups::clockSetBack()
{
    QFETCH(int, earlier);
    QTemporaryDir data;
    const SettingsBackups backups(data.path());
    const QDateTime right({2024, 5, 12}, {9, 0, 0});
    // The earlier backups are a second apart, at the right time.
    for (int i = 0; i < earlier; ++i)
        QVERIFY(backups.keep(withValue("PASS", QString::number(i)), right.addSecs(i)).result ==
                SettingsBackups::Kept::Result::Written);
    const QDateTime setBack({2000, 1, 1}, {0, 0, 0});

    const SettingsBackups::Kept kept = backups.keep(withValue("PASS", "99999"), setBack);
    QCOMPARE(kept.result, SettingsBackups::Kept::Result::Written);
    QVERIFY(QFile::exists(kept.path));
    const QList<SettingsBackups::Entry> entries = backups.backupsOf("AB1CDE-7");
    // At the cap, one of the earlier backups is removed, never the new one, even though its time
    // is the oldest.
    QCOMPARE(entries.size(), std::min(earlier + 1, SettingsBackups::maxPerStation));
    // The backup just written comes first despite its date in 2000.
    QCOMPARE(entries.first().path, kept.path);
    // The same settings again are the newest's: nothing is added.
    const SettingsBackups::Kept again = backups.keep(withValue("PASS", "99999"), setBack);
    QCOMPARE(again.result, SettingsBackups::Kept::Result::Unchanged);
    QCOMPARE(again.path, kept.path);
}

void TestBackups::compare_data()
{
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QStringList>("right");
    QTest::addColumn<QStringList>("differing"); // "label:state"
    // Every row below starts from these lines, with PASS 23456.
    const QStringList base = withValue("PASS", "23456");
    QStringList noFilter = base;
    noFilter.removeIf([](const QString &line) { return line.startsWith("FILTER:"); });
    QStringList twoChanges = withValue("PASS", "11111");
    // The anchored pattern replaces only the FREQ line, so twoChanges differs from base in PASS
    // and FREQ.
    twoChanges.replaceInStrings(QRegularExpression("^FREQ:.*"), "FREQ:145.0000");

    QTest::newRow("equal") << base << base << QStringList();
    // Differences are listed in the order of the rows; FREQ's label is "Tx/Rx".
    QTest::newRow("different") << base << twoChanges
                               << QStringList{"Pass:differs", "Tx/Rx:differs"};
    QTest::newRow("missing on the right") << base << noFilter << QStringList{"Filter:missing"};
    QTest::newRow("missing on the left") << noFilter << base << QStringList{"Filter:missing"};
    QStringList passTwice = base;
    passTwice << "PASS:99999";
    // The last PASS line, 99999, counts, so these lines equal withValue("PASS", "99999").
    QTest::newRow("the last of two lines of a key counts")
        << passTwice << withValue("PASS", "99999") << QStringList();
    QTest::newRow("an unknown code equals itself")
        << withValue("PATH", "7") << withValue("PATH", "7") << QStringList();
    // An unknown code is compared as its text: 7 against 1 differs even though neither is a list
    // item.
    QTest::newRow("an unknown code is no list item")
        << withValue("PATH", "7") << withValue("PATH", "1") << QStringList{"Path:differs"};
    // What the window would show alike: "0" and "00" both light it on, the device sends
    // the address mode without the file's "#", the write pads the callsign and a setup
    // file the Tx time.
    QTest::newRow("backlight on") << withValue("BACKLIGHT", "0") << withValue("BACKLIGHT", "00")
                                  << QStringList();
    // The file's "#" is ignored, so "0" and "0#" are the same address mode.
    QTest::newRow("address mode") << withValue("DHCP", "0") << withValue("DHCP", "0#")
                                  << QStringList();
    QTest::newRow("callsign padding")
        << withValue("CALLSIGN", "AB1C-7") << withValue("CALLSIGN", "AB1C  -7") << QStringList();
    // "600" is padded to "0600", so the two are equal.
    QTest::newRow("Tx time zeros")
        << withValue("SENT TIME", "600") << withValue("SENT TIME", "0600") << QStringList();
    // An unknown unit against a known one differs.
    QTest::newRow("an unknown unit and a known one")
        << withValue("UNIT", "9") << withValue("UNIT", "1") << QStringList{"Unit:differs"};
    // An empty list on the left makes every key's row missing, each under its field label.
    QTest::newRow("no settings at all") << QStringList() << base << [] {
        QStringList all;
        for (const QString &key : SettingsComparison::keys())
            all << SettingsComparison::fieldLabel(key) + ":missing";
        return all;
    }();
}

void TestBackups::compare()
{
    QFETCH(QStringList, left);
    QFETCH(QStringList, right);
    QFETCH(QStringList, differing);
    const QList<Row> rows = SettingsComparison::compare(left, right);
    // compare always gives one row for each key, whatever the two lists hold.
    QCOMPARE(rows.size(), SettingsComparison::keys().size());
    QStringList found;
    for (const Row &row : rows) {
        if (row.differs())
            found << row.label + (row.state == Row::State::Missing ? ":missing" : ":differs");
    }
    QCOMPARE(found, differing);
    // equal() holds just when no row differs.
    QCOMPARE(SettingsComparison::equal(rows), differing.isEmpty());
}

void TestBackups::compareLabelsEveryField()
{
    // Every setting a setup file carries has a window label, and the values reach the
    // row as the file holds them.
    const QList<Row> rows =
        SettingsComparison::compare(withValue("SENT TIME", "0900"), withValue("SENT TIME", "60"));
    QStringList labels;
    for (const Row &row : rows) {
        // Every label differs from its key, except that DHCP, IP, DNS and DIGI may keep their keys
        // as labels.
        QVERIFY2(row.label != row.key || row.key == "DHCP" || row.key == "IP" || row.key == "DNS" ||
                     row.key == "DIGI",
                 qPrintable(row.key));
        labels << row.label;
    }
    // removeDuplicates returns how many it removed; 0 means every label is unique.
    QCOMPARE(labels.removeDuplicates(), 0);
    // Padding makes "60" into "0060", not "0900", so the row differs, and both texts are kept as
    // the file held them.
    const Row txTime = rows[labels.indexOf("Tx time")];
    QCOMPARE(txTime.left.text, QString("0900"));
    QCOMPARE(txTime.right.text, QString("60"));
    QCOMPARE(txTime.state, Row::State::Differs);
}

void TestBackups::comparedValuesAreShownAsTheWindowShowsThem_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("static address") << "DHCP"
                                    << "0#"
                                    << "STATIC IP";
    QTest::newRow("DHCP") << "DHCP"
                          << "1#"
                          << "DHCP";
    QTest::newRow("backlight on") << "BACKLIGHT"
                                  << "00"
                                  << "ON";
    QTest::newRow("backlight level") << "BACKLIGHT"
                                     << "05"
                                     << "05";
    QTest::newRow("unit") << "UNIT"
                          << "1"
                          << "km";
    QTest::newRow("path") << "PATH"
                          << "2"
                          << "WIDE1-1WIDE2-1";
    QTest::newRow("unknown path") << "PATH"
                                  << "7"
                                  << "7 (unknown code)";
    QTest::newRow("DIGI") << "DIGI"
                          << "1"
                          << "ticked";
    QTest::newRow("address") << "IP"
                             << "10,0,0,5"
                             << "10.0.0.5";
    QTest::newRow("text as it is") << "COMMENT TEXT"
                                   << " Club, 2m"
                                   << " Club, 2m";
}

void TestBackups::comparedValuesAreShownAsTheWindowShowsThem()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, shown);
    // The right side is empty, so every row's right value is missing.
    const QList<Row> rows = SettingsComparison::compare(withValue(key, value), QStringList());
    const auto row = std::find_if(rows.cbegin(), rows.cend(),
                                  [&](const Row &candidate) { return candidate.key == key; });
    QVERIFY(row != rows.cend());
    QCOMPARE(row->left.text, value);
    // shownText gives what the window would show: "0#" is STATIC IP, "00" is ON, commas become
    // dots, and an unknown path code is marked as unknown.
    QCOMPARE(SettingsComparison::shownText(row->left), shown);
    QCOMPARE(SettingsComparison::shownText(row->right), QString("(missing)"));
}

// Two adapters, numbered as they came: the window's COM1 is the adapter plugged in first,
// /dev/ttyUSB1. A map counted afresh would number /dev/ttyUSB0 first; the second model
// uses the device the window means, by its stable name.
void TestBackups::theSecondModelUsesTheWindowsDevice()
{
    FormFixture fixture;
    // Both devices can be opened, but only /dev/ttyUSB1 is listed when the window is created, so
    // it becomes COM1.
    fixture.line.openablePorts = {"/dev/ttyUSB0", "/dev/ttyUSB1"};
    fixture.systemPorts << SystemPort{"/dev/ttyUSB1", "second adapter", true,
                                      "/dev/serial/by-id/usb-B"};
    Form1 &form = fixture.create();
    fixture.systemPorts.prepend(
        SystemPort{"/dev/ttyUSB0", "first adapter", true, "/dev/serial/by-id/usb-A"});
    // After /dev/ttyUSB0 is listed first, dropping the list down renumbers it, and COM1 stays the
    // earlier adapter.
    form.Combo1.dropDown(); // the adapter plugged in later is COM2
    form.Combo1.pick("COM1");
    QCOMPARE(form.portMap().systemName(1), QString("/dev/ttyUSB1"));

    HeadlessDevice device(form);
    // The second model names the port by the window's COM name and the adapter's by-id path,
    // usb-B.
    QCOMPARE(device.portName(), QString("COM1 (/dev/serial/by-id/usb-B)"));
    // What the second model remembers of its port is no business of the window's file.
    QVERIFY(!QFile::exists(fixture.path("PortSet.ini")) ||
            !readFile(fixture.path("PortSet.ini")).contains("usb-A"));
}

// With an image open but no settings read or loaded, "update" is what it always was: no
// question, no backup.
void TestBackups::updateWithoutSettingsAsksNothing()
{
    FormFixture fixture;
    fixture.addPort("/dev/ttyUSB0");
    Form1 &form = fixture.create();
    form.Combo1.pick("COM1");
    QTemporaryDir data;
    UpdateKeepingSettings keeping(form, data.path());
    // A 5000-byte image; the queued file answer is taken by the file dialog that Command1 opens.
    QVERIFY(writeFile(fixture.path("new.bin"), randomBytes(5000, 1)));
    fixture.dialogs.fileAnswers << fixture.path("new.bin");
    form.Command1.click();
    // Opening an image reads no settings, so none are held.
    QVERIFY(!keeping.holdsSettings());

    form.Command2.click();
    QVERIFY(form.updateUnderWay());
    // No question is asked, and no backups folder is made.
    QVERIFY(fixture.dialogs.questions.isEmpty());
    QVERIFY(!QDir(data.filePath("backups")).exists());
    form.Command2.click(); // cancels
    // Fifteen seconds of virtual clock let the cancelled update finish.
    fixture.loop.advanceBy(15000);
    QVERIFY(!form.updateUnderWay());
}

// As in the station setup tests, no display is needed, and the .moc include serves the Q_OBJECT
// class declared in this file.
QTEST_GUILESS_MAIN(TestBackups)
#include "tst_backups.moc"

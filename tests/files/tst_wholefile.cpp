// Every file the programs write is written whole or not at all: on a file system that is
// really full, into a device or a FIFO, and through symbolic links.

#include "backup/settingsbackups.h"
#include "files/wholefile.h"
#include "fullfilesystem.h"
#include "nulldevice.h"
#include "serial/inifile.h"
#include "setupfile/setupfileformat.h"
#include "setupfile/setupfilestorage.h"
#include "testfiles.h"

#include <QProcess>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

// Each test slot runs once for every row its _data slot adds, and QFETCH reads that row's values
// by column name.
class TestWholeFile : public QObject
{
    Q_OBJECT
private slots:
    void fullDiskKeepsTheEarlierFile_data();
    void fullDiskKeepsTheEarlierFile();
    void specialFilesAreWrittenInto_data();
    void specialFilesAreWrittenInto();
    void symbolicLinks_data();
    void symbolicLinks();
};

namespace {

// Setup-file lines of one station, told apart by their passcode.
QStringList stationLines(int passcode)
{
    // Only the passcode changes, so the setup lines of different calls differ while all of them
    // belong to the one station folder AB1CDE-7.
    SetupValues values;
    values.callsign = "AB1CDE";
    values.ssid = "7";
    values.passcode = QString::number(passcode);
    return SetupFileFormat::lines(values);
}

// Backup i is stamped i seconds after this time, so the backup of passcode 0 carries exactly this
// time and is the oldest.
const QDateTime firstBackup({2024, 5, 12}, {9, 0, 0});

// The bytes already on disk in the rows that are not backups; after the failed write they must
// read back unchanged, the user's port map included.
const QByteArray userPortSettings =
    "[PortMap]\r\nCOM3=/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0\r\n"
    "[PortSet]\r\npar5=COM3\r\n";

} // namespace

// "backup at the cap" starts with maxPerStation backups, so one more would have to push out the
// oldest, which must not happen when the write fails.
void TestWholeFile::fullDiskKeepsTheEarlierFile_data()
{
    QTest::addColumn<QString>("writer");
    QTest::newRow("backup") << "backup";
    QTest::newRow("backup at the cap") << "backup at the cap";
    QTest::newRow("PortSet.ini with the user's port map") << "PortSet.ini";
    QTest::newRow("setup file") << "setup file";
    QTest::newRow("traffic log") << "traffic log";
}

void TestWholeFile::fullDiskKeepsTheEarlierFile()
{
    QFETCH(QString, writer);
    // The file system holds 2 << 20 = 2 097 152 bytes, i.e. 2 MiB.
    FullFileSystem disk(2 << 20);
    QVERIFY2(disk.isUsable(), "root could not mount a tmpfs");
    const SettingsBackups backups(disk.path());
    const QString stationFolder = disk.filePath("backups/AB1CDE-7");
    const QString file = disk.filePath("file");

    // What was there before the disk filled up.
    const int earlierBackups = writer == "backup at the cap" ? SettingsBackups::maxPerStation : 1;
    if (writer.startsWith("backup")) {
        for (int i = 0; i < earlierBackups; ++i)
            QVERIFY(backups.keep(stationLines(i), firstBackup.addSecs(i)).result ==
                    SettingsBackups::Kept::Result::Written);
    } else {
        QVERIFY(writeFile(file, userPortSettings));
    }
    // Listed before fill(), so the listing taken after the failed write can be compared against
    // the earlier files alone.
    const QStringList entries = disk.entries(writer.startsWith("backup") ? stationFolder : "");
    QVERIFY(disk.fill());

    bool written = true;
    QString reason;
    if (writer.startsWith("backup")) {
        const SettingsBackups::Kept kept =
            backups.keep(stationLines(99999), firstBackup.addDays(1));
        written = kept.succeeded();
        reason = kept.reason;
    } else if (writer == "PortSet.ini") {
        written = IniFile::write("PortSet", "par5", "COM7", file, &reason);
    } else if (writer == "setup file") {
        written = SetupFileStorage::write(file, SetupFileFormat::encode(stationLines(1)), &reason);
    } else {
        written = WholeFile::write(file, QByteArray(5000, 'x'), &reason);
    }
    disk.empty();

    QVERIFY(!written);
    // The full disk's own error text must reach the caller's reason, not just a bare failure.
    QVERIFY2(reason.contains(disk.reason()), qPrintable(reason));
    // No temporary file stays behind, and the earlier files are whole.
    if (writer.startsWith("backup")) {
        QCOMPARE(disk.entries(stationFolder), entries);
        const QList<SettingsBackups::Entry> kept = backups.backupsOf("AB1CDE-7");
        QCOMPARE(kept.size(), earlierBackups);
        QCOMPARE(kept.last().time, firstBackup); // the oldest real one was not pushed out
        // That oldest backup still holds the whole encoding of the passcode-0 lines.
        QCOMPARE(readFile(kept.last().path), SetupFileFormat::encode(stationLines(0)));
    } else {
        QCOMPARE(disk.entries(), entries);
        QCOMPARE(readFile(file), userPortSettings);
    }
}

void TestWholeFile::specialFilesAreWrittenInto_data()
{
    QTest::addColumn<QString>("target"); // FIFO, NULL: made by the test
    QTest::newRow("FIFO") << "FIFO";
    QTest::newRow("null device") << "NULL";
}

void TestWholeFile::specialFilesAreWrittenInto()
{
    QFETCH(QString, target);
    QTemporaryDir folder;
    QProcess reader;
    NullDevice null;
    // An empty path means NullDevice could make no device node here, so the row is skipped.
    if (target == "NULL") {
        target = null.path();
        if (target.isEmpty())
            QSKIP("no device node can be made here");
    } else {
        target = folder.filePath("fifo");
        QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
        // Opening a FIFO for writing blocks until a reader has it open, so cat is started on it
        // before the write.
        reader.start("cat", {target});
        QVERIFY(reader.waitForStarted());
    }
    const QByteArray content = SetupFileFormat::encode(stationLines(1));
    QString reason;
    QVERIFY2(SetupFileStorage::write(target, content, &reason), qPrintable(reason));

    // target now holds either null.path() or the FIFO's path, so this comparison tells the rows
    // apart.
    if (target == null.path()) {
        QVERIFY(null.isCharacterDevice()); // not replaced by a regular file
        return;
    }
    // cat ends once the writer closes the FIFO and it reads end of file, so its output is then
    // everything that was written.
    QVERIFY(reader.waitForFinished(10000));
    QCOMPARE(reader.readAllStandardOutput(), content);
    // Only the FIFO is in the folder: no temporary file sits beside it, and lstat below shows it
    // is still a FIFO rather than a regular file put in its place.
    QCOMPARE(QDir(folder.path())
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
             QStringList{"fifo"});
    struct stat status = {};
    QCOMPARE(::lstat(QFile::encodeName(target).constData(), &status), 0);
    QVERIFY(S_ISFIFO(status.st_mode));
}

// A link someone else left in a shared folder such as /tmp is not followed; any other is,
// and the file it names gets the new bytes while the link stays a link.
void TestWholeFile::symbolicLinks_data()
{
    // Mode 01777 is a world-writable folder with the sticky bit set; 0777 is the same folder
    // without it.
    QTest::addColumn<uint>("folderMode");
    QTest::addColumn<bool>("linkOfAnotherUser");
    QTest::addColumn<bool>("followed");
    QTest::newRow("own link in a shared sticky folder") << 01777u << false << true;
    QTest::newRow("another user's link in a shared sticky folder") << 01777u << true << false;
    QTest::newRow("another user's link in a folder without the sticky bit")
        << 0777u << true << true;
}

void TestWholeFile::symbolicLinks()
{
    QFETCH(uint, folderMode);
    QFETCH(bool, linkOfAnotherUser);
    QFETCH(bool, followed);
    // Giving a file to another owner needs root, so these rows are skipped for any other user.
    if (linkOfAnotherUser && ::geteuid() != 0)
        QSKIP("only root can give a link to another user");
    QTemporaryDir folder;
    const QString shared = folder.filePath("shared");
    QVERIFY(QDir().mkdir(shared));
    QCOMPARE(::chmod(QFile::encodeName(shared).constData(), mode_t(folderMode)), 0);
    const QString victim = folder.filePath("victim.txt");
    QVERIFY(writeFile(victim, "the victim's own bytes"));
    const QString link = shared + "/trace.txt";
    QVERIFY(QFile::link(victim, link));
    if (linkOfAnotherUser)
        QCOMPARE(::lchown(QFile::encodeName(link).constData(), 65534, 65534), 0); // nobody

    QString reason;
    const bool written = WholeFile::write(link, "new bytes", &reason);
    // Where the link is not followed, the write fails and reports the reason checked below.
    QCOMPARE(written, followed);
    // In every row the link is still a link afterwards: the write never replaces it with a regular
    // file.
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(readFile(victim), followed ? QByteArray("new bytes") : "the victim's own bytes");
    if (!followed)
        QCOMPARE(reason,
                 QString("it is a symbolic link that another user made in the shared folder "
                         "\"%1\", so it is not followed")
                     .arg(shared));
    // The shared folder holds only the link, so the write left no temporary file there.
    QCOMPARE(QDir(shared).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                                    QDir::System),
             QStringList{"trace.txt"});
}

QTEST_GUILESS_MAIN(TestWholeFile)
#include "tst_wholefile.moc"

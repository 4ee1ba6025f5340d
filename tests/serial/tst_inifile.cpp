// The port-settings file: a write changes its own key's line and no other byte.

#include "formfixture.h"
#include "serial/inifile.h"
#include "testfiles.h"

#include <QtTest>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

// Each slot works in a fresh temporary folder and passes the file's path to IniFile explicitly, so
// no test reads a file that another test left behind.
class TestIniFile : public QObject
{
    Q_OBJECT

private slots:
    void writeKeepsEveryOtherByte_data();
    void writeKeepsEveryOtherByte();
    void valueInAnotherCodePageReadsAsLatin1();
    void unreadableFileIsNotReplaced();
    void unchangedFileIsNotWritten();
    void failedSaveIsLoggedOnce();
};

// Each row gives a file's bytes before par5=COM3 is written to [PortSet], and the exact bytes
// expected afterwards. Together the rows cover a key replaced in place, a section appended, a key
// placed inside its section, a missing final line end, a byte-order mark and letter case.
void TestIniFile::writeKeepsEveryOtherByte_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after"); // once par5 is COM3

    // A section of another program, written in a single-byte code page.
    const QByteArray foreign("[Other]\r\nname=Stra\xDF"
                             "e \xB0\xE9\r\n");
    // The foreign section holds bytes outside ASCII, and they must come back byte for byte, so any
    // decode and re-encode of the whole file would show up here.
    QTest::newRow("foreign bytes, key replaced")
        << foreign + "[PortSet]\r\npar5=COM1\r\npar4=115200\r\n"
        << foreign + "[PortSet]\r\npar5=COM3\r\npar4=115200\r\n";
    QTest::newRow("foreign bytes, section added")
        << foreign << foreign + "[PortSet]\r\npar5=COM3\r\n";
    // Line ends are kept as the file has them: an LF-only file gets no CR, and the comment line
    // after the key is left untouched.
    QTest::newRow("LF line ends stay") << QByteArray("[PortSet]\npar4=115200\npar5=COM1\n; note\n")
                                       << QByteArray("[PortSet]\npar4=115200\npar5=COM3\n; note\n");
    // The new key goes after par4 and before the blank line that ends the section, not at the end
    // of the file under [PortMap].
    QTest::newRow("key added after the section's last key")
        << QByteArray("[PortSet]\r\npar4=115200\r\n\r\n[PortMap]\r\nCOM3=/dev/ttyS0\r\n")
        << QByteArray(
               "[PortSet]\r\npar4=115200\r\npar5=COM3\r\n\r\n[PortMap]\r\nCOM3=/dev/ttyS0\r\n");
    // A last line with no line end gets CR LF before the new key is added, and the new key ends
    // with CR LF too.
    QTest::newRow("last line without a line end")
        << QByteArray("[PortSet]\r\npar4=115200")
        << QByteArray("[PortSet]\r\npar4=115200\r\npar5=COM3\r\n");
    QTest::newRow("byte-order mark before the section")
        << QByteArray("\xEF\xBB\xBF[PortSet]\r\npar5=COM1\r\n")
        << QByteArray("\xEF\xBB\xBF[PortSet]\r\npar5=COM3\r\n");
    // The section and key are matched whatever their case. The replaced line is written in the
    // written key's case and without the spaces around '=', while x=1 stays.
    QTest::newRow("key in other letter case keeps its place")
        << QByteArray("[portset]\r\nPAR5 = COM1\r\nx=1\r\n")
        << QByteArray("[portset]\r\npar5=COM3\r\nx=1\r\n");
}

// The raw bytes are compared first, then the value is read back through IniFile::read, so the
// written line is also one the reader finds.
void TestIniFile::writeKeepsEveryOtherByte()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QTemporaryDir dir;
    const QString path = dir.filePath("PortSet.ini");
    QVERIFY(writeFile(path, before));
    QVERIFY(IniFile::write("PortSet", "par5", "COM3", path));
    QCOMPARE(readFile(path), after);
    QCOMPARE(IniFile::read("PortSet", "par5", path), QStringLiteral("COM3"));
}

// COM2's value is not valid UTF-8 and comes back with each byte as one Latin-1 character, while
// COM3's value is valid UTF-8 and is decoded as UTF-8.
void TestIniFile::valueInAnotherCodePageReadsAsLatin1()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("PortSet.ini");
    QVERIFY(writeFile(path, "[PortMap]\r\nCOM2=/dev/serial/by-id/usb-Gr\xFC"
                            "n\r\nCOM3=/dev/\xC3\xA9\r\n"));
    QCOMPARE(IniFile::read("PortMap", "COM2", path),
             QString::fromUtf8("/dev/serial/by-id/usb-Grün"));
    QCOMPARE(IniFile::read("PortMap", "COM3", path), QString::fromUtf8("/dev/é")); // UTF-8
}

// A write that cannot read the existing file must fail with a reason and leave the file as it was,
// rather than replace it with a file that holds only its own section.
void TestIniFile::unreadableFileIsNotReplaced()
{
#ifdef Q_OS_WIN
    QSKIP("Windows has no permission that makes a file unreadable to its owner");
#else
    if (geteuid() == 0)
        QSKIP("root reads a file whatever its permissions, so none can be made unreadable");
#endif
    QTemporaryDir dir;
    const QString path = dir.filePath("PortSet.ini");
    const QByteArray content = "[PortMap]\r\nCOM1=/dev/ttyUSB0\r\n";
    QVERIFY(writeFile(path, content));
    // Write-only for the owner: reading fails while writing would still be allowed, so the test
    // shows the write refuses instead of writing without reading.
    QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
    QString reason;
    QVERIFY(!IniFile::write("PortSet", "par5", "COM1", path, &reason));
    QVERIFY(!reason.isEmpty());
    // Reading is restored so that the content can be compared with what was there before.
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QCOMPARE(readFile(path), content);
}

// A write whose value is already in the file must leave the file untouched, and the modification
// time is what shows it.
void TestIniFile::unchangedFileIsNotWritten()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("PortSet.ini");
    const QByteArray content = "[PortSet]\r\npar5=COM3\r\n";
    QVERIFY(writeFile(path, content));
    // A time no write can leave behind: a rewrite of the file would change it.
    const QDateTime old(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC);
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // The time is set through an open handle, and the scope closes the file before IniFile
        // looks at it.
        QVERIFY(file.setFileTime(old, QFileDevice::FileModificationTime));
    }
    QVERIFY(IniFile::write("PortSet", "par5", "COM3", path));
    // Both times are compared in UTC, so the local time zone cannot make equal times differ.
    QCOMPARE(QFileInfo(path).lastModified().toUTC(), old);
    // A real change right afterwards still writes, which shows the unchanged case skipped its
    // write for a reason.
    QVERIFY(IniFile::write("PortSet", "par5", "COM4", path));
    QCOMPARE(readFile(path), QByteArray("[PortSet]\r\npar5=COM4\r\n"));
}

// A folder takes the settings file's path, so a save from WriteCommSet fails. The log must report
// the failure once and give the path with native separators.
void TestIniFile::failedSaveIsLoggedOnce()
{
    FormFixture fx;
    Form1 &form = fx.create();
    QVERIFY(QDir(fx.folder.path()).mkdir("PortSet.ini")); // a folder where the file should be
    form.WriteCommSet("COM1", "115200", "1", "n", "8", "0", "2048", "2048");
    const QString log = form.Text29.text();
    // The matches are counted, not just found: WriteCommSet is given eight settings, and the
    // failed save must still add only one line.
    QCOMPARE(log.count(QStringLiteral("Cannot save the port settings")), 1);
    QVERIFY2(log.contains(QDir::toNativeSeparators(fx.path("PortSet.ini"))), qPrintable(log));
}

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"

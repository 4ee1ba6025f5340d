// Whole updates against the device model on the virtual clock: its reset answer, its
// boot time, its loader paced at 115200 baud, and its faults.

#include "devicelink.h"
#include "firmware/firmwareupdate.h"
#include "formfixture.h"
#include "testbytes.h"

#include <QtTest>

// A single data-driven test: each row runs one whole update against DeviceLink's device model with
// one fault set, and then checks how the update ended.
class TestFirmwareDevice : public QObject
{
    Q_OBJECT

private slots:
    void update_data();
    void update();
};

void TestFirmwareDevice::update_data()
{
    QTest::addColumn<int>("refuseBlock");
    QTest::addColumn<int>("stallAfterBlocks");
    QTest::addColumn<int>("hangUpAfterBlocks");
    QTest::addColumn<bool>("strayByte");
    QTest::addColumn<QString>("logEnd");
    QTest::addColumn<QString>("label2");
    // This is the ending expected when the loader stops answering partway through.
    // transferFailures expects the same wording for its 10-second silence.
    const QString failed = QStringLiteral("\r\nUpdate failed: the device did not answer for 10 "
                                          "seconds. Press \"update\" to start again.\r\n");
    // An empty logEnd marks a row that must succeed. An empty label2 skips the Label2 check for
    // that row.
    QTest::newRow("a block refused once")
        << 2 << -1 << 0 << false << QString() << "update complete";
    QTest::newRow("loader stalls after 3 blocks")
        << 0 << 3 << 0 << false << failed << "update failed";
    QTest::newRow("line drops at the 5th frame")
        << 0 << -1 << 5 << false
        << "\r\nThe connection on COM1 (/dev/ttyUSB0) was lost: the device hung up.\r\nUpdate "
           "failed: the connection was lost. Press \"update\" to start again.\r\n"
        << "update failed";
    // The stray-byte row ends with the connect-fail text. So the update never gets past the loader
    // wait, no image reaches the device model, and Label2 is not checked.
    QTest::newRow("a stray byte before every reply")
        << 0 << -1 << 0 << true << "\r\nConnect fail, Please try again." << QString();
}

void TestFirmwareDevice::update()
{
    QFETCH(int, refuseBlock);
    QFETCH(int, stallAfterBlocks);
    QFETCH(int, hangUpAfterBlocks);
    QFETCH(bool, strayByte);
    QFETCH(QString, logEnd);
    QFETCH(QString, label2);
    FormFixture fx;
    fx.addPort(QStringLiteral("/dev/ttyUSB0"));
    Form1 &form = fx.create();
    form.Combo1.pick(QStringLiteral("COM1"));
    DeviceOptions options;
    options.faults.refuseBlock = refuseBlock;
    options.faults.stallAfterBlocks = stallAfterBlocks;
    options.faults.hangUpAfterBlocks = hangUpAfterBlocks;
    options.faults.strayByte = strayByte;
    DeviceLink link(fx.loop, fx.line, options);
    // 30000 bytes are 14 whole blocks of 2048 plus 1328 bytes. The padded image therefore has 15
    // blocks, and 15 frames of 2049 bytes must cross the line.
    const QByteArray file = randomBytes(30000, 11);
    QFile bin(fx.path("fw.bin"));
    QVERIFY(bin.open(QIODevice::WriteOnly));
    bin.write(file);
    bin.close();
    // The queued path answers the file dialog that the Command1 ("Open ROM") click opens.
    fx.dialogs.fileAnswers.enqueue(fx.path("fw.bin"));
    form.Command1.click();

    form.Command2.click();
    // One virtual minute is enough for the reset wait, ten loader-wait ticks, 15 frames at the
    // paced rate, and a 10-second silence to run out. A single advance covers every row.
    fx.loop.advanceBy(60000);

    const bool succeeds = logEnd.isEmpty();
    // After a success the device model must hold exactly the file. After any failure it must hold
    // nothing.
    QCOMPARE(link.model().receivedImage(), succeeds ? file : QByteArray());
    if (succeeds) {
        QVERIFY(fx.dialogs.messages.isEmpty());
        QVERIFY2(!form.Text29.text().contains("fail"), qPrintable(form.Text29.text()));
    } else {
        QVERIFY2(form.Text29.text().endsWith(logEnd), qPrintable(form.Text29.text()));
    }
    if (!label2.isEmpty())
        QVERIFY2(form.Label2.caption().startsWith(label2), qPrintable(form.Label2.caption()));
    // Whatever the ending, the port is closed, the controls are usable again, the caption reads
    // "update" and the block counter is back at zero.
    QVERIFY(!form.MSComm1.PortOpen());
    QVERIFY(form.Command1.isEnabled() && form.Command2.isEnabled() && form.Combo1.isEnabled());
    QCOMPARE(form.Command2.caption(), QStringLiteral("update"));
    QCOMPARE(form.firmware().lBlockNo(), 0);
}

QTEST_GUILESS_MAIN(TestFirmwareDevice)
#include "tst_firmwaredevice.moc"

// "Open ROM", "update" with its reset and loader waits, and the block transfer driven by
// the loader's replies, all on the virtual clock.

#include "devicelink.h"
#include "firmware/firmwareimage.h"
#include "firmware/firmwareupdate.h"
#include "formfixture.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <memory>

namespace {

// Each loader-wait tick writes these bytes as its probe. wireLog and the device scripts recognise
// a probe only by comparing a whole write with them.
const QByteArray probeBytes = QByteArray::fromHex("5F0000F5");
// This is the log text an update writes when no reset line arrives during its five waits.
// updateWaitsForResetLine expects it only in that case.
const QString failText = QStringLiteral("Reset eeram fail,Please try again.\r\n");
// This text is appended to the log when the tenth loader-wait tick gives up.
const QString connectFail = QStringLiteral("\r\nConnect fail, Please try again.");

QByteArray patterned(int length)
{
    QByteArray bytes(length, '\0');
    for (int i = 0; i < length; ++i)
        bytes[i] = char(i * 13 + i / 2048); // every block differs from the others
    return bytes;
}

// A file of the given length that takes no room on disk.
void writeSparseFile(const QString &path, qint64 length)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.resize(length));
}

// A window with one port, COM1, chosen.
Form1 &createWithPort(FormFixture &fx)
{
    fx.addPort(QStringLiteral("/dev/ttyUSB0"));
    Form1 &form = fx.create();
    form.Combo1.pick(QStringLiteral("COM1"));
    return form;
}

// "Open ROM" with the given file chosen in the dialog.
void openRom(FormFixture &fx, const QString &path)
{
    fx.dialogs.fileAnswers.enqueue(path);
    fx.form->Command1.click();
}

QByteArray loadImage(FormFixture &fx, int length)
{
    const QByteArray file = patterned(length);
    // QVERIFY returns from the enclosing function, so it cannot be used in a function that returns
    // a value. A failed write stops the whole run with qFatal instead.
    if (!writeFile(fx.path("fw.bin"), file))
        qFatal("cannot write the firmware file");
    openRom(fx, fx.path("fw.bin"));
    return file;
}

// What the program wrote, by name: "probe", "header", "block k", or the text it sent.
// A frame counts as block k only when its 2048 bytes are block k of the file and its
// last byte is their XOR.
QStringList wireLog(const FakeSerialLine &line, const QByteArray &file)
{
    // This pads the way FirmwareImage::padded does: a size that fills whole blocks still gets one
    // more full block of 0xFF, and an empty file becomes one block of 0xFF. Tests that pass {}
    // only count probes and headers, so the single padding block does not affect them.
    const QByteArray image = file + QByteArray(2048 - file.size() % 2048, char(0xFF));
    QStringList names;
    for (const FakeSerialLine::Write &w : line.writes()) {
        if (w.bytes == probeBytes) {
            names << "probe";
        } else if (w.bytes.size() == 5 && w.bytes.startsWith(char(0x5E))) {
            names << "header";
        } else if (w.bytes.size() == 2049) {
            const QByteArray data = w.bytes.left(2048);
            char sum = 0;
            for (const char byte : data)
                sum ^= byte;
            int k = 0;
            // The loop scans the blocks in order for one equal to the frame's data. If none
            // matches, k stops at the image's block count.
            while (2048 * k < image.size() && image.mid(2048 * k, 2048) != data)
                ++k;
            // A frame whose data matches no block, or whose last byte is not the XOR of its data,
            // is named "bad frame". Any expected list of "block k" names then fails on it.
            const bool known = 2048 * k < image.size() && sum == w.bytes[2048];
            names << (known ? QStringLiteral("block %1").arg(k) : QStringLiteral("bad frame"));
        } else {
            names << QString::fromLatin1(w.bytes);
        }
    }
    return names;
}

int countOf(const QStringList &names, const QString &name)
{
    return int(names.count(name));
}

// The device's side of an update, ten milliseconds after each thing the program sends:
// "eeram reset" to the reset command, 0xE5 to the probe numbered readyOnProbe and later
// ones (0: never), 0xC5 to the header and to every block frame.
void scriptDevice(FormFixture &fx, int readyOnProbe)
{
    // The lambda is copied into the connection and keeps running after this function returns.
    // Keeping the count behind a shared_ptr lets the non-mutable lambda raise it. The count is
    // also shared by every update in the same test.
    auto probes = std::make_shared<int>(0);
    QObject::connect(&fx.line, &FakeSerialLine::hostWrote, &fx.line,
                     [&line = fx.line, probes, readyOnProbe](const QByteArray &bytes) {
                         if (bytes == "AT+RESET#\r\n") {
                             line.deliverAfter(10, "eeram reset\r\n");
                         } else if (bytes == probeBytes) {
                             // When readyOnProbe is 0, the && short-circuits before the increment,
                             // so the count never moves and no probe is answered.
                             if (readyOnProbe > 0 && ++*probes >= readyOnProbe)
                                 line.deliverAfter(10, QByteArray::fromHex("E5"));
                         } else if (bytes.startsWith(char(0x5E)) || bytes.size() == 2049) {
                             // The header and every 2049-byte frame are answered with 0xC5 without
                             // looking at their content, so each frame counts as taken.
                             line.deliverAfter(10, QByteArray::fromHex("C5"));
                         }
                     });
}

// The enabled state of "Open ROM", "update", the port opener and the port list.
QVector<bool> updateControls(const Form1 &form)
{
    return {form.Command1.isEnabled(), form.Command2.isEnabled(), form.Command3.isEnabled(),
            form.Combo1.isEnabled()};
}
// The order of these lists follows updateControls: Command1, Command2, Command3, then Combo1.
const QVector<bool> allEnabled{true, true, true, true};
const QVector<bool> allDisabled{false, false, false, false};

} // namespace

class TestFirmwareUpdate : public QObject
{
    Q_OBJECT

private slots:
    void openRomLoadsImage();
    void openRomCancelKeepsImage();
    void openRomRefuses_data();
    void openRomRefuses();
    void openRomAcceptsLargestFile();

    void updateRefusesShortImage_data();
    void updateRefusesShortImage();
    void updateWaitsForResetLine_data();
    void updateWaitsForResetLine();
    void loaderAnswersNinthProbe();
    void noLoaderGivesUpOnTenthTick();
    void cancelDuringLoaderWait();
    void nextBlockAfterGiveUpIsIgnored();
    void newUpdateStopsATickingLoaderWait();
    void imageCannotChangeDuringAnUpdate_data();
    void imageCannotChangeDuringAnUpdate();
    void staleLoaderAnswerDoesNotEndNextWait();
    void staleLoaderReplyAfterTheUpdate();
    void staleRepliesAreNotAnswered_data();
    void staleRepliesAreNotAnswered();
    void everyEndPutsTheControlsBack_data();
    void everyEndPutsTheControlsBack();
    void portButtonsWaitForTheUpdate_data();
    void portButtonsWaitForTheUpdate();
    void updateWaitsForThePortButtons_data();
    void updateWaitsForThePortButtons();
    void aRefusedPressIsNoEndOfTheUpdate();
    void aCancelThatCrossesTheLoadersReplyIsACancel();
    void portFailuresDuringStart_data();
    void portFailuresDuringStart();

    void repliesAnswered_data();
    void repliesAnswered();
    void transferShowsProgressAndCompletes();
    void transferFailures_data();
    void transferFailures();
    void closingDuringTheTransferAsks_data();
    void closingDuringTheTransferAsks();

private:
    // LogHistory collects every text the log box takes, in order, so tests can check texts that
    // later writes overwrite. Only texts after construction are kept.
    struct LogHistory
    {
        QStringList texts;
        QMetaObject::Connection connection;
        explicit LogHistory(Form1 &form)
        {
            // The connection has no context object, so only the destructor's disconnect keeps the
            // lambda from running with a dangling this after the LogHistory is gone.
            connection = QObject::connect(&form.Text29, &Control::changed,
                                          [this, &form] { texts << form.Text29.text(); });
        }
        ~LogHistory() { QObject::disconnect(connection); }
    };

    // The window as the first probe of an update's loader wait leaves it: image loaded,
    // the device reset and restarted, the port open, the reply record cleared. What went
    // out so far is forgotten.
    static QByteArray loaderSession(FormFixture &fx, int length)
    {
        const QByteArray file = loadImage(fx, length);
        // The reset command is answered 10 ms later, so the reset wait ends at once. Probes are
        // not answered; each test supplies the loader's replies itself through reply().
        QObject::connect(&fx.line, &FakeSerialLine::hostWrote, &fx.line, [&](const QByteArray &b) {
            if (b == "AT+RESET#\r\n")
                fx.line.deliverAfter(10, "eeram reset\r\n");
        });
        // click() runs the virtual clock through the whole reset wait before it returns, as
        // updateWaitsForResetLine shows. The 1000 ms advance after it therefore reaches the first
        // loader-wait tick.
        fx.form->Command2.click();
        fx.loop.advanceBy(1000);
        // This helper returns a value, so a wrong phase or try count stops the run with qFatal
        // rather than QVERIFY.
        if (fx.form->firmware().phase() != FirmwareUpdate::Phase::WaitingForLoader ||
            fx.form->firmware().lTryCount() != 1)
            qFatal("the update did not reach its first probe");
        // Clearing the write record makes writes()[0] the first thing sent in answer to a test's
        // replies. repliesAnswered reads the header from that slot.
        fx.line.clearWrites();
        return file;
    }

    // A reply from the loader and the Timer2 tick that answers it.
    static void reply(FormFixture &fx, const QByteArray &bytes)
    {
        fx.line.deliver(bytes);
        fx.loop.advanceBy(100);
    }
};

// ---- Open ROM ----------------------------------------------------------------------

void TestFirmwareUpdate::openRomLoadsImage()
{
    FormFixture fx;
    Form1 &form = createWithPort(fx);
    // 5000 bytes give 3 blocks. The image is the file plus 1144 bytes of 0xFF, and the progress
    // bar's range becomes 0 to 3.
    const QByteArray file = loadImage(fx, 5000);

    QCOMPARE(fx.dialogs.fileRequests.size(), 1);
    QCOMPARE(fx.dialogs.fileRequests[0].mode, FileDialogRequest::Mode::Open);
    QCOMPARE(fx.dialogs.fileRequests[0].title, QStringLiteral("打开"));
    QCOMPARE(form.CommonDialog1.Filter, QStringLiteral("Bin文件(*.bin)|*.bin"));
    QCOMPARE(form.Text29.text(), QStringLiteral("文件：") + fx.path("fw.bin"));
    QCOMPARE(form.firmware().lRomLen(), 5000);
    QCOMPARE(form.firmware().abRomFile(), file);
    QCOMPARE(form.firmware().abRomImage(), file + QByteArray(1144, char(0xFF)));
    QCOMPARE(form.ProgressBar1.minimum(), 0);
    QCOMPARE(form.ProgressBar1.maximum(), 3);
    // Loading an image also puts the block counter back to zero.
    QCOMPARE(form.firmware().lBlockNo(), 0);

    // A shorter file next: nothing of the longer one survives.
    QVERIFY(writeFile(fx.path("short.bin"), "\x01\x02\x03"));
    openRom(fx, fx.path("short.bin"));
    QCOMPARE(form.firmware().lRomLen(), 3);
    // Three bytes give one block with 2045 bytes of 0xFF. The shorter image is built afresh, so no
    // byte of the 5000-byte image is left behind it.
    QCOMPARE(form.firmware().abRomImage(),
             QByteArray("\x01\x02\x03") + QByteArray(2045, char(0xFF)));
    QCOMPARE(form.ProgressBar1.maximum(), 1);
}

void TestFirmwareUpdate::openRomCancelKeepsImage()
{
    FormFixture fx;
    Form1 &form = createWithPort(fx);
    const QByteArray file = loadImage(fx, 5000);
    // This marker shows that the cancelled dialog writes nothing to the log.
    form.Text29.setText(QStringLiteral("earlier"));

    openRom(fx, QString());

    // The dialog was still shown a second time; only its answer was withheld.
    QCOMPARE(fx.dialogs.fileRequests.size(), 2);
    QCOMPARE(form.firmware().lRomLen(), 5000);
    QCOMPARE(form.firmware().abRomFile(), file);
    QCOMPARE(form.ProgressBar1.maximum(), 3);
    QCOMPARE(form.Text29.text(), QStringLiteral("earlier"));
    QVERIFY(fx.dialogs.messages.isEmpty());
}

void TestFirmwareUpdate::openRomRefuses_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<qint64>("sparseLength"); // -1: a folder, -2: nothing there
    QTest::addColumn<QStringList>("saying");
    const QStringList tooLarge{"too large", "524287 bytes"};
    // 524288 is one more than the 524287 bytes that openRomAcceptsLargestFile loads. The message
    // must quote that limit.
    QTest::newRow("one byte past the header's reach") << "big.bin" << qint64(524288) << tooLarge;
    // A sparse 1 GiB file must meet the same size refusal as 524288 bytes.
    QTest::newRow("huge file, read no further than its size")
        << "huge.bin" << qint64(1) * 1024 * 1024 * 1024 << tooLarge;
    QTest::newRow("missing file") << "gone.bin" << qint64(-2) << QStringList{"Cannot open"};
    QTest::newRow("a folder") << "folder.bin" << qint64(-1) << QStringList{"Cannot"};
}

void TestFirmwareUpdate::openRomRefuses()
{
    QFETCH(QString, fileName);
    QFETCH(qint64, sparseLength);
    QFETCH(QStringList, saying);
    FormFixture fx;
    Form1 &form = createWithPort(fx);
    // A 5000-byte image is loaded first, so the test can see that a refused file leaves it
    // untouched.
    const QByteArray file = loadImage(fx, 5000);
    const QString logBefore = form.Text29.text();
    const QString path = fx.path(fileName);
    if (sparseLength >= 0)
        writeSparseFile(path, sparseLength);
    else if (sparseLength == -1)
        QVERIFY(QDir(fx.folder.path()).mkdir(fileName));

    openRom(fx, path);

    QCOMPARE(fx.dialogs.messages.size(), 1);
    const QString message = fx.dialogs.messages[0];
    QVERIFY2(message.contains(path), qPrintable(message));
    for (const QString &words : saying)
        QVERIFY2(message.contains(words), qPrintable(message));
    // The refusal is shown as a message and also appended to the log after a line break.
    QCOMPARE(form.Text29.text(), logBefore + QStringLiteral("\r\n") + message);
    QCOMPARE(form.firmware().lRomLen(), 5000);
    QCOMPARE(form.firmware().abRomFile(), file);
    // 3*2048 is the padded size of the earlier 5000-byte image, which is still in place.
    QCOMPARE(form.firmware().abRomImage().size(), 3 * 2048);
    QCOMPARE(form.ProgressBar1.maximum(), 3);
}

void TestFirmwareUpdate::openRomAcceptsLargestFile()
{
    FormFixture fx;
    Form1 &form = createWithPort(fx);
    writeSparseFile(fx.path("largest.bin"), FirmwareImage::maxFileLength);
    openRom(fx, fx.path("largest.bin"));
    QVERIFY(fx.dialogs.messages.isEmpty());
    // 524287 = 255*2048 + 2047, so blockCount gives 255 + 1 = 256, which becomes the bar's
    // maximum.
    QCOMPARE(form.firmware().lRomLen(), 524287);
    QCOMPARE(form.ProgressBar1.maximum(), 256);
}

// This enum marks where in an update a test acts. Q_DECLARE_METATYPE lets QTest columns hold it.
enum class UpdatePhase
{
    ResetWait,
    LoaderWait,
    Transfer,
    DialogOpenedBefore
};
Q_DECLARE_METATYPE(UpdatePhase)

void TestFirmwareUpdate::imageCannotChangeDuringAnUpdate_data()
{
    QTest::addColumn<UpdatePhase>("phase");
    QTest::newRow("reset wait") << UpdatePhase::ResetWait;
    QTest::newRow("loader wait") << UpdatePhase::LoaderWait;
    QTest::newRow("transfer") << UpdatePhase::Transfer;
    QTest::newRow("dialog opened before the update") << UpdatePhase::DialogOpenedBefore;
}

void TestFirmwareUpdate::imageCannotChangeDuringAnUpdate()
{
    QFETCH(UpdatePhase, phase);
    FormFixture fx;
    Form1 &form = createWithPort(fx);
    const QByteArray file = loadImage(fx, 20000); // 10 blocks
    // The other file has 40000 - 7 = 39993 bytes of shifted content. Any change of image would
    // show both in lRomLen and in the frames sent.
    QVERIFY(writeFile(fx.path("other.bin"), patterned(40000).mid(7)));
    // The loader becomes ready at the third probe, three seconds into the loader wait.
    scriptDevice(fx, 3);
    // The device answers slowly enough for the transfer to be caught in the middle.
    const auto pickOther = [&] { openRom(fx, fx.path("other.bin")); };

    switch (phase) {
    case UpdatePhase::ResetWait:
        // The pick is scheduled before the click because the click runs the clock through the
        // reset wait itself. 600 ms later falls inside that wait.
        fx.loop.at(fx.loop.nowMs() + 600, pickOther);
        form.Command2.click();
        break;
    case UpdatePhase::LoaderWait:
        form.Command2.click();
        QVERIFY(form.Timer1.isEnabled());
        // 1500 ms into the loader wait, one probe has gone out and the loader is not yet ready.
        fx.loop.advanceBy(1500);
        pickOther();
        break;
    case UpdatePhase::Transfer:
        form.Command2.click();
        // At 3500 ms the header has followed the third probe and blocks are going out.
        fx.loop.advanceBy(3500);
        QVERIFY(form.firmware().lBlockNo() > 0);
        QVERIFY(!form.Command1.isEnabled()); // the button is off while blocks go out
        // Calling the handler directly gets past the disabled button, so the handler's own refusal
        // is what gets tested.
        form.Command1_Click();
        break;
    case UpdatePhase::DialogOpenedBefore:
        // The hook runs while the dialog is open. It clears itself so that the later pickOther is
        // not hooked again, then starts an update and runs it into the transfer before the dialog
        // gives its answer.
        fx.dialogs.whileFileDialogOpen = [&] {
            fx.dialogs.whileFileDialogOpen = nullptr;
            form.Command2.click();
            fx.loop.advanceBy(3500);
        };
        pickOther(); // the dialog opens while nothing runs, and closes mid-transfer
        break;
    }

    // Every phase must produce exactly one refusal with this text.
    QCOMPARE(fx.dialogs.messages,
             QStringList{"An update is running: the firmware image cannot change until it has "
                         "ended."});
    QCOMPARE(form.firmware().lRomLen(), 20000);
    QCOMPARE(form.firmware().abRomFile(), file);
    QCOMPARE(form.ProgressBar1.maximum(), 10);
    fx.loop.advanceBy(20000);
    QStringList blocks;
    for (int k = 0; k < 10; ++k)
        blocks << QStringLiteral("block %1").arg(k);
    // After the header, the frames must be blocks 0 to 9 of the first file, in order. This shows
    // the image the update started with went out whole.
    QCOMPARE(wireLog(fx.line, file).mid(wireLog(fx.line, file).indexOf("header") + 1), blocks);
    QCOMPARE(form.Label2.caption(), QStringLiteral("update complete update step:100%"));

    // Once the update has ended, the image may change again.
    pickOther();
    // 39993 is the other file's length, so the new pick took effect.
    QCOMPARE(form.firmware().lRomLen(), 40000 - 7);
}

// An adapter can keep the loader's answer to the last block, sent after the update closed
// the port, and hand it over when a text operation opens the port again. It is no reply
// to answer: a block frame would go to a device that speaks text, and the window would
// report a transfer that never was.
void TestFirmwareUpdate::staleLoaderReplyAfterTheUpdate()
{
    FormFixture fx;
    Form1 &form = createWithPort(fx);
    const QByteArray file = loadImage(fx, 20000); // 10 blocks
    scriptDevice(fx, 3);
    form.Command2.click();
    fx.loop.advanceBy(20000);
    QCOMPARE(form.Label2.caption(), QStringLiteral("update complete update step:100%"));
    // This counts the frames of block 0 sent so far. The restart must not add one.
    const auto framesSent = countOf(wireLog(fx.line, file), QStringLiteral("block 0"));

    QObject::connect(&fx.line, &FakeSerialLine::hostWrote, &fx.line,
                     [&line = fx.line](const QByteArray &bytes) {
                         // The 0xC5 arrives at once, as the restart text goes out, just like a
                         // reply an adapter kept.
                         if (bytes == "REBOOT#\r\n")
                             line.deliver(QByteArray::fromHex("C5"));
                     });
    form.Command9.click(); // restart
    // 15 seconds lets the restart operation run to its end before the checks.
    fx.loop.advanceBy(15000);

    QCOMPARE(countOf(wireLog(fx.line, file), QStringLiteral("block 0")), framesSent);
    // The counter stays at zero and the label still reads complete, so the stale reply started
    // nothing.
    QCOMPARE(form.firmware().lBlockNo(), 0);
    QCOMPARE(form.Label2.caption(), QStringLiteral("update complete update step:100%"));
    QCOMPARE(updateControls(form), allEnabled);
    QVERIFY2(fx.dialogs.messages.isEmpty(), qPrintable(fx.dialogs.messages.join('|')));
}

enum class StaleAt
{
    ResetOpen,  // handed over as the port opens for the reset
    LoaderOpen, // handed over as the port opens again for the loader wait
    EveryProbe, // the only answer to every probe
    BehindReady // right behind the loader's ready byte, in the same read
};
Q_DECLARE_METATYPE(StaleAt)

void TestFirmwareUpdate::staleRepliesAreNotAnswered_data()
{
    QTest::addColumn<QByteArray>("stale");
    QTest::addColumn<StaleAt>("at");
    QTest::addColumn<int>("readyOnProbe"); // 0: the loader never answers
    // Each of the three reply bytes is tried at the reset's port open and at the loader wait's
    // port open.
    for (const char *hex : {"C5", "E5", "55"}) {
        QTest::addRow("%s as the port opens for the reset", hex)
            << QByteArray::fromHex(hex) << StaleAt::ResetOpen << 3;
        QTest::addRow("%s as the port opens for the loader, ready at probe 9", hex)
            << QByteArray::fromHex(hex) << StaleAt::LoaderOpen << 9;
    }
    // The loader is ready only at probe 9, so an early E5 must not cut the wait short in any of
    // the eight ticks before it.
    QTest::newRow("E5 as the port opens for the reset, ready at probe 9")
        << QByteArray::fromHex("E5") << StaleAt::ResetOpen << 9;
    // With no loader, the stale byte is the only thing each probe gets back. The wait must still
    // give up after its tenth tick.
    QTest::newRow("C5 answers every probe, no loader")
        << QByteArray::fromHex("C5") << StaleAt::EveryProbe << 0;
    QTest::newRow("55 answers every probe, no loader")
        << QByteArray::fromHex("55") << StaleAt::EveryProbe << 0;
    // The ready byte and a C5 arrive in one read. Only the header may go out in answer, not a
    // block as well.
    QTest::newRow("C5 right behind the ready byte")
        << QByteArray::fromHex("C5") << StaleAt::BehindReady << 2;
}

// A reply an adapter kept from an earlier update, or one the loader gives before it was
// asked, is no answer: nothing goes out early, no counter moves, and the update either
// completes when the loader really answers, or gives up with every control back.
void TestFirmwareUpdate::staleRepliesAreNotAnswered()
{
    QFETCH(QByteArray, stale);
    QFETCH(StaleAt, at);
    QFETCH(int, readyOnProbe);
    FormFixture fx;
    Form1 &form = createWithPort(fx);
    const QByteArray file = loadImage(fx, 40000); // 20 blocks: the transfer outlasts tick 10
    int opens = 0;
    // Counting opens tells the reset's open (the first) from the loader wait's (the second). The
    // stale bytes are delivered the moment the port opens.
    QObject::connect(&form.MSComm1, &MSComm::portOpened, &fx.line, [&] {
        ++opens;
        if ((at == StaleAt::ResetOpen && opens == 1) || (at == StaleAt::LoaderOpen && opens == 2))
            fx.line.deliver(stale);
    });
    int probes = 0;
    QObject::connect(&fx.line, &FakeSerialLine::hostWrote, &fx.line, [&](const QByteArray &b) {
        if (b == "AT+RESET#\r\n") {
            // This reset reply starts with a line break, unlike the other scripts.
            fx.line.deliverAfter(10, "\r\neeram reset\r\n");
        } else if (b == probeBytes) {
            ++probes;
            if (readyOnProbe > 0 && probes >= readyOnProbe)
                fx.line.deliverAfter(10, QByteArray::fromHex("E5") +
                                             (at == StaleAt::BehindReady ? stale : QByteArray()));
            else if (at == StaleAt::EveryProbe)
                fx.line.deliverAfter(10, stale);
        } else if (b.startsWith(char(0x5E)) || b.size() == 2049) {
            fx.line.deliverAfter(10, QByteArray::fromHex("C5"));
        }
    });
    const QString label = form.Label2.caption();

    form.Command2.click();
    fx.loop.advanceBy(40000);

    QStringList expected{"AT+RESET#\r\n", "REBOOT#\r\n"};
    // With no loader there are nine probes, because the tenth tick gives up without probing, as
    // noLoaderGivesUpOnTenthTick shows.
    for (int i = 0; i < (readyOnProbe > 0 ? readyOnProbe : 9); ++i)
        expected << "probe";
    if (readyOnProbe > 0) {
        expected << "header";
        for (int k = 0; k < 20; ++k)
            expected << QStringLiteral("block %1").arg(k);
    }
    // The wire log must match exactly. A frame sent in answer to a stale byte would show up as an
    // extra "header" or "block" entry.
    QCOMPARE(wireLog(fx.line, file), expected);
    QCOMPARE(form.Label2.caption(),
             readyOnProbe > 0 ? QStringLiteral("update complete update step:100%") : label);
    QVERIFY2(fx.dialogs.messages.isEmpty(), qPrintable(fx.dialogs.messages.join('|')));
    QCOMPARE(updateControls(form), allEnabled);
    QCOMPARE(form.firmware().phase(), FirmwareUpdate::Phase::Idle);
    QCOMPARE(form.firmware().lBlockNo(), 0);
    QCOMPARE(form.Command2.caption(), QStringLiteral("update"));
    QVERIFY(!form.MSComm1.PortOpen());
}

enum class UpdateEnd
{
    Completed,
    NoImage,
    PortDoesNotOpen,
    CancelledInReset,
    CancelledInLoaderWait,
    CancelledAfterHeader,
    NoLoader,
    LoaderStalls,
    FrameRefused,
    LineLostInReset,
    LineLostInLoaderWait,
    LineLostInTransfer,
};
Q_DECLARE_METATYPE(UpdateEnd)

void TestFirmwareUpdate::everyEndPutsTheControlsBack_data()
{
    using R = Outcome::Result;
    QTest::addColumn<UpdateEnd>("end");
    // Each way an update can end is paired with the Outcome result it must report.
    QTest::addColumn<Outcome::Result>("result");
    QTest::newRow("completed") << UpdateEnd::Completed << R::Success;
    QTest::newRow("no image") << UpdateEnd::NoImage << R::Refused;
    QTest::newRow("port does not open") << UpdateEnd::PortDoesNotOpen << R::PortNotOpened;
    QTest::newRow("cancelled in the reset wait") << UpdateEnd::CancelledInReset << R::Cancelled;
    QTest::newRow("cancelled in the loader wait")
        << UpdateEnd::CancelledInLoaderWait << R::Cancelled;
    QTest::newRow("cancelled after the header") << UpdateEnd::CancelledAfterHeader << R::Cancelled;
    QTest::newRow("no loader") << UpdateEnd::NoLoader << R::NoAnswer;
    QTest::newRow("loader stalls") << UpdateEnd::LoaderStalls << R::Stalled;
    QTest::newRow("frame refused") << UpdateEnd::FrameRefused << R::SendFailed;
    QTest::newRow("line lost in the reset wait") << UpdateEnd::LineLostInReset << R::LineLost;
    QTest::newRow("line lost in the loader wait") << UpdateEnd::LineLostInLoaderWait << R::LineLost;
    QTest::newRow("line lost in the transfer") << UpdateEnd::LineLostInTransfer << R::LineLost;
}

// However an update ends, it ends once, with its outcome, and leaves nothing behind:
// the phase is idle, the port closed, and "Open ROM", "update" and the port list usable.
void TestFirmwareUpdate::everyEndPutsTheControlsBack()
{
    QFETCH(UpdateEnd, end);
    QFETCH(Outcome::Result, result);
    FormFixture fx;
    Form1 &form = createWithPort(fx);
    if (end != UpdateEnd::NoImage)
        loadImage(fx, 20000); // 10 blocks
    QList<Outcome> outcomes;
    // Only Update outcomes are kept, so outcomes from other operations cannot disturb the check
    // that the update ends exactly once.
    QObject::connect(&form, &Form1::operationFinished, &form, [&](const Outcome &outcome) {
        if (outcome.operation == Outcome::Operation::Update)
            outcomes << outcome;
    });
    // The loader is ready at the second probe and takes blocks until the fault.
    const int readyOnProbe = end == UpdateEnd::NoLoader ? 0 : 2;
    // With 3, only frames 1 and 2 get a reply (++frames < 3). Block 2 is then the last frame sent,
    // giving blocksSent 3. With 1000, more than the 10 frames there are, every frame is answered.
    const int blocksTaken = end == UpdateEnd::LoaderStalls ? 3 : 1000;
    int probes = 0;
    int frames = 0;
    QObject::connect(&fx.line, &FakeSerialLine::hostWrote, &fx.line, [&](const QByteArray &b) {
        if (b == "AT+RESET#\r\n") {
            fx.line.deliverAfter(10, "eeram reset\r\n");
        } else if (b == probeBytes) {
            if (readyOnProbe > 0 && ++probes >= readyOnProbe)
                fx.line.deliverAfter(10, QByteArray::fromHex("E5"));
        } else if (b.size() == 5 && b.startsWith(char(0x5E))) {
            // For CancelledAfterHeader the header is never answered, so the later press finds the
            // update in its header-sent phase.
            if (end != UpdateEnd::CancelledAfterHeader)
                fx.line.deliverAfter(10, QByteArray::fromHex("C5"));
        } else if (b.size() == 2049 && ++frames < blocksTaken) {
            fx.line.deliverAfter(10, QByteArray::fromHex("C5"));
        }
    });
    const std::int64_t loaderWaitAt = 100 + 2000 + 100; // reset seen in the first second
    switch (end) {
    // Each time below is absolute and is scheduled before the click, because the click runs the
    // clock through the reset wait.
    case UpdateEnd::PortDoesNotOpen:
        // With no openable ports, the update's first open of the port fails.
        fx.line.openablePorts.clear();
        break;
    case UpdateEnd::CancelledInReset:
        // 600 ms falls inside the reset wait.
        fx.loop.at(600, [&] { form.Command2.click(); });
        break;
    case UpdateEnd::CancelledInLoaderWait:
        fx.loop.at(loaderWaitAt + 500, [&] { form.Command2.click(); });
        break;
    case UpdateEnd::CancelledAfterHeader: // the header goes out at the second probe
        fx.loop.at(loaderWaitAt + 2500, [&] { form.Command2.click(); });
        break;
    case UpdateEnd::FrameRefused:
        // Breaking the line during the transfer makes the next frame's write fail.
        // transferFailures shows the same fault reported as a refused output.
        fx.loop.at(loaderWaitAt + 2500, [&] { fx.line.breakLine(); });
        break;
    case UpdateEnd::LineLostInReset:
        // Hanging up at 600 ms loses the line while the reset wait is still running.
        fx.loop.at(600, [&] { fx.line.hangUp(); });
        break;
    case UpdateEnd::LineLostInLoaderWait:
        fx.loop.at(loaderWaitAt + 500, [&] { fx.line.hangUp(); });
        break;
    case UpdateEnd::LineLostInTransfer:
        fx.loop.at(loaderWaitAt + 2300, [&] { fx.line.hangUp(); });
        break;
    default:
        break;
    }

    form.Command2.click();
    fx.loop.advanceBy(40000);

    QCOMPARE(outcomes.size(), 1);
    QCOMPARE(outcomes.first().result, result);
    QCOMPARE(form.firmware().phase(), FirmwareUpdate::Phase::Idle);
    // updateUnderWay must be false too, so nothing still counts the update as running.
    QVERIFY(!form.updateUnderWay());
    QCOMPARE(updateControls(form), allEnabled);
    QCOMPARE(form.Command2.caption(), QStringLiteral("update"));
    QVERIFY(!form.Timer1.isEnabled());
    QVERIFY(!form.MSComm1.PortOpen());
    QCOMPARE(form.firmware().lBlockNo(), 0);
    QCOMPARE(form.ProgressBar1.value(), form.firmware().blockCount()); // full: no transfer runs
    if (end == UpdateEnd::Completed)
        QCOMPARE(outcomes.first().blocksSent, 10);
    if (end == UpdateEnd::LoaderStalls)
        QCOMPARE(outcomes.first().blocksSent, 3);
}

void TestFirmwareUpdate::portButtonsWaitForTheUpdate_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<UpdatePhase>("phase");
    // This gives twelve rows: each of the four port buttons pressed in each of the three phases.
    for (const char *button : {"Command6", "Command7", "Command8", "Command9"}) {
        QTest::addRow("%s in the reset wait", button) << button << UpdatePhase::ResetWait;
        QTest::addRow("%s in the loader wait", button) << button << UpdatePhase::LoaderWait;
        QTest::addRow("%s in the transfer", button) << button << UpdatePhase::Transfer;
    }
}

// "Read data", "Write data", "Apply" and "restart" would take the port from an update
// under way, and leave the device with part of an image; they wait for it instead.
void TestFirmwareUpdate::portButtonsWaitForTheUpdate()
{
    QFETCH(QString, button);
    QFETCH(UpdatePhase, phase);
    FormFixture fx;
    Form1 &form = createWithPort(fx);
    const QByteArray file = loadImage(fx, 20000); // 10 blocks
    scriptDevice(fx, 3);
    // A value is put in Text4 and "Write data" is enabled, so that a press of Command7 would reach
    // its handler. Text4 must still read "AB1C" afterwards.
    form.Text4.setText(QStringLiteral("AB1C"));
    form.Command7.setEnabled(true);
    // This presses the one button whose object name matches the row.
    const auto press = [&] {
        for (CommandButton *command :
             {&form.Command6, &form.Command7, &form.Command8, &form.Command9})
            if (command->name() == button)
                command->click();
    };

    if (phase == UpdatePhase::ResetWait)
        fx.loop.at(fx.loop.nowMs() + 600, press);
    form.Command2.click();
    if (phase == UpdatePhase::LoaderWait) {
        fx.loop.advanceBy(1500);
        QVERIFY(form.Timer1.isEnabled());
        press();
    } else if (phase == UpdatePhase::Transfer) {
        fx.loop.advanceBy(3500);
        QVERIFY(form.firmware().lBlockNo() > 0);
        press();
    }

    QCOMPARE(
        fx.dialogs.messages,
        QStringList{"An update is running: the device can do nothing else until it has ended."});
    QCOMPARE(form.Text4.text(), QStringLiteral("AB1C"));
    fx.loop.advanceBy(20000);
    QStringList blocks;
    for (int k = 0; k < 10; ++k)
        blocks << QStringLiteral("block %1").arg(k);
    const QStringList sent = wireLog(fx.line, file);
    // After the header, all ten blocks go out in order, so the refused press did not disturb the
    // transfer.
    QCOMPARE(sent.mid(sent.indexOf("header") + 1), blocks);
    QCOMPARE(form.Label2.caption(), QStringLiteral("update complete update step:100%"));
    QCOMPARE(form.Command6.caption(), QStringLiteral("Read data"));
}

void TestFirmwareUpdate::updateWaitsForThePortButtons_data()
{
    using O = Outcome::Operation;
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("pressAtMs");
    QTest::addColumn<Outcome::Operation>("operation");
    // pressAtMs is the virtual time at which "update" is pressed, while the named operation holds
    // the port. The two Read data rows press before and after its port opens.
    QTest::newRow("Read data, before its port opens") << "Command6" << 50 << O::Read;
    QTest::newRow("Read data, waiting for the device") << "Command6" << 1500 << O::Read;
    QTest::newRow("Write data") << "Command7" << 900 << O::Write;
    QTest::newRow("Apply") << "Command8" << 150 << O::Wifi;
    QTest::newRow("restart") << "Command9" << 300 << O::Restart;
}

// An update started while another operation holds the port would close it under that
// operation: a write cut short leaves the device half configured. The press is refused
// instead, and the operation ends as it would have.
void TestFirmwareUpdate::updateWaitsForThePortButtons()
{
    QFETCH(QString, button);
    QFETCH(int, pressAtMs);
    QFETCH(Outcome::Operation, operation);
    FormFixture fx;
    Form1 &form = createWithPort(fx);
    loadImage(fx, 20000);
    DeviceOptions device;
    device.pacing = false;
    DeviceLink link(fx.loop, fx.line, device);
    form.Command0.click(); // the defaults, and "Write data" enabled
    QList<Outcome> outcomes;
    QObject::connect(&form, &Form1::operationFinished, &form,
                     [&](const Outcome &outcome) { outcomes << outcome; });
    bool portOpenAfterPress = false;
    // The update press is scheduled before the other button's click, because that click can run
    // the clock inside itself.
    fx.loop.at(pressAtMs, [&] {
        const bool openBefore = form.MSComm1.PortOpen();
        form.Command2.click();
        // Despite its name, this is true when the refused press left the port open or closed just
        // as it found it.
        portOpenAfterPress = form.MSComm1.PortOpen() == openBefore;
    });
    CommandButton *pressed = nullptr;
    for (CommandButton *command : {&form.Command6, &form.Command7, &form.Command8, &form.Command9})
        if (command->name() == button)
            pressed = command;

    pressed->click();
    fx.loop.advanceBy(2000);

    QVERIFY(portOpenAfterPress);
    QCOMPARE(fx.dialogs.messages, QStringList{"Port is use or no"});
    QVERIFY2(fx.dialogs.details.first().contains("is using the port"),
             qPrintable(fx.dialogs.details.first()));
    // There are two outcomes in this order: the refused update at the press, then the other
    // operation succeeding as if nothing had happened.
    QCOMPARE(outcomes.size(), 2);
    QCOMPARE(outcomes[0].operation, Outcome::Operation::Update);
    QCOMPARE(outcomes[0].result, Outcome::Result::Refused);
    QCOMPARE(outcomes[1].operation, operation);
    QCOMPARE(outcomes[1].result, Outcome::Result::Success);
    QVERIFY(!form.updateUnderWay());
    // No write carries the reset command, so the refused update never reached the device.
    for (const FakeSerialLine::Write &write : fx.line.writes())
        QVERIFY(!write.bytes.contains("AT+RESET#"));
}

// Once the loader has the header, a press of "update" is refused and the update goes on;
// the refusal is no end of it, so whoever waits for the update's end (the settings kept
// through it) still meets that end.
void TestFirmwareUpdate::aRefusedPressIsNoEndOfTheUpdate()
{
    FormFixture fx;
    Form1 &form = createWithPort(fx);
    loadImage(fx, 20000); // 10 blocks
    int probes = 0;
    // The loader takes its time over the header: the press falls into the header-sent phase.
    QObject::connect(&fx.line, &FakeSerialLine::hostWrote, &fx.line, [&](const QByteArray &b) {
        // The header's reply comes 2000 ms late; every other step is answered after 10 ms.
        if (b == "AT+RESET#\r\n")
            fx.line.deliverAfter(10, "eeram reset\r\n");
        else if (b == probeBytes && ++probes == 2)
            fx.line.deliverAfter(10, QByteArray::fromHex("E5"));
        else if (b.size() == 5 && b.startsWith(char(0x5E)))
            fx.line.deliverAfter(2000, QByteArray::fromHex("C5"));
        else if (b.size() == 2049)
            fx.line.deliverAfter(10, QByteArray::fromHex("C5"));
    });
    QList<Outcome> outcomes;
    QObject::connect(&form, &Form1::operationFinished, &form,
                     [&](const Outcome &outcome) { outcomes << outcome; });
    form.Command2.click();
    // The click has already run the reset wait, so this time is the start of the loader wait.
    const std::int64_t loaderWaitAt = fx.loop.nowMs();
    // The header went out after the second probe; the third tick found the loader ready.
    fx.loop.advanceTo(loaderWaitAt + 3500);
    QCOMPARE(form.firmware().phase(), FirmwareUpdate::Phase::HeaderSent);

    form.Command2.click();
    QCOMPARE(
        fx.dialogs.messages,
        QStringList{"An update is running: the device can do nothing else until it has ended."});
    // No outcome may arrive at the refusal; one here would report an end while the update runs on.
    QVERIFY(outcomes.isEmpty());

    fx.loop.advanceBy(20000);
    QCOMPARE(outcomes.size(), 1);
    QCOMPARE(outcomes[0].result, Outcome::Result::Success);
    // The single outcome arrives at the real end, with all ten blocks sent.
    QCOMPARE(outcomes[0].blocksSent, 10);
}

// A press that cancels the loader wait closes the port; a ready byte that arrived just
// before is answered by nothing, and the wait ends as cancelled, not as a header that
// could not be sent.
void TestFirmwareUpdate::aCancelThatCrossesTheLoadersReplyIsACancel()
{
    FormFixture fx;
    Form1 &form = createWithPort(fx);
    loadImage(fx, 5000);
    // Here the loader never answers on its own; the test delivers the ready byte itself.
    scriptDevice(fx, 0);
    QList<Outcome> outcomes;
    QObject::connect(&form, &Form1::operationFinished, &form,
                     [&](const Outcome &outcome) { outcomes << outcome; });
    form.Command2.click();
    const std::int64_t loaderWaitAt = fx.loop.nowMs();
    // 2005 ms is 5 ms after the second probe.
    fx.loop.advanceTo(loaderWaitAt + 2005);
    fx.line.deliver(QByteArray::fromHex("E5")); // in the record, not yet answered
    // The cancel comes before the clock moves, so no Timer2 tick has seen the E5 yet.
    form.Command2.click();
    fx.loop.advanceBy(10000);

    QCOMPARE(outcomes.size(), 1);
    QCOMPARE(outcomes[0].result, Outcome::Result::Cancelled);
    QVERIFY(fx.dialogs.messages.isEmpty());
    // Not a single header went out, before or after the cancel.
    QCOMPARE(countOf(wireLog(fx.line, {}), "header"), 0);
}

// ---- update start and the loader wait -------------------------------------------

void TestFirmwareUpdate::updateRefusesShortImage_data()
{
    QTest::addColumn<int>("length");
    QTest::newRow("no image") << -1;
    // 4999 and 5000 bytes both pad to 3 blocks, yet 5000 is accepted everywhere else. So the
    // refusal rests on the byte count, not the block count.
    QTest::newRow("4999 bytes") << 4999;
}

void TestFirmwareUpdate::updateRefusesShortImage()
{
    QFETCH(int, length);
    FormFixture fx;
    Form1 &form = createWithPort(fx);
    if (length >= 0)
        loadImage(fx, length);
    const int opensBefore = fx.line.openCount();

    form.Command2.click();

    QCOMPARE(form.Text29.text(), QStringLiteral("Please choose fireware\r\n"));
    QCOMPARE(fx.dialogs.messages, QStringList{"Please choose fireware"});
    // The port was never opened and nothing was written.
    QCOMPARE(fx.line.openCount(), opensBefore);
    QVERIFY(fx.line.writes().isEmpty());
    QCOMPARE(form.Command2.caption(), QStringLiteral("update"));
}

void TestFirmwareUpdate::updateWaitsForResetLine_data()
{
    QTest::addColumn<int>("replyAfterMs"); // after the reset command; -1: never
    QTest::addColumn<int>("rebootAfterMs");
    QTest::addColumn<int>("waitsShown");
    QTest::addColumn<QString>("finalLog");
    // rebootAfterMs is the gap between the reset command and the restart command. waitsShown
    // counts the "Wait for reset eeram" texts the log shows.
    QTest::newRow("in the first wait")
        << 50 << 2002 << 0 << "Please wait auto update.\r\n 0/10\r\nreset eeram OK\r\n";
    // The double space is "Wait for reset eeram " followed by the counter with its sign place, "
    // 4".
    QTest::newRow("in the fifth wait")
        << 4500 << 6006 << 4 << "Wait for reset eeram  4/5\r\n\r\nreset eeram OK\r\n";
    // With no reset line, the restart still goes out after the fifth wait, and the log shows
    // failText.
    QTest::newRow("never") << -1 << 5005 << 5 << failText;
}

void TestFirmwareUpdate::updateWaitsForResetLine()
{
    QFETCH(int, replyAfterMs);
    QFETCH(int, rebootAfterMs);
    QFETCH(int, waitsShown);
    QFETCH(QString, finalLog);
    FormFixture fx;
    Form1 &form = createWithPort(fx);
    loadImage(fx, 5000);
    QObject::connect(&fx.line, &FakeSerialLine::hostWrote, &fx.line, [&](const QByteArray &b) {
        if (b == "AT+RESET#\r\n" && replyAfterMs >= 0)
            fx.line.deliverAfter(replyAfterMs, "eeram reset\r\n");
    });
    // The history starts before the click so it catches every text of the reset wait.
    LogHistory log(form);
    const int opensBefore = fx.line.openCount();

    form.Command2.click();

    // The first text carries the loader counter left from before, which is 0 in a new window.
    QCOMPARE(log.texts.first(), QStringLiteral("Please wait auto update.\r\n 0/10"));
    QCOMPARE(wireLog(fx.line, {}), (QStringList{"AT+RESET#\r\n", "REBOOT#\r\n"}));
    const std::int64_t resetAt = fx.line.writes()[0].timeMs;
    QCOMPARE(resetAt, std::int64_t(101));
    QCOMPARE(fx.line.writes()[1].timeMs - resetAt, std::int64_t(rebootAfterMs));
    QStringList waits;
    for (int k = 1; k <= waitsShown; ++k)
        waits << QStringLiteral("Wait for reset eeram  %1/5\r\n").arg(k);
    QStringList waitsSeen;
    for (const QString &text : log.texts)
        if (text.startsWith("Wait for reset eeram") && text.endsWith("/5\r\n"))
            waitsSeen << text;
    QCOMPARE(waitsSeen, waits);
    const bool resetSeen = replyAfterMs >= 0;
    QCOMPARE(log.texts.contains(failText), !resetSeen);
    QCOMPARE(form.Text29.text(), finalLog);
    // The restart, the re-opened port and the loader wait follow either way.
    QCOMPARE(form.Command2.caption(), resetSeen ? QStringLiteral("update...") : "update");
    // Two opens: one for the reset and one for the loader wait.
    QCOMPARE(fx.line.openCount(), opensBefore + 2);
    QVERIFY(form.MSComm1.PortOpen());
    QVERIFY(form.Timer1.isEnabled());
    // A try count of 0 shows that no loader-wait tick has run yet.
    QCOMPARE(form.firmware().lTryCount(), 0);
}

void TestFirmwareUpdate::loaderAnswersNinthProbe()
{
    FormFixture fx;
    Form1 &form = createWithPort(fx);
    const QByteArray file = loadImage(fx, 40000); // 20 blocks: the transfer outlasts tick 10
    // The loader is ready from probe 9, 9000 ms in. With 20 blocks the transfer is still running
    // when the tenth tick's time passes, so a tick that still gave up would cut it short.
    scriptDevice(fx, 9);
    LogHistory log(form);

    form.Command2.click();
    fx.loop.advanceBy(20000);

    QStringList expected{"AT+RESET#\r\n", "REBOOT#\r\n"};
    for (int i = 0; i < 9; ++i)
        expected << "probe";
    expected << "header";
    for (int k = 0; k < 20; ++k)
        expected << QStringLiteral("block %1").arg(k);
    QCOMPARE(wireLog(fx.line, file), expected);
    for (const QString &text : log.texts)
        QVERIFY2(!text.contains("Connect fail"), qPrintable(text));
    QCOMPARE(form.Label2.caption(), QStringLiteral("update complete update step:100%"));
    QVERIFY(!form.Timer1.isEnabled());
    QVERIFY(!form.MSComm1.PortOpen());
    QCOMPARE(updateControls(form), allEnabled);
    QCOMPARE(form.Command2.caption(), QStringLiteral("update"));
    QCOMPARE(form.firmware().lTryCount(), 0);
    QCOMPARE(form.firmware().lBlockNo(), 0);
    QCOMPARE(form.firmware().bLoaderReady(), std::uint8_t(0));
}

void TestFirmwareUpdate::noLoaderGivesUpOnTenthTick()
{
    FormFixture fx;
    Form1 &form = createWithPort(fx);
    loadImage(fx, 5000);
    scriptDevice(fx, 0);

    form.Command2.click();
    const std::int64_t loaderWaitFrom = fx.loop.nowMs();
    // At 9999 ms the port is still open, one millisecond before the tenth tick.
    fx.loop.advanceBy(9999);
    QVERIFY(form.MSComm1.PortOpen());
    fx.loop.advanceBy(1);

    QVector<std::int64_t> probeTimes;
    for (const FakeSerialLine::Write &w : fx.line.writes())
        if (w.bytes == probeBytes)
            probeTimes << w.timeMs - loaderWaitFrom;
    // Nine probes go out one second apart; the tenth tick gives up without probing.
    QCOMPARE(probeTimes,
             (QVector<std::int64_t>{1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000}));
    QVERIFY(!form.MSComm1.PortOpen());
    QVERIFY(!form.Timer1.isEnabled());
    QCOMPARE(form.Text29.text(), QStringLiteral("Wait for update\r\n 10/10") + connectFail);
    // Text3 holds the counter alone, in its sign-placed form.
    QCOMPARE(form.Text3.text(), QStringLiteral(" 10/10"));
    QCOMPARE(form.Command2.caption(), QStringLiteral("update"));

    // The counter is reset only before the loader wait: a second update shows 10.
    LogHistory log(form);
    form.Command2.click();
    QCOMPARE(log.texts.first(), QStringLiteral("Please wait auto update.\r\n 10/10"));
}

void TestFirmwareUpdate::cancelDuringLoaderWait()
{
    FormFixture fx;
    Form1 &form = createWithPort(fx);
    loadImage(fx, 5000);
    scriptDevice(fx, 0);
    form.Command2.click();
    const std::int64_t loaderWaitFrom = fx.loop.nowMs();
    fx.loop.advanceTo(loaderWaitFrom + 3500);
    // Three probes have gone out by 3500 ms.
    QCOMPARE(countOf(wireLog(fx.line, {}), "probe"), 3);

    form.Command2.click();

    QVERIFY(!form.MSComm1.PortOpen());
    QCOMPARE(form.Command2.caption(), QStringLiteral("update"));
    // The cancel leaves the log as the third tick wrote it.
    QCOMPARE(form.Text29.text(), QStringLiteral("Please wait auto update.\r\n 3/10"));
    QVERIFY(form.Timer1.isEnabled()); // the wait ticks on against the closed port

    LogHistory log(form);
    fx.loop.advanceTo(loaderWaitFrom + 10000);
    // No probe goes out after the cancel, although the ticks go on.
    QCOMPARE(countOf(wireLog(fx.line, {}), "probe"), 3);
    QStringList ticks;
    for (int k = 4; k <= 10; ++k)
        ticks << QStringLiteral("Wait for update\r\n %1/10").arg(k);
    // Ticks 4 to 10 each write their counter, and the tenth then appends connectFail, giving eight
    // texts in all.
    ticks << ticks.last() + connectFail;
    QCOMPARE(log.texts, ticks);
    QVERIFY(!form.Timer1.isEnabled());
    // A give-up that follows a cancel shows no dialog.
    QVERIFY(fx.dialogs.messages.isEmpty());
}

void TestFirmwareUpdate::staleLoaderAnswerDoesNotEndNextWait()
{
    FormFixture fx;
    Form1 &form = createWithPort(fx);
    loadImage(fx, 5000);
    scriptDevice(fx, 0);
    form.Command2.click();
    const std::int64_t loaderWaitFrom = fx.loop.nowMs();
    // An E5 that came in just before the tenth tick gave up is found by the next Timer2
    // tick, which answers it on the closed port.
    fx.loop.at(loaderWaitFrom + 10001, [&] { form.Text1.setText(QStringLiteral("E5")); });
    fx.loop.advanceTo(loaderWaitFrom + 10200);
    QVERIFY(!form.MSComm1.PortOpen());

    form.Command2.click();
    const std::int64_t secondWaitFrom = fx.loop.nowMs();
    fx.loop.advanceTo(secondWaitFrom + 1000);
    int probesInSecondWait = 0;
    for (const FakeSerialLine::Write &w : fx.line.writes())
        if (w.bytes == probeBytes && w.timeMs > secondWaitFrom)
            ++probesInSecondWait;
    // One probe in the new wait's first second, with Timer1 still running, shows the old E5 did
    // not mark the loader ready.
    QCOMPARE(probesInSecondWait, 1);
    QVERIFY(form.Timer1.isEnabled());
}

void TestFirmwareUpdate::portFailuresDuringStart_data()
{
    QTest::addColumn<bool>("portOpens");
    QTest::addColumn<int>("secondPressAtMs"); // 0: none
    QTest::addColumn<QByteArray>("sent");
    // When the port does not open, nothing is written at all.
    QTest::newRow("port does not open") << false << 0 << QByteArray();
    // The second press comes during the reset wait, so the reset command is the only write before
    // the update stops.
    QTest::newRow("second press in the reset wait") << true << 1500 << QByteArray("AT+RESET#\r\n");
}

void TestFirmwareUpdate::portFailuresDuringStart()
{
    QFETCH(bool, portOpens);
    QFETCH(int, secondPressAtMs);
    QFETCH(QByteArray, sent);
    FormFixture fx;
    Form1 &form = createWithPort(fx);
    loadImage(fx, 5000);
    if (!portOpens)
        fx.line.openablePorts.clear();
    if (secondPressAtMs > 0)
        fx.loop.at(secondPressAtMs, [&] { form.Command2.click(); });
    form.Command2.click();
    QCOMPARE(fx.dialogs.messages, QStringList{"Port is use or no"});
    QCOMPARE(fx.line.written(), sent);
    QCOMPARE(form.Command2.caption(), QStringLiteral("update"));
    QVERIFY(!form.Timer1.isEnabled());
    QVERIFY(!form.MSComm1.PortOpen());
}

void TestFirmwareUpdate::nextBlockAfterGiveUpIsIgnored()
{
    FormFixture fx;
    Form1 &form = createWithPort(fx);
    loadImage(fx, 5000);
    scriptDevice(fx, 0);
    form.Command2.click();
    // After 10000 ms the tenth tick has given up and closed the port.
    fx.loop.advanceBy(10000);
    QVERIFY(!form.MSComm1.PortOpen());
    const int writesBefore = fx.line.writes().size();

    // A next-block reply that came in just before the give-up closed the port: its
    // frame cannot go out, so no block is counted and no transfer begins.
    form.Text1.setText(QStringLiteral("C5"));
    fx.loop.advanceBy(100);

    QCOMPARE(fx.line.writes().size(), writesBefore);
    QCOMPARE(form.firmware().lBlockNo(), 0);
    // A bar value of 3 is full for this image's 3 blocks, so no transfer started.
    QCOMPARE(form.ProgressBar1.value(), 3);
    QCOMPARE(updateControls(form), allEnabled);
    // Ten more seconds pass without a late failure message.
    fx.loop.advanceBy(10000);
    QVERIFY(fx.dialogs.messages.isEmpty());
}

void TestFirmwareUpdate::newUpdateStopsATickingLoaderWait()
{
    // A cancel leaves the loader wait ticking; an update started before its tenth tick
    // must not have its reset wait probed into, nor its port closed under it.
    FormFixture fx;
    Form1 &form = createWithPort(fx);
    const QByteArray file = loadImage(fx, 5000);
    // The loader is ready at the first probe. scriptDevice's count is shared by both updates, and
    // the cancel at 500 ms comes before any probe, so the new update's first probe is probe 1.
    scriptDevice(fx, 1);
    form.Command2.click();
    const std::int64_t firstWaitFrom = fx.loop.nowMs();
    fx.loop.advanceTo(firstWaitFrom + 500);
    form.Command2.click(); // cancel: the port closes, the wait ticks on
    QVERIFY(form.Timer1.isEnabled());
    const int writesBefore = fx.line.writes().size();

    form.Command2.click(); // a new update, within the old wait's ten ticks
    fx.loop.advanceBy(20000);

    QVERIFY2(fx.dialogs.messages.isEmpty(), qPrintable(fx.dialogs.messages.join('|')));
    // wireLog gives one name per write, so mid(writesBefore) is exactly what the new update sent.
    // 5000 bytes make blocks 0 to 2.
    QCOMPARE(wireLog(fx.line, file).mid(writesBefore),
             (QStringList{"AT+RESET#\r\n", "REBOOT#\r\n", "probe", "header", "block 0", "block 1",
                          "block 2"}));
    QCOMPARE(form.Label2.caption(), QStringLiteral("update complete update step:100%"));
}

// ---- the block transfer ---------------------------------------------------------

void TestFirmwareUpdate::repliesAnswered_data()
{
    QTest::addColumn<QByteArrayList>("replies"); // hex, one per tick
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<int>("counter");
    // As these rows show, C5 sends the block at the counter and then counts it, 55 sends the block
    // at the counter without counting it, and E5 sends the header.
    QTest::newRow("55 after the header sends block 0, and C5 sends it again")
        << QByteArrayList{"E5", "55", "C5"} << QStringList{"header", "block 0", "block 0"} << 1;
    // Two C5 frames bring the counter to 2; the 55 between them resends block 1 without counting
    // it.
    QTest::newRow("55 sends the block at the counter")
        << QByteArrayList{"E5", "C5", "55", "C5"}
        << QStringList{"header", "block 0", "block 1", "block 1"} << 2;
    // A mid-transfer E5 sends the header again but keeps the counter, so the next C5 sends block
    // 1.
    QTest::newRow("E5 mid-transfer resends the header, counter kept")
        << QByteArrayList{"E5", "C5", "E5", "C5"}
        << QStringList{"header", "block 0", "header", "block 1"} << 2;
    // After "00C5", even the plain C5 in the next tick sends nothing, and the counter stays at 0.
    QTest::newRow("a stray byte before a reply answers nothing")
        << QByteArrayList{"E5", "00C5", "C5"} << QStringList{"header"} << 0;
    // Two C5 bytes in one read give a single frame.
    QTest::newRow("bytes after the reply are ignored")
        << QByteArrayList{"E5", "C5C5"} << QStringList{"header", "block 0"} << 1;
}

void TestFirmwareUpdate::repliesAnswered()
{
    QFETCH(QByteArrayList, replies);
    QFETCH(QStringList, sent);
    QFETCH(int, counter);
    FormFixture fx;
    Form1 &form = createWithPort(fx);
    // 20000 bytes give 10 blocks.
    const QByteArray file = loaderSession(fx, 20000);

    for (const QByteArray &hex : replies)
        reply(fx, QByteArray::fromHex(hex));

    QCOMPARE(wireLog(fx.line, file), sent);
    QCOMPARE(form.firmware().lBlockNo(), counter);
    // bLoaderReady stays at 1 while the update runs.
    QCOMPARE(form.firmware().bLoaderReady(), std::uint8_t(1));
    if (sent.contains("header"))
        QCOMPARE(fx.line.writes()[0].bytes.toHex(' '), QByteArray("5e 06 20 09 e5"));
}

void TestFirmwareUpdate::transferShowsProgressAndCompletes()
{
    FormFixture fx;
    Form1 &form = createWithPort(fx);
    // Advancing 100 ms lets the first tick set the bar.
    fx.loop.advanceBy(100);
    QCOMPARE(form.ProgressBar1.value(), 1); // no image: one block, and the bar stands full

    const QByteArray file = loaderSession(fx, 15000); // 8 blocks
    reply(fx, QByteArray::fromHex("E5"));
    // Once the header is sent, the bar stands full at 8 and the controls stay on; they go off only
    // when blocks start going out.
    QCOMPARE(form.ProgressBar1.value(), 8);
    QCOMPARE(updateControls(form), allEnabled);

    const int percents[] = {12, 25, 38, 50, 62, 75, 88};
    // Progress is sent out of 8: 12.5 becomes 12, 37.5 becomes 38, 62.5 becomes 62 and 87.5
    // becomes 88, by rounding halves to even.
    for (int sent = 1; sent <= 7; ++sent) {
        reply(fx, QByteArray::fromHex("C5"));
        QCOMPARE(form.ProgressBar1.value(), sent);
        QCOMPARE(
            form.Label2.caption(),
            QStringLiteral("updating，don't remove power update step:%1%").arg(percents[sent - 1]));
        QCOMPARE(updateControls(form), allDisabled);
        QVERIFY(form.MSComm1.PortOpen());
    }

    // The update is complete only once the last block has left the port: the port's
    // output was drained after it, before the end was announced.
    bool drainedAfterTheLastBlock = false;
    QObject::connect(&form, &Form1::operationFinished, &form, [&](const Outcome &outcome) {
        const QVector<FakeSerialLine::Drain> &drains = fx.line.drains();
        // The last drain's writesBefore equals the total number of writes, which shows the drain
        // came after the final frame.
        drainedAfterTheLastBlock = outcome.succeeded() && !drains.isEmpty() &&
                                   drains.last().writesBefore == fx.line.writes().size();
    });
    reply(fx, QByteArray::fromHex("C5"));
    QVERIFY(drainedAfterTheLastBlock);

    QCOMPARE(wireLog(fx.line, file).last(), QStringLiteral("block 7"));
    // The last block holds 15000 - 7*2048 = 664 bytes of data, followed by 1384 bytes of 0xFF.
    QCOMPARE(fx.line.writes().last().bytes.mid(15000 - 7 * 2048, 2048 - (15000 - 7 * 2048)),
             QByteArray(2048 - (15000 - 7 * 2048), char(0xFF)));
    QCOMPARE(form.Label2.caption(), QStringLiteral("update complete update step:100%"));
    QCOMPARE(updateControls(form), allEnabled);
    QVERIFY(!form.MSComm1.PortOpen());
    QCOMPARE(form.ProgressBar1.value(), 8);
    QCOMPARE(form.firmware().lBlockNo(), 0);
    // Both counters are back at zero after completion.
    QCOMPARE(form.firmware().bLoaderReady(), std::uint8_t(0));
    QCOMPARE(form.Command2.caption(), QStringLiteral("update"));
    QVERIFY(fx.dialogs.messages.isEmpty());
}

// These are the faults injected into a transfer; Q_DECLARE_METATYPE below lets the column hold
// them.
enum class TransferFault
{
    LoaderSilent,
    SilentAfterHeader,
    FrameRefused,
    LastFrameRefused,
    LastFrameStuck,
    HungUp
};
Q_DECLARE_METATYPE(TransferFault)

void TestFirmwareUpdate::transferFailures_data()
{
    QTest::addColumn<TransferFault>("fault");
    QTest::addColumn<int>("blocksSent");
    QTest::addColumn<bool>("atOnce"); // or only after 10 s of silence
    QTest::addColumn<QString>("why");
    const QString silent = QStringLiteral("the device did not answer for 10 seconds");
    // The loader stops answering after 2 blocks, and the failure comes only after 10 seconds of
    // silence.
    QTest::newRow("loader falls silent") << TransferFault::LoaderSilent << 2 << false << silent;
    QTest::newRow("silent after the header")
        << TransferFault::SilentAfterHeader << 0 << false << silent;
    // The refused frame is the second one, index 1, and the message counts from 1, so it says
    // "block 2".
    QTest::newRow("a frame refused by the port")
        << TransferFault::FrameRefused << 1 << true
        << "block 2 could not be sent (The port refused the output)";
    // Seven blocks go out and the eighth, the last, is refused, so the message says "block 8".
    QTest::newRow("the last frame refused")
        << TransferFault::LastFrameRefused << 7 << true
        << "block 8 could not be sent (The port refused the output)";
    // The last frame is written, but the drain that must follow it fails.
    QTest::newRow("the last frame does not leave the port")
        << TransferFault::LastFrameStuck << 7 << true << "the last block did not leave the port";
    // The cable is pulled after one block, and the failure is reported at once.
    QTest::newRow("cable pulled") << TransferFault::HungUp << 1 << true
                                  << "the connection was lost";
}

void TestFirmwareUpdate::transferFailures()
{
    QFETCH(TransferFault, fault);
    QFETCH(int, blocksSent);
    QFETCH(bool, atOnce);
    QFETCH(QString, why);
    FormFixture fx;
    Form1 &form = createWithPort(fx);
    // A real update, so that the header is sent as part of one; the loader's replies
    // come from the test.
    const QByteArray file = loadImage(fx, 15000); // 8 blocks
    QObject::connect(&fx.line, &FakeSerialLine::hostWrote, &fx.line, [&](const QByteArray &b) {
        if (b == "AT+RESET#\r\n")
            fx.line.deliverAfter(10, "eeram reset\r\n");
    });
    form.Command2.click();
    QVERIFY(form.Timer1.isEnabled());
    // 1000 ms after the click reaches the first probe.
    fx.loop.advanceBy(1000); // the first probe
    reply(fx, QByteArray::fromHex("E5"));
    fx.loop.advanceBy(1000); // Timer1 sees the loader ready and stops
    QVERIFY(!form.Timer1.isEnabled());
    for (int k = 0; k < blocksSent; ++k)
        reply(fx, QByteArray::fromHex("C5"));
    // The counter equals the number of C5 replies given.
    QCOMPARE(form.firmware().lBlockNo(), blocksSent);

    if (fault == TransferFault::FrameRefused || fault == TransferFault::LastFrameRefused) {
        fx.line.breakLine();
        reply(fx, QByteArray::fromHex("C5"));
    } else if (fault == TransferFault::LastFrameStuck) {
        // Making the drain fail means the last frame never leaves the port.
        fx.line.drainSucceeds = false;
        reply(fx, QByteArray::fromHex("C5"));
        QCOMPARE(wireLog(fx.line, file).last(), QStringLiteral("block 7"));
    } else if (fault == TransferFault::HungUp) {
        fx.line.hangUp();
        // One millisecond lets the hang-up be noticed.
        fx.loop.advanceBy(1);
    }
    const std::int64_t faultAt = fx.loop.nowMs();
    if (!atOnce) {
        // At 8 s the port is still open and no message has appeared, because the 10-second limit
        // has not run out yet.
        fx.loop.advanceTo(faultAt + 8000);
        QVERIFY(form.MSComm1.PortOpen());
        QVERIFY(fx.dialogs.messages.isEmpty());
        fx.loop.advanceTo(faultAt + 10000);
    }

    const QString failure = "Update failed: " + why + ". Press \"update\" to start again.";
    QCOMPARE(fx.dialogs.messages, QStringList{failure});
    QVERIFY2(form.Text29.text().endsWith(QStringLiteral("\r\n") + failure + QStringLiteral("\r\n")),
             qPrintable(form.Text29.text()));
    QCOMPARE(form.Label2.caption(), QStringLiteral("update failed update step:%1%")
                                        .arg(FirmwareImage::progressPercent(blocksSent, 8)));
    QCOMPARE(updateControls(form), allEnabled);
    QVERIFY(!form.MSComm1.PortOpen());
    QCOMPARE(form.Command2.caption(), QStringLiteral("update"));
    QCOMPARE(form.firmware().lBlockNo(), 0);
    QCOMPARE(form.firmware().lTryCount(), 0);
    QCOMPARE(form.firmware().bLoaderReady(), std::uint8_t(0));
    QVERIFY(!form.updateUnderWay());
    if (fault == TransferFault::HungUp)
        QVERIFY(form.Text29.text().contains("The connection on COM1 (/dev/ttyUSB0) was lost: the "
                                            "device hung up."));

    // The port is free again: a new update starts.
    const int writesBefore = fx.line.writes().size();
    form.Command2.click();
    // The reset command is the new update's first write, which shows the port is free again.
    QCOMPARE(wireLog(fx.line, file).mid(writesBefore, 1), QStringList{"AT+RESET#\r\n"});
}

void TestFirmwareUpdate::closingDuringTheTransferAsks_data()
{
    QTest::addColumn<bool>("close");
    QTest::newRow("the user keeps the window") << false;
    QTest::newRow("the user closes it") << true;
}

void TestFirmwareUpdate::closingDuringTheTransferAsks()
{
    QFETCH(bool, close);
    FormFixture fx;
    Form1 &form = createWithPort(fx);
    // With no update running, the window closes without asking.
    QVERIFY(form.Form_QueryUnload()); // no update: nothing to ask
    QVERIFY(fx.dialogs.questions.isEmpty());
    const QByteArray file = loaderSession(fx, 15000); // 8 blocks
    // The loader has not answered, but the reset has erased the device's settings.
    QVERIFY(!form.Form_QueryUnload());
    QCOMPARE(fx.dialogs.questions,
             QStringList{"A firmware update is running. Close the window and stop it?"});
    QVERIFY(fx.dialogs.questionDetails.last().contains("erase"));

    reply(fx, QByteArray::fromHex("E5"));
    reply(fx, QByteArray::fromHex("C5"));
    // The queued answer is used by the second question.
    fx.dialogs.confirmAnswers.enqueue(close);
    QCOMPARE(form.Form_QueryUnload(), close);
    QCOMPARE(fx.dialogs.questions.size(), 2);
    QVERIFY(fx.dialogs.questionDetails.last().contains("part of the new image"));

    if (close) {
        // Once the window has unloaded, a C5 reply and 20 more seconds produce no write.
        form.Form_Unload();
        const auto sent = fx.line.writes().size();
        reply(fx, QByteArray::fromHex("C5"));
        fx.loop.advanceBy(20000);
        QCOMPARE(fx.line.writes().size(), sent);
        QVERIFY(!form.MSComm1.PortOpen());
        return;
    }
    // These replies send blocks 1 to 7.
    for (int block = 1; block < 8; ++block)
        reply(fx, QByteArray::fromHex("C5"));
    QCOMPARE(wireLog(fx.line, file).last(), QStringLiteral("block 7"));
    QCOMPARE(form.Label2.caption(), QStringLiteral("update complete update step:100%"));
    QVERIFY(form.Form_QueryUnload());
    // After completion no question is asked, so the count stays at 2.
    QCOMPARE(fx.dialogs.questions.size(), 2);
}

QTEST_GUILESS_MAIN(TestFirmwareUpdate)
#include "tst_firmwareupdate.moc"

// The traffic recorder on a window model: a whole read and a whole update against the
// device model on the virtual clock, every byte of both directions in order, at its time.

#include "devicelink.h"
#include "firmware/firmwareimage.h"
#include "firmware/firmwareupdate.h"
#include "formfixture.h"
#include "testbytes.h"
#include "traffic/trafficrecorder.h"

#include <QtTest>

// Each private slot is run by QtTest as a separate test, and each builds its own fixture, form and
// clock, so nothing carries over between them.
class TestTrafficRecorder : public QObject
{
    Q_OBJECT
private slots:
    void readIsRecorded();
    void updateIsRecorded();
    void detachedRecorderKeepsItsRecord();
};

namespace {

using Kind = TrafficEntry::Kind;
using Direction = TrafficEntry::Direction;

// Copies the record's entries into a QList, in their order, so the checks below can index them and
// keep pointers into a list that no longer changes.
QList<TrafficEntry> entriesOf(const TrafficRecorder &recorder)
{
    const auto &entries = recorder.record().entries();
    return QList<TrafficEntry>(entries.begin(), entries.end());
}

// Keeps only the entries of one direction and turns each into its TrafficLog::describe text, in
// record order, so whole lines can be compared as strings.
QStringList described(const QList<TrafficEntry> &entries, Direction direction)
{
    QStringList lines;
    for (const TrafficEntry &entry : entries) {
        if (entry.direction == direction)
            lines << TrafficLog::describe(entry);
    }
    return lines;
}

// Times may repeat, since several entries can share an instant, but must never go back; on failure
// the message is the log line of the later entry of the pair.
void verifyTimesInOrder(const QList<TrafficEntry> &entries)
{
    for (qsizetype i = 1; i < entries.size(); ++i)
        QVERIFY2(entries[i - 1].timeMs <= entries[i].timeMs,
                 qPrintable(TrafficLog::line(entries[i])));
}

// The recording begins later than the clock's zero: its times count from then.
constexpr std::int64_t beganMs = 5000;

} // namespace

// Records a whole read: the recorder is made only after the clock stands at beganMs, and the click
// runs the read before the checks start.
void TestTrafficRecorder::readIsRecorded()
{
    FormFixture fx;
    fx.addPort(QStringLiteral("/dev/ttyUSB0"));
    Form1 &form = fx.create();
    form.Combo1.pick(QStringLiteral("COM1"));
    DeviceLink link(fx.loop, fx.line);
    // Moving the clock first makes the entry times relative: a write at clock time 5230 must show
    // as 230 in the record.
    fx.loop.advanceTo(beganMs);
    TrafficRecorder recorder(form);
    QByteArray received;
    // Gathers everything the form reports as received, to compare with the concatenation of the
    // Received entries.
    connect(&form, &Form1::bytesReceived, this,
            [&](const QByteArray &bytes) { received += bytes; });

    form.Command6.click();

    const QList<TrafficEntry> entries = entriesOf(recorder);
    // Right after the click nothing may still be pending in the record.
    QVERIFY(!recorder.record().pending());
    verifyTimesInOrder(entries);

    // Every byte of both directions, in order, each line an entry of text.
    QByteArray sent;
    QByteArray heard;
    // Event entries carry no line bytes and are skipped; each other entry must be text whose
    // length is its full byte count, so that joining them per direction rebuilds both streams byte
    // for byte.
    for (const TrafficEntry &entry : entries) {
        if (entry.direction == Direction::Event)
            continue;
        QCOMPARE(entry.kind, Kind::Text);
        QCOMPARE(entry.length, entry.bytes.size());
        (entry.direction == Direction::Sent ? sent : heard) += entry.bytes;
    }
    // The Sent entries, joined, must equal everything written to the fake line, in the same order.
    QCOMPARE(sent, fx.line.written());
    QCOMPARE(heard, received);

    // Each command at the instant it was written.
    QList<std::int64_t> writeTimes;
    // Each newline in a write is expected to give one Sent entry at that write's time, so a write
    // holding two lines adds its time twice.
    for (const FakeSerialLine::Write &write : fx.line.writes()) {
        for (qsizetype line = 0; line < write.bytes.count('\n'); ++line)
            writeTimes << write.timeMs - beganMs;
    }
    QList<std::int64_t> sentTimes;
    for (const TrafficEntry &entry : entries) {
        if (entry.direction == Direction::Sent)
            sentTimes << entry.timeMs;
    }
    QCOMPARE(sentTimes, writeTimes);

    // The expected answer is the device model's read answer with each line ended the way describe
    // shows CR LF.
    QStringList answer;
    for (const QByteArray &line : link.model().settings().readAnswer())
        answer << QString::fromLatin1(line) + "<CR><LF>";
    const QStringList heardLines = described(entries, Direction::Received);
    QVERIFY(heardLines.contains("CONNECT<CR><LF>"));
    // CONNECT may come anywhere, but the received lines must end with the whole answer in order.
    QCOMPARE(heardLines.mid(heardLines.size() - answer.size()), answer);
    QVERIFY(described(entries, Direction::Sent).contains("AT+READ#<CR><LF>"));
    // Exactly one event is expected, the read's end, naming the picked port together with its
    // device path.
    QCOMPARE(described(entries, Direction::Event),
             QStringList{"Read data on COM1 (/dev/ttyUSB0) ended: succeeded"});
    QCOMPARE(recorder.header().port, QStringLiteral("COM1 (/dev/ttyUSB0)"));
}

// Records a whole update against a device model set to refuse block 2 once, so the record must
// show one resend; the 30000-byte image is expected to go out as 15 blocks.
void TestTrafficRecorder::updateIsRecorded()
{
    FormFixture fx;
    fx.addPort(QStringLiteral("/dev/ttyUSB0"));
    Form1 &form = fx.create();
    form.Combo1.pick(QStringLiteral("COM1"));
    DeviceOptions options;
    options.faults.refuseBlock = 2;
    DeviceLink link(fx.loop, fx.line, options);
    const QByteArray file = randomBytes(30000, 11);
    QFile bin(fx.path("fw.bin"));
    QVERIFY(bin.open(QIODevice::WriteOnly));
    bin.write(file);
    bin.close();
    // The queued answer makes Command1's file choice pick fw.bin without a real dialog.
    fx.dialogs.fileAnswers.enqueue(fx.path("fw.bin"));
    form.Command1.click();
    // The recorder starts after the image has been chosen, so the record holds only the update
    // that Command2 starts.
    fx.loop.advanceTo(beganMs);
    TrafficRecorder recorder(form);

    form.Command2.click();
    // Sixty seconds of virtual time are given for the whole update, resend included; the device
    // must end up holding the file byte for byte.
    fx.loop.advanceBy(60000);
    QCOMPARE(link.model().receivedImage(), file);

    const QList<TrafficEntry> entries = entriesOf(recorder);
    verifyTimesInOrder(entries);
    // No entry may lie before the moment the recording began.
    QVERIFY(entries.front().timeMs >= 0);

    // The text part: the reset, its answer and the restart into the loader.
    const QStringList sentLines = described(entries, Direction::Sent);
    QCOMPARE(sentLines.mid(0, 2), (QStringList{"AT+RESET#<CR><LF>", "REBOOT#<CR><LF>"}));
    QVERIFY(described(entries, Direction::Received).contains("eeram reset<CR><LF>"));

    // The loader part: probes until it answers, the header, then every block by number
    // (each frame's bytes are its block's), each frame sent in answer to a reply.
    QList<int> blocks;
    int probes = 0;
    int headers = 0;
    QList<std::uint8_t> replies;
    // Points at the last entry that carried bytes, skipping events, so each header and frame can
    // be checked to come straight after a loader reply.
    const TrafficEntry *previousBytes = nullptr;
    for (const TrafficEntry &entry : entries) {
        switch (entry.kind) {
        case Kind::LoaderProbe:
            ++probes;
            QCOMPARE(entry.bytes, FirmwareUpdate::probe);
            // Probes must all come before the header.
            QCOMPARE(headers, 0);
            break;
        case Kind::LoaderHeader:
            ++headers;
            QCOMPARE(entry.bytes, FirmwareImage::header(30000));
            QVERIFY(previousBytes && previousBytes->kind == Kind::LoaderReply);
            // The header must answer a Ready reply.
            QCOMPARE(std::uint8_t(previousBytes->bytes[0]), std::uint8_t(FirmwareUpdate::Ready));
            break;
        case Kind::BlockFrame: {
            QCOMPARE(entry.blocks, 15);
            QVERIFY(entry.block >= 1 && entry.block <= 15);
            // Entries number blocks from 1, while loaderBlockFrame takes an index from 0.
            const QByteArray frame = loaderBlockFrame(file, entry.block - 1);
            // An entry keeps only a frame's first 16 bytes and its last byte, while its length
            // still counts the whole frame.
            QCOMPARE(entry.bytes, frame.left(16) + frame.right(1));
            QCOMPARE(entry.length, 2049);
            QVERIFY(previousBytes && previousBytes->kind == Kind::LoaderReply);
            blocks << entry.block;
            break;
        }
        case Kind::LoaderReply:
            // One reply entry can stand for several identical replies; it is expanded by its
            // repeat count so the counts below are of replies, not entries.
            for (int i = 0; i < entry.repeats; ++i)
                replies << std::uint8_t(entry.bytes[0]);
            break;
        default:
            break;
        }
        if (entry.direction != Direction::Event)
            previousBytes = &entry;
    }
    QVERIFY(probes >= 1);
    QCOMPARE(headers, 1);
    // Every block in order, one of them twice after the refusal.
    QCOMPARE(blocks.size(), 16);
    QVERIFY(std::is_sorted(blocks.begin(), blocks.end()));
    QCOMPARE(blocks.front(), 1);
    QCOMPARE(blocks.back(), 15);
    QCOMPARE(QSet<int>(blocks.begin(), blocks.end()).size(), 15);
    // One refusal, one Ready before the header, and one NextBlock for each of the 15 accepted
    // blocks.
    QCOMPARE(replies.count(FirmwareUpdate::BlockAgain), 1);
    QCOMPARE(replies.count(FirmwareUpdate::Ready), 1);
    QCOMPARE(replies.count(FirmwareUpdate::NextBlock), 15);

    QCOMPARE(described(entries, Direction::Event),
             (QStringList{"update: resetting the device",
                          "update: restarted into the loader, probing it",
                          "update: the loader has the header", "update: sending blocks",
                          "update on COM1 (/dev/ttyUSB0) ended: succeeded, 15 of 15 blocks "
                          "sent"}));
    const QString log = recorder.log();
    // Frame sizes in the log are written with a space between the thousands.
    QVERIFY2(log.contains(" -> block 15 of 15: 2 049 bytes, "), qPrintable(log));
    QVERIFY(log.contains(" <- loader reply 55: again\n"));
}

// After detach, neither received nor sent bytes reach the recorder, yet what it recorded before
// and its header stay.
void TestTrafficRecorder::detachedRecorderKeepsItsRecord()
{
    FormFixture fx;
    fx.addPort(QStringLiteral("/dev/ttyUSB0"));
    Form1 &form = fx.create();
    form.Combo1.pick(QStringLiteral("COM1"));
    // The port is opened directly, with no device link, so bytes delivered to the fake line reach
    // the form as they are.
    form.MSComm1.setPortOpen(true);
    TrafficRecorder recorder;
    recorder.attach(form);
    QSignalSpy changes(&recorder, &TrafficRecorder::changed);
    fx.line.deliver("CONNECT\r\n");
    // The receive event is handled only when the clock moves.
    fx.loop.advanceBy(1);
    QCOMPARE(changes.size(), 1);
    recorder.detach();
    fx.line.deliver("READ END\r\n");
    fx.loop.advanceBy(1);
    form.MSComm1.Output(QByteArray("AT+READ#\r\n"));
    // Neither the line delivered nor the command written after detach raised another change.
    QCOMPARE(changes.size(), 1);
    QCOMPARE(TrafficLog::lines(recorder.record()), QStringLiteral("     0.000 <- CONNECT<CR><LF>\n"));
    QCOMPARE(recorder.header().port, QStringLiteral("COM1 (/dev/ttyUSB0)"));
}

QTEST_GUILESS_MAIN(TestTrafficRecorder)
#include "tst_trafficrecorder.moc"

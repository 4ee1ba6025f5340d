// The traffic record: what it makes of the bytes of both directions, its bound under a
// flood, and its log against a fixture.

#include "firmware/firmwareimage.h"
#include "firmware/firmwareupdate.h"
#include "testbytes.h"
#include "traffic/trafficlog.h"
#include "traffic/trafficrecord.h"

#include <QtTest>

// Each private slot is one test. A slot ending in _data supplies the rows for the slot of the same
// name, which QFETCH then reads one row at a time.
class TestTrafficRecord : public QObject
{
    Q_OBJECT
private slots:
    void receivedBytes_data();
    void receivedBytes();
    void sentBytes_data();
    void sentBytes();
    void noiseAfterAPauseBeginsAnew();
    void lineStillArrivingIsPending();
    void wifiPasswordIsHidden_data();
    void wifiPasswordIsHidden();
    void floodOfNoiseCollapses();
    void floodOfLinesKeepsTheNewest();
    void logMatchesTheFixture();
};

namespace {

// The record's entries as the log describes them; the line still arriving last, marked.
QStringList described(const TrafficRecord &record)
{
    // The kept entries come first, in order. The unfinished line follows, if there is one, marked
    // "(arriving) ", so a row's expectation covers bytes that no line end has closed yet.
    QStringList lines;
    for (const TrafficEntry &entry : record.entries())
        lines << TrafficLog::describe(entry);
    if (const TrafficEntry *pending = record.pending())
        lines << QStringLiteral("(arriving) ") + TrafficLog::describe(*pending);
    return lines;
}

QString hexOf(const QByteArray &bytes)
{
    // Turns bytes into spaced, upper-case pairs, e.g. 5F 00 00 F5, the form in which the expected
    // frame starts are written.
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

std::int64_t lengthOfAll(const TrafficRecord &record)
{
    // Sums each entry's length rather than bytes.size(), because an entry may keep only its first
    // bytes. The sum therefore counts every byte fed, and a test that compares it with the total
    // fed shows that no byte was lost or counted twice.
    std::int64_t length = record.pending() ? record.pending()->length : 0;
    for (const TrafficEntry &entry : record.entries())
        length += entry.length;
    return length;
}

void verifyBound(const TrafficRecord &record)
{
    // The record's bound: at most maxEntries entries, and at most keptBytes kept bytes in each,
    // the pending line included. A failing QVERIFY returns from this helper only, so the calling
    // test goes on, already marked failed.
    QVERIFY(record.entries().size() <= std::size_t(TrafficRecord::maxEntries));
    for (const TrafficEntry &entry : record.entries())
        QVERIFY(entry.bytes.size() <= TrafficRecord::keptBytes);
    if (record.pending())
        QVERIFY(record.pending()->bytes.size() <= TrafficRecord::keptBytes);
}

} // namespace

void TestTrafficRecord::receivedBytes_data()
{
    // Each chunk is one receive event. loaderListening is passed to every addReceived call, and it
    // decides whether the single bytes E5, C5 and 55 are named as loader replies.
    QTest::addColumn<QByteArrayList>("chunks");
    QTest::addColumn<bool>("loaderListening");
    QTest::addColumn<QStringList>("entries");

    // "READ" arrives in one event and " END\r\n" in the next, yet they make one line.
    QTest::newRow("lines across receive events")
        << QByteArrayList{"CONNECT\r\nREAD", " END\r\n"} << false
        << QStringList{"CONNECT<CR><LF>", "READ END<CR><LF>"};
    QTest::newRow("control characters shown") << QByteArrayList{"A\tB\x1b[0m\x7f\r\n"} << false
                                              << QStringList{"A<TAB>B<ESC>[0m<DEL><CR><LF>"};
    QTest::newRow("Latin-1, and bytes without a character")
        << QByteArrayList{"Comment: Z\xfcrich \x9f\xa0\r\n"} << false
        << QStringList{"Comment: Zürich <9F><A0><CR><LF>"};
    QTest::newRow("noise lines make one entry")
        << QByteArrayList{QByteArray("\x8f\x12\x00\xff\x80\n", 6), "\x01\x02\x03\x04\n"} << false
        << QStringList{"noise: 8F 12 00 FF 80 0A 01 02 03 04 0A"};
    // 3 001 + 1 001 = 4 002 bytes of noise. The first 16 are shown, and 4 002 − 16 = 3 986 are
    // counted.
    QTest::newRow("noise keeps its first bytes and counts the rest")
        << QByteArrayList{QByteArray(3000, '\x01') + '\n', QByteArray(1000, '\x02') + '\n'} << false
        << QStringList{"noise: 01 01 01 01 01 01 01 01 01 01 01 01 01 01 01 01 … 3 986 more "
                       "bytes of noise"};
    QTest::newRow("a clean line ends noise") << QByteArrayList{"\x8f\x90\x91\n", "OK\r\n"} << false
                                             << QStringList{"noise: 8F 90 91 0A", "OK<CR><LF>"};
    // Unlike "OK\r\n" in the row above, the short clean line "a\n" does not end the run of noise.
    QTest::newRow("a short line in noise is noise")
        << QByteArrayList{"\x8f\x90\x91\n", "a\n", "\x92\n"} << false
        << QStringList{"noise: 8F 90 91 0A 61 0A 92 0A"};
    QTest::newRow("a line with a stray byte is text")
        << QByteArrayList{QByteArray("eeram\x00 reset\r\n", 14)} << false
        << QStringList{"eeram<NUL> reset<CR><LF>"};
    // The two C5 bytes arrive in one event and make one entry that counts the repeat.
    QTest::newRow("the loader's replies named")
        << QByteArrayList{"\xe5", "\xc5\xc5", "\x55"} << true
        << QStringList{"loader reply E5: ready", "loader reply C5: next block (2 times in a row)",
                       "loader reply 55: again"};
    // The NUL and the reply share one event, yet they are split into a noise entry and a reply
    // entry.
    QTest::newRow("a stray byte before a reply")
        << QByteArrayList{QByteArray("\x00\xc5", 2)} << true
        << QStringList{"noise: 00", "loader reply C5: next block"};
    QTest::newRow("text while the loader is awaited")
        << QByteArrayList{"boot\r\n"} << true << QStringList{"boot<CR><LF>"};
    // With no loader listening, E5 is noise, and it is still pending because no line end has come.
    QTest::newRow("reply bytes are no replies when no loader listens")
        << QByteArrayList{"UNIT:1\r\n", "\xe5"} << false
        << QStringList{"UNIT:1<CR><LF>", "(arriving) noise: E5"};
    QTest::newRow("a line still arriving") << QByteArrayList{"READ END\r\nCALL"} << false
                                           << QStringList{"READ END<CR><LF>", "(arriving) CALL"};
}

void TestTrafficRecord::receivedBytes()
{
    QFETCH(QByteArrayList, chunks);
    QFETCH(bool, loaderListening);
    QFETCH(QStringList, entries);
    TrafficRecord record;
    std::int64_t time = 0;
    std::int64_t fed = 0;
    for (const QByteArray &chunk : chunks) {
        // Each event is 10 ms after the previous one, and fed counts every byte handed over.
        record.addReceived(time += 10, chunk, loaderListening);
        fed += chunk.size();
    }
    QCOMPARE(described(record), entries);
    QCOMPARE(lengthOfAll(record), fed);
    for (const TrafficEntry &entry : record.entries())
        QCOMPARE(entry.direction, TrafficEntry::Direction::Received);
}

void TestTrafficRecord::sentBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("blockOfTheUpdate"); // 0: the update built another frame
    QTest::addColumn<QStringList>("entries");

    // A 30 000-byte image, so that its header and frames match the 15 blocks the rows expect.
    // Frame index 2 is the third block, which the row further down names block 3.
    const QByteArray image = randomBytes(30000, 5);
    const QByteArray frame = loaderBlockFrame(image, 2);
    // The first 16 bytes of the frame, then its last byte, which is the checksum.
    const QString frameStart = hexOf(frame.left(16)) + " … checksum " + hexOf(frame.right(1));

    QTest::newRow("a command after a line end")
        << QByteArray("\r\nSETUP#\r\n") << 0 << QStringList{"<CR><LF>", "SETUP#<CR><LF>"};
    QTest::newRow("the loader probe")
        << FirmwareUpdate::probe << 0 << QStringList{"loader probe: 5F 00 00 F5"};
    // 30 000 bytes: 14 whole blocks (0E) and a part block of 1 328 bytes (05 30).
    QTest::newRow("the header") << FirmwareImage::header(30000) << 0
                                << QStringList{"loader header: 5E 05 30 0E E5 (an image of 30 000 "
                                               "bytes: 15 blocks)"};
    QTest::newRow("a block frame the update sends")
        << frame << 3 << QStringList{"block 3 of 15: 2 049 bytes, " + frameStart};
    // The context holds a different frame, so these same bytes are not taken for a block of the
    // update.
    QTest::newRow("a block frame the update did not build")
        << frame << 0 << QStringList{"block frame: 2 049 bytes, " + frameStart};
    QTest::newRow("bytes that are no text")
        << QByteArray("\x01\x02\x03\x04", 4) << 0 << QStringList{"bytes: 01 02 03 04"};
}

void TestTrafficRecord::sentBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, blockOfTheUpdate);
    QFETCH(QStringList, entries);
    BlockContext context;
    // With no block given, the context gets a frame of 2 049 'x' bytes, numbered 9. This frame has
    // the length of a real frame but not its bytes, so a matching size alone must not make the
    // record name the block.
    context.frame = blockOfTheUpdate > 0 ? bytes : QByteArray(2049, 'x');
    context.block = blockOfTheUpdate > 0 ? blockOfTheUpdate : 9;
    context.blocks = 15;
    TrafficRecord record;
    // Four bytes with no line end stay pending until the send below closes them into the entry
    // "CONN".
    record.addReceived(5, "CONN", false); // a send ends the line that was arriving
    record.addSent(10, bytes, context);
    QCOMPARE(described(record), QStringList{"CONN"} + entries);
    // The 4 bytes of "CONN" plus every byte sent.
    QCOMPARE(lengthOfAll(record), 4 + bytes.size());
    QCOMPARE(record.entries().back().direction, TrafficEntry::Direction::Sent);
    QCOMPARE(record.entries().back().timeMs, std::int64_t(10));
}

void TestTrafficRecord::noiseAfterAPauseBeginsAnew()
{
    TrafficRecord record;
    // With a pause of P, the second event comes exactly P after the first and joins the same run.
    record.addReceived(100, "\x8f\x90\n", false);
    record.addReceived(100 + TrafficRecord::noisePauseMs, "\x91\x92\n", false);
    // This event comes P + 100 after the second one, so a new run begins. An entry's time is that
    // of its first event, as the last comparison checks.
    record.addReceived(200 + 2 * TrafficRecord::noisePauseMs, "\x93\x94\n", false);
    QCOMPARE(described(record), (QStringList{"noise: 8F 90 0A 91 92 0A", "noise: 93 94 0A"}));
    QCOMPARE(record.entries().back().timeMs, 200 + 2 * TrafficRecord::noisePauseMs);
}

void TestTrafficRecord::lineStillArrivingIsPending()
{
    // A line without end keeps its first bytes and its length, and costs no more.
    TrafficRecord record;
    // 13 bytes, so the record keeps keptBytes − 13 of the 'x' bytes after them.
    const QByteArray start = "COMMENT TEXT:";
    record.addReceived(0, start, false);
    const QByteArray chunk(64, 'x');
    // Every one of these events has a time no later than that of the first, and the pending line
    // keeps the time 0 of its first event.
    for (int i = 0; i < 16384; ++i)
        record.addReceived(i, chunk, false);
    QVERIFY(record.entries().empty());
    QVERIFY(record.pending());
    // 13 + 16 384 × 64 = 1 048 589 bytes, all counted, though only keptBytes of them are kept.
    QCOMPARE(record.pending()->length, start.size() + 16384 * 64);
    QCOMPARE(record.pending()->bytes, start + QByteArray(TrafficRecord::keptBytes - 13, 'x'));
    QCOMPARE(record.pending()->timeMs, 0);
    // The line end closes the pending line into one entry, whose described text counts the bytes
    // that were not kept, the two line-end bytes included.
    record.addReceived(20000, "\r\n", false);
    QVERIFY(!record.pending());
    QCOMPARE(record.entries().size(), std::size_t(1));
    QVERIFY(
        TrafficLog::describe(record.entries().back())
            .endsWith("xxxxx … " +
                      TrafficLog::count(start.size() + 16384 * 64 + 2 - TrafficRecord::keptBytes) +
                      " more bytes"));
}

void TestTrafficRecord::floodOfNoiseCollapses()
{
    // Ten mebibytes from a device at the wrong baud rate, in receive events of 64 bytes a
    // millisecond apart, then a line the device meant.
    TrafficRecord record;
    // 10 MiB in 64-byte events makes 163 840 events, one per virtual millisecond.
    const QByteArray noise = randomBytes(10 * 1024 * 1024, 936);
    std::int64_t time = 0;
    for (qsizetype at = 0; at < noise.size(); at += 64)
        record.addReceived(++time, noise.mid(at, 64), false);
    // 12 bytes. The leading CR LF ends whatever noise line was still open, so READ END becomes an
    // entry of its own.
    record.addReceived(++time, "\r\nREAD END\r\n", false);

    verifyBound(record);
    QCOMPARE(lengthOfAll(record), noise.size() + 12);
    QCOMPARE(TrafficLog::describe(record.entries().back()), QStringLiteral("READ END<CR><LF>"));
    // The noise is a few runs, each broken only by a clean line that happened to be in it.
    int noiseEntries = 0;
    for (const TrafficEntry &entry : record.entries()) {
        if (entry.kind == TrafficEntry::Kind::Noise)
            ++noiseEntries;
        else
            QVERIFY2(entry.bytes.size() >= 4, qPrintable(TrafficLog::describe(entry)));
    }
    // 163 840 events must collapse into fewer than 100 entries.
    QVERIFY2(record.entries().size() < 100, qPrintable(QString::number(record.entries().size())));
    QVERIFY(noiseEntries >= 1);
    QCOMPARE(record.entries().front().kind, TrafficEntry::Kind::Noise);
    // The first run keeps the first 16 bytes of the noise, so its start is never replaced.
    QCOMPARE(record.entries().front().bytes, noise.left(16));
    // Nothing was dropped, so the bound was kept by merging the noise, not by discarding entries.
    QCOMPARE(record.dropped(), std::uint64_t(0));
}

void TestTrafficRecord::floodOfLinesKeepsTheNewest()
{
    TrafficRecord record;
    // With M = maxEntries, there are 5M lines and one send, 5M + 1 entries in all. M are kept and
    // 4M + 1 are dropped.
    const int lines = 5 * TrafficRecord::maxEntries;
    for (int i = 0; i < lines; ++i)
        record.addReceived(i, QStringLiteral("LINE %1\r\n").arg(i).toLatin1(), false);
    record.addSent(lines, "AT+READ#\r\n");

    verifyBound(record);
    QCOMPARE(record.entries().size(), std::size_t(TrafficRecord::maxEntries));
    QCOMPARE(record.dropped(), std::uint64_t(lines + 1 - TrafficRecord::maxEntries));
    const TrafficEntry &oldest = record.entries().front();
    // Entries are numbered from 1 in the order they were added, so the oldest kept entry is the
    // one right after the last dropped.
    QCOMPARE(oldest.number, record.dropped() + 1);
    QCOMPARE(TrafficLog::describe(oldest),
             QStringLiteral("LINE %1<CR><LF>").arg(lines + 1 - TrafficRecord::maxEntries));
    QCOMPARE(TrafficLog::describe(record.entries()[record.entries().size() - 2]),
             QStringLiteral("LINE %1<CR><LF>").arg(lines - 1));
    // The send is at `lines` ms. The expected "10.000" holds only when lines is 10 000, that is,
    // when maxEntries is 2 000.
    QCOMPARE(TrafficLog::line(record.entries().back()),
             QStringLiteral("    10.000 -> AT+READ#<CR><LF>"));
}

void TestTrafficRecord::logMatchesTheFixture()
{
    // A read, then an update with a refused block and a stray byte, then a line that is
    // still arriving when the log is written.
    const QByteArray image = randomBytes(30000, 21);
    // Block numbers count from 1 and frame indexes from 0, so block n carries frame n − 1 of 15.
    const auto block = [&](int number) {
        return BlockContext{loaderBlockFrame(image, number - 1), number, 15};
    };
    TrafficRecord record;
    record.addSent(12, "\r\nSETUP#\r\n");
    record.addReceived(40, "CONNECT\r\n", false);
    record.addSent(1013, "AT+READ#\r\n");
    record.addReceived(1050, "CALLSIGN:N0CALL-10\r\nCOMMENT TEXT:caf\xe9\t\x01\x9f\r\n", false);
    record.addReceived(1100, "\x8f\x12" + QByteArray(3000, '\0') + "\n", false);
    record.addReceived(1104, "READ END\r\n", false);
    record.addEvent(1105, "Read data on COM16 (/dev/pts/3) ended: succeeded");
    record.addEvent(5000, "update: resetting the device");
    record.addSent(5100, "AT+RESET#\r\n");
    record.addReceived(5150, "eeram reset\r\n", false);
    record.addSent(7100, "REBOOT#\r\n");
    record.addEvent(7200, "update: restarted into the loader, probing it");
    record.addSent(8200, FirmwareUpdate::probe);
    record.addSent(9200, FirmwareUpdate::probe);
    record.addReceived(9230, "\xe5", true);
    record.addSent(9250, FirmwareImage::header(30000));
    record.addEvent(9250, "update: the loader has the header");
    record.addReceived(9290, "\xc5", true);
    record.addSent(9300, loaderBlockFrame(image, 0), block(1));
    record.addEvent(9300, "update: sending blocks");
    // A stray NUL arrives before the loader's 55, so the log must show the stray byte and the
    // refused block.
    record.addReceived(9520, QByteArray("\x00\x55", 2), true);
    record.addSent(9550, loaderBlockFrame(image, 1), block(2));
    record.addReceived(9770, "\xc5", true);
    // Frame 1 is sent again with an empty context, so it is logged as a frame the update did not
    // build.
    record.addSent(9800, loaderBlockFrame(image, 1), BlockContext());
    record.addEvent(12000, "update on COM16 (/dev/pts/3) ended: the loader fell silent (the "
                           "device did not answer\nfor 10 seconds), 2 of 15 blocks sent");
    // This time is 1 h 2 min 3.456 s. The 313-byte line has no end, so it is still arriving when
    // the log is written.
    record.addReceived(3723456, "COMMENT TEXT:" + QByteArray(300, 'x'), false);

    TrafficLog::Header header;
    header.program = QStringLiteral("ks936-config 1.0");
    header.port = QStringLiteral("COM16 (/dev/pts/3)");
    // Fixed UTC times, so that the log text is the same on every run and on every machine.
    header.recordingBegan = QDateTime(QDate(2024, 5, 1), QTime(15, 40, 1, 123), Qt::UTC);
    header.written = QDateTime(QDate(2024, 5, 1), QTime(16, 42, 5, 0), Qt::UTC);
    const QString log = TrafficLog::text(record, header);

    QFile fixture(QStringLiteral(KS936_TRAFFIC_FIXTURES "/update.log"));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    const QString expected = QString::fromUtf8(fixture.readAll());
    // On a mismatch, comparing line by line makes the failure show the first line that differs
    // instead of two whole texts. value() gives an empty string past the end of the shorter list.
    if (log != expected) {
        const QStringList got = log.split('\n');
        const QStringList want = expected.split('\n');
        for (qsizetype i = 0; i < std::max(got.size(), want.size()); ++i)
            QCOMPARE(got.value(i), want.value(i));
    }
    // This is the comparison that counts when the texts match, and the loop above did not run.
    QCOMPARE(log, expected);
}

// The sent password, and the same password wherever the device repeats it, are
// <hidden>; the rest of each line stays, and so does the APRS-IS passcode.
void TestTrafficRecord::wifiPasswordIsHidden_data()
{
    QTest::addColumn<QByteArray>("sent");
    // Each piece is a separate receive event, 1 ms after the one before it.
    QTest::addColumn<QList<QByteArray>>("received"); // pieces, as the line hands them over
    QTest::addColumn<bool>("hides");
    QTest::addColumn<QStringList>("lines");
    const QByteArray wifi = "AT+WIFI,clubnet,s3cret!pw#\r\n";
    QTest::newRow("sent") << wifi << QList<QByteArray>{"WIFI Write success\r\n"} << true
                          << QStringList{"AT+WIFI,clubnet,<hidden>#<CR><LF>",
                                         "WIFI Write success<CR><LF>"};
    // The password runs from after the second comma to the last '#', so "pa,ss#1" is hidden whole.
    QTest::newRow("commas and # in the password")
        << QByteArray("AT+WIFI,club net,pa,ss#1#\r\n") << QList<QByteArray>{} << true
        << QStringList{"AT+WIFI,club net,<hidden>#<CR><LF>"};
    // The echoed password is split between two events, and it must still be hidden whole.
    QTest::newRow("echoed by the device, in pieces")
        << wifi << QList<QByteArray>{"AT+WIFI,clubnet,s3c", "ret!pw#\r\n"} << true
        << QStringList{"AT+WIFI,clubnet,<hidden>#<CR><LF>", "AT+WIFI,clubnet,<hidden>#<CR><LF>"};
    QTest::newRow("named in a reply")
        << wifi << QList<QByteArray>{"KEY=s3cret!pw;s3cret!pw\n"} << true
        << QStringList{"AT+WIFI,clubnet,<hidden>#<CR><LF>", "KEY=<hidden>;<hidden><LF>"};
    // A two-character password is hidden where it is sent, but "ab" in a reply stays.
    QTest::newRow("a short password is not looked for in replies")
        << QByteArray("AT+WIFI,clubnet,ab#\r\n") << QList<QByteArray>{"about: ab\r\n"} << true
        << QStringList{"AT+WIFI,clubnet,<hidden>#<CR><LF>", "about: ab<CR><LF>"};
    // No WiFi command was sent, so nothing is looked for, and the passcode shows as it is.
    QTest::newRow("the passcode stays")
        << QByteArray("AT+READ#\r\n") << QList<QByteArray>{"PASS:17070\r\n"} << true
        << QStringList{"AT+READ#<CR><LF>", "PASS:17070<CR><LF>"};
    QTest::newRow("kept on purpose")
        << wifi << QList<QByteArray>{"AT+WIFI,clubnet,s3cret!pw#\r\n"} << false
        << QStringList{"AT+WIFI,clubnet,s3cret!pw#<CR><LF>", "AT+WIFI,clubnet,s3cret!pw#<CR><LF>"};
}

void TestTrafficRecord::wifiPasswordIsHidden()
{
    QFETCH(QByteArray, sent);
    QFETCH(QList<QByteArray>, received);
    QFETCH(bool, hides);
    QFETCH(QStringList, lines);
    TrafficRecord record;
    // This is set before the send, so it decides how the sent command and every later line are
    // shown.
    record.setHidesSecrets(hides);
    record.addSent(0, sent);
    std::int64_t time = 10;
    for (const QByteArray &piece : received)
        record.addReceived(time++, piece, false);
    QCOMPARE(described(record), lines);
}

// Runs the tests under a QCoreApplication, with no GUI. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestTrafficRecord)
#include "tst_trafficrecord.moc"

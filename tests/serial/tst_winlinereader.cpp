// Which outcomes of a read end the Windows serial line, on a scripted port: a device's
// errors do, an idle read's timeout (however the driver words it) does not, and a driver
// that comes back at once with nothing is paused for rather than read in a loop.

#include "serial/winlinereader.h"

#include <QtTest>

#include <deque>

namespace {

// Each entry is one scripted read: the bytes it returns, the error the driver reports with it, and
// how long it took. The time taken is what separates an idle timeout from a read that came back at
// once.
struct Read
{
    QByteArray bytes;
    DWORD error = ERROR_SUCCESS;
    qint64 tookMs = WinLineReader::readWaitMs; // an idle read waits its whole time
};

// Plays the reads in order; once they are all played the line closes.
class ScriptedPort : public WinLineReader::Port
{
public:
    // Reads are played front to back, and each is removed as it is played. The test checks that
    // the queue ends empty, which shows the reader read to the end.
    std::deque<Read> reads;
    DWORD portState = ERROR_SUCCESS; // what check() finds
    int checks = 0;
    // This counts how often the reader paused instead of reading again, and it is compared with
    // each row's expected count.
    int pauses = 0;

    // Returning false stands for the line closing, which ends run with no reason. Bytes beyond the
    // buffer's size are dropped here, so a row's bytes must fit in one read.
    bool read(char *buffer, DWORD size, DWORD *got, DWORD *error, qint64 *tookMs) override
    {
        if (reads.empty())
            return false;
        const Read next = reads.front();
        reads.pop_front();
        *got = DWORD(qMin<qsizetype>(next.bytes.size(), size));
        memcpy(buffer, next.bytes.constData(), *got);
        *error = next.error;
        *tookMs = next.tookMs;
        return true;
    }
    // This reports the row's port state, the same on every call.
    DWORD check() override
    {
        ++checks;
        return portState;
    }
    // A pause always succeeds and moves no clock, so a driver that needs pausing costs the test no
    // time.
    bool pause(int) override
    {
        ++pauses;
        return true;
    }
};

// Builds count copies of one read, for rows where the same outcome repeats.
std::deque<Read> times(int count, const Read &read)
{
    return std::deque<Read>(size_t(count), read);
}

} // namespace

// Registers the deque of reads so it can serve as a QTest data column.
Q_DECLARE_METATYPE(std::deque<Read>)

class TestWinLineReader : public QObject
{
    Q_OBJECT

private slots:
    void outcomes_data();
    void outcomes();
};

// Each row gives the reads played, the port's state, the start of the reason the line was lost
// with (empty when it simply closed), and how many pauses are expected.
void TestWinLineReader::outcomes_data()
{
    QTest::addColumn<std::deque<Read>>("reads");
    QTest::addColumn<DWORD>("portState");
    QTest::addColumn<QString>("lost"); // empty: the line was closed, not lost
    QTest::addColumn<int>("pauses");

    const Read quietMoment{};
    // An empty, successful read that took 0 ms: a driver that returns at once instead of waiting.
    const Read atOnce{QByteArray(), ERROR_SUCCESS, 0};
    const DWORD works = ERROR_SUCCESS;
    const QString removed = "the device was removed (";

    QTest::newRow("idle reads") << times(50, quietMoment) << works << QString() << 0;
    QTest::newRow("idle reads that time out as Wine words it")
        << times(50, Read{QByteArray(), ERROR_TIMEOUT}) << works << QString() << 0;
    QTest::newRow("idle reads that time out with ERROR_SEM_TIMEOUT")
        << times(50, Read{QByteArray(), ERROR_SEM_TIMEOUT}) << works << QString() << 0;
    // This is the same error as the row above, but it takes 0 ms. The time taken is what tells the
    // two apart, and each of the 50 reads earns a pause.
    QTest::newRow("ERROR_SEM_TIMEOUT at once, from a driver that ignores the timeouts")
        << times(50, Read{QByteArray(), ERROR_SEM_TIMEOUT, 0}) << works << QString() << 50;
    QTest::newRow("empty reads at once: paused for, never lost")
        << times(50, atOnce) << works << QString() << 50;
    // With the port's state reported as not ready, empty immediate reads end the line as a
    // removal, and no pause is taken before that is found.
    QTest::newRow("empty reads at once, and the port's state is gone")
        << times(3, atOnce) << DWORD(ERROR_NOT_READY) << removed << 0;
    // Bytes that arrive with a timeout error are still delivered, and the error does not end the
    // line.
    QTest::newRow("data that ends with ERROR_SEM_TIMEOUT")
        << std::deque<Read>{{"CALLSIGN:N0CALL\r\n", ERROR_SEM_TIMEOUT, 12}, quietMoment} << works
        << QString() << 0;
    QTest::newRow("a removed adapter: access denied")
        << std::deque<Read>{quietMoment, {QByteArray(), ERROR_ACCESS_DENIED, 0}, quietMoment}
        << works << removed << 0;
    QTest::newRow("a removed adapter: device not connected")
        << std::deque<Read>{{QByteArray(), ERROR_DEVICE_NOT_CONNECTED, 0}} << works << removed << 0;
    QTest::newRow("a pseudo-terminal's far end hung up, under Wine")
        << std::deque<Read>{quietMoment, {QByteArray(), ERROR_BROKEN_PIPE, 140}} << works
        << "the device hung up" << 0;
    // Aborted reads with good data between them are taken as a purge by another program, so the
    // line goes on and the bytes in between still arrive.
    QTest::newRow("another program purged the port")
        << std::deque<Read>{{QByteArray(), ERROR_OPERATION_ABORTED, 0},
                            {"READ END\r\n"},
                            {QByteArray(), ERROR_OPERATION_ABORTED, 0},
                            quietMoment}
        << works << QString() << 0;
    // Unlike the interleaved row above, a run of aborted reads with no data between them ends the
    // line as a removal; five in a row are enough here.
    QTest::newRow("every read aborted: a device going away")
        << times(5, Read{QByteArray(), ERROR_OPERATION_ABORTED, 0}) << works << removed << 0;
}

// Runs the reader to its end on the scripted port and collects every delivered byte. An empty
// expectation needs a clean close after every read. Otherwise only the reason's start is matched,
// because the removal reason goes on after its opening parenthesis.
void TestWinLineReader::outcomes()
{
    QFETCH(std::deque<Read>, reads);
    QFETCH(DWORD, portState);
    QFETCH(QString, lost);
    QFETCH(int, pauses);
    ScriptedPort port;
    port.reads = reads;
    port.portState = portState;
    QByteArray expected;
    // A clean run must deliver every scripted read's bytes, joined in order.
    for (const Read &read : reads)
        expected += read.bytes;
    QByteArray delivered;
    const QString reason = WinLineReader::run(
        port, [&](const char *bytes, DWORD count) { delivered.append(bytes, int(count)); });
    if (lost.isEmpty()) {
        QCOMPARE(reason, QString());
        QVERIFY(port.reads.empty()); // read to the end, where the line closed
        QCOMPARE(delivered, expected);
    } else {
        QVERIFY2(reason.startsWith(lost), qPrintable(reason));
    }
    // The pause count is checked for every row, so rows that end the line also prove that no pause
    // came first.
    QCOMPARE(port.pauses, pauses);
}

QTEST_GUILESS_MAIN(TestWinLineReader)
#include "tst_winlinereader.moc"

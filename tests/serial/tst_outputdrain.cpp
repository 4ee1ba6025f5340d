// The drain before a port closes: the system's queue first, then the adapter's own
// buffer at the line rate, bounded, on a clock of the test's own.

#include "serial/outputdrain.h"

#include <QtTest>

#include <deque>

namespace {

// A system whose output queue reports the counts it is given, one per look, the last
// one for ever; time passes only when the drain sleeps.
struct ScriptedSystem
{
    std::deque<qint64> queued;
    qint64 now = 0;
    int looks = 0;
    QList<int> sleeps;

    OutputDrain::System system()
    {
        return {[this] {
                    ++looks;
                    const qint64 count = queued.front();
                    if (queued.size() > 1)
                        queued.pop_front();
                    return count;
                },
                [this] { return now; },
                [this](int ms) {
                    sleeps << ms;
                    now += ms;
                }};
    }
};

LineSettings lineAt(int baudRate)
{
    LineSettings settings;
    settings.baudRate = baudRate;
    return settings;
}

} // namespace

class TestOutputDrain : public QObject
{
    Q_OBJECT

private slots:
    void lineTime_data();
    void lineTime();
    void waits_data();
    void waits();
    void nothingWrittenWaitsForNothing();
    void eachDrainCountsOnlyWhatCameAfterTheLast();
};

void TestOutputDrain::lineTime_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<int>("ms");
    // 10 bits a byte (start, 8 data, stop): 11 520 bytes a second.
    QTest::newRow("an adapter's buffer at 115200") << "115200,n,8,1" << 640 << 56;
    QTest::newRow("a 2 KiB block at 115200") << "115200,n,8,1" << 2049 << 178;
    QTest::newRow("one byte, rounded up") << "115200,n,8,1" << 1 << 1;
    QTest::newRow("parity and two stop bits: 12 bits") << "9600,e,8,2" << 800 << 1000;
    QTest::newRow("seven data bits") << "1200,n,7,1" << 120 << 900;
}

void TestOutputDrain::lineTime()
{
    QFETCH(QString, settings);
    QFETCH(int, bytes);
    QFETCH(int, ms);
    QCOMPARE(OutputDrain::lineTimeMs(bytes, *LineSettings::parse(settings)), ms);
}

void TestOutputDrain::waits_data()
{
    QTest::addColumn<int>("baudRate");
    QTest::addColumn<int>("written");     // bytes handed over
    QTest::addColumn<int>("writtenAtMs"); // when, on the drain's clock (which starts at 100)
    QTest::addColumn<QList<qint64>>("queued");
    QTest::addColumn<bool>("drained");
    QTest::addColumn<int>("endsAtMs");

    // The system's queue is empty at once: the adapter's buffer holds at most what was
    // written, and has been sending since it was handed over.
    QTest::newRow("a command just written: its own line time")
        << 115200 << 10 << 100 << QList<qint64>{0} << true << 101;
    QTest::newRow("a block just written: the adapter's whole buffer")
        << 115200 << 2049 << 100 << QList<qint64>{0} << true << 156;
    QTest::newRow("written 30 ms ago: the rest of the buffer's time")
        << 115200 << 2049 << 70 << QList<qint64>{0} << true << 126;
    QTest::newRow("written long ago: no wait")
        << 115200 << 2049 << 0 << QList<qint64>{0} << true << 100;
    QTest::newRow("a slow line takes longer")
        << 9600 << 100 << 100 << QList<qint64>{0} << true << 205;
    // The system still holds bytes: they go first, then the buffer's whole time.
    QTest::newRow("queued bytes, then the buffer")
        << 115200 << 2049 << 100 << QList<qint64>{900, 300, 0} << true << 166;
    // A stuck port is given up on at the limit (500 ms here), with no buffer time.
    QTest::newRow("a queue that does not empty")
        << 115200 << 2049 << 100 << QList<qint64>{64} << false << 600;
    QTest::newRow("a port that failed")
        << 115200 << 2049 << 100 << QList<qint64>{300, -1} << false << 105;
}

void TestOutputDrain::waits()
{
    QFETCH(int, baudRate);
    QFETCH(int, written);
    QFETCH(int, writtenAtMs);
    QFETCH(QList<qint64>, queued);
    QFETCH(bool, drained);
    QFETCH(int, endsAtMs);
    ScriptedSystem system;
    system.queued.assign(queued.cbegin(), queued.cend());
    system.now = 100;
    OutputDrain drain;
    drain.handedOver(written, writtenAtMs);
    QCOMPARE(drain.wait(system.system(), lineAt(baudRate), 500), drained);
    QCOMPARE(system.now, endsAtMs);
    // It looks often enough to notice the queue empty, never in a loop without sleeping.
    for (int ms : std::as_const(system.sleeps))
        QVERIFY2(ms > 0, "a sleep of nothing would spin");
    QVERIFY(system.looks <= system.sleeps.size() + 1);
}

void TestOutputDrain::nothingWrittenWaitsForNothing()
{
    ScriptedSystem system;
    system.queued = {500}; // another program's bytes are none of this line's business
    OutputDrain drain;
    QVERIFY(drain.wait(system.system(), lineAt(115200), 500));
    QCOMPARE(system.now, 0);
    QCOMPARE(system.looks, 0);
}

// A second drain (the close after the update's own) waits only for what was written
// since the first.
void TestOutputDrain::eachDrainCountsOnlyWhatCameAfterTheLast()
{
    ScriptedSystem system;
    system.queued = {0};
    OutputDrain drain;
    drain.handedOver(2049, 0);
    QVERIFY(drain.wait(system.system(), lineAt(115200), 500));
    QCOMPARE(system.now, 56);
    QVERIFY(drain.wait(system.system(), lineAt(115200), 500));
    QCOMPARE(system.now, 56);
    drain.handedOver(12, system.now);
    QVERIFY(drain.wait(system.system(), lineAt(115200), 500));
    QCOMPARE(system.now, 58);
}

QTEST_GUILESS_MAIN(TestOutputDrain)
#include "tst_outputdrain.moc"

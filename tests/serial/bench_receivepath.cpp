// Feeds device bytes through the receive path in 64-byte events and prints, for a 128 KiB
// and a 1 MiB stream, the rate and the longest and 99th percentile event: the two streams
// should agree (no growth with the record). Beside them, the longest and 99th percentile
// gap of a bare loop of 1 ms sleeps that ran in a thread of its own meanwhile, which is
// what the machine did, not the program. With --traffic, a traffic recorder follows the
// line meanwhile.

#include "formfixture.h"
#include "passtimes.h"
#include "traffic/trafficrecorder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

namespace {

struct StreamFigures
{
    double bytesPerSecond = 0;
    PassTimes events;
};

void feed(int total, bool traffic, StreamFigures &figures)
{
    FormFixture fx;
    fx.addPort("/dev/ttyUSB0");
    Form1 &form = fx.create();
    TrafficRecorder recorder;
    if (traffic)
        recorder.attach(form);
    form.Combo1.pick("COM1");
    form.MSComm1.setPortOpen(true);

    // A device's read answer, repeated: configuration lines ended by CR LF.
    const QByteArray answer = "CALLSIGN:NOCALL-10\r\nPASS:27351\r\nDHCP:0#\r\nIP:192,168,1,99\r\n"
                              "POSITION:!3035.00N/11417.00ErPHG1010\r\nCOMMENT TEXT:MELKO\r\n"
                              "SENT TIME:0600\r\nBACKLIGHT:00\r\nUNIT:1\r\nREAD END\r\n";
    QByteArray stream;
    while (stream.size() < total)
        stream += answer;
    stream.truncate(total);

    QElapsedTimer clock;
    clock.start();
    for (int at = 0; at < total; at += 64) {
        QElapsedTimer event;
        event.start();
        fx.line.deliver(stream.mid(at, 64));
        fx.loop.advanceBy(1);
        figures.events.add(event.nsecsElapsed());
    }
    const double seconds = clock.nsecsElapsed() / 1e9;
    // The record keeps its first 8192 characters: "Text1", then two digits a byte.
    const qsizetype recordLength = form.Text1.text().size();
    if (recordLength > 8192 || recordLength < std::min<qsizetype>(5 + 2 * qsizetype(total), 8191))
        std::fprintf(stderr, "the hex record holds %lld characters\n", qint64(recordLength));
    figures.bytesPerSecond = total / seconds;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const bool traffic = QCoreApplication::arguments().contains(QStringLiteral("--traffic"));
    std::printf("%s\n", traffic ? "with a traffic recorder" : "without a traffic recorder");
    BareLoop bareLoop;
    StreamFigures small;
    StreamFigures large;
    feed(128 * 1024, traffic, small);
    feed(1024 * 1024, traffic, large);
    const PassTimes &gaps = bareLoop.stop();
    std::printf("%-8s %12s %16s %12s\n", "stream", "bytes/s", "longest event ms", "p99 event ms");
    const auto print = [](const char *name, const StreamFigures &figures) {
        std::printf("%-8s %12.0f %16.3f %12.4f\n", name, figures.bytesPerSecond,
                    figures.events.longestMs(), figures.events.p99Ms());
    };
    print("128 KiB", small);
    print("1 MiB", large);
    std::printf("ratio:   %.2f\n", small.bytesPerSecond / large.bytesPerSecond);
    std::printf("bare loop of 1 ms sleeps meanwhile: longest gap %.2f ms, p99 %.3f ms\n",
                gaps.longestMs(), gaps.p99Ms());
    return 0;
}

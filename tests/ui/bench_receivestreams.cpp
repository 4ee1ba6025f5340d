// Not a test: feeds device streams to the real window model and its widgets (offscreen),
// in receive events of 64 bytes with one event-loop pass after each, and prints for each
// stream its total time, the longest pass (the longest the window stops answering) and
// the 99th percentile pass, and the growth of the process's peak memory. Beside them, the
// longest and 99th percentile gap of a bare loop of 1 ms sleeps that ran in a thread of
// its own meanwhile: a longest pass near the bare loop's longest gap is the machine's, not
// the program's. Each stream runs in a process of its own so that the peak memory is its
// own.
//
//   bench_receivestreams             all streams, one process each, and a table
//   bench_receivestreams STREAM      one stream: ordinary, longline or random
//   --traffic                        with the traffic recorder following the line and
//                                    its view open (without it, the recorder is detached)
//
// It also loads the largest setup files accepted (64 KiB, in one line and in many) and
// prints how long the window stops answering for each load.

#include "formfixture.h"
#include "passtimes.h"
#include "traffic/trafficrecorder.h"
#include "ui/mainwindow.h"
#include "ui/toolsmenu.h"
#include "ui/trafficwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QRandomGenerator>

#include <cstdio>

namespace {

constexpr int kEventSize = 64;

// Peak resident memory of this process so far, in KiB.
qint64 peakMemoryKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

QByteArray stream(const QByteArray &name)
{
    const int mib = 1024 * 1024;
    QByteArray bytes;
    if (name == "ordinary") {
        // A device's read answer, repeated: configuration lines ended by CR LF.
        const QByteArray answer =
            "CONNECT\r\nCALLSIGN:NOCALL-10\r\nPASS:27351\r\nDHCP:0#\r\nIP:192,168,1,99\r\n"
            "MASK:255,255,255,0\r\nPOSITION:!3035.00N/11417.00ErPHG1010\r\n"
            "COMMENT TEXT:MELKO 144.640MHz\r\nSERVER:rotate.aprs2.net\r\nSENT TIME:0600\r\n"
            "FILTER:b/MELKO\r\nBACKLIGHT:00\r\nFREQ:144.6400\r\nUNIT:1\r\nDIGI:1\r\nMOD:3\r\n"
            "PATH:1\r\nALIAS:3\r\nVER:KS936 1.0\r\nREAD END\r\n";
        while (bytes.size() < mib)
            bytes += answer;
        bytes.truncate(mib);
    } else if (name == "longline") {
        bytes = "COMMENT TEXT:" + QByteArray(mib - 13, 'x');
    } else if (name == "random") {
        bytes.resize(10 * mib);
        QRandomGenerator random(936);
        random.fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
    }
    return bytes;
}

int runStream(const QByteArray &name, bool traffic)
{
    const QByteArray bytes = stream(name);
    FormFixture fx;
    fx.addPort(QStringLiteral("/dev/ttyUSB0"));
    Form1 &form = fx.create();
    MainWindow window(form);
    window.show();
    if (traffic) {
        for (QAction *action : window.tools().toolsMenu()->actions()) {
            if (action->text() == QStringLiteral("Traffic…"))
                action->trigger();
        }
        if (!window.findChild<TrafficWindow *>())
            return 1;
    } else {
        window.findChild<TrafficRecorder *>()->detach();
    }
    form.Combo1.pick(QStringLiteral("COM1"));
    form.MSComm1.setPortOpen(true);
    QCoreApplication::processEvents();
    // Both before the memory is first looked at: their fixed tables are no part of the
    // growth.
    BareLoop bareLoop;
    PassTimes passes;
    const qint64 memoryBefore = peakMemoryKiB();

    QElapsedTimer total;
    total.start();
    for (qsizetype at = 0; at < bytes.size(); at += kEventSize) {
        QElapsedTimer pass;
        pass.start();
        fx.line.deliver(bytes.mid(at, kEventSize));
        fx.loop.advanceBy(1);              // the receive event, and any timer tick due
        QCoreApplication::processEvents(); // the widgets catch up and paint
        passes.add(pass.nsecsElapsed());
    }
    const double seconds = total.nsecsElapsed() / 1e9;
    const qint64 memoryGrowth = peakMemoryKiB() - memoryBefore;
    const PassTimes &gaps = bareLoop.stop();
    std::printf("%s %lld %.3f %.2f %.3f %lld %.2f %.3f\n", name.constData(), qint64(bytes.size()),
                seconds, passes.longestMs(), passes.p99Ms(), memoryGrowth, gaps.longestMs(),
                gaps.p99Ms());
    return 0;
}

// "Load file" of the content, with the window painting afterwards: the time it took, and
// the longest gap of a bare loop meanwhile.
std::pair<double, double> loadMs(const QByteArray &content)
{
    FormFixture fx;
    Form1 &form = fx.create();
    MainWindow window(form);
    window.show();
    QCoreApplication::processEvents();
    QFile file(fx.path(QStringLiteral("big.ini")));
    file.open(QIODevice::WriteOnly);
    file.write(content);
    file.close();
    fx.dialogs.fileAnswers << file.fileName();
    BareLoop bareLoop;
    QElapsedTimer timer;
    timer.start();
    form.Command4.click();
    QCoreApplication::processEvents();
    const double ms = timer.nsecsElapsed() / 1e6;
    return {ms, bareLoop.stop().longestMs()};
}

void benchLoads()
{
    const int size = 64 * 1024;
    QByteArray lines;
    while (lines.size() < size - 40)
        lines += "COMMENT TEXT:a setup line of ordinary size\r\n";
    const auto oneLine = loadMs("COMMENT TEXT:" + QByteArray(size - 13, 'x'));
    const auto manyLines = loadMs(lines);
    std::printf("\nload of a 64 KiB file, one line:   %.1f ms (bare loop's longest gap %.1f ms)\n",
                oneLine.first, oneLine.second);
    std::printf("load of a 64 KiB file, many lines: %.1f ms (bare loop's longest gap %.1f ms)\n",
                manyLines.first, manyLines.second);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    const bool traffic = arguments.removeAll(QStringLiteral("--traffic")) > 0;
    if (!arguments.isEmpty())
        return runStream(arguments.first().toLatin1(), traffic);
    std::printf("%s\n", traffic ? "with the traffic recorder and its view open"
                                : "without the traffic recorder");

    std::printf("%-9s %9s %8s %10s %11s %8s %14s %16s %12s\n", "stream", "bytes", "time s",
                "s per MiB", "longest ms", "p99 ms", "peak mem +MiB", "bare longest ms",
                "bare p99 ms");
    double ordinaryPerMiB = 0;
    for (const char *name : {"ordinary", "longline", "random"}) {
        QProcess child;
        QStringList childArguments{QString::fromLatin1(name)};
        if (traffic)
            childArguments << QStringLiteral("--traffic");
        child.start(QCoreApplication::applicationFilePath(), childArguments);
        child.waitForFinished(-1);
        const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
        if (fields.size() != 8) {
            std::printf("%s: failed\n", name);
            continue;
        }
        const double mib = fields[1].toDouble() / (1024 * 1024);
        const double perMiB = fields[2].toDouble() / mib;
        if (ordinaryPerMiB == 0)
            ordinaryPerMiB = perMiB;
        std::printf("%-9s %9s %8s %10.3f %11s %8s %14.1f %16s %12s   (%.2fx ordinary)\n", name,
                    fields[1].constData(), fields[2].constData(), perMiB, fields[3].constData(),
                    fields[4].constData(), fields[5].toDouble() / 1024, fields[6].constData(),
                    fields[7].constData(), perMiB / ordinaryPerMiB);
    }
    benchLoads();
    return 0;
}

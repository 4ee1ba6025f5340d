// Not a test: a long run of "Read data" then "Write data" against one ks936-sim process,
// through the window model, the real event loop and the real serial line, as the program
// runs them. Each write changes the status text to "soak N", and the next read must show
// it. Printed at cycle 10, at every report and at the end: the resident memory of this
// process (and of the simulator), its open file descriptors, and the longest gap between
// the ticks of a 1 ms timer in the window's event loop since the report before (how long
// the window went without answering), beside the longest gap of a bare loop of 1 ms
// sleeps in a thread of its own meanwhile (what the machine did, not the program). Then
// every failure as it happens, the growth from cycle 10 and the time per cycle.
//
//   bench_soak [--cycles N] [--every N]     1000 cycles by default, a report every 100
//
// A failure is a read that does not end "read ok" or does not show what the last write
// sent, a write that is not acknowledged ("Write complete"), or any message box. Each
// cycle takes about seven seconds, most of it the pauses of the protocol: 300 cycles
// take about 35 minutes.

#include "loopprobe.h"
#include "passtimes.h"
#include "program.h"
#include "simulatorprocess.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <memory>
#include <optional>

namespace {

// The resident memory of a process (this one by default), in KiB, from /proc.
qint64 residentKiB(const QString &process = QStringLiteral("self"))
{
    QFile status(QStringLiteral("/proc/%1/status").arg(process));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// The file descriptors this process holds open, from /proc.
qint64 openDescriptors()
{
    return QDir(QStringLiteral("/proc/self/fd"))
        .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)
        .size();
}

// What the end of a status log looks like in a message: its last line.
QString lastLine(const QString &log)
{
    const QStringList lines = log.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    return lines.isEmpty() ? QStringLiteral("(empty)") : lines.last();
}

QString describe(const std::optional<Outcome> &outcome)
{
    if (!outcome)
        return QStringLiteral("no outcome");
    return QStringLiteral("result %1%2")
        .arg(int(outcome->result))
        .arg(outcome->reason.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(outcome->reason));
}

struct Options
{
    int cycles = 1000;
    int every = 100;
};

bool parse(const QStringList &arguments, Options &options)
{
    for (int i = 1; i < arguments.size(); ++i) {
        bool ok = false;
        const int value = i + 1 < arguments.size() ? arguments[i + 1].toInt(&ok) : 0;
        if (!ok || value < 1)
            return false;
        if (arguments[i] == QLatin1String("--cycles"))
            options.cycles = value;
        else if (arguments[i] == QLatin1String("--every"))
            options.every = value;
        else
            return false;
        ++i;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    Options options;
    if (!parse(app.arguments(), options)) {
        std::fprintf(stderr, "usage: bench_soak [--cycles N] [--every N]\n");
        return 2;
    }

    QTemporaryDir dir;
    SimulatorProcess sim(dir);
    if (!sim.start()) {
        std::fprintf(stderr, "the simulator did not start\n");
        return 1;
    }
    const QString simPid = QString::number(sim.process().processId());
    Program program(dir, sim.ptyPath());
    Form1 &form = *program.form;
    std::optional<Outcome> outcome;
    QObject::connect(&form, &Form1::operationFinished,
                     [&outcome](const Outcome &finished) { outcome = finished; });

    int failures = 0;
    const auto fail = [&failures](int cycle, const QString &what) {
        ++failures;
        std::printf("cycle %d: FAILED: %s\n", cycle, qPrintable(what));
        std::fflush(stdout);
    };
    LoopProbe loopProbe;
    auto bareLoop = std::make_unique<BareLoop>();
    // Each report covers the cycles since the one before, and starts the next count.
    const auto report = [&](int cycle, const char *label) {
        const PassTimes &bare = bareLoop->stop();
        std::printf("%-12s cycle %5d: resident %7lld KiB, simulator %6lld KiB, %3lld open "
                    "descriptors, event loop longest gap %6.1f ms (p99 %5.2f ms), bare loop "
                    "%6.1f ms (p99 %5.2f ms), %d failures\n",
                    label, cycle, residentKiB(), residentKiB(simPid), openDescriptors(),
                    loopProbe.gaps().longestMs(), loopProbe.gaps().p99Ms(), bare.longestMs(),
                    bare.p99Ms(), failures);
        std::fflush(stdout);
        loopProbe.restart();
        bareLoop = std::make_unique<BareLoop>();
    };

    PassTimes reads;
    PassTimes writes;
    qint64 residentAt10 = -1;
    qint64 descriptorsAt10 = -1;
    QString written; // the status text the device should hold
    QElapsedTimer run;
    run.start();
    for (int cycle = 1; cycle <= options.cycles; ++cycle) {
        QElapsedTimer clock;
        clock.start();
        outcome.reset();
        form.Command6.click();
        reads.add(clock.nsecsElapsed());
        if (!outcome || outcome->operation != Outcome::Operation::Read || !outcome->succeeded() ||
            !form.Text29.text().endsWith(QLatin1String("read ok")))
            fail(cycle, QStringLiteral("read: %1, log ends \"%2\"")
                            .arg(describe(outcome), lastLine(form.Text29.text())));
        else if (!written.isEmpty() && form.Text7.text() != written)
            fail(cycle, QStringLiteral("read shows status \"%1\", written \"%2\"")
                            .arg(form.Text7.text(), written));

        written = QStringLiteral("soak %1").arg(cycle);
        form.Text7.setText(written);
        clock.start();
        outcome.reset();
        form.Command7.click();
        writes.add(clock.nsecsElapsed());
        if (!outcome || outcome->operation != Outcome::Operation::Write || !outcome->succeeded() ||
            !form.Text29.text().endsWith(QLatin1String("Write complete")))
            fail(cycle, QStringLiteral("write: %1, log ends \"%2\"")
                            .arg(describe(outcome), lastLine(form.Text29.text())));

        if (!program.dialogs.messages.isEmpty()) {
            fail(cycle, QStringLiteral("message \"%1\"").arg(program.dialogs.messages.join(" | ")));
            program.dialogs.messages.clear();
            program.dialogs.details.clear();
        }
        if (cycle == 10) {
            residentAt10 = residentKiB();
            descriptorsAt10 = openDescriptors();
            report(cycle, "at cycle 10:");
        } else if (cycle % options.every == 0 && cycle != options.cycles) {
            report(cycle, "");
        }
    }
    const double seconds = run.nsecsElapsed() / 1e9;
    const qint64 residentAtEnd = residentKiB();
    const qint64 descriptorsAtEnd = openDescriptors();
    report(options.cycles, "at the end:");
    if (residentAt10 >= 0)
        std::printf("growth from cycle 10 to %d: resident %lld KiB, open descriptors %lld\n",
                    options.cycles, residentAtEnd - residentAt10,
                    descriptorsAtEnd - descriptorsAt10);
    std::printf("%d cycles in %.0f s: %.2f s per cycle\n", options.cycles, seconds,
                seconds / options.cycles);
    std::printf("read:  mean %.0f ms, p99 %.0f ms, longest %.0f ms\n", reads.meanMs(),
                reads.p99Ms(), reads.longestMs());
    std::printf("write: mean %.0f ms, p99 %.0f ms, longest %.0f ms\n", writes.meanMs(),
                writes.p99Ms(), writes.longestMs());
    std::printf("failures: %d\n", failures);
    return failures == 0 ? 0 : 1;
}

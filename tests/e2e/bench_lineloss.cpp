// Not a test: what the program does once its device has hung up. A read runs against
// ks936-sim, which drops the line on "AT+READ#"; printed are the share of one core used
// for the ten seconds after the hang-up and for the ten seconds after the read has ended.
// A second read against a fresh simulator then runs with a 1 ms timer in the window's
// event loop, from the press of "Read data" to five seconds after the hang-up: the
// longest and 99th percentile gap between its ticks is how long the window stopped
// answering, printed beside the same figures of a bare loop of 1 ms sleeps that ran in a
// thread of its own meanwhile (what the machine did, not the program). The timer has a
// run of its own so that its ticks are no part of the processor share.

#include "cputime.h"
#include "loopprobe.h"
#include "passtimes.h"
#include "program.h"
#include "simulatorprocess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>

namespace {

// Runs the event loop for `ms` milliseconds.
void wait(qint64 ms)
{
    QEventLoop loop;
    QTimer::singleShot(int(std::max<qint64>(0, ms)), &loop, &QEventLoop::quit);
    loop.exec();
}

// Share of one core used over the next ten seconds of an idle event loop.
double idleShare()
{
    const qint64 cpuBefore = cpuTimeMs();
    QElapsedTimer wall;
    wall.start();
    wait(10000);
    return 100.0 * double(cpuTimeMs() - cpuBefore) / double(wall.elapsed());
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    SimulatorProcess sim(dir);
    if (!sim.start({"--hang-up-after-lines", "3"})) {
        std::fprintf(stderr, "the simulator did not start\n");
        return 1;
    }
    Program program(dir, sim.ptyPath());
    Form1 &form = *program.form;

    // From the hang-up on: the read meets it and ends within this window.
    qint64 cpuAtHangUp = -1;
    QElapsedTimer sinceHangUp;
    QObject::connect(&form.MSComm1, &MSComm::lineLost, [&] {
        cpuAtHangUp = cpuTimeMs();
        sinceHangUp.start();
    });
    form.Command6.click();
    if (cpuAtHangUp < 0) {
        std::fprintf(stderr, "the line did not drop\n");
        return 1;
    }
    wait(10000 - sinceHangUp.elapsed());
    const double afterHangUp =
        100.0 * double(cpuTimeMs() - cpuAtHangUp) / double(sinceHangUp.elapsed());

    std::printf("read ended with: %s\n", qPrintable(program.dialogs.messages.join(" | ")));
    std::printf("CPU, 10 s after the hang-up:       %.2f %% of a core\n", afterHangUp);
    std::printf("CPU, 10 s after the read had ended: %.2f %% of a core\n", idleShare());

    QTemporaryDir secondDir;
    SimulatorProcess secondSim(secondDir);
    if (!secondSim.start({"--hang-up-after-lines", "3"})) {
        std::fprintf(stderr, "the second simulator did not start\n");
        return 1;
    }
    Program second(secondDir, secondSim.ptyPath());
    QElapsedTimer sinceSecondHangUp;
    QObject::connect(&second.form->MSComm1, &MSComm::lineLost, [&] { sinceSecondHangUp.start(); });
    BareLoop bareLoop;
    LoopProbe probe;
    second.form->Command6.click();
    if (!sinceSecondHangUp.isValid()) {
        std::fprintf(stderr, "the second line did not drop\n");
        return 1;
    }
    wait(5000 - sinceSecondHangUp.elapsed());
    const PassTimes &bareGaps = bareLoop.stop();
    std::printf("window's event loop, read to 5 s after the hang-up: longest gap %.2f ms, "
                "p99 %.3f ms (%lld ticks)\n",
                probe.gaps().longestMs(), probe.gaps().p99Ms(), probe.gaps().count());
    std::printf("bare loop of 1 ms sleeps meanwhile:                 longest gap %.2f ms, "
                "p99 %.3f ms\n",
                bareGaps.longestMs(), bareGaps.p99Ms());
    return 0;
}

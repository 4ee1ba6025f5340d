// How long the port check takes, which runs on the window's thread after a port did not
// open: on this machine as it is, and against a made-up process table the size of a busy
// desktop's (500 processes with 64 open files each).

#include "diagnostics/portcheck.h"
#include "systemtree.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The median of `runs` timings, in milliseconds.
double medianMs(int runs, const std::function<void()> &work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        work();
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int processCount = QDir("/proc").entryList({"[0-9]*"}, QDir::Dirs).size();
    const PortCheck machine;
    std::printf("this machine (%d processes):\n", processCount);
    std::printf("  details of a port that did not open (/dev/ttyUSB0): %.2f ms\n",
                medianMs(21, [&] { machine.explainOpenFailure("/dev/ttyUSB0"); }));
    std::printf("  every serial device (doctor):                       %.2f ms\n",
                medianMs(21, [&] { machine.checkAll(); }));

    SystemTree tree;
    tree.usbSerialAdapter("1-2", "0403:6001", "ttyUSB0", "ftdi_sio", "ftdi_sio");
    const QString node = tree.deviceNode("ttyUSB0");
    tree.file("home/notes.txt", "");
    const QString other = tree.path("home/notes.txt");
    const QString null = tree.deviceNode("null");
    for (int pid = 1000; pid < 1500; ++pid) {
        tree.process(pid, "worker", other);
        tree.link(QString("proc/%1/fd/1").arg(pid), null);
        for (int fd = 10; fd < 72; ++fd)
            tree.link(QString("proc/%1/fd/%2").arg(pid).arg(fd), other);
    }
    tree.process(1500, "ModemManager", node);
    if (!tree.ok()) {
        std::fprintf(stderr, "cannot make the process table\n");
        return 1;
    }
    const PortCheck desktop(tree.roots(), UserIdentity::current());
    std::printf("made-up table (500 processes, 64 open files each, one of them in /dev):\n");
    std::printf("  details of a held port:                             %.2f ms\n",
                medianMs(11, [&] { desktop.explainOpenFailure(node); }));
    return 0;
}

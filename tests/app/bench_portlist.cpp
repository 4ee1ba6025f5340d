// Not a test: what filling the port list costs at start-up and when the list opens, with
// 24 ports of which one (a Bluetooth port whose device is off) blocks in its open for
// 20 s. "waits" is the time the window's thread is held on the line's clock (the open's
// block included); "work" the real time the model itself takes. Where the system names
// its ports (Windows) the list comes from the system's own list; where the program
// numbers the devices (Linux) each is opened in turn.
//
//   bench_portlist [--runs N]

#include "formfixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

struct Figures
{
    double startUpWaitMs;
    double startUpWorkMs;
    double dropDownWaitMs;
    double dropDownWorkMs;
};

Figures measure(PortMap::Numbering numbering)
{
    FormFixture fx;
    fx.portNumbering = numbering;
    const bool systemNames = numbering == PortMap::Numbering::SystemComNames;
    for (int n = 1; n <= 24; ++n) {
        const QString port = systemNames ? QStringLiteral("COM%1").arg(n + 2)
                                         : QStringLiteral("/dev/ttyUSB%1").arg(n);
        fx.addPort(port);
        if (n == 1)
            fx.line.openBlocksMs.insert(port, 20000);
    }
    Figures figures{};
    QElapsedTimer work;
    work.start();
    std::int64_t clock = fx.loop.nowMs();
    Form1 &form = fx.create();
    figures.startUpWorkMs = double(work.nsecsElapsed()) / 1e6;
    figures.startUpWaitMs = double(fx.loop.nowMs() - clock);
    work.restart();
    clock = fx.loop.nowMs();
    form.Combo1.dropDown();
    figures.dropDownWorkMs = double(work.nsecsElapsed()) / 1e6;
    figures.dropDownWaitMs = double(fx.loop.nowMs() - clock);
    return figures;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    int runs = 21;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::max(1, std::atoi(argv[i + 1]));
    }
    const struct
    {
        const char *name;
        PortMap::Numbering numbering;
    } ways[] = {{"the system's list (Windows)", PortMap::Numbering::SystemComNames},
                {"opening each port (Linux)", PortMap::Numbering::Devices}};
    std::printf("24 ports, one of them blocking 20 s in its open; median of %d runs\n", runs);
    for (const auto &way : ways) {
        std::vector<double> startWait, startWork, dropWait, dropWork;
        for (int run = 0; run < runs; ++run) {
            const Figures figures = measure(way.numbering);
            startWait.push_back(figures.startUpWaitMs);
            startWork.push_back(figures.startUpWorkMs);
            dropWait.push_back(figures.dropDownWaitMs);
            dropWork.push_back(figures.dropDownWorkMs);
        }
        std::printf("%-28s start-up: waits %8.0f ms, work %6.2f ms; list opens: waits %8.0f ms, "
                    "work %6.2f ms\n",
                    way.name, median(startWait), median(startWork), median(dropWait),
                    median(dropWork));
    }
    return 0;
}

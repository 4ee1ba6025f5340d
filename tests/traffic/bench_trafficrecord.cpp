// Not a test: what recording costs a received byte, alone, for ordinary lines, one line
// without end and noise, after 1 MiB and after 16 MiB already recorded, in receive events
// of 64 bytes. The cost a byte must not grow with what came before; the entries kept
// stay within the record's bound. With --after-wifi a WiFi command was sent first, so
// every line received is looked through for its password.

#include "testbytes.h"
#include "traffic/trafficrecord.h"

#include <QByteArray>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int eventSize = 64;
constexpr qsizetype mib = 1024 * 1024;

QByteArray stream(const char *name)
{
    if (qstrcmp(name, "ordinary") == 0) {
        const QByteArray answer =
            "CALLSIGN:NOCALL-10\r\nPASS:27351\r\nDHCP:0#\r\nIP:192,168,1,99\r\n"
            "POSITION:!3035.00N/11417.00ErPHG1010\r\nCOMMENT TEXT:MELKO\r\n"
            "SENT TIME:0600\r\nBACKLIGHT:00\r\nUNIT:1\r\nREAD END\r\n";
        QByteArray bytes;
        while (bytes.size() < mib)
            bytes += answer;
        bytes.truncate(mib);
        return bytes;
    }
    if (qstrcmp(name, "longline") == 0)
        return QByteArray(mib, 'x');
    return randomBytes(int(mib), 936);
}

// Nanoseconds a byte, once `before` MiB have been recorded: the fastest of five more
// MiB, each timed alone, so that other work on the machine counts as little as it can.
double nsPerByte(const QByteArray &bytes, int before, bool afterWifi, std::size_t *entries)
{
    TrafficRecord record;
    std::int64_t time = 0;
    if (afterWifi)
        record.addSent(time, "AT+WIFI,clubnet,a long pass phrase#\r\n");
    const auto feed = [&] {
        for (qsizetype at = 0; at < bytes.size(); at += eventSize)
            record.addReceived(++time, QByteArray::fromRawData(bytes.constData() + at, eventSize),
                               false);
    };
    for (int i = 0; i < before; ++i)
        feed();
    double fastest = 0;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer timer;
        timer.start();
        feed();
        const double ns = double(timer.nsecsElapsed()) / double(bytes.size());
        fastest = i == 0 ? ns : std::min(fastest, ns);
    }
    *entries = record.entries().size();
    return fastest;
}

} // namespace

int main(int argc, char *argv[])
{
    const bool afterWifi = argc > 1 && qstrcmp(argv[1], "--after-wifi") == 0;
    std::printf("%-9s %16s %17s %9s %8s\n", "stream", "ns/byte after 1", "ns/byte after 16",
                "ratio", "entries");
    for (const char *name : {"ordinary", "longline", "random"}) {
        const QByteArray bytes = stream(name);
        std::size_t entries = 0;
        const double early = nsPerByte(bytes, 1, afterWifi, &entries);
        const double late = nsPerByte(bytes, 16, afterWifi, &entries);
        std::printf("%-9s %16.2f %17.2f %9.2f %8zu\n", name, early, late, late / early, entries);
    }
    return 0;
}

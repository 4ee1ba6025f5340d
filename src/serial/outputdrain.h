#pragma once

#include "serial/serialline.h"

#include <QtGlobal>

#include <functional>

// Waits until the bytes handed to a serial port have left it, before the port closes: a
// port closed too early drops what its adapter still holds (the end of a command, the
// last firmware block). First the system's output queue empties, then the adapter's own
// transmit buffer, which the system cannot see, empties at the line rate: the drain
// waits that long after the system last held bytes.
class OutputDrain
{
public:
    // What the drain asks of the system, so that its rules can be tried without a port.
    struct System
    {
        // Bytes the system still holds for sending; negative when it cannot say because
        // the port failed (output then cannot leave).
        std::function<qint64()> queuedBytes;
        std::function<qint64()> nowMs;
        std::function<void(int ms)> sleepMs;
    };

    // The largest transmit buffer of the adapters' chips: a CP2102 holds 640 bytes (an
    // FT232R 256, a CH340 32).
    static constexpr int adapterBufferBytes = 640;
    // How often the system's queue is looked at while it holds bytes.
    static constexpr int pollMs = 5;
    // How long a drain waits for output to leave before it gives up on a stuck port.
    static constexpr int limitMs = 2000;

    // How long `bytes` take on the line: start, data, parity and stop bits at the baud
    // rate, rounded up to whole milliseconds.
    static int lineTimeMs(qint64 bytes, const LineSettings &settings);

    // Bytes were handed to the system at `nowMs` (none: what was written before went to
    // the system only now).
    void handedOver(qint64 bytes, qint64 nowMs);
    // Waits until the system's queue is empty, then for the adapter's buffer; false when
    // the queue did not empty within `limitMs` or the port failed. Either way the bytes
    // handed over so far count as gone afterwards.
    bool wait(const System &system, const LineSettings &settings, int limitMs);

private:
    qint64 m_bytesSinceDrained = 0;
    qint64 m_lastHandedOverMs = 0;
};

#include "serial/outputdrain.h"

#include <algorithm>
#include <utility>

int OutputDrain::lineTimeMs(qint64 bytes, const LineSettings &settings)
{
    const int bitsPerByte =
        1 + settings.dataBits + (settings.parity == 'n' ? 0 : 1) + settings.stopBits;
    const qint64 bits = bytes * bitsPerByte;
    return int((bits * 1000 + settings.baudRate - 1) / settings.baudRate);
}

void OutputDrain::handedOver(qint64 bytes, qint64 nowMs)
{
    m_bytesSinceDrained += std::max<qint64>(bytes, 0);
    if (m_bytesSinceDrained > 0)
        m_lastHandedOverMs = nowMs;
}

bool OutputDrain::wait(const System &system, const LineSettings &settings, int limitMs)
{
    const qint64 written = std::exchange(m_bytesSinceDrained, 0);
    if (written == 0)
        return true; // nothing was sent since the last drain
    const qint64 start = system.nowMs();
    // The last moment the system was known to hold bytes: the adapter's buffer may have
    // been filled then, and empties at the line rate from there.
    qint64 lastHeld = m_lastHandedOverMs;
    bool held = false;
    for (;;) {
        const qint64 queued = system.queuedBytes();
        if (queued < 0)
            return false;
        const qint64 now = system.nowMs();
        if (queued == 0) {
            // It emptied since the look before, which found bytes: just now, at the latest.
            if (held)
                lastHeld = now;
            break;
        }
        held = true;
        if (now - start >= limitMs)
            return false;
        system.sleepMs(int(std::min<qint64>(pollMs, limitMs - (now - start))));
    }
    const int bufferMs = lineTimeMs(std::min<qint64>(written, adapterBufferBytes), settings);
    const qint64 left = lastHeld + bufferMs - system.nowMs();
    if (left > 0)
        system.sleepMs(int(left));
    return true;
}

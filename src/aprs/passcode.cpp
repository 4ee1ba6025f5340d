#include "aprs/passcode.h"

namespace Aprs {

QString passcodeCallsign(const QString &callsign)
{
    const int dash = callsign.indexOf(QLatin1Char('-'));
    return (dash >= 0 ? callsign.left(dash) : callsign).trimmed().toUpper();
}

// Pairs of characters are folded into a 16-bit hash: the first of a pair into the high
// byte, the second into the low byte; a last character on its own only into the high
// byte. The sign bit is dropped, so the passcode is never negative.
int passcode(const QString &callsign)
{
    const QString base = passcodeCallsign(callsign);
    unsigned hash = 0x73E2;
    for (int i = 0; i < base.size(); i += 2) {
        hash ^= (base.at(i).unicode() & 0xFFu) << 8;
        if (i + 1 < base.size())
            hash ^= base.at(i + 1).unicode() & 0xFFu;
    }
    return int(hash & 0x7FFF);
}

} // namespace Aprs

#pragma once

#include <QString>

namespace Aprs {

// The callsign an APRS-IS server checks a passcode against: the text before any
// "-SSID", without the spaces the device fills a short callsign with, in capitals.
QString passcodeCallsign(const QString &callsign);

// The APRS-IS passcode of a callsign, 0 to 32767. Case and SSID do not matter
// ("bg7zdq-9" gives what "BG7ZDQ" gives).
int passcode(const QString &callsign);

// "-1": a login that receives only, on purpose.
inline constexpr int receiveOnlyPasscode = -1;

} // namespace Aprs

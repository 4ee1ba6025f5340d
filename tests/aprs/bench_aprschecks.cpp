// Not a test: what checking a whole set of settings costs, as the window would do on
// every keystroke. Prints the time per call for settings without findings and for
// settings with a finding in every field.

#include "aprs/checks.h"

#include <QElapsedTimer>

#include <cstdio>

namespace {

// Builds one complete set of settings, choosing by the flag between a value the checks pass and
// one they flag for each field. Backlight, unit, digi and txVol are the same in both sets. The
// address mode is STATIC IP in both, so the sixteen address boxes are checked as well.
SetupValues settings(bool faulty)
{
    SetupValues values;
    values.callsign = QString::fromLatin1(faulty ? "bg7zdq-9" : "BG7ZDQ");
    values.ssid = QString::fromLatin1(faulty ? "-01" : "10");
    values.passcode = QString::fromLatin1(faulty ? "12345" : "17070");
    values.addressMode = QStringLiteral("STATIC IP");
    const char *const octets[16] = {"192",
                                    "168",
                                    "1",
                                    "99",
                                    "255",
                                    faulty ? "0" : "255",
                                    "255",
                                    "0",
                                    "192",
                                    "168",
                                    faulty ? "2" : "1",
                                    "1",
                                    "8",
                                    "8",
                                    "8",
                                    "8"};
    for (int i = 0; i < 16; ++i)
        values.addressOctets[i] = QString::fromLatin1(octets[i]);
    values.position =
        QString::fromLatin1(faulty ? "!30.5833N/114.2833E>PHG5132 a comment of some length"
                                   : "!3035.00N/11417.00ErPHG5132 a comment of some length");
    // The faulty comment mixes characters beyond Latin-1, which the serial line cannot carry, with
    // a tab.
    values.comment = faulty ? QString::fromUtf8("\u6B66\u6C49\u7F51\u5173\tgate") // control too
                            : QStringLiteral("Club gate 144.640MHz");
    values.server = QString::fromLatin1(faulty ? "http://asia.aprs2.net:14580" : "asia.aprs2.net");
    values.txTime = QString::fromLatin1(faulty ? "36000" : "0600");
    values.backlight = QStringLiteral("ON");
    values.unit = QStringLiteral("km");
    values.digi = 1;
    values.txVol = QStringLiteral("3");
    values.frequency = QString::fromLatin1(faulty ? "14.39" : "144.6400");
    values.filter = QString::fromLatin1(faulty ? "m/0 r/116/39/9 x/1" : "m/50 r/51/0/50 b/K1A");
    values.path = QString::fromLatin1(faulty ? "WIDE1-1,WIDE2-1" : "WIDE1-1");
    values.alias = QString::fromLatin1(faulty ? "WIDE3-3" : "WIDE1+WIDE2");
    return values;
}

void measure(const char *name, const SetupValues &values)
{
    constexpr int calls = 20000;
    // Summed over every call and divided by calls when printed, so the figure shown is the average
    // count per call, truncated to a whole number.
    qsizetype findings = 0;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < calls; ++i)
        findings += Aprs::checkSettings(values).size();
    // Nanoseconds over the whole loop, divided by 1000 for microseconds and then by the number of
    // calls. For example, 40 ms in all is 40,000,000 ns, which is 40,000 us, and over 20,000 calls
    // gives 2.00 us per call.
    const double microseconds = timer.nsecsElapsed() / 1000.0 / calls;
    std::printf("%-32s %8.2f us per checkSettings() (%lld findings)\n", name, microseconds,
                static_cast<long long>(findings / calls));
}

} // namespace

// Measures the passing settings first and the faulty ones second, with the same call count for
// both, so the two printed lines can be compared directly.
int main()
{
    measure("settings without findings", settings(false));
    measure("a finding in every field", settings(true));
    return 0;
}

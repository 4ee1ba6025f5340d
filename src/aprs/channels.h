#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace Aprs {

// A usual APRS channel on 2 m and where it is used. Sources disagree on some of them:
// they are hints, never rules.
struct Channel
{
    int kilohertz;      // 144390
    const char *region; // English; channelRegion() gives it translated
};

const QList<Channel> &usualChannels();

QString channelRegion(const Channel &channel);
// "144.390": the frequency in MHz with three decimals.
QString channelMegahertz(const Channel &channel);
// "144.390 North America"
QString channelDescription(const Channel &channel);

// The usual channel within half a kilohertz of a frequency in MHz, if any.
std::optional<Channel> channelAt(double megahertz);

// The 2 m amateur band: 144 to 148 MHz in ITU Regions 2 and 3, 144 to 146 MHz in
// Region 1 (Europe, Africa, the Middle East, northern Asia).
inline constexpr double bandLowMegahertz = 144.0;
inline constexpr double bandHighMegahertz = 148.0;
inline constexpr double regionOneHighMegahertz = 146.0;

} // namespace Aprs

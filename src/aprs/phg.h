#pragma once

#include <QString>

#include <optional>

namespace Aprs {

// A PHG extension's four digits, each 0 to 9: transmitter power, antenna height above
// average terrain, antenna gain and directivity.
struct Phg
{
    int power = 0;
    int height = 0;
    int gain = 0;
    int direction = 0; // 0 omni; 1 to 8 the direction of most gain in steps of 45°, 8 north

    bool operator==(const Phg &other) const
    {
        return power == other.power && height == other.height && gain == other.gain &&
               direction == other.direction;
    }
    bool operator!=(const Phg &other) const { return !(*this == other); }
};

enum class LengthUnit
{
    Metres,
    Feet
};

// "PHG" and four digits, exactly; anything else is not a PHG.
std::optional<Phg> parsePhg(const QString &text);
// "PHG1010". Each digit is written as one character, so give digits 0 to 9.
QString phgText(const Phg &phg);

// What a digit stands for.
int phgPowerWatts(int digit);      // digit² W: 0, 1, 4, 9 ... 81
int phgHeightFeet(int digit);      // 10 × 2^digit ft: 10, 20, 40 ... 5120
double phgHeightMetres(int digit); // the same height in metres (1 ft = 0.3048 m)
int phgGainDb(int digit);          // digit dB
// The direction of most gain in degrees from north (45 for 1, northeast, ... 360 for 8,
// north), or nothing for 0, omni, and for 9, which stands for no direction.
std::optional<int> phgDirectionDegrees(int digit);
bool isPhgDirectionDigit(int digit); // 0 to 8

// "49 W, 80 ft (24 m), 3 dB, omni": the values a PHG stands for, for the user.
QString phgDescription(const Phg &phg);

// The digit that stands nearest to a value; values beyond the ends give 0 or 9.
// - power: the digit whose square is nearest on the square-root scale, round(√W)
//   (5 W gives 2, 4 W; 7 W gives 3, 9 W);
// - height: heights double from one digit to the next, so the nearest on a doubling
//   scale, round(log2(ft / 10)); 14.2 ft and more give 1 (20 ft); below 10 ft gives 0;
// - gain: round(dB);
// - direction: nothing gives 0 (omni); degrees give the nearest 45° step, 1 to 8, with
//   north (0° or 360°) as 8.
// Halves go up.
int phgPowerDigit(double watts);
int phgHeightDigit(double height, LengthUnit unit);
int phgGainDigit(double decibels);
int phgDirectionDigit(std::optional<double> degrees);

} // namespace Aprs

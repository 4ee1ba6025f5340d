/*
 * Converts between a PHG text, its four digits and the values those digits stand for. parsePhg and
 * phgText go between text and digits, the phg...Watts/Feet/Db/Degrees functions decode each digit,
 * and phgDescription puts them into one sentence. The phg...Digit functions go back from measured
 * values, all through digitWithin, which rounds halves up and clamps the result to 0 to 9.
 */
#include "aprs/phg.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace Aprs {

namespace {

constexpr double metresPerFoot = 0.3048;

int digitWithin(double value)
{
    // Any comparison with NaN is false, so this catches NaN as well as zero and negatives.
    // Example: 2.5 gives floor(3.0) = 3.
    if (!(value > 0)) // also a NaN
        return 0;
    return int(std::clamp(std::floor(value + 0.5), 0.0, 9.0));
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

std::optional<Phg> parsePhg(const QString &text)
{
    // "PHG" must be in capitals and exactly seven characters long, so "phg1010" and "PHG10100"
    // both fail.
    if (text.size() != 7 || !text.startsWith(QLatin1String("PHG")))
        return std::nullopt;
    for (int i = 3; i < 7; ++i) {
        if (!isDigit(text.at(i)))
            return std::nullopt;
    }
    // Safe to subtract '0' because each character was just checked to be 0 to 9.
    const auto digit = [&](int i) { return text.at(i).unicode() - '0'; };
    return Phg{digit(3), digit(4), digit(5), digit(6)};
}

QString phgText(const Phg &phg)
{
    return QStringLiteral("PHG%1%2%3%4")
        .arg(phg.power)
        .arg(phg.height)
        .arg(phg.gain)
        .arg(phg.direction);
}

int phgPowerWatts(int digit)
{
    return digit * digit;
}

int phgHeightFeet(int digit)
{
    // 10 × 2^digit: digit 3 gives 80 ft.
    return 10 << digit;
}

double phgHeightMetres(int digit)
{
    return phgHeightFeet(digit) * metresPerFoot;
}

int phgGainDb(int digit)
{
    return digit;
}

bool isPhgDirectionDigit(int digit)
{
    return digit >= 0 && digit <= 8;
}

std::optional<int> phgDirectionDegrees(int digit)
{
    if (digit < 1 || digit > 8)
        return std::nullopt;
    return digit * 45;
}

QString phgDescription(const Phg &phg)
{
    const auto tr = [](const char *text) { return QCoreApplication::translate("AprsPhg", text); };
    // Indexed by direction minus 1: 1 is northeast and so on clockwise, with 8 north.
    static const char *const compass[] = {
        QT_TRANSLATE_NOOP("AprsPhg", "northeast"), QT_TRANSLATE_NOOP("AprsPhg", "east"),
        QT_TRANSLATE_NOOP("AprsPhg", "southeast"), QT_TRANSLATE_NOOP("AprsPhg", "south"),
        QT_TRANSLATE_NOOP("AprsPhg", "southwest"), QT_TRANSLATE_NOOP("AprsPhg", "west"),
        QT_TRANSLATE_NOOP("AprsPhg", "northwest"), QT_TRANSLATE_NOOP("AprsPhg", "north")};
    QString direction;
    // 9, and any digit beyond 0 to 8, gets the "stands for nothing" text.
    if (phg.direction == 0)
        direction = tr("omni");
    else if (const std::optional<int> degrees = phgDirectionDegrees(phg.direction))
        direction = tr("toward the %1 (%2°)").arg(tr(compass[phg.direction - 1])).arg(*degrees);
    else
        direction = tr("direction %1 stands for nothing").arg(phg.direction);
    // Example: height digit 3 gives 80 ft, which is 24.384 m, rounded to 24.
    return tr("%1 W, %2 ft (%3 m), %4 dB, %5")
        .arg(phgPowerWatts(phg.power))
        .arg(phgHeightFeet(phg.height))
        .arg(qRound(phgHeightMetres(phg.height)))
        .arg(phgGainDb(phg.gain))
        .arg(direction);
}

int phgPowerDigit(double watts)
{
    // Example: 5 W gives √5 = 2.24, so digit 2; 7 W gives 2.65, so digit 3.
    return digitWithin(watts > 0 ? std::sqrt(watts) : 0.0);
}

int phgHeightDigit(double height, LengthUnit unit)
{
    const double feet = unit == LengthUnit::Feet ? height : height / metresPerFoot;
    // 10 ft or less gives 0. 6 m is 19.7 ft, and log2(1.97) = 0.98 gives 1.
    if (!(feet > 10))
        return 0;
    return digitWithin(std::log2(feet / 10));
}

int phgGainDigit(double decibels)
{
    return digitWithin(decibels);
}

int phgDirectionDigit(std::optional<double> degrees)
{
    if (!degrees || !std::isfinite(*degrees))
        return 0;
    // The double fmod folds any angle into [0, 360): -45 becomes 315, and 315 / 45 = 7, northwest.
    // 350 gives 7.78, which rounds to 8, and % 8 turns it into 0.
    const double turn = std::fmod(std::fmod(*degrees, 360.0) + 360.0, 360.0);
    const int step = int(std::floor(turn / 45 + 0.5)) % 8;
    // Step 0 (north) is written as 8, leaving 0 to mean omni.
    return step == 0 ? 8 : step;
}

} // namespace Aprs

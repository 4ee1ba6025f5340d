#pragma once

#include <QChar>
#include <QString>

#include <optional>

namespace Aprs {

enum class Axis
{
    Latitude,
    Longitude
};

// An angle as a position report writes it: whole degrees, minutes and hundredths of a
// minute (not seconds), and a hemisphere letter.
struct ReportAngle
{
    int degrees = 0;
    int minutes = 0;
    int hundredths = 0;
    QChar hemisphere; // N or S for a latitude, E or W for a longitude

    bool operator==(const ReportAngle &other) const
    {
        return degrees == other.degrees && minutes == other.minutes &&
               hundredths == other.hundredths && hemisphere == other.hemisphere;
    }
    bool operator!=(const ReportAngle &other) const { return !(*this == other); }
};

// Signed decimal degrees: north and east are positive.
double toDegrees(const ReportAngle &angle);

// Signed decimal degrees written as a report writes them, rounded to the nearest
// hundredth of a minute (a half goes away from zero), so that 30.99999 gives 31°00.00′,
// never 30°60.00′. The sign gives the hemisphere; 0 is north or east. Beyond 180° the
// magnitude stops at 180°, and a value that is not finite gives 0.
ReportAngle reportAngle(double degrees, Axis axis);

// "3035.00N" or "11417.00E": the angle in its places, with leading zeros.
QString reportAngleText(const ReportAngle &angle, Axis axis);

// A latitude or longitude as a person types it, in signed decimal degrees:
// - decimal degrees: "30.5833", "-114.2833", "30.5833N", "S 33.87";
// - degrees and minutes: "30 35.00", "30°35.00'", "30:35.5 N";
// - degrees, minutes and seconds: "30 35 45", "30°35'45\"N", "114:17:00 W";
// - the compact forms "3035.00N" (ddmm.mm, as a position report writes it), "303545N"
//   (ddmmss) and for a longitude "11417.00E" (dddmm.mm) and "1141700E" (dddmmss).
// A hemisphere letter goes first or last (N or S for a latitude, E or W for a longitude)
// and a sign goes first, not both; south and west are negative. Separators are spaces,
// °, ', ", ′, ″ and ":". Only the last number may have a fraction; minutes and seconds
// stay below 60, a latitude within 90° and a longitude within 180°.
// Returns nothing when the text is not one of these; `problem` then says why, as a short
// text for the user.
std::optional<double> parseAngle(const QString &text, Axis axis, QString *problem = nullptr);

} // namespace Aprs

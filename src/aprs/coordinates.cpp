/*
 * Reads a latitude or longitude as a person types it and converts between signed decimal degrees
 * and a position report's degrees, minutes and hundredths of a minute. parseAngle takes off a
 * hemisphere letter or sign, splits what is left at separators into one to three plain numbers,
 * and passes one number to fromSingleNumber or several to fromParts before checking the axis
 * limit. Every refusal goes through failed, which fills the optional problem text. reportAngle
 * rounds once to a whole count of hundredths of a minute, so carries reach the minutes and
 * degrees, and reportAngleText pads each part with zeros.
 */
#include "aprs/coordinates.h"

#include "aprs/aprstext.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace Aprs {

namespace {

int maxDegrees(Axis axis)
{
    // The upper bound parseAngle checks the magnitude against, before the sign is applied.
    return axis == Axis::Latitude ? 90 : 180;
}

bool isSeparator(QChar c)
{
    // Separators only split numbers and need not match what they stand for, so "30'35", "30 35"
    // and "30°35" read alike; a run of them counts as one because empty pieces are dropped.
    switch (c.unicode()) {
    case ' ':
    case '\t':
    case ':':
    case '\'':
    case '"':
    case 0x00B0: // °
    case 0x00BA: // º, often typed for °
    case 0x2032: // ′
    case 0x2033: // ″
        return true;
    default:
        return false;
    }
}

// A number of digits with an optional fraction: "30", "35.5".
bool isPlainNumber(const QString &token)
{
    int digitsBefore = 0;
    int i = 0;
    // The check below 128 lets through only the digits 0 to 9, since QChar::isDigit also accepts
    // digits of other scripts.
    for (; i < token.size() && token.at(i).isDigit() && token.at(i).unicode() < 128; ++i)
        ++digitsBefore;
    if (digitsBefore == 0)
        return false;
    if (i == token.size())
        return true;
    // A point must be followed by at least one digit, so "35." fails here, and "35.5.1" or "35.5E"
    // fails in the loop below.
    if (token.at(i) != QLatin1Char('.') || i + 1 == token.size())
        return false;
    for (++i; i < token.size(); ++i) {
        if (!token.at(i).isDigit() || token.at(i).unicode() >= 128)
            return false;
    }
    return true;
}

// Returns nullopt so that a caller can report and give up in one return; problem may be null when
// the caller wants no reason.
std::optional<double> failed(QString *problem, const QString &why)
{
    if (problem)
        *problem = why;
    return std::nullopt;
}

// Degrees, minutes and seconds to degrees; minutes and seconds below 60.
std::optional<double> fromParts(double degrees, double minutes, double seconds, QString *problem)
{
    // Degrees are not checked here; parseAngle compares the sum with maxDegrees. Example: 30, 35,
    // 45 gives 30 + 0.5833 + 0.0125 = 30.5958.
    if (minutes >= 60)
        return failed(problem, tr("Minutes must be below 60"));
    if (seconds >= 60)
        return failed(problem, tr("Seconds must be below 60"));
    return degrees + minutes / 60 + seconds / 3600;
}

// One number without separators: decimal degrees, or a compact form whose width gives
// it away (a latitude's ddmm and ddmmss, a longitude's dddmm and dddmmss).
std::optional<double> fromSingleNumber(const QString &token, Axis axis, QString *problem)
{
    const int point = token.indexOf(QLatin1Char('.'));
    const int wholeDigits = point < 0 ? token.size() : point;
    const int ddmm = axis == Axis::Latitude ? 4 : 5;
    const int degreeDigits = ddmm - 2;
    // The count of digits before any point picks the form. For a latitude, 4 ("3035.00") is ddmm
    // and 6 ("303545") is ddmmss; for a longitude, 5 ("11417.00") is dddmm and 7 is dddmmss. Any
    // other width, such as "30.5833" or "114", is read as decimal degrees.
    if (wholeDigits == ddmm || wholeDigits == ddmm + 2) {
        const double degrees = token.left(degreeDigits).toDouble();
        if (wholeDigits == ddmm)
            return fromParts(degrees, token.mid(degreeDigits).toDouble(), 0, problem);
        return fromParts(degrees, token.mid(degreeDigits, 2).toDouble(),
                         token.mid(degreeDigits + 2).toDouble(), problem);
    }
    return token.toDouble();
}

} // namespace

double toDegrees(const ReportAngle &angle)
{
    // Example: 30°35.00′N gives 30 + 35/60 = 30.5833. Only S and W make it negative; any other
    // letter counts as north or east.
    const double magnitude = angle.degrees + (angle.minutes + angle.hundredths / 100.0) / 60.0;
    const bool negative =
        angle.hemisphere == QLatin1Char('S') || angle.hemisphere == QLatin1Char('W');
    return negative ? -magnitude : magnitude;
}

ReportAngle reportAngle(double degrees, Axis axis)
{
    // Nothing a report can hold lies beyond 180°; a value out there is no angle at all.
    const double magnitude = std::isfinite(degrees) ? std::min(std::fabs(degrees), 180.0) : 0.0;
    // Hundredths of a minute. A half that was typed ("32 59.995") is held a hair below
    // itself in binary (59.99499999...), so a nudge far below any real precision (a
    // millionth of a hundredth of a minute) rounds it away from zero, as written: into
    // 33°00.00′, not back to 32°59.99′.
    const long long total = std::llround(magnitude * 6000.0 + 1e-6);
    ReportAngle angle;
    // One integer split three ways: 114.2833° gives 685699.8, rounded to 685700, which is 114
    // degrees, 1700 left, so 17 minutes and 00 hundredths: 114°17.00′.
    angle.degrees = int(total / 6000);
    angle.minutes = int(total % 6000 / 100);
    angle.hundredths = int(total % 100);
    // Testing total as well keeps a tiny negative that rounds to zero, such as -0.000001, from
    // being written as south or west.
    const bool negative = degrees < 0 && total > 0;
    if (axis == Axis::Latitude)
        angle.hemisphere = QLatin1Char(negative ? 'S' : 'N');
    else
        angle.hemisphere = QLatin1Char(negative ? 'W' : 'E');
    return angle;
}

QString reportAngleText(const ReportAngle &angle, Axis axis)
{
    const QLatin1Char zero('0');
    // Degrees take 2 places for a latitude and 3 for a longitude, so that 30°35′N becomes
    // "3035.00N" and 114°17′E becomes "11417.00E".
    return QStringLiteral("%1%2.%3%4")
        .arg(angle.degrees, axis == Axis::Latitude ? 2 : 3, 10, zero)
        .arg(angle.minutes, 2, 10, zero)
        .arg(angle.hundredths, 2, 10, zero)
        .arg(angle.hemisphere);
}

std::optional<double> parseAngle(const QString &text, Axis axis, QString *problem)
{
    // Capitals let "n", "s", "e" and "w" count as hemisphere letters.
    QString rest = text.trimmed().toUpper();
    if (rest.isEmpty())
        return failed(problem, tr("Nothing typed"));

    // A hemisphere letter at either end, or a sign in front.
    const QString hemispheres =
        axis == Axis::Latitude ? QStringLiteral("NS") : QStringLiteral("EW");
    const QString otherHemispheres =
        axis == Axis::Latitude ? QStringLiteral("EW") : QStringLiteral("NS");
    int sign = 1;
    bool lettered = false;
    // The front is tried first, then the back, with the text trimmed in between so that "S 33.87"
    // works. A letter of the other axis at either end fails at once, as does a letter at both ends
    // ("N30S").
    for (const int end : {0, 1}) {
        if (rest.isEmpty())
            break;
        const QChar letter = end == 0 ? rest.front() : rest.back();
        if (otherHemispheres.contains(letter)) {
            return failed(problem, axis == Axis::Latitude ? tr("A latitude takes N or S")
                                                          : tr("A longitude takes E or W"));
        }
        if (!hemispheres.contains(letter))
            continue;
        if (lettered)
            return failed(problem, tr("Two hemisphere letters"));
        lettered = true;
        // The first letter of hemispheres, N or E, is the positive one.
        sign = letter == hemispheres.at(0) ? 1 : -1;
        rest = end == 0 ? rest.mid(1).trimmed() : rest.chopped(1).trimmed();
    }
    if (!rest.isEmpty() && (rest.front() == QLatin1Char('-') || rest.front() == QLatin1Char('+'))) {
        // A sign after a letter fails, whether the letter came first ("N -30") or last ("-30N").
        if (lettered)
            return failed(problem, tr("A sign or a hemisphere letter, not both"));
        sign = rest.front() == QLatin1Char('-') ? -1 : 1;
        rest = rest.mid(1).trimmed();
    }

    QStringList numbers;
    QString current;
    for (const QChar c : rest) {
        if (isSeparator(c)) {
            if (!current.isEmpty())
                numbers << current;
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.isEmpty())
        numbers << current;
    // More than three numbers, or none (as when only "N" was typed), is none of the accepted
    // forms.
    if (numbers.isEmpty() || numbers.size() > 3)
        return failed(problem, tr("Type degrees, degrees and minutes, or degrees, minutes and "
                                  "seconds"));
    for (int i = 0; i < numbers.size(); ++i) {
        if (!isPlainNumber(numbers.at(i)))
            return failed(problem, tr("\"%1\" is not a number").arg(numbers.at(i)));
        // Example: "30 35.5" passes, but "30.5 35" fails because its fraction is not on the last
        // number.
        if (i + 1 < numbers.size() && numbers.at(i).contains(QLatin1Char('.')))
            return failed(problem, tr("Only the last number may have a fraction"));
    }

    std::optional<double> magnitude;
    if (numbers.size() == 1) {
        magnitude = fromSingleNumber(numbers.at(0), axis, problem);
    } else {
        magnitude = fromParts(numbers.at(0).toDouble(), numbers.at(1).toDouble(),
                              numbers.size() == 3 ? numbers.at(2).toDouble() : 0.0, problem);
    }
    // fromParts has already filled problem with the reason.
    if (!magnitude)
        return std::nullopt;
    // Exactly 90 or 180 passes; the sign is applied afterwards, so -90 passes too.
    if (*magnitude > maxDegrees(axis)) {
        return failed(problem, axis == Axis::Latitude ? tr("A latitude goes up to 90°")
                                                      : tr("A longitude goes up to 180°"));
    }
    return sign * *magnitude;
}

} // namespace Aprs

/*
 * Checks the setup values field by field and returns findings. Each finding is a warning or a note
 * tied to a window field name, often with a replacement text to offer. checkSettings runs each
 * field's own check in the order of checkedFields. For texts the write sends as they stand, it
 * adds findings for characters the serial line cannot carry, and it checks the octet boxes only
 * with a static address. The helpers read numbers, positions, filter terms and paths the way the
 * device or an APRS-IS server reads them, so a replacement is offered only where the code can tell
 * what was meant.
 */
#include "aprs/checks.h"

#include "aprs/aprstext.h"

#include "app/settingsfields.h"
#include "aprs/channels.h"
#include "aprs/passcode.h"
#include "aprs/position.h"
#include "aprs/symbols.h"
#include "protocol/devicecommands.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace Aprs {

namespace {

Finding warning(const QString &field, const QString &text, const QString &suggestion = QString())
{
    // Findings start with nothing alongside; checkCallsign adds an SSID value afterwards.
    return {field, Finding::Severity::Warning, text, suggestion, {}};
}

Finding note(const QString &field, const QString &text, const QString &suggestion = QString())
{
    return {field, Finding::Severity::Note, text, suggestion, {}};
}

bool isAsciiDigit(QChar c)
{
    // ASCII only, unlike QChar::isDigit, which also takes digits of other scripts.
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

bool allDigits(const QString &text)
{
    // An empty text is not all digits, so callers treat an empty field as not a number.
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (!isAsciiDigit(c))
            return false;
    }
    return true;
}

// Digits with at most one decimal point, and at least one digit: "144.39", "144".
std::optional<double> plainDecimal(const QString &text)
{
    int points = 0;
    int digits = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char('.'))
            ++points;
        else if (isAsciiDigit(c))
            ++digits;
        else
            return std::nullopt;
    }
    // Refuses "." and "1.2.3". Signs, spaces and exponents never get this far, since the loop lets
    // through only digits and points.
    if (digits == 0 || points > 1)
        return std::nullopt;
    return text.toDouble();
}

// A callsign's text without the spaces the device fills a short one with.
QString withoutFill(const QString &callsign)
{
    QString text = callsign;
    // Only trailing spaces go. Leading ones stay and later count as characters that are neither
    // letters nor digits.
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

bool isPlaceholder(const QString &callsign)
{
    const QString upper = callsign.toUpper();
    // Both spellings, with the letter O and with the digit zero, in any case.
    return upper == QLatin1String("NOCALL") || upper == QLatin1String("N0CALL");
}

// ---- position ----------------------------------------------------------------------

// A report whose minutes reach 60 in both angles was most likely typed in decimal
// degrees without the point ("3075.00N/11465.23E" for 30.75° and 114.6523°): both angles
// read that way. With one angle's minutes below 60 the text does not give itself away,
// and rereading that angle would move a valid position by kilometres.
std::optional<QString> asDecimalDegrees(const PositionReport &report)
{
    const auto reread = [](const ReportAngle &angle, Axis axis) {
        // Reads degrees dd and minutes mm.hh as dd.mmhh decimal degrees: 30° 75.00' gives 30 +
        // 7500/10000 = 30.75°. The sign follows the hemisphere.
        const double fraction = (angle.minutes * 100 + angle.hundredths) / 10000.0;
        const double sign = toDegrees(angle) < 0 ? -1 : 1;
        return reportAngle(sign * (angle.degrees + fraction), axis);
    };
    if (report.latitude.minutes < 60 || report.longitude.minutes < 60)
        return std::nullopt;
    // Degrees already at the limit would reread beyond 90° or 180°.
    if (report.latitude.degrees >= 90 || report.longitude.degrees >= 180)
        return std::nullopt;
    PositionReport decimal = report;
    decimal.latitude = reread(report.latitude, Axis::Latitude);
    decimal.longitude = reread(report.longitude, Axis::Longitude);
    if (decimal.latitude.hemisphere != report.latitude.hemisphere ||
        decimal.longitude.hemisphere != report.longitude.hemisphere)
        return std::nullopt; // a zero angle would lose its S or W
    return positionText(decimal);
}

void checkAngle(const ReportAngle &angle, Axis axis, QList<Finding> &findings)
{
    const QString field = QStringLiteral("Text8");
    const bool latitude = axis == Axis::Latitude;
    const int limit = latitude ? 90 : 180;
    // Exactly 90° or 180° passes only with zero minutes and hundredths: 90°00.00' is accepted,
    // 90°00.01' is not.
    if (angle.degrees > limit ||
        (angle.degrees == limit && (angle.minutes > 0 || angle.hundredths > 0))) {
        findings << warning(field,
                            latitude ? tr("Latitude beyond 90°") : tr("Longitude beyond 180°"));
    }
    // Checked apart from the degree limit, so 95°70' gets both warnings.
    if (angle.minutes >= 60) {
        findings << warning(field, latitude ? tr("Latitude minutes must be below 60")
                                            : tr("Longitude minutes must be below 60"));
    }
}

// ---- frequency ---------------------------------------------------------------------

// The digits of a frequency without its point and without trailing zeros: "144.390"
// gives "14439".
QString significantDigits(const QString &text)
{
    QString digits = text;
    digits.remove(QLatin1Char('.'));
    // Trailing zeros go, so 144.39 and 144.390 compare equal, and "144.000" gives "144".
    while (digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    return digits;
}

// Whether `longer` is `shorter` with one character more.
bool oneInsertionApart(const QString &shorter, const QString &longer)
{
    if (longer.size() != shorter.size() + 1)
        return false;
    // Tries removing each character in turn: "144439" without its third character is "14439".
    for (int i = 0; i < longer.size(); ++i) {
        if (QString(longer).remove(i, 1) == shorter)
            return true;
    }
    return false;
}

QString megahertzText(double megahertz)
{
    return QString::number(megahertz, 'f', 4); // as the field shows it: "144.3900"
}

// The one usual channel a frequency outside the band was most likely meant to be: the
// same digits with the point elsewhere ("1443.9"), one digit missing ("14.39") or one
// digit too many ("1444.39").
QString channelMeant(const QString &typed)
{
    const QString digits = significantDigits(typed);
    QString meant;
    for (const Channel &channel : usualChannels()) {
        const QString candidate = significantDigits(channelMegahertz(channel));
        // The same digits, or one digit more or fewer: "1443.9" spells 14439 like 144.390, "14.39"
        // spells 1439, one short, and "1444.39" spells 144439, one too many.
        if (digits == candidate || oneInsertionApart(digits, candidate) ||
            oneInsertionApart(candidate, digits)) {
            if (!meant.isEmpty())
                return QString(); // more than one: no guess
            // Given in the field's four-decimal form: 144390 kHz becomes "144.3900".
            meant = megahertzText(channel.kilohertz / 1000.0);
        }
    }
    return meant;
}

QString usualChannelsText()
{
    QStringList channels;
    for (const Channel &channel : usualChannels())
        channels << channelDescription(channel);
    // One note lists them all, as in "144.390 North America; 144.800 Europe, Africa and Russia;
    // …".
    return channels.join(QStringLiteral("; "));
}

// ---- filter ------------------------------------------------------------------------

struct FilterType
{
    const char *type; // as a server reads it, in either case
    int minParts;
    int maxParts;     // -1: any number
    const char *form; // how a term of the type reads
};

// The server-side filter terms.
const FilterType filterTypes[] = {
    {"m", 1, 1, "m/dist"},
    {"r", 3, 3, "r/lat/lon/dist"},
    {"f", 2, 2, "f/call/dist"},
    {"b", 1, -1, "b/call1/call2..."},
    {"p", 1, -1, "p/aa/bb..."},
    {"o", 1, -1, "o/obj1/obj2..."},
    {"os", 1, -1, "os/obj1/obj2..."},
    {"t", 1, 3, "t/poimqstunw"},
    {"a", 4, 4, "a/latN/lonW/latS/lonE"},
    {"s", 1, 3, "s/pri/alt/over"},
    {"d", 1, -1, "d/digi1/digi2..."},
    {"e", 1, -1, "e/call1/call2..."},
    {"g", 1, -1, "g/call1/call2..."},
    {"u", 1, -1, "u/call1/call2..."},
    {"q", 1, 2, "q/con/ana"},
};

std::optional<double> number(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value) || text.contains(QLatin1Char('e'), Qt::CaseInsensitive))
        return std::nullopt;
    return value;
}

bool isLatitude(double value)
{
    // Inclusive, so both poles and the ±180° meridian pass.
    return value >= -90 && value <= 90;
}

bool isLongitude(double value)
{
    return value >= -180 && value <= 180;
}

// A number in the term as it is written: "116.4" stays "116.4".
QString joinedTerm(const QString &sign, const QString &type, const QStringList &parts)
{
    // Each part keeps its text exactly as written; only the order of the parts changes.
    return sign + type + QLatin1Char('/') + parts.join(QLatin1Char('/'));
}

struct FilterProblem
{
    QString text;
    QString replacement; // the term that settles it, or empty
};

// Why a server would refuse a filter term, or nothing. Terms are checked as a server
// parses them: the type in either case, numbers where it takes numbers, latitudes
// within 90°, longitudes within 180°, distances above 0, a box's corners in their order.
std::optional<FilterProblem> filterTermProblem(const QString &term)
{
    // A leading "-" marks an exclusion term. The term after it is checked, and the sign is kept in
    // any replacement.
    const QString sign = term.startsWith(QLatin1Char('-')) ? QStringLiteral("-") : QString();
    const QString body = term.mid(sign.size());
    const int slash = int(body.indexOf(QLatin1Char('/')));
    // Without a slash the type is empty and matches no entry, so "m" alone is not a known term.
    const QString typeText = slash < 0 ? QString() : body.left(slash);
    const FilterType *type = nullptr;
    // Case-insensitive. The loop keeps the last match, and each type appears once in the table.
    for (const FilterType &candidate : filterTypes) {
        if (typeText.compare(QLatin1String(candidate.type), Qt::CaseInsensitive) == 0)
            type = &candidate;
    }
    if (!type)
        return FilterProblem{tr("\"%1\" is not a known filter term").arg(term), QString()};
    // The checks below go by the table's lower-case name, whatever case was typed.
    const QString kind = QString::fromLatin1(type->type);
    // The parts are the texts between slashes, empty ones included: "b//X" gives two parts.
    QStringList parts = body.mid(slash + 1).split(QLatin1Char('/'));
    const FilterProblem shouldRead{tr("\"%1\" should read %2").arg(term, QLatin1String(type->form)),
                                   QString()};
    // Example: "r/30/114" has two parts where r needs three, so the finding says it should read
    // r/lat/lon/dist.
    if (parts.size() < type->minParts || (type->maxParts >= 0 && parts.size() > type->maxParts))
        return shouldRead;

    // A distance must be a number above 0. "m/0" and "m/-5" get their own text; "m/x" gets the
    // term's form.
    const auto distanceProblem = [&](const QString &distance) -> std::optional<FilterProblem> {
        const std::optional<double> km = number(distance);
        if (!km)
            return shouldRead;
        if (*km <= 0)
            return FilterProblem{tr("\"%1\": the distance must be above 0 km").arg(term),
                                 QString()};
        return std::nullopt;
    };
    // True for an empty list, though split always yields at least one part.
    const auto allNamed = [&](const QStringList &names) {
        for (const QString &name : names) {
            if (name.isEmpty())
                return false;
        }
        return true;
    };

    if (kind == QLatin1String("m"))
        return distanceProblem(parts.at(0));
    if (kind == QLatin1String("f")) {
        // f needs a callsign before its distance.
        if (parts.at(0).isEmpty())
            return shouldRead;
        return distanceProblem(parts.at(1));
    }
    if (kind == QLatin1String("r")) {
        const std::optional<double> lat = number(parts.at(0));
        const std::optional<double> lon = number(parts.at(1));
        if (!lat || !lon)
            return shouldRead;
        if (!isLatitude(*lat)) {
            // A latitude beyond 90 that would fit as a longitude, next to a longitude that would
            // fit as a latitude, is taken as swapped: "r/116.4/39.9/50" is offered as
            // "r/39.9/116.4/50".
            if (isLatitude(*lon) && isLongitude(*lat)) {
                return FilterProblem{
                    tr("\"%1\": latitude and longitude are swapped").arg(term),
                    joinedTerm(sign, typeText, {parts.at(1), parts.at(0), parts.at(2)})};
            }
            return FilterProblem{tr("\"%1\": a latitude goes from -90 to 90").arg(term), QString()};
        }
        if (!isLongitude(*lon))
            return FilterProblem{tr("\"%1\": a longitude goes from -180 to 180").arg(term),
                                 QString()};
        return distanceProblem(parts.at(2));
    }
    if (kind == QLatin1String("a")) {
        std::optional<double> values[4];
        for (int i = 0; i < 4; ++i) {
            values[i] = number(parts.at(i));
            if (!values[i])
                return shouldRead;
        }
        if (!isLatitude(*values[0]) || !isLatitude(*values[2]))
            return FilterProblem{tr("\"%1\": a latitude goes from -90 to 90").arg(term), QString()};
        if (!isLongitude(*values[1]) || !isLongitude(*values[3]))
            return FilterProblem{tr("\"%1\": a longitude goes from -180 to 180").arg(term),
                                 QString()};
        // North must be at least south, and west at most east; equal values pass. Example:
        // "a/30/120/40/110" swaps both pairs and is offered as "a/40/110/30/120".
        const bool northSwapped = *values[0] < *values[2];
        const bool westSwapped = *values[1] > *values[3];
        if (northSwapped || westSwapped) {
            if (northSwapped)
                parts.swapItemsAt(0, 2);
            if (westSwapped)
                parts.swapItemsAt(1, 3);
            return FilterProblem{tr("\"%1\": the box's corners are swapped: north, west, then "
                                    "south, east")
                                     .arg(term),
                                 joinedTerm(sign, typeText, parts)};
        }
        return std::nullopt;
    }
    if (kind == QLatin1String("t")) {
        // Packet types, "c" for CWOP and "*" for all, in either case.
        if (parts.size() == 2 || parts.at(0).isEmpty())
            return shouldRead;
        for (const QChar c : parts.at(0)) {
            // Characters above ASCII are refused before the byte test, so a wide character cannot
            // be cut down to an allowed letter.
            if (c.unicode() > 0x7F ||
                !QByteArrayLiteral("poimqstunwc*").contains(char(c.toLower().unicode())))
                return shouldRead;
        }
        if (parts.size() == 3) {
            if (parts.at(1).isEmpty())
                return shouldRead;
            return distanceProblem(parts.at(2));
        }
        return std::nullopt;
    }
    // Symbols may leave a table empty ("s//#"), the q constructs their list ("q//I"),
    // but not every part; any other list takes names only.
    if (kind == QLatin1String("s") || kind == QLatin1String("q")) {
        // Only all-empty parts are refused, so "s//" is refused and "s//#" is not.
        if (parts.join(QString()).isEmpty())
            return shouldRead;
        return std::nullopt;
    }
    // Every other list type needs each item named: "b/X/", with its empty last part, is refused.
    if (!allNamed(parts))
        return shouldRead;
    return std::nullopt;
}

// ---- path --------------------------------------------------------------------------

// A path or alias as its items spell it: capitals, without the separators people type
// between hops ("WIDE1-1, WIDE2-1" spells "WIDE1-1WIDE2-1"; "WIDE1,WIDE2" "WIDE1WIDE2").
QString spelled(const QString &text)
{
    QString letters;
    for (const QChar c : text) {
        // Only these three separators are dropped; a dash or a slash stays.
        if (c != QLatin1Char(',') && c != QLatin1Char(' ') && c != QLatin1Char('+'))
            letters += c.toUpper();
    }
    return letters;
}

// The list item a typed path most likely means: the one spelled the same, else the one
// with as many hops; nothing when neither.
QString pathItemMeant(const QString &typed, const QStringList &items)
{
    // The spelling is tried first, so an exact match wins over a hop count. Otherwise the first
    // item with the same count is taken.
    for (const QString &item : items) {
        if (spelled(item) == spelled(typed))
            return item;
    }
    const int hops = pathHops(typed);
    for (const QString &item : items) {
        // A text with no hops matches nothing by count.
        if (hops > 0 && pathHops(item) == hops)
            return item;
    }
    return QString();
}

// ---- line --------------------------------------------------------------------------

// The texts "Write data" sends as they stand, by field, in the order of checkedFields():
// the lists sent as codes (unit, path, alias), the address mode and DIGI send none of
// their text, and the address rows go out only with a static address.
struct SentText
{
    const char *field;
    // The SetupValues member the field's text comes from, read as values.*value.
    QString SetupValues::*value;
};

// checkSettings finds a field here by its name.
const SentText sentTexts[] = {
    {"Text4", &SetupValues::callsign}, {"Combo5", &SetupValues::ssid},
    {"Text5", &SetupValues::passcode}, {"Text8", &SetupValues::position},
    {"Text7", &SetupValues::comment},  {"Combo3", &SetupValues::server},
    {"Text10", &SetupValues::txTime},  {"Text31", &SetupValues::frequency},
    {"Text11", &SetupValues::filter},  {"Combo16", &SetupValues::backlight},
    {"Combo6", &SetupValues::txVol},
};

// ---- network -----------------------------------------------------------------------

std::optional<std::uint32_t> octetValue(const QString &text)
{
    // At most three digits and at most 255: "0255" is refused, "007" reads as 7.
    if (!allDigits(text) || text.size() > 3 || text.toInt() > 255)
        return std::nullopt;
    return std::uint32_t(text.toInt());
}

QString box(int index)
{
    // Box i is field Text(13 + i). Boxes 0 to 3 hold the address, 4 to 7 the mask, 8 to 11 the
    // gateway and 12 to 15 the name server.
    return QStringLiteral("Text%1").arg(13 + index);
}

QString dotted(std::uint32_t address)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(address >> 24)
        .arg((address >> 16) & 0xFF)
        .arg((address >> 8) & 0xFF)
        .arg(address & 0xFF);
}

} // namespace

QString severityName(Finding::Severity severity)
{
    return severity == Finding::Severity::Warning ? QStringLiteral("warning")
                                                  : QStringLiteral("note");
}

QList<Finding> checkCallsign(const QString &callsign)
{
    const QString field = QStringLiteral("Text4");
    // Only trailing fill is removed; any other spaces reach the checks below.
    const QString text = withoutFill(callsign);
    if (text.isEmpty())
        return {warning(field, tr("No callsign"))};
    const int dash = text.indexOf(QLatin1Char('-'));
    if (dash >= 0) {
        // "BH1ABC-10": the callsign, and 10 into the SSID box when it is an SSID.
        Finding own =
            warning(field, tr("The SSID goes in its own box"), text.left(dash).trimmed().toUpper());
        const QString typedSsid = text.mid(dash + 1).trimmed();
        if (allDigits(typedSsid) && typedSsid.size() <= 2 && typedSsid.toInt() <= 15)
            own.alongside << FieldValue{QStringLiteral("Combo5"),
                                        QString::number(typedSsid.toInt())};
        // A text with a dash gets only this one finding.
        return {own};
    }
    // A placeholder gets only this one finding.
    if (isPlaceholder(text))
        return {warning(field, tr("%1 is a placeholder: enter your own callsign").arg(text))};

    QList<Finding> findings;
    bool letter = false;
    bool digit = false;
    bool lowerCase = false;
    bool other = false;
    for (const QChar c : text) {
        letter = letter || isAsciiLetter(c);
        digit = digit || isAsciiDigit(c);
        lowerCase = lowerCase || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
        other = other || !(isAsciiLetter(c) || isAsciiDigit(c));
    }
    // A lower-case letter gets a capitalised replacement only when every character is a letter or
    // a digit.
    if (other)
        findings << warning(field, tr("Only letters A to Z and digits"));
    else if (lowerCase)
        findings << warning(field, tr("Write the callsign in capitals"), text.toUpper());
    // The length and letter-and-digit checks add to the character finding, so "abcdefgh" gets
    // capitals, length and digit findings.
    if (text.size() > 6)
        findings << warning(field, tr("At most 6 characters"));
    if (!letter || !digit)
        findings << warning(field, tr("A callsign has at least one letter and one digit"));
    return findings;
}

QList<Finding> checkSsid(const QString &ssid)
{
    const QString field = QStringLiteral("Combo5");
    const QString text = ssid.trimmed();
    if (text.isEmpty())
        return {warning(field, tr("No SSID: pick one from 0 to 15"))};
    QString digits = text;
    if (digits.startsWith(QLatin1Char('-')))
        digits = digits.mid(1);
    // Up to three digits are read, so "015" still reads as 15. Four or more digits count as not a
    // number.
    const bool number = allDigits(digits) && digits.size() <= 3;
    const int value = number ? digits.toInt() : -1;
    if (!number || value > 15)
        return {warning(field, tr("An SSID is a number from 0 to 15"),
                        number && value <= 15 ? QString::number(value) : QString())};
    if (digits != ssid) {
        // "-1" or " 1": the number is fine, what surrounds it is not.
        return {
            warning(field, tr("Only the number, without \"-\" or spaces"), QString::number(value))};
    }
    // "015" offers "15". A single "0" passes.
    if (digits.size() > 1 && digits.startsWith(QLatin1Char('0'))) {
        return {warning(field, tr("No leading zero"), QString::number(value))};
    }
    return {};
}

QList<Finding> checkPasscode(const QString &passcode, const QString &callsign)
{
    const QString field = QStringLiteral("Text5");
    if (passcode.trimmed() == QLatin1String("-1"))
        return {}; // receive-only on purpose

    // passcodeCallsign gives the callsign the passcode is computed from. When that is empty or
    // holds anything but ASCII letters and digits, no expected passcode is offered.
    const QString login = passcodeCallsign(callsign);
    bool loginUsable = !login.isEmpty();
    for (const QChar c : login)
        loginUsable = loginUsable && (isAsciiLetter(c) || isAsciiDigit(c));
    // expected becomes the replacement for every warning below, or stays empty.
    const QString expected = loginUsable ? QString::number(Aprs::passcode(login)) : QString();

    const QString text = passcode.trimmed();
    if (text.isEmpty())
        return {warning(field, tr("No passcode: the gateway logs in unverified"), expected)};
    // Six digits are allowed, so a leading zero passes the length test; the value must still be at
    // most 32767.
    if (!allDigits(text) || text.size() > 6 || text.toInt() > 32767)
        return {warning(field, tr("A passcode is a number from 0 to 32767"), expected)};
    // A passcode in range that belongs to another callsign. Without a usable callsign, any number
    // in range passes.
    if (loginUsable && text.toInt() != Aprs::passcode(login)) {
        return {warning(field, tr("Not the passcode of %1").arg(login), expected)};
    }
    return {};
}

QList<Finding> checkPosition(const QString &position)
{
    const QString field = QStringLiteral("Text8");
    if (position.trimmed().isEmpty())
        return {warning(field, tr("No position"))};
    const PositionReading reading = readPosition(position);
    // Only a text that reads as a report is checked further. Any other form gets a note; a broken
    // one gets a warning, with a repair when repairedPosition finds one.
    switch (reading.form) {
    case PositionReading::Form::Other:
        return {note(field, tr("Not checked: not of the form !ddmm.hhN/dddmm.hhE-"))};
    case PositionReading::Form::Broken:
        return {warning(field, reading.problem, repairedPosition(position).value_or(QString()))};
    case PositionReading::Form::Report:
        break;
    }

    const PositionReport &report = reading.report;
    QList<Finding> findings;
    checkAngle(report.latitude, Axis::Latitude, findings);
    checkAngle(report.longitude, Axis::Longitude, findings);
    // The decimal-degrees guess joins the minutes warnings, and only when both angles give it
    // away.
    if (report.latitude.minutes >= 60 || report.longitude.minutes >= 60) {
        if (const std::optional<QString> decimal = asDecimalDegrees(report))
            findings << warning(field, tr("Looks like decimal degrees"), *decimal);
    }
    // Exactly 0, 0 is warned about only when the report has no ambiguity.
    if (toDegrees(report.latitude) == 0 && toDegrees(report.longitude) == 0 &&
        report.ambiguity == 0)
        findings << warning(field, tr("Latitude and longitude are both 0"));
    if (!isSymbolTable(report.symbolTable)) {
        findings << warning(field, tr("The symbol table is /, \\ or an overlay 0-9 or A-Z, not "
                                      "\"%1\"")
                                       .arg(report.symbolTable));
    }
    if (!isSymbolCode(report.symbolCode))
        findings << warning(field, tr("The symbol code is not a printable character"));

    switch (report.extension) {
    case PositionReport::Extension::Phg:
        if (!isPhgDirectionDigit(report.phg.direction))
            findings << warning(field, tr("PHG direction 9 stands for nothing: 0 is omni, 1 to 8 "
                                          "are 45° steps"));
        break;
    case PositionReport::Extension::CourseSpeed:
        if (report.courseSpeed.course > 360)
            findings << warning(field, tr("The course goes up to 360"));
        break;
    case PositionReport::Extension::None:
        // With no extension read, a comment that starts with PHG gets the PHG warning.
        if (report.comment.startsWith(QLatin1String("PHG"))) {
            findings << warning(field, tr("PHG takes four digits: PHGphgd"));
        } else if (report.symbolCode == QLatin1Char('P') &&
                   parsePhg(QLatin1Char('P') + report.comment.left(6))) {
            // "!3035.00N/11417.00EPHG1010": the PHG's P is taken for the symbol code.
            findings << warning(field, tr("No symbol code before PHG: this reads as the symbol "
                                          "\"%1P\" with the comment \"%2\"")
                                           .arg(report.symbolTable)
                                           .arg(report.comment));
        }
        break;
    }
    // The limit depends on the report, so maxCommentLength gives it.
    const int limit = maxCommentLength(report);
    if (report.comment.size() > limit) {
        findings << warning(
            field,
            tr("The comment has %1 characters; %2 fit").arg(report.comment.size()).arg(limit));
    }
    return findings;
}

QList<Finding> checkServer(const QString &server)
{
    const QString field = QStringLiteral("Combo3");
    const QString text = server.trimmed();
    if (text.isEmpty())
        return {warning(field, tr("No server"))};

    // What a host was likely meant: without a scheme, a path, a port or spaces.
    QString host = text;
    const int scheme = int(host.indexOf(QLatin1String("://")));
    if (scheme >= 0)
        host = host.mid(scheme + 3);
    host = host.section(QLatin1Char('/'), 0, 0);
    const bool hasPort = host.contains(QLatin1Char(':'));
    host = host.section(QLatin1Char(':'), 0, 0);
    host.remove(QLatin1Char(' '));
    const auto offer = [&](const QString &why) {
        // A warning offers the stripped host only if the host passes this check itself. The
        // recursion ends because the host has no scheme, path, port or space left.
        return QList<Finding>{warning(field, why, checkServer(host).isEmpty() ? host : QString())};
    };
    if (scheme >= 0)
        return offer(
            tr("A host name or an IPv4 address, without \"%1\"").arg(text.left(scheme + 3)));
    if (text.contains(QLatin1Char('/')))
        return offer(tr("A host name or an IPv4 address, without a path"));
    if (hasPort)
        return offer(tr("A host name or an IPv4 address, without a port: the gateway uses port "
                        "14580"));
    // Spaces are looked for in the untrimmed text, so a leading or trailing space is warned about
    // too.
    if (server.contains(QLatin1Char(' ')))
        return offer(tr("A server name has no spaces"));

    // All numbers: an IPv4 address, four numbers from 0 to 255.
    const QStringList labels = text.split(QLatin1Char('.'));
    bool numeric = true;
    for (const QString &label : labels)
        numeric = numeric && (allDigits(label) || label.isEmpty());
    // The text is taken as an address when every label is digits or empty, or when the last label
    // is digits. "1.2.3" and "x.5" both land here and fail as addresses.
    if (numeric || allDigits(labels.last())) {
        bool address = labels.size() == 4;
        for (const QString &label : labels)
            address = address && allDigits(label) && label.size() <= 3 && label.toInt() <= 255;
        if (!address)
            return {warning(field, tr("An IPv4 address is four numbers from 0 to 255: "
                                      "192.168.1.10"))};
        return {};
    }
    // A host name: labels of letters A to Z, digits and "-", joined by dots.
    const QString name = text.endsWith(QLatin1Char('.')) ? text.chopped(1) : text;
    // At most 253 characters in all and 63 per label; no label may be empty or start or end with
    // "-".
    bool valid = name.size() <= 253;
    for (const QString &label : name.split(QLatin1Char('.'))) {
        valid = valid && !label.isEmpty() && label.size() <= 63 &&
                !label.startsWith(QLatin1Char('-')) && !label.endsWith(QLatin1Char('-'));
        for (const QChar c : label)
            valid = valid && (isAsciiLetter(c) || isAsciiDigit(c) || c == QLatin1Char('-'));
    }
    if (!valid)
        return {warning(field, tr("A host name holds letters A to Z, digits, \"-\" and dots: "
                                  "asia.aprs2.net"))};
    return {};
}

QList<Finding> checkTxTime(const QString &txTime)
{
    // The device reports the Tx time, and a setup file keeps it, in four digits.
    const QString field = QStringLiteral("Text10");
    const QString text = txTime.trimmed();
    if (text.isEmpty())
        return {warning(field, tr("No Tx time"))};
    if (!allDigits(text))
        return {warning(field, tr("The Tx time is a whole number from 0 to 9999"))};
    QString digits = text;
    // Leading zeros do not count toward the four digits: "00012" passes, "10000" does not.
    while (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    if (digits.size() > 4)
        return {warning(field, tr("The device takes a Tx time from 0 to 9999"))};
    return {};
}

QList<Finding> checkFrequency(const QString &megahertz)
{
    const QString field = QStringLiteral("Text31");
    const QString text = megahertz.trimmed();
    if (text.isEmpty())
        return {warning(field, tr("No frequency"))};
    const std::optional<double> value = plainDecimal(text);
    if (!value) {
        // The field takes "/" as it takes the point: "144/39" means 144.39.
        const QString pointed = QString(text).replace(QLatin1Char('/'), QLatin1Char('.'));
        const std::optional<double> meant = plainDecimal(pointed);
        const bool inBand = meant && *meant >= bandLowMegahertz && *meant <= bandHighMegahertz;
        return {
            warning(field, tr("Not a number in MHz"), inBand ? megahertzText(*meant) : QString())};
    }
    if (*value < bandLowMegahertz || *value > bandHighMegahertz)
        return {warning(field, tr("Outside the 2 m band (144 to 148 MHz)"), channelMeant(text))};

    QList<Finding> findings;
    // Within the band, only notes are given, never warnings.
    if (*value > regionOneHighMegahertz)
        findings << note(field, tr("Above 146 MHz: outside the 2 m band in Europe, Africa, the "
                                   "Middle East and northern Asia"));
    if (!channelAt(*value))
        findings << note(field, tr("Not a usual APRS channel. Usual: %1").arg(usualChannelsText()));
    return findings;
}

QList<Finding> checkFilter(const QString &filter)
{
    const QString field = QStringLiteral("Text11");
    QList<Finding> findings;
    // Terms are separated by spaces; repeated spaces yield no empty terms.
    const QStringList terms = filter.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (int i = 0; i < terms.size(); ++i) {
        const std::optional<FilterProblem> problem = filterTermProblem(terms.at(i));
        if (!problem)
            continue;
        QString settled;
        // The replacement is the whole filter with only that term changed, so each finding mends
        // its own term: "m/5 r/116/39/50" offers "m/5 r/39/116/50".
        if (!problem->replacement.isEmpty()) {
            QStringList fixed = terms;
            fixed[i] = problem->replacement;
            settled = fixed.join(QLatin1Char(' '));
        }
        findings << warning(field, problem->text, settled);
    }
    return findings;
}

QList<Finding> checkPath(const QString &path)
{
    const QString field = QStringLiteral("Combo7");
    const QStringList items = SettingsFields::pathItems();
    if (!items.contains(path)) {
        // The device gets the code of the second item for any text not in the list.
        const QString meant = pathItemMeant(path, items);
        // The replacement is the item the text most likely means, or else the second item itself.
        return {warning(field, tr("Not in the list: the device uses %1").arg(items.at(1)),
                        meant.isEmpty() ? items.at(1) : meant)};
    }
    // One of the device's own items: at most a note.
    const int hops = pathHops(path);
    // Only list items get this far. A path of more than two hops is offered the third item.
    if (hops > 2) {
        return {note(field, tr("%1 hops: many digipeaters drop a path of more than two").arg(hops),
                     items.at(2))};
    }
    return {};
}

QList<Finding> checkAlias(const QString &alias)
{
    const QString field = QStringLiteral("Combo8");
    const QStringList items = SettingsFields::aliasItems();
    if (items.contains(alias))
        return {};
    // The device gets the code of the last item for any text not in the list.
    const QString meant = pathItemMeant(alias, items);
    // The replacement falls back to the last item when no item is likely meant.
    return {warning(field, tr("Not in the list: the device answers %1").arg(items.last()),
                    meant.isEmpty() ? items.last() : meant)};
}

QList<Finding> checkLineCharacters(const QString &field, const QString &text)
{
    using namespace DeviceCommands;
    QList<Finding> findings;
    const QString beyond = charactersBeyondTheLine(text);
    const QString controls = controlCharactersIn(text);
    if (beyond.isEmpty() && controls.isEmpty())
        return findings;
    // What remains once every such character is out: what could be sent instead.
    QString carried;
    // Only characters carried as they are remain, and that text is the replacement for both
    // findings.
    for (const char32_t character : text.toUcs4()) {
        if (isCarriedAsIs(character))
            carried += QString::fromUcs4(&character, 1);
    }
    if (!beyond.isEmpty()) {
        findings << warning(field,
                            tr("The serial line cannot carry \"%1\": the write leaves this "
                               "setting out")
                                .arg(beyond),
                            carried);
    }
    if (!controls.isEmpty()) {
        findings << warning(
            field,
            tr("The write leaves out the control characters %1").arg(characterNames(controls)),
            carried);
    }
    return findings;
}

QList<Finding> checkNetwork(const QString &addressMode, const std::array<QString, 16> &octets)
{
    // Any other mode gives no findings, whatever the boxes hold.
    if (addressMode != SettingsFields::addressModeItems().at(1)) // "STATIC IP"
        return {};
    QList<Finding> findings;
    std::array<std::optional<std::uint32_t>, 16> values;
    // Every unreadable box gets its own warning, the name server's included, though only the first
    // three rows are combined below.
    for (int i = 0; i < 16; ++i) {
        values[i] = octetValue(octets[i]);
        if (!values[i])
            findings << warning(box(i), tr("Not a number from 0 to 255"));
    }
    // Address, mask, gateway as 32-bit numbers, when all four boxes hold octets.
    const auto address = [&](int row) -> std::optional<std::uint32_t> {
        std::uint32_t value = 0;
        for (int i = row * 4; i < row * 4 + 4; ++i) {
            if (!values[i])
                return std::nullopt;
            // Example: 192, 168, 1 and 10 build 0xC0A8010A.
            value = value << 8 | *values[i];
        }
        return value;
    };
    const std::optional<std::uint32_t> ip = address(0);
    const std::optional<std::uint32_t> mask = address(1);
    const std::optional<std::uint32_t> gateway = address(2);

    bool contiguous = false;
    if (mask) {
        // Ones, then zeros: the zeros plus one is a power of two.
        const std::uint32_t zeros = ~*mask;
        contiguous = (zeros & (zeros + 1)) == 0;
        if (!contiguous) {
            int ones = 0;
            while (ones < 32 && (*mask >> (31 - ones) & 1u))
                ++ones;
            // The mask with as many leading ones (none at all: a shift by 32, done in 64
            // bits); the first octet that differs from it is where ones follow a zero.
            const auto expected = std::uint32_t(~std::uint64_t(0) << (32 - ones));
            int broken = 0;
            while (((*mask ^ expected) >> (24 - broken * 8) & 0xFFu) == 0)
                ++broken;
            findings << warning(box(4 + broken),
                                tr("A mask is ones, then zeros: 255.255.255.0, not 255.0.255.0"));
        }
    }
    // Warned about even when the mask is unreadable.
    if (ip && *ip == 0)
        findings << warning(box(0), tr("0.0.0.0 cannot be the device's address"));
    // The subnet checks need a readable address and a contiguous mask.
    if (!ip || !mask || !contiguous)
        return findings;

    const std::uint32_t hostBits = ~*mask;
    if (*ip != 0 && hostBits > 1) { // subnets of one or two addresses have neither
        if ((*ip & hostBits) == 0)
            findings << warning(box(3), tr("%1 is the subnet's network address").arg(dotted(*ip)));
        else if ((*ip & hostBits) == hostBits)
            findings << warning(box(3),
                                tr("%1 is the subnet's broadcast address").arg(dotted(*ip)));
    }
    if (gateway) {
        if ((*gateway & *mask) != (*ip & *mask)) {
            int differs = 0;
            while ((((*gateway ^ *ip) & *mask) >> (24 - differs * 8) & 0xFFu) == 0)
                ++differs;
            findings << warning(box(8 + differs),
                                tr("The gateway is outside the address's subnet"));
        } else if (*gateway == *ip) {
            // Box 11 is the gateway's last box.
            findings << warning(box(11), tr("The gateway is the device's own address"));
        }
    }
    return findings;
}

QList<Finding> checkSettings(const SetupValues &values)
{
    QList<Finding> findings;
    // The line's findings follow each field's own; most texts have none, found at a glance.
    const auto carriedAsIs = [](const QString &text) {
        return std::all_of(text.cbegin(), text.cend(),
                           [](QChar c) { return DeviceCommands::isCarriedAsIs(c.unicode()); });
    };
    // A field's own findings come first. The line findings for its text follow when sentTexts
    // lists the field and some character is not carried as it is.
    const auto sent = [&](const char *field, const QList<Finding> &own) {
        findings << own;
        for (const SentText &text : sentTexts) {
            if (qstrcmp(text.field, field) == 0 && !carriedAsIs(values.*text.value))
                findings << checkLineCharacters(QLatin1String(field), values.*text.value);
        }
    };
    sent("Text4", checkCallsign(values.callsign));
    sent("Combo5", checkSsid(values.ssid));
    sent("Text5", checkPasscode(values.passcode, values.callsign));
    sent("Text8", checkPosition(values.position));
    // Text7 has no check of its own, only the line's; Combo16 and Combo6 below are the same.
    sent("Text7", {});
    sent("Combo3", checkServer(values.server));
    sent("Text10", checkTxTime(values.txTime));
    sent("Text31", checkFrequency(values.frequency));
    sent("Text11", checkFilter(values.filter));
    // Path and alias are not in sentTexts, so they get only their own findings, in their place in
    // the order of checkedFields.
    findings << checkPath(values.path) << checkAlias(values.alias);
    sent("Combo16", {});
    sent("Combo6", {});

    // The address boxes are checked, and sent, only with a static address.
    const QList<Finding> network = checkNetwork(values.addressMode, values.addressOctets);
    const bool staticAddress = values.addressMode == SettingsFields::addressModeItems().at(1);
    // The network findings are split box by box, in box order, so each box's findings sit next to
    // its line findings.
    for (int i = 0; staticAddress && i < 16; ++i) {
        if (!network.isEmpty())
            findings << Aprs::findingsOf(network, box(i));
        if (!carriedAsIs(values.addressOctets[i]))
            findings << checkLineCharacters(box(i), values.addressOctets[i]);
    }
    return findings;
}

QStringList checkedFields()
{
    // The order checkSettings reports fields in: these thirteen, then the sixteen octet boxes.
    QStringList fields{
        QStringLiteral("Text4"),  QStringLiteral("Combo5"), QStringLiteral("Text5"),
        QStringLiteral("Text8"),  QStringLiteral("Text7"),  QStringLiteral("Combo3"),
        QStringLiteral("Text10"), QStringLiteral("Text31"), QStringLiteral("Text11"),
        QStringLiteral("Combo7"), QStringLiteral("Combo8"), QStringLiteral("Combo16"),
        QStringLiteral("Combo6")};
    for (int i = 0; i < 16; ++i)
        fields << box(i);
    return fields;
}

QList<Finding> findingsOf(const QList<Finding> &findings, const QString &field)
{
    QList<Finding> own;
    // The findings keep their order.
    for (const Finding &finding : findings) {
        if (finding.field == field)
            own << finding;
    }
    return own;
}

bool hasWarning(const QList<Finding> &findings)
{
    // Notes alone give false.
    for (const Finding &finding : findings) {
        if (finding.severity == Finding::Severity::Warning)
            return true;
    }
    return false;
}

int pathHops(const QString &path)
{
    // Each WIDEn-N or TRACEn-N adds its second digit, and other items add nothing:
    // "WIDE1-1,WIDE2-2" counts 3.
    static const QRegularExpression hop(QStringLiteral("(?:WIDE|TRACE)[1-7]-([1-7])"),
                                        QRegularExpression::CaseInsensitiveOption);
    int hops = 0;
    QRegularExpressionMatchIterator matches = hop.globalMatch(path);
    while (matches.hasNext())
        hops += matches.next().captured(1).toInt();
    return hops;
}

} // namespace Aprs

/*
 * Moves a position report between its text and the position helper's boxes. draftFromText reads a
 * text, mending it through repairedPosition when it does not read as is, and spreads the report
 * into a PositionDraft, turning PHG digits into watts, feet and dB. buildPosition goes the other
 * way: it reads each box, records at most one problem per group of boxes, assembles a
 * PositionReport, and writes its text through positionText only when every box reads. It also
 * counts the comment's remaining room against both the report's limit and the field's.
 * overlayAllowed consults the symbol data, and mapUrl builds a map link for a point.
 */
#include "aprs/positiondraft.h"

#include "aprs/coordinates.h"
#include "aprs/symbols.h"

#include <QCoreApplication>
#include <QUrlQuery>

#include <algorithm>
#include <cmath>

namespace Aprs {

namespace {

QString tr(const char *text)
{
    // Every message here shares the "AprsPosition" translation context.
    return QCoreApplication::translate("AprsPosition", text);
}

// "30°35.00'N": degrees and minutes as the helper's box shows an angle of a report.
QString angleBoxText(const ReportAngle &angle)
{
    // Minutes and hundredths merge into one decimal: minutes 5 and hundredths 7 give 5.07, padded
    // to "05.07", so the box reads "30°05.07'N".
    return QStringLiteral("%1°%2'%3")
        .arg(angle.degrees)
        .arg(QString::number(angle.minutes + angle.hundredths / 100.0, 'f', 2)
                 .rightJustified(5, QLatin1Char('0')))
        .arg(angle.hemisphere);
}

// "30° 35.00′ N"
QString angleReading(const ReportAngle &angle)
{
    // This is the same number as the box shows, spaced and with the prime sign; it is shown as how
    // a typed angle was read.
    return QStringLiteral("%1° %2′ %3")
        .arg(angle.degrees)
        .arg(QString::number(angle.minutes + angle.hundredths / 100.0, 'f', 2)
                 .rightJustified(5, QLatin1Char('0')))
        .arg(angle.hemisphere);
}

// A number as people type it, with a point or a comma; nothing for anything else or a
// negative number.
std::optional<double> typedNumber(const QString &text)
{
    bool ok = false;
    const double value =
        QString(text).replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble(&ok);
    // Infinity, NaN and negative values are refused as well as unreadable text.
    if (!ok || !std::isfinite(value) || value < 0)
        return std::nullopt;
    return value;
}

// The characters of a report before its comment.
int reportBaseLength(PositionReport::Extension extension)
{
    // 1 + 8 + 1 + 9 + 1 = 20 characters, or 27 with a PHG or course/speed extension.
    return 1 + 8 + 1 + 9 + 1 + (extension == PositionReport::Extension::None ? 0 : 7);
}

} // namespace

PositionDraft draftFromText(const QString &text, bool *read)
{
    // The text is read as it is first; only if that fails is the mended text read instead.
    std::optional<PositionReport> report = parsePosition(text);
    if (!report) {
        if (const std::optional<QString> repaired = repairedPosition(text))
            report = parsePosition(*repaired);
    }
    // `read` may be null, and the answer is set before the early return so a caller learns that
    // nothing was read.
    if (read)
        *read = report.has_value();
    PositionDraft draft;
    if (!report)
        return draft;

    draft.latitude = angleBoxText(report->latitude);
    draft.longitude = angleBoxText(report->longitude);
    draft.messaging = report->dataType == QLatin1Char('=');
    // An overlay character in the table's place means the alternate table, so it is split back
    // into '\\' and the overlay box.
    if (isOverlay(report->symbolTable)) {
        draft.symbolTable = QLatin1Char('\\');
        draft.overlay = report->symbolTable;
    } else {
        draft.symbolTable = report->symbolTable;
    }
    draft.symbolCode = report->symbolCode;
    draft.ambiguity = report->ambiguity;
    draft.comment = report->comment;
    if (report->extension == PositionReport::Extension::Phg) {
        draft.withPhg = true;
        // Each PHG digit becomes the value it stands for. The height comes back in feet, which is
        // why the unit is set to Feet whatever the user chose before.
        draft.powerWatts = QString::number(phgPowerWatts(report->phg.power));
        draft.height = QString::number(phgHeightFeet(report->phg.height));
        draft.heightUnit = LengthUnit::Feet;
        draft.gainDecibels = QString::number(phgGainDb(report->phg.gain));
        // 9 stands for no direction at all: offered as omni.
        draft.direction = isPhgDirectionDigit(report->phg.direction) ? report->phg.direction : 0;
    } else if (report->extension == PositionReport::Extension::CourseSpeed) {
        // Course and speed are carried over so that buildPosition can write them back while no PHG
        // is asked for.
        draft.courseSpeed = report->courseSpeed;
    }
    return draft;
}

bool overlayAllowed(QChar table, QChar code)
{
    // Only the alternate table takes overlays. A code missing from the known symbols is allowed; a
    // known one follows its own flag.
    if (table != QLatin1Char('\\'))
        return false;
    const Symbol *known = findSymbol(table, code);
    return !known || known->overlayAllowed;
}

PositionResult buildPosition(const PositionDraft &draft, int fieldLimit)
{
    PositionResult result;
    PositionReport report;
    report.dataType = draft.messaging ? QLatin1Char('=') : QLatin1Char('!');

    // Each angle reads on its own. A blank box gets its own message; otherwise parseAngle fills
    // `problem`. The returned degrees are those of the rounded report angle, not of the typed
    // number.
    const auto readAngle = [](const QString &typed, Axis axis, QString *problem, QString *reading,
                              ReportAngle *angle) -> std::optional<double> {
        if (typed.trimmed().isEmpty()) {
            *problem = axis == Axis::Latitude ? tr("Type the latitude") : tr("Type the longitude");
            return std::nullopt;
        }
        const std::optional<double> degrees = parseAngle(typed, axis, problem);
        if (!degrees)
            return std::nullopt;
        *angle = reportAngle(*degrees, axis);
        *reading = angleReading(*angle);
        return toDegrees(*angle); // the point as the report writes it
    };
    // Both angles are read even when the first fails, so both boxes can show their problems at
    // once.
    result.latitude = readAngle(draft.latitude, Axis::Latitude, &result.latitudeProblem,
                                &result.latitudeReading, &report.latitude);
    result.longitude = readAngle(draft.longitude, Axis::Longitude, &result.longitudeProblem,
                                 &result.longitudeReading, &report.longitude);

    // The symbol, with an overlay written in place of the alternate table.
    const QChar table = draft.symbolTable;
    const QChar code = draft.symbolCode;
    // The symbol checks run in order and only the first failure is reported.
    if (table != QLatin1Char('/') && table != QLatin1Char('\\'))
        result.symbolProblem = tr("The table is / (primary) or \\ (alternate)");
    else if (!isSymbolCode(code))
        result.symbolProblem = tr("The code is one character from ! to ~");
    else if (!draft.overlay.isNull() && !isOverlay(draft.overlay))
        result.symbolProblem = tr("An overlay is a digit or a capital letter");
    else if (!draft.overlay.isNull() && !overlayAllowed(table, code))
        result.symbolProblem = tr("This symbol takes no overlay");
    // An overlay is written in the table's place, as the report text carries it.
    report.symbolTable = draft.overlay.isNull() ? table : draft.overlay;
    report.symbolCode = code;
    // The name is looked up with the character the report writes as its table, so with an overlay
    // it is the overlay that is looked up.
    if (const Symbol *known = findSymbol(report.symbolTable, code))
        result.symbolName = symbolName(*known);

    if (draft.withPhg) {
        const std::optional<double> watts = typedNumber(draft.powerWatts);
        const std::optional<double> height = typedNumber(draft.height);
        const std::optional<double> gain = typedNumber(draft.gainDecibels);
        // Only the first PHG box that fails is named.
        if (!watts)
            result.phgProblem = tr("Power: a number of watts");
        else if (!height)
            result.phgProblem = tr("Height: a number above average terrain");
        else if (!gain)
            result.phgProblem = tr("Gain: a number of dB");
        else if (!isPhgDirectionDigit(draft.direction))
            result.phgProblem = tr("Direction: omni or one of the eight");
        // The PHG becomes the extension only when every box reads; otherwise the report keeps no
        // extension, and the text is not built anyway.
        if (result.phgProblem.isEmpty()) {
            report.extension = PositionReport::Extension::Phg;
            report.phg = {phgPowerDigit(*watts), phgHeightDigit(*height, draft.heightUnit),
                          phgGainDigit(*gain), draft.direction};
            result.phgReading =
                QStringLiteral("%1: %2").arg(phgText(report.phg), phgDescription(report.phg));
        }
    } else if (draft.courseSpeed) {
        report.extension = PositionReport::Extension::CourseSpeed;
        report.courseSpeed = *draft.courseSpeed;
    }

    // Ambiguity beyond the four blankable digits is limited: 7 becomes 4 and -1 becomes 0.
    report.ambiguity = std::clamp(draft.ambiguity, 0, 4);
    report.comment = draft.comment;
    const PositionReport::Extension extension =
        draft.withPhg ? PositionReport::Extension::Phg : report.extension;
    // With no extension, a 10-character comment leaves 43 - 10 = 33. With a PHG asked but not yet
    // readable, maxCommentLength gives 43 and the 7 subtracted below leaves 26.
    result.commentLeft = maxCommentLength(report) - int(draft.comment.size());
    if (extension != report.extension) // a PHG that does not read yet still takes its room
        result.commentLeft -= 7;
    if (fieldLimit > 0) {
        // With a field limit of 50 and a PHG, 50 - 27 - 10 = 13, which is tighter than 26, so 13
        // is kept.
        result.commentLeft = std::min(result.commentLeft, fieldLimit - reportBaseLength(extension) -
                                                              int(draft.comment.size()));
    }

    // The text is written only when both angles read and the symbol and PHG have no problem; ok()
    // then holds.
    if (result.latitude && result.longitude && result.symbolProblem.isEmpty() &&
        result.phgProblem.isEmpty())
        result.text = positionText(report);
    return result;
}

QUrl mapUrl(double latitude, double longitude)
{
    // Five decimals, about a metre, are used both for the marker in the query and for the view in
    // the fragment, at zoom 14.
    const QString lat = QString::number(latitude, 'f', 5);
    const QString lon = QString::number(longitude, 'f', 5);
    QUrl url(QStringLiteral("https://www.openstreetmap.org/"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("mlat"), lat);
    query.addQueryItem(QStringLiteral("mlon"), lon);
    url.setQuery(query);
    url.setFragment(QStringLiteral("map=14/%1/%2").arg(lat, lon));
    return url;
}

} // namespace Aprs

/*
 * Reads, writes and mends the uncompressed APRS position text, such as "!3035.00N/11417.00Er"
 * followed by an optional extension and a comment. readPosition checks the layout piece by piece:
 * readAnglePiece checks each angle, and parsePhg or parseCourseSpeed checks the seven characters
 * after the symbol code. It fills a PositionReport and rates the text as Report, Broken or Other;
 * parsePosition keeps only a Report. positionText writes a report back, using blanked() to turn
 * ambiguous digits into spaces at the same places readAnglePiece accepts them. repairedPosition
 * finds the hemisphere letters in loosely typed text, rebuilds the text in this layout, and offers
 * it only if readPosition then reads it as a Report.
 */
#include "aprs/position.h"

#include "aprs/aprstext.h"

#include <QCoreApplication>

#include <algorithm>

namespace Aprs {

namespace {

// 1 + 8 + 1 + 9 + 1 = 20, so the symbol table sits at index 9, the longitude at 10 to 18 and the
// symbol code at 19.
constexpr int reportLength = 20; // data type, latitude, table, longitude, code
// Both "PHGphgd" and "ccc/sss" take seven characters, so one slice of the text serves both
// parsers.
constexpr int extensionLength = 7;

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

int degreeDigits(Axis axis)
{
    // Latitude degrees take two digits (up to 90) and longitude degrees three (up to 180), which
    // shifts every later place by one.
    return axis == Axis::Latitude ? 2 : 3;
}

// The places of an angle's digits that ambiguity blanks, rightmost first: both
// hundredths, then both minutes.
QList<int> blankablePlaces(Axis axis)
{
    // For a latitude d is 2, giving places 6, 5, 3, 2 in "3035.00N". Ambiguity 3 blanks 6, 5 and
    // 3, so the text becomes "303 .  N".
    const int d = degreeDigits(axis);
    return {d + 4, d + 3, d + 1, d};
}

// Reads "ddmm.hhN" or "dddmm.hhE". Returns the number of digits written as spaces, or -1
// when the piece does not have the layout.
int readAnglePiece(const QString &piece, Axis axis, ReportAngle *angle)
{
    const int d = degreeDigits(axis);
    // A latitude piece must be 8 characters and a longitude piece 9, with the point right after
    // the minutes.
    if (piece.size() != d + 6 || piece.at(d + 2) != QLatin1Char('.'))
        return -1;
    const QChar hemisphere = piece.back();
    const QString letters = axis == Axis::Latitude ? QStringLiteral("NS") : QStringLiteral("EW");
    if (!letters.contains(hemisphere))
        return -1;
    const QList<int> blankable = blankablePlaces(axis);
    int blanks = 0;
    // Spaces count only as an unbroken run from the rightmost blankable place. In "30 5.00N" place
    // 6 is a digit, so the count stops at 0, and the space at index 2 then fails the digit check
    // below.
    while (blanks < blankable.size() && piece.at(blankable.at(blanks)) == QLatin1Char(' '))
        ++blanks;
    // The copy drops the hemisphere letter, and each blanked place reads as 0, so "303 .  N"
    // yields degrees 30, minutes 30 and hundredths 0.
    QString digits = piece.left(d + 5);
    for (int i = 0; i < blanks; ++i)
        digits[blankable.at(i)] = QLatin1Char('0');
    // Every place but the point must be a digit here, so a sign, a letter, or a space outside the
    // counted run rejects the piece.
    for (int i = 0; i < digits.size(); ++i) {
        if (i != d + 2 && !isDigit(digits.at(i)))
            return -1;
    }
    angle->degrees = digits.left(d).toInt();
    angle->minutes = digits.mid(d, 2).toInt();
    angle->hundredths = digits.mid(d + 3, 2).toInt();
    angle->hemisphere = hemisphere;
    return blanks;
}

std::optional<CourseSpeed> parseCourseSpeed(const QString &text)
{
    // The slash must sit at index 3 and the other six places must be digits. For example "090/015"
    // gives course 90 and speed 15, and "90/15  " is rejected.
    if (text.size() != extensionLength || text.at(3) != QLatin1Char('/'))
        return std::nullopt;
    for (int i = 0; i < extensionLength; ++i) {
        if (i != 3 && !isDigit(text.at(i)))
            return std::nullopt;
    }
    return CourseSpeed{text.left(3).toInt(), text.mid(4).toInt()};
}

// The report inside stays at its defaults; only the form and the message for the user are set.
PositionReading broken(const QString &problem)
{
    PositionReading reading;
    reading.form = PositionReading::Form::Broken;
    reading.problem = problem;
    return reading;
}

// The text is taken by value, so the caller's string is untouched. Ambiguity 0 returns it
// unchanged, and a count above 4 stops at the four blankable places.
QString blanked(QString angleText, Axis axis, int ambiguity)
{
    const QList<int> blankable = blankablePlaces(axis);
    for (int i = 0; i < ambiguity && i < blankable.size(); ++i)
        angleText[blankable.at(i)] = QLatin1Char(' ');
    return angleText;
}

} // namespace

bool PositionReport::operator==(const PositionReport &other) const
{
    // The PHG and course/speed members are compared even when the extension does not use them, so
    // two reports differ if an unused member differs.
    return dataType == other.dataType && latitude == other.latitude &&
           longitude == other.longitude && symbolTable == other.symbolTable &&
           symbolCode == other.symbolCode && ambiguity == other.ambiguity &&
           ambiguityInLatitudeOnly == other.ambiguityInLatitudeOnly &&
           extension == other.extension && phg == other.phg && courseSpeed == other.courseSpeed &&
           comment == other.comment;
}

int maxCommentLength(const PositionReport &report)
{
    // The seven extension characters come out of the comment's room: 43 - 7 = 36.
    return report.extension == PositionReport::Extension::None ? 43 : 36;
}

PositionReading readPosition(const QString &text)
{
    // An empty text is Other, not Broken: there is nothing that begins like a report.
    if (text.isEmpty())
        return {};
    const QChar type = text.front();
    // A leading digit looks like a report whose data type was left off, so it is Broken; any other
    // first character means a different kind of text.
    if (type != QLatin1Char('!') && type != QLatin1Char('=')) {
        // A bare latitude is this form without its first character.
        return isDigit(type) ? broken(tr("Begins without ! or =")) : PositionReading();
    }
    // A compressed position follows its data type with a symbol table, not a number.
    const QChar second = text.size() > 1 ? text.at(1) : QChar();
    // A digit, space, sign or point after the data type still looks like a typed latitude and goes
    // on to give a Broken reason. Any other character, such as the symbol table of a compressed
    // position, makes the text Other. A lone "!" goes on and fails at the latitude.
    if (text.size() > 1 && !isDigit(second) && second != QLatin1Char(' ') &&
        second != QLatin1Char('-') && second != QLatin1Char('+') && second != QLatin1Char('.'))
        return {};

    PositionReading reading;
    PositionReport &report = reading.report;
    report.dataType = type;
    // The latitude occupies indices 1 to 8.
    const int latitudeBlanks = readAnglePiece(text.mid(1, 8), Axis::Latitude, &report.latitude);
    if (latitudeBlanks < 0)
        return broken(tr("Latitude is not in the form ddmm.hhN or ddmm.hhS"));
    const int longitudeBlanks = readAnglePiece(text.mid(10, 9), Axis::Longitude, &report.longitude);
    // A text too short to reach the longitude and a longitude in the wrong layout both give the
    // same message.
    if (text.size() < 10 || longitudeBlanks < 0)
        return broken(tr("Longitude is not in the form dddmm.hhE or dddmm.hhW"));
    // The symbol code at index 19 needs all 20 characters.
    if (text.size() < reportLength)
        return broken(tr("No symbol code after the longitude"));
    // The latitude's ambiguity is the report's; a longitude written whole takes it too.
    if (longitudeBlanks != latitudeBlanks && longitudeBlanks != 0)
        return broken(tr("Latitude and longitude blank a different number of digits"));
    // Latitude 2 blanks with longitude 0 gives ambiguity 2 with the latitude-only flag set.
    // Latitude 0 with longitude 2 was refused above, because the longitude must match the latitude
    // or be whole.
    report.ambiguity = latitudeBlanks;
    report.ambiguityInLatitudeOnly = latitudeBlanks > 0 && longitudeBlanks == 0;
    report.symbolTable = text.at(9);
    report.symbolCode = text.at(19);

    // The rest after the symbol code is either an extension followed by the comment, or the
    // comment alone.
    QString rest = text.mid(reportLength);
    const QString extension = rest.left(extensionLength);
    // PHG is tried before course and speed. If neither reads, the seven characters stay in the
    // comment: "!3035.00N/11417.00Er090/015 hi" gives course 90, speed 15 and comment " hi".
    if (const std::optional<Phg> phg = parsePhg(extension)) {
        report.extension = PositionReport::Extension::Phg;
        report.phg = *phg;
    } else if (const std::optional<CourseSpeed> courseSpeed = parseCourseSpeed(extension)) {
        report.extension = PositionReport::Extension::CourseSpeed;
        report.courseSpeed = *courseSpeed;
    }
    // The extension is cut from the comment only when one was recognised.
    if (report.extension != PositionReport::Extension::None)
        rest = rest.mid(extensionLength);
    report.comment = rest;
    reading.form = PositionReading::Form::Report;
    return reading;
}

std::optional<PositionReport> parsePosition(const QString &text)
{
    const PositionReading reading = readPosition(text);
    // A Broken text and an Other text both give nothing; the reason a text is Broken is lost here.
    if (reading.form != PositionReading::Form::Report)
        return std::nullopt;
    return reading.report;
}

QString positionText(const PositionReport &report)
{
    QString text = report.dataType;
    // The latitude always blanks the full ambiguity count.
    text +=
        blanked(reportAngleText(report.latitude, Axis::Latitude), Axis::Latitude, report.ambiguity);
    text += report.symbolTable;
    // The longitude stays whole when the flag is set, which is the one unequal case readPosition
    // accepts, so the round trip holds.
    text += blanked(reportAngleText(report.longitude, Axis::Longitude), Axis::Longitude,
                    report.ambiguityInLatitudeOnly ? 0 : report.ambiguity);
    text += report.symbolCode;
    switch (report.extension) {
    case PositionReport::Extension::None:
        break;
    case PositionReport::Extension::Phg:
        text += phgText(report.phg);
        break;
    case PositionReport::Extension::CourseSpeed:
        // Both numbers are zero-padded to three places: course 5 and speed 12 give "005/012".
        text += QStringLiteral("%1/%2")
                    .arg(report.courseSpeed.course, 3, 10, QLatin1Char('0'))
                    .arg(report.courseSpeed.speed, 3, 10, QLatin1Char('0'));
        break;
    }
    // The comment is appended as given; its length is not checked against maxCommentLength().
    return text + report.comment;
}

std::optional<QString> repairedPosition(const QString &text)
{
    // Both Broken and Other texts go on to be mended; only a text that already reads as a Report,
    // or an empty one, is refused.
    if (text.isEmpty() || readPosition(text).form == PositionReading::Form::Report)
        return std::nullopt;
    const bool typed = text.front() == QLatin1Char('!') || text.front() == QLatin1Char('=');
    // A text without a data type gets '!' (no messaging), and the body is then read from its first
    // character.
    const QString type = typed ? text.left(1) : QStringLiteral("!");
    const QString body = typed ? text.mid(1) : text;

    // The latitude runs to its hemisphere letter, the symbol table follows, then the
    // longitude runs to its letter and the symbol code follows.
    const auto letterFrom = [&](int from, const char *letters) {
        // The search ignores case through toUpper(), so "n" ends a latitude as "N" does. It
        // returns the first matching letter at or after `from`.
        for (int i = from; i < body.size(); ++i) {
            if (QByteArray(letters).contains(char(body.at(i).toUpper().unicode())))
                return i;
        }
        return -1;
    };
    const int latitudeEnd = letterFrom(0, "NS");
    // There must be room for a symbol table at latitudeEnd + 1 and a longitude starting at
    // latitudeEnd + 2.
    if (latitudeEnd < 0 || latitudeEnd + 2 >= body.size())
        return std::nullopt;
    const int longitudeStart = latitudeEnd + 2;
    const int longitudeEnd = letterFrom(longitudeStart, "EW");
    // There must be a symbol code after the longitude's letter.
    if (longitudeEnd < 0 || longitudeEnd + 1 >= body.size())
        return std::nullopt;

    struct Angle
    {
        ReportAngle angle;
        int blanks = 0;
    };
    // The report layout is tried first so its blanked digits are kept. Otherwise parseAngle reads
    // the piece with no blanks: "30.5833N" has its point at index 2, not 4, so it goes to
    // parseAngle.
    const auto readAngle = [](const QString &piece, Axis axis) -> std::optional<Angle> {
        Angle read;
        read.blanks = readAnglePiece(piece, axis, &read.angle);
        if (read.blanks >= 0)
            return read;
        const std::optional<double> degrees = parseAngle(piece, axis);
        if (!degrees)
            return std::nullopt;
        return Angle{reportAngle(*degrees, axis), 0};
    };
    // The latitude piece runs from the start of the body through its hemisphere letter.
    const std::optional<Angle> latitude = readAngle(body.left(latitudeEnd + 1), Axis::Latitude);
    const std::optional<Angle> longitude =
        readAngle(body.mid(longitudeStart, longitudeEnd + 1 - longitudeStart), Axis::Longitude);
    if (!latitude || !longitude)
        return std::nullopt;
    // Both angles blank as many digits as the rougher one. A latitude with 2 blanks and a decimal
    // longitude with 0 both get 2, so the repaired text cannot fall into the refused unequal case.
    const int ambiguity = std::max(latitude->blanks, longitude->blanks);
    // The character after the latitude is kept as the symbol table, and everything from the symbol
    // code on is copied unchanged.
    const QString repaired =
        type +
        blanked(reportAngleText(latitude->angle, Axis::Latitude), Axis::Latitude, ambiguity) +
        body.at(latitudeEnd + 1) +
        blanked(reportAngleText(longitude->angle, Axis::Longitude), Axis::Longitude, ambiguity) +
        body.mid(longitudeEnd + 1);
    // A rebuild identical to the input offers nothing, and one that still does not read as a
    // Report is not offered.
    if (repaired == text || readPosition(repaired).form != PositionReading::Form::Report)
        return std::nullopt;
    return repaired;
}

} // namespace Aprs

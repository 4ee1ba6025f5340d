#pragma once

#include "aprs/coordinates.h"
#include "aprs/phg.h"

#include <QChar>
#include <QString>

#include <optional>

namespace Aprs {

// Course and speed: "ccc/sss", course in degrees (1 to 360, 0 unknown), speed in knots.
struct CourseSpeed
{
    int course = 0;
    int speed = 0;

    bool operator==(const CourseSpeed &other) const
    {
        return course == other.course && speed == other.speed;
    }
};

// The parts of an uncompressed position report without a timestamp, as the
// "Posi+Comment" field holds it: "!3035.00N/11417.00ErPHG1010 comment".
struct PositionReport
{
    enum class Extension
    {
        None,
        Phg,
        CourseSpeed
    };

    QChar dataType = QLatin1Char('!'); // '!' without messaging, '=' messaging capable
    ReportAngle latitude{0, 0, 0, QLatin1Char('N')};
    ReportAngle longitude{0, 0, 0, QLatin1Char('E')};
    QChar symbolTable = QLatin1Char('/'); // '/', '\\', or an overlay 0-9, A-Z
    QChar symbolCode = QLatin1Char('-');
    // 0 to 4: how many of the rightmost digits of the latitude are written as spaces.
    // APRS applies the latitude's ambiguity to the longitude, whose same digits are
    // written as spaces too unless `ambiguityInLatitudeOnly`. Blanked digits read as 0;
    // the angles keep what is given, and the text blanks them.
    int ambiguity = 0;
    // The longitude is written whole, its digits as given: receivers still take it as
    // rough as the latitude.
    bool ambiguityInLatitudeOnly = false;
    Extension extension = Extension::None;
    Phg phg;                 // with Extension::Phg
    CourseSpeed courseSpeed; // with Extension::CourseSpeed
    QString comment;

    bool operator==(const PositionReport &other) const;
    bool operator!=(const PositionReport &other) const { return !(*this == other); }
};

// The most a comment should hold: 43 characters, 36 after an extension.
int maxCommentLength(const PositionReport &report);

// How a text stands to the report's form.
struct PositionReading
{
    enum class Form
    {
        Report, // the form exactly; `report` holds its parts
        Broken, // meant as this form (it begins like one) but breaks it; `problem` says where
        Other   // another kind of text (a compressed position, another report): not checked
    };

    Form form = Form::Other;
    PositionReport report;
    QString problem; // for the user, short
};

// Reads a text against the form: data type, latitude "ddmm.hhN", symbol table, longitude
// "dddmm.hhE", symbol code, then an optional "PHGphgd" or "ccc/sss" and the comment.
// Only the layout counts here: digits and letters in their places, spaces only as
// ambiguity, blanking the same digits of both angles or of the latitude alone. Values out
// of range (minutes 75, latitude 95) still read; the checks judge them. A text that reads
// as a report gives the same text back from positionText().
PositionReading readPosition(const QString &text);

// The report's parts when the text has the form exactly.
std::optional<PositionReport> parsePosition(const QString &text);

// The text of a report. Every number is written with its leading zeros in its places;
// give values that fit them (degrees up to 90 and 180, minutes and hundredths up to 99,
// PHG digits 0 to 9, course and speed up to 999).
QString positionText(const PositionReport &report);

// A position typed in another way, made into the form: "!30.5833N/114.2833E>" (decimal
// degrees), "!30 35 45N/114 17 00E>" or "!303545N/1141700E>" (seconds), a text without
// its data type. An angle in the report's layout keeps the digits it blanks, and both
// angles then blank as many as the rougher one; any other angle goes through
// parseAngle(). What follows the symbol code is kept as it is. Nothing when the text
// already has the form or cannot be read so.
std::optional<QString> repairedPosition(const QString &text);

} // namespace Aprs

#pragma once

#include "aprs/phg.h"
#include "aprs/position.h"

#include <QChar>
#include <QString>
#include <QUrl>

#include <optional>

namespace Aprs {

// What the position helper's boxes hold, as the user typed or picked it. It is made from
// the text in "Posi+Comment" and made back into such a text; the helper's window only
// shows it.
struct PositionDraft
{
    // Any form parseAngle() reads: decimal degrees, degrees and minutes, or degrees,
    // minutes and seconds, with or without a hemisphere letter or a sign.
    QString latitude;
    QString longitude;
    bool messaging = false; // the data type "=" instead of "!"

    QChar symbolTable = QLatin1Char('/'); // '/' primary or '\\' alternate
    QChar symbolCode = QLatin1Char('-');
    // A digit or capital letter written in place of the alternate table's '\\'; a null
    // character: none.
    QChar overlay;

    bool withPhg = false;
    QString powerWatts;
    QString height;
    LengthUnit heightUnit = LengthUnit::Metres;
    QString gainDecibels;
    int direction = 0; // the PHG digit: 0 omni, 1 to 8 in 45° steps, 8 north

    int ambiguity = 0; // 0 to 4 rightmost digits blanked
    QString comment;
    // A course and speed the text had; kept as it was while no PHG is asked for.
    std::optional<CourseSpeed> courseSpeed;
};

// The draft of a field's text: its parts when it reads as a position report (as it is,
// or once made into the form, see repairedPosition()), or an empty draft; `read` tells
// which. Angles are written as degrees and minutes ("30°35.00'N"), a PHG as the values
// its digits stand for, the height in feet.
PositionDraft draftFromText(const QString &text, bool *read = nullptr);

// What the boxes make.
struct PositionResult
{
    // The report, or empty while a box cannot be read.
    QString text;
    // What is wrong in a box, for the user; empty when nothing is.
    QString latitudeProblem;
    QString longitudeProblem;
    QString symbolProblem;
    QString phgProblem;
    // The angles as read ("30° 35.00′ N"), and as decimal degrees.
    QString latitudeReading;
    QString longitudeReading;
    std::optional<double> latitude;
    std::optional<double> longitude;
    // The PHG's digits and what they stand for: "PHG5132: 25 W, 80 ft (24 m), 3 dB, omni".
    QString phgReading;
    // The symbol's name when it is one of the common ones.
    QString symbolName;
    // Characters the comment has left: the report's limit (43, 36 after an extension)
    // and the field's, whichever is tighter; below 0 when it is too long.
    int commentLeft = 0;

    bool ok() const { return !text.isEmpty(); }
};

// Builds the report. `fieldLimit` is what the field holds (0: no limit).
PositionResult buildPosition(const PositionDraft &draft, int fieldLimit);

// Whether the symbol takes an overlay: an alternate symbol, unless it is a common one that
// takes none.
bool overlayAllowed(QChar table, QChar code);

// The point on the public map in the user's browser.
QUrl mapUrl(double latitude, double longitude);

} // namespace Aprs

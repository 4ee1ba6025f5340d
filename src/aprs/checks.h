#pragma once

#include "setupfile/setupfileformat.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace Aprs {

// A value for a field, by the control's designer name.
struct FieldValue
{
    QString field;
    QString value;

    bool operator==(const FieldValue &other) const
    {
        return field == other.field && value == other.value;
    }
};

// Something the checks found in a field's value. The checks only ever advise: a value
// with findings is still written and saved as it is.
struct Finding
{
    enum class Severity
    {
        Note,    // a hint, or a value the checks do not know how to judge
        Warning, // almost surely wrong on the air
    };

    QString field; // the control's designer name: "Text4", "Combo5", "Text13" ... "Text28"
    Severity severity = Severity::Warning;
    QString text; // plain and short, for the user (translatable, context "AprsChecks")
    // A value for the field that settles the finding, or empty when there is none to
    // offer; a helper puts it in only when the user accepts it.
    QString suggestion;
    // Other fields the suggestion fills at the same time: a callsign typed with its SSID
    // ("BH1ABC-10") gives the SSID box its number.
    QList<FieldValue> alongside;

    bool operator==(const Finding &other) const
    {
        return field == other.field && severity == other.severity && text == other.text &&
               suggestion == other.suggestion && alongside == other.alongside;
    }
};

// "warning" or "note": the severity's untranslated name, for the command line and files.
QString severityName(Finding::Severity severity);

// Every finding on the settings as the window shows them, field by field in the order
// of checkedFields(). Cheap enough to run on every keystroke.
QList<Finding> checkSettings(const SetupValues &values);

// The checks one by one, each giving the findings of its own fields, for a caller that
// recomputes only what a change touches.
QList<Finding> checkCallsign(const QString &callsign);                          // Text4
QList<Finding> checkSsid(const QString &ssid);                                  // Combo5
QList<Finding> checkPasscode(const QString &passcode, const QString &callsign); // Text5
QList<Finding> checkPosition(const QString &position);                          // Text8
QList<Finding> checkServer(const QString &server);                              // Combo3
QList<Finding> checkTxTime(const QString &txTime);                              // Text10
QList<Finding> checkFrequency(const QString &megahertz);                        // Text31
QList<Finding> checkFilter(const QString &filter);                              // Text11
QList<Finding> checkPath(const QString &path);                                  // Combo7
QList<Finding> checkAlias(const QString &alias);                                // Combo8
// Text13 to Text28, four boxes each of address, mask, gateway and name server; only with
// the address mode "STATIC IP", as only then are they sent.
QList<Finding> checkNetwork(const QString &addressMode, const std::array<QString, 16> &octets);

// What the serial line does to the text of a field that "Write data" sends as it stands:
// a character beyond the line keeps the whole setting from being sent, and control
// characters are left out of it. Each finding names the characters.
QList<Finding> checkLineCharacters(const QString &field, const QString &text);

// The designer names of the fields the checks judge, the fields that can have findings:
// callsign, SSID, passcode, position, status, server, Tx time, frequency, filter, path,
// alias, backlight, TX vol, then the sixteen address boxes.
QStringList checkedFields();

// The findings of one field, in their order.
QList<Finding> findingsOf(const QList<Finding> &findings, const QString &field);
bool hasWarning(const QList<Finding> &findings);

// The hops a digipeater path asks for: the N of each WIDEn-N and TRACEn-N in it
// ("WIDE1-1WIDE2-2" asks for 3, "WIDE1-1,WIDE2-1" for 2, "None" for 0).
int pathHops(const QString &path);

} // namespace Aprs

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Two sets of settings side by side, field by field: the window against the device, a
// setup file or a backup. Each side is the lines of a setup file ("KEY:value"), as
// SetupFileFormat::lines() makes them, decode() reads them from a file or a read brought
// them from the device (ReceivedSettings). Values are compared as the lines hold them,
// not as the window's lists would take them in: a code the window has no item for is
// compared as it stands. Of two lines of one key the last counts, as when it is loaded.
namespace SettingsComparison {

// One side's value of a field.
struct Value
{
    QString text;         // as the line holds it after the key; empty when missing
    QString shown;        // as the window shows it: "STATIC IP" for "0#", "km" for "1"
    bool missing = false; // the side has no line for the field
    bool unknown = false; // a code the window has no item for; `shown` is then `text`
};

struct Row
{
    enum class State
    {
        Same,
        Differs,
        Missing, // one side (or both) has no line for the field
    };
    QString key;   // "CALLSIGN"
    QString label; // the field as the window labels it: "Callsign"
    Value left;
    Value right;
    State state = State::Same;

    bool differs() const { return state != State::Same; }
};

// One row per setting a setup file carries, in the file's order. Two values are the same
// when the window would show them alike ("0" and "00" are both a backlight "ON"; a
// callsign's padding is no part of it); an unknown code only equals itself.
QList<Row> compare(const QStringList &leftLines, const QStringList &rightLines);

// True when no row differs.
bool equal(const QList<Row> &rows);

// A value as a table or a question shows it: as the window shows it, a code the window has
// no item for as it stands and said to be unknown, "(missing)" when there is none.
QString shownText(const Value &value);

// The labels of the fields that differ, in the file's order.
QStringList differingLabels(const QList<Row> &rows);

// The field's label in the window for a setup-file key ("SENT TIME" gives "Tx time").
QString fieldLabel(const QString &key);

// The keys of every setting, in the file's order.
QStringList keys();

// True when the lines hold at least one setting: what a file must have to be compared.
bool holdsSettings(const QStringList &lines);

} // namespace SettingsComparison

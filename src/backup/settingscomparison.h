#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Two sets of settings side by side, field by field: the window against the device, a
// setup file or a backup. Each side is the lines of a setup file ("KEY:value"), as
// SetupFileFormat::lines() makes them or decode() reads them from a file.
namespace SettingsComparison {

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
    QString left;  // the value, or empty when missing
    QString right;
    bool leftMissing = false;
    bool rightMissing = false;
    State state = State::Same;

    bool differs() const { return state != State::Same; }
};

// One row per setting a setup file carries, in the file's order.
QList<Row> compare(const QStringList &leftLines, const QStringList &rightLines);

// True when no row differs.
bool equal(const QList<Row> &rows);

// The field's label in the window for a setup-file key ("SENT TIME" gives "Tx time").
QString fieldLabel(const QString &key);

// The keys of every setting, in the file's order.
QStringList keys();

// True when the lines hold at least one setting: what a file must have to be compared.
bool holdsSettings(const QStringList &lines);

} // namespace SettingsComparison

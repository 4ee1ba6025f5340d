/*
 * Compares two sets of setup-file lines field by field, over the keys that
 * SetupFileFormat::lines() produces for default SetupValues. For each key, sideValue takes the
 * last matching line and maps it through SettingsTable to the text the window would show, flagging
 * codes it cannot map. same() then compares the shown texts, or the raw texts where either side is
 * unknown. The rows built by compare() are what equal(), differingLabels() and shownText() read.
 */
#include "backup/settingscomparison.h"

#include "app/settingstable.h"
#include "setupfile/setupfileformat.h"

#include <QCoreApplication>

namespace {

// The one mapping from a setup file's key to the window's label for its field.
struct FieldName
{
    const char *key;
    const char *label;
};

// Labels are marked for translation in the "Settings" context but stored untranslated; fieldLabel
// translates them in that same context when it looks them up.
const FieldName fieldNames[] = {
    {"CALLSIGN", QT_TRANSLATE_NOOP("Settings", "Callsign")},
    {"PASS", QT_TRANSLATE_NOOP("Settings", "Pass")},
    {"DHCP", QT_TRANSLATE_NOOP("Settings", "DHCP")},
    {"IP", QT_TRANSLATE_NOOP("Settings", "IP")},
    {"MASK", QT_TRANSLATE_NOOP("Settings", "Mask")},
    {"GATE", QT_TRANSLATE_NOOP("Settings", "Gate")},
    {"DNS", QT_TRANSLATE_NOOP("Settings", "DNS")},
    {"POSITION", QT_TRANSLATE_NOOP("Settings", "Posi+Comment")},
    {"COMMENT TEXT", QT_TRANSLATE_NOOP("Settings", "Status")},
    {"SERVER", QT_TRANSLATE_NOOP("Settings", "Server")},
    {"SENT TIME", QT_TRANSLATE_NOOP("Settings", "Tx time")},
    {"FILTER", QT_TRANSLATE_NOOP("Settings", "Filter")},
    {"BACKLIGHT", QT_TRANSLATE_NOOP("Settings", "Backlight")},
    {"FREQ", QT_TRANSLATE_NOOP("Settings", "Tx/Rx")},
    {"UNIT", QT_TRANSLATE_NOOP("Settings", "Unit")},
    {"DIGI", QT_TRANSLATE_NOOP("Settings", "DIGI")},
    {"MOD", QT_TRANSLATE_NOOP("Settings", "TX vol")},
    {"PATH", QT_TRANSLATE_NOOP("Settings", "Path")},
    {"ALIAS", QT_TRANSLATE_NOOP("Settings", "Alias")},
};

// The value of the last line that begins with "KEY:", as loading it leaves the field.
bool valueOf(const QStringList &lines, const QString &key, QString *value)
{
    const QString prefix = key + QLatin1Char(':');
    // Scanning from the end lets the last of duplicate lines win: "FILTER:a" then "FILTER:b" gives
    // "b".
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        if (line->startsWith(prefix)) {
            *value = line->mid(prefix.size());
            return true;
        }
    }
    return false;
}

SettingsComparison::Value sideValue(const QStringList &lines, const QString &key)
{
    SettingsComparison::Value value;
    value.missing = !valueOf(lines, key, &value.text);
    if (value.missing)
        return value;
    // A key with no table field keeps its text as shown and stays known, so it compares as plain
    // text.
    const SettingsTable::SettingsField *field = SettingsTable::fieldOfLine(key + QLatin1Char(':'));
    bool known = true;
    value.shown = field ? SettingsTable::shownValue(*field, value.text, &known) : value.text;
    value.unknown = !known;
    return value;
}

bool same(const SettingsComparison::Value &a, const SettingsComparison::Value &b)
{
    // An unknown code equals only the same raw text that is also unknown, so an unknown value
    // against a known one is always a difference.
    if (a.unknown || b.unknown)
        return a.unknown == b.unknown && a.text == b.text;
    return a.shown == b.shown;
}

} // namespace

namespace SettingsComparison {

QStringList keys()
{
    QStringList found;
    // The keys come from encoding default values, so their set and order follow SetupFileFormat; a
    // line with no colon, or with one at position 0, gives no key.
    for (const QString &line : SetupFileFormat::lines(SetupValues())) {
        const int colon = line.indexOf(QLatin1Char(':'));
        if (colon > 0)
            found << line.left(colon);
    }
    return found;
}

QString fieldLabel(const QString &key)
{
    for (const FieldName &name : fieldNames) {
        if (key == QLatin1String(name.key))
            return QCoreApplication::translate("Settings", name.label);
    }
    // A key with no entry falls back to the key itself as its label.
    return key;
}

QList<Row> compare(const QStringList &leftLines, const QStringList &rightLines)
{
    QList<Row> rows;
    for (const QString &key : keys()) {
        Row row;
        row.key = key;
        row.label = fieldLabel(key);
        row.left = sideValue(leftLines, key);
        row.right = sideValue(rightLines, key);
        // A field absent on either side is Missing and never Same, so differs() counts it too.
        if (row.left.missing || row.right.missing)
            row.state = Row::State::Missing;
        else
            row.state = same(row.left, row.right) ? Row::State::Same : Row::State::Differs;
        rows << row;
    }
    return rows;
}

bool equal(const QList<Row> &rows)
{
    return differingLabels(rows).isEmpty();
}

QString shownText(const Value &value)
{
    if (value.missing)
        return QCoreApplication::translate("Settings", "(missing)");
    return value.unknown
               ? QCoreApplication::translate("Settings", "%1 (unknown code)").arg(value.text)
               : value.shown;
}

QStringList differingLabels(const QList<Row> &rows)
{
    QStringList labels;
    for (const Row &row : rows) {
        if (row.differs())
            labels << row.label;
    }
    return labels;
}

bool holdsSettings(const QStringList &lines)
{
    const QStringList all = keys();
    QString value;
    for (const QString &key : all) {
        if (valueOf(lines, key, &value))
            return true;
    }
    return false;
}

} // namespace SettingsComparison

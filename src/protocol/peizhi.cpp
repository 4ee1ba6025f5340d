// The line dispatcher: applies a configuration line or a status line to the window.

#include "app/form1.h"
#include "app/settingstable.h"

namespace {

struct StatusKey
{
    QLatin1String key;
    void (*apply)(Form1 &form);
};

// The lines that report on an operation rather than carry a setting.
const StatusKey statusKeys[] = {
    {QLatin1String("eeram reset"), [](Form1 &f) { f.bEeramReset = 1; }},
    {QLatin1String("CONNECT"),
     [](Form1 &f) {
         f.bConnectOk = 1;
         f.Text29.appendText(QStringLiteral("\r\n") + Form1::tr("Connect OK"));
     }},
    {QLatin1String("READ END"),
     [](Form1 &f) {
         f.bReadEnd = 1;
         f.Text29.appendText(QStringLiteral("\r\n") + Form1::tr("Read end"));
     }},
    {QLatin1String("WIFI Write success"), [](Form1 &f) { f.bWifiOk = 1; }},
    {QLatin1String("freq save"), [](Form1 &f) { f.bFreqSaved = 1; }},
};

// The settings table's line keys with their lengths, measured once: the receive path
// looks at the line after every byte.
struct LineKey
{
    QLatin1String key;
    const SettingsTable::SettingsField *field;
};

const QList<LineKey> &lineKeys()
{
    static const QList<LineKey> keys = [] {
        QList<LineKey> list;
        for (const SettingsTable::SettingsField &field : SettingsTable::fields()) {
            if (field.lineKey)
                list.append({QLatin1String(field.lineKey), &field});
        }
        return list;
    }();
    return keys;
}

} // namespace

// Every key is tested on every call: the status keys and the settings table's line keys.
// No line can begin with two of them. False for a callsign line without "-" and an
// address line with fewer than three commas; what was written before stays written. (The
// receive path asks after every byte, so an incomplete line is an answer, not an error.)
bool Form1::peizhi()
{
    const QString line = sRxLine; // the fields' change handlers cannot alter it mid-way
    emit lineDispatched(line);
    for (const StatusKey &status : statusKeys) {
        if (line.startsWith(status.key))
            status.apply(*this);
    }
    for (const LineKey &lineKey : lineKeys()) {
        if (line.startsWith(lineKey.key))
            return lineKey.field->applyLine(*this, *lineKey.field, line);
    }
    return true;
}

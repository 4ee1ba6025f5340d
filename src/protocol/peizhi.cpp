// The line dispatcher: applies a configuration line or a status line to the window.

#include "app/form1.h"
#include "app/settingstable.h"

namespace {

struct StatusKey
{
    const char *key;
    void (*apply)(Form1 &form);
};

// The lines that report on an operation rather than carry a setting.
const StatusKey statusKeys[] = {
    {"eeram reset", [](Form1 &f) { f.bEeramReset = 1; }},
    {"CONNECT",
     [](Form1 &f) {
         f.bConnectOk = 1;
         f.Text29.appendText(QStringLiteral("\r\nConnect OK"));
     }},
    {"READ END",
     [](Form1 &f) {
         f.bReadEnd = 1;
         f.Text29.appendText(QStringLiteral("\r\nRead end"));
     }},
    {"WIFI Write success", [](Form1 &f) { f.bWifiOk = 1; }},
    {"freq save", [](Form1 &f) { f.bFreqSaved = 1; }},
};

} // namespace

// Every key is tested on every call: the status keys and the settings table's line keys.
// No line can begin with two of them. Throws std::invalid_argument for a callsign line
// without "-" and an address line with fewer than three commas; what was written before
// stays written.
void Form1::peizhi()
{
    const QString line = sRxLine; // the fields' change handlers cannot alter it mid-way
    emit lineDispatched(line);
    for (const StatusKey &status : statusKeys) {
        if (line.startsWith(QLatin1String(status.key)))
            status.apply(*this);
    }
    for (const SettingsTable::SettingsField &field : SettingsTable::fields()) {
        if (field.lineKey && line.startsWith(QLatin1String(field.lineKey)))
            field.applyLine(*this, field, line);
    }
}

// The line dispatcher: applies a configuration line or a status line to the window.

#include "app/form1.h"
#include "app/settingstable.h"

#include <array>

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

// What a line may begin with: a status key, or one of the settings table's line keys.
struct LineKey
{
    QLatin1String key;
    void (*applyStatus)(Form1 &form);          // for a status key
    const SettingsTable::SettingsField *field; // for a settings line key
};

// Every key, filed under its first character and measured once: the receive path looks
// at the line after every byte, and a byte then costs the few keys that share the line's
// first character instead of all of them. Within a character the status keys come
// first, as they are applied before a setting.
class LineKeys
{
public:
    LineKeys()
    {
        for (const StatusKey &status : statusKeys)
            add({status.key, status.apply, nullptr});
        for (const SettingsTable::SettingsField &field : SettingsTable::fields()) {
            if (field.lineKey)
                add({QLatin1String(field.lineKey), nullptr, &field});
        }
    }

    const QList<LineKey> &startingWith(QChar first) const
    {
        static const QList<LineKey> none;
        return first.unicode() < m_byFirst.size() ? m_byFirst[first.unicode()] : none;
    }

private:
    void add(const LineKey &key) { m_byFirst[uchar(key.key.front().toLatin1())].append(key); }

    std::array<QList<LineKey>, 256> m_byFirst;
};

const LineKeys &lineKeys()
{
    static const LineKeys keys;
    return keys;
}

} // namespace

// The keys are the status keys and the settings table's line keys.
// No line can begin with two of them. False for a callsign line without "-" and an
// address line with fewer than three commas; what was written before stays written. (The
// receive path asks after every byte, so an incomplete line is an answer, not an error.)
bool Form1::peizhi()
{
    const QString line = sRxLine; // the fields' change handlers cannot alter it mid-way
    emit lineDispatched(line);
    if (line.isEmpty())
        return true;
    for (const LineKey &lineKey : lineKeys().startingWith(line.front())) {
        if (!line.startsWith(lineKey.key))
            continue;
        if (lineKey.applyStatus)
            lineKey.applyStatus(*this);
        else
            return lineKey.field->applyLine(*this, *lineKey.field, line);
    }
    return true;
}

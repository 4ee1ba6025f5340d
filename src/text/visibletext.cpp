#include "text/visibletext.h"

#include <QStringList>

namespace {

// The one table of the control characters' names, in ASCII so that every font, editor
// and terminal shows them.
const char *const controlNames[32] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL",
                                      "BS",  "TAB", "LF",  "VT",  "FF",  "CR",  "SO",  "SI",
                                      "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB",
                                      "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};

// Appends the character's name, or the character itself when it has something to show.
void append(QString &text, char16_t c)
{
    if (c < 0x20)
        text += QLatin1Char('<') + QLatin1String(controlNames[c]) + QLatin1Char('>');
    else if (c == 0x7F)
        text += QLatin1String("<DEL>");
    else if (c >= 0x80 && c <= 0xA0)
        text += QStringLiteral("<%1>").arg(int(c), 2, 16, QLatin1Char('0')).toUpper();
    else
        text += QChar(c);
}

} // namespace

namespace VisibleText {

QString ofBytes(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char c : bytes)
        append(text, static_cast<unsigned char>(c));
    return text;
}

QString of(const QString &text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text)
        append(shown, c.unicode());
    return shown;
}

QString ofLines(const QString &text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines)
        line = of(line);
    return lines.join(QLatin1Char('\n'));
}

} // namespace VisibleText

/*
 * Builds a setup file's lines from the shown values, joins them into CR LF-ended UTF-8 bytes,
 * splits a file's bytes back into lines, and checks a file's lines for a missing setting. lines()
 * and lineFields() walk the same SettingsTable::savedFields() list after the same two leading
 * entries, so entry i of one belongs to entry i of the other. decode() feeds "Load file", which
 * hands each line to the line dispatcher.
 */
#include "setupfile/setupfileformat.h"

#include "app/settingstable.h"
#include "text/textbytes.h"

#include <algorithm>

namespace SetupFileFormat {

QStringList lines(const SetupValues &values)
{
    QStringList lines = {QStringLiteral("[MELKO]"), QString()};
    for (const SettingsTable::SettingsField *field : SettingsTable::savedFields())
        lines << SettingsTable::savedLine(*field, SettingsTable::storedValues(values, *field));
    return lines;
}

QList<const SettingsTable::SettingsField *> lineFields()
{
    // The two nullptrs stand for the header and the empty line that lines() puts first; without
    // them every field would sit two lines off its line.
    return QList<const SettingsTable::SettingsField *>{nullptr, nullptr} +
           SettingsTable::savedFields();
}

QByteArray encode(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    return text.toUtf8();
}

QStringList decode(const QByteArray &content)
{
    const QString text = TextBytes::utf8OrLatin1(content, TextBytes::InitialBom::Drop);
    QStringList lines;
    QString line;
    for (int i = 0; i < text.size(); ++i) {
        // Only CR ends a line, and an LF right after it is skipped: "A\r\nB\r\n" gives "A" and
        // "B", while "A\nB\r" gives the one line "A\nB".
        if (text.at(i) != QLatin1Char('\r')) {
            line += text.at(i);
            continue;
        }
        lines << line;
        line.clear();
        if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
    }
    // An empty rest after the last CR adds nothing, so "A\r\n" gives one line, not two.
    if (!line.isEmpty())
        lines << line;
    return lines;
}

QString firstMissingKey(const QStringList &fileLines)
{
    for (const SettingsTable::SettingsField *field : SettingsTable::savedFields()) {
        const QString key = QLatin1String(field->linePrefix);
        const bool present = std::any_of(fileLines.cbegin(), fileLines.cend(),
                                         [&](const QString &line) { return line.startsWith(key); });
        if (!present)
            return key;
    }
    return QString();
}

} // namespace SetupFileFormat

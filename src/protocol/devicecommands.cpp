/*
 * Two kinds of character are sorted out of outgoing text: control characters, which lineSafe()
 * drops, and those above U+00FF, which the line cannot carry. The scanning functions report each
 * offending character once, in order of first appearance, and characterNames() turns that list
 * into the wording of the two status-log notes.
 */
#include "protocol/devicecommands.h"

#include "traffic/trafficlog.h"

#include <QCoreApplication>
#include <QVector>

#include <algorithm>

namespace DeviceCommands {

namespace {

// The characters of a text that match, each once, in the order they first appear.
template <typename Match> QString distinctCharacters(const QString &text, Match match)
{
    QVector<char32_t> found;
    // toUcs4() joins surrogate pairs, so a character above U+FFFF is found and listed once rather
    // than as two halves.
    for (const char32_t character : text.toUcs4()) {
        if (match(character) && !found.contains(character))
            found << character;
    }
    return QString::fromUcs4(found.constData(), found.size());
}

} // namespace

const QString lineEnd = QStringLiteral("\r\n");

bool isControlCharacter(char32_t character)
{
    return character < 0x20 || character == 0x7F;
}

bool isBeyondTheLine(char32_t character)
{
    return character > 0xFF;
}

bool isCarriedAsIs(char32_t character)
{
    return !isControlCharacter(character) && !isBeyondTheLine(character);
}

QString lineSafe(const QString &value)
{
    QString safe;
    safe.reserve(value.size());
    for (const QChar ch : value) {
        // This test is per UTF-16 unit, but surrogate halves (0xD800 and up) are never control
        // characters, so a pair always passes through whole.
        if (!isControlCharacter(ch.unicode()))
            safe.append(ch);
    }
    return safe;
}

bool fitsTheLine(const QString &text)
{
    // A surrogate half is above 0xFF, so any character beyond U+FFFF also makes the text unfit.
    return std::none_of(text.cbegin(), text.cend(),
                        [](QChar ch) { return isBeyondTheLine(ch.unicode()); });
}

// The common case, a text without such characters, costs one look at each character.
QString charactersBeyondTheLine(const QString &text)
{
    if (fitsTheLine(text))
        return QString();
    return distinctCharacters(text, isBeyondTheLine);
}

QString controlCharactersIn(const QString &text)
{
    if (std::none_of(text.cbegin(), text.cend(),
                     [](QChar ch) { return isControlCharacter(ch.unicode()); }))
        return QString();
    return distinctCharacters(text, isControlCharacter);
}

QString characterNames(const QString &characters)
{
    QString names;
    for (const char32_t character : characters.toUcs4()) {
        // Every control character here is 0x7F or below, so narrowing it to one char keeps its
        // value for visibleText().
        if (isControlCharacter(character))
            names += TrafficLog::visibleText(QByteArray(1, char(character)));
        else
            names += QString::fromUcs4(&character, 1);
    }
    return names;
}

QString notSentNote(const QString &field, const QString &characters)
{
    // The "Form1" context makes these notes use the window's translations.
    return QCoreApplication::translate(
               "Form1", "Not sent: \"%1\" holds \"%2\", which the serial line cannot carry.")
        .arg(field, characterNames(characters));
}

QString controlsLeftOutNote(const QString &field, const QString &characters)
{
    return QCoreApplication::translate(
               "Form1", "\"%1\" was sent without the control characters it holds: %2.")
        .arg(field, characterNames(characters));
}

} // namespace DeviceCommands

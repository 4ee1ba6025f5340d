#pragma once

#include <QString>

// What the texts the program sends to the device are made of.
namespace DeviceCommands {

extern const QString lineEnd; // CR LF, after every command

// A control character (below U+0020, or DEL) would split a command in two on the
// device's side (a line break from a setup file, say): lineSafe() leaves it out.
bool isControlCharacter(char32_t character);
// The line carries one byte per character (Latin-1): a character beyond U+00FF cannot
// reach the device as it is shown.
bool isBeyondTheLine(char32_t character);
// Neither: the character reaches the device as it is shown.
bool isCarriedAsIs(char32_t character);

// A field value as it may travel inside a command: "," and "#" pass unchanged, control
// characters are left out.
QString lineSafe(const QString &value);

// Whether every character of the text can go over the line.
bool fitsTheLine(const QString &text);

// The characters of a text the line does not take as they are, each once, in order:
// those beyond the line, and the control characters.
QString charactersBeyondTheLine(const QString &text);
QString controlCharactersIn(const QString &text);
// Characters as a message names them: control characters by their names ("<TAB>"), the
// others as they are.
QString characterNames(const QString &characters);

// The status log's note for a command left unsent because the field holds characters
// beyond the line, and for one sent without its control characters.
QString notSentNote(const QString &field, const QString &characters);
QString controlsLeftOutNote(const QString &field, const QString &characters);

} // namespace DeviceCommands

#pragma once

#include <QByteArray>
#include <QString>

// Standard output carries data; standard error carries messages and progress.
//
// On Windows, standard output is binary (a setup file leaves byte for byte, with no CR
// added before its LF), and text reaches a console as wide characters, so that it shows
// whatever the console's code page; redirected, text is UTF-8. Elsewhere text is UTF-8.
namespace Console {

// Makes standard output binary and asks the console, if any, to understand the
// terminal's escape sequences. Called once, before anything is written.
void prepare();

// Writes bytes to standard output as they are. On a Windows console, which shows
// characters rather than bytes, they are shown as the UTF-8 text a setup file holds.
bool writeData(const QByteArray &bytes);
// Writes text to standard output.
bool writeText(const QString &text);
// One message line on standard error, prefixed with the program's name; control
// characters in it are shown by name (see VisibleText).
void message(const QString &text);
// Text on standard error as it is (progress drawing).
void progress(const QString &text);
// Draws `line` over the progress line drawn last (which stays unended): with the
// terminal's erase sequence where it understands it, else padded with spaces over what
// the earlier line left.
void redrawProgress(const QString &line);
// Ends a progress line drawn without a line end, if there is one.
void endProgressLine();
// Whether standard error is a terminal, where progress is drawn as a bar.
bool errorIsTerminal();
// Reads a secret, one line of standard input without its line end (at most maxLength
// bytes are kept). On a terminal the prompt goes to standard error first and what is
// typed is not shown. False when the input ends before anything was read.
bool readSecretLine(const QString &prompt, QByteArray *line, int maxLength = 4096);

// What redrawProgress writes for `line` after a line of `previousLength` characters.
QString progressRedraw(const QString &line, int previousLength, bool terminalErases);

} // namespace Console

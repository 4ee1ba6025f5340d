#pragma once

#include <QByteArray>
#include <QString>

// Standard output carries data; standard error carries messages and progress.
namespace Console {

// Writes bytes to standard output as they are.
bool writeData(const QByteArray &bytes);
// One message line on standard error, prefixed with the program's name; control
// characters in it are shown by name (see VisibleText).
void message(const QString &text);
// Text on standard error as it is (progress drawing).
void progress(const QString &text);
// Ends a progress line drawn without a line end, if there is one.
void endProgressLine();
// Whether standard error is a terminal, where progress is drawn as a bar.
bool errorIsTerminal();
// Reads a secret, one line of standard input without its line end (at most maxLength
// bytes are kept). On a terminal the prompt goes to standard error first and what is
// typed is not shown. False when the input ends before anything was read.
bool readSecretLine(const QString &prompt, QByteArray *line, int maxLength = 4096);

} // namespace Console

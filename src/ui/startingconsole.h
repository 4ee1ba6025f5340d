#pragma once

#include <QString>

// Where the window program answers --help and --version: its standard output when that
// leads somewhere (a terminal, a pipe, a file). A Windows window program has no console
// of its own and is given none by the console it was started from, so there the text
// goes to that console: the program attaches to it for the answer.
namespace StartingConsole {

// Writes the text (UTF-8 to a file or pipe, characters to a console). False when it
// could be written nowhere (a program started from the desktop has nowhere to write).
bool print(const QString &text);

} // namespace StartingConsole

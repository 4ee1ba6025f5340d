#pragma once

// Under Wine, Qt's GDI font engine, the Windows default, draws no text at all in line
// edits (the settings fields, the "Vers" boxes, CTCSS, the update counter) and draws
// labels faint; its FreeType engine draws every text. So under Wine the window asks the
// Windows platform for FreeType; on Windows itself the system's own text stays.
namespace FontEngine {

// Asks for the FreeType engine when the program runs under Wine, unless a platform was
// chosen already (on the command line or in QT_QPA_PLATFORM). Called before the
// application object is made.
void choose(int argc, char *argv[]);

// Whether the program runs under Wine rather than on Windows.
bool runsUnderWine();

} // namespace FontEngine

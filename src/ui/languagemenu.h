#pragma once

#include <QString>

class ToolsMenu;

// "Language" in the tools menu: the window's language, kept in PortSet.ini for the next
// start (the texts already shown stay as they are until then).
void addLanguageMenu(ToolsMenu &tools, const QString &settingsFile, const QString &current);

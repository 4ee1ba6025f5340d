#pragma once

class Form1;
class ToolsMenu;
class QWidget;

// "Backups…" (Ctrl+B) and "Compare with device…" (Ctrl+D) in the window's tools menu.
void addBackupTools(ToolsMenu &tools, Form1 &form, QWidget *window);

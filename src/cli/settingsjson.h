#pragma once

#include <QJsonArray>
#include <QJsonObject>

class Form1;

// The settings fields as the window shows them, one JSON member each; an address is
// its four boxes joined by dots, the DIGI box a boolean.
QJsonObject settingsAsJson(const Form1 &form);

// What the APRS checks find in those fields, in their order: objects with "field" (the
// designer name), "caption" (the field as the window labels it), "severity" ("warning"
// or "note"), "text" and "suggestion" (null when there is none).
QJsonArray findingsAsJson(const Form1 &form);

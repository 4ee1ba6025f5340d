#pragma once

#include "app/setupvalues.h"

#include <QList>
#include <QString>
#include <QStringList>

class CaptionControl;
class ComboBox;
class Control;
class Form1;
class TextBox;

// The one table of the settings fields: for each field its controls, its label, the line
// the device sends for it on a read (which a setup file holds too), its command in
// "Write data", its JSON name, its default, its typing limit and key filter, and what a
// read leaves in it before the device's lines come. The dispatcher, the write, the save,
// the load, "Default", the read, the start-up lists and the command line's JSON and
// captions all read it. Rows stand in setup-file order.
namespace SettingsTable {

// One control of a field: a text box, a list or the check box.
struct FieldControl
{
    const Control &(*control)(const Form1 &form);
    // The value as shown: the text, or the check box's value "0", "1" or "2".
    QString (*shown)(const Form1 &form);
    // Sets the value as the program sets it: a text box's change rule runs, a list's pick
    // does not.
    void (*show)(Form1 &form, const QString &value);
    // The text box, or nullptr for a list or the check box.
    TextBox *(*textBox)(Form1 &form);
    // The list, or nullptr for a text box or the check box.
    ComboBox *(*list)(Form1 &form);

    // Where the value goes among the settings a setup file holds; nullptr: nowhere.
    QString (*stored)(const SetupValues &values) = nullptr;
    void (*store)(SetupValues &values, const QString &value) = nullptr;

    // What users call it where the field's label does not name it on its own ("SSID",
    // beside the callsign under a label "-"); nullptr: the field's label.
    const char *caption = nullptr;
    // Its JSON member; nullptr: none, or part of the field's own member.
    const char *json = nullptr;
    // A list's items, filled at start-up.
    QStringList (*items)() = nullptr;
    // A text box's typing limit (0: none), key filter and change rule.
    int limit = 0;
    int (Form1::*keyFilter)(int) = nullptr;
    void (Form1::*changeRule)() = nullptr;
    // What "Default" puts in (nullptr: leaves it), or the list's first item.
    const char *defaultValue = nullptr;
    bool defaultIsFirstItem = false;
    // What "Read data" leaves in it before the device's lines come (nullptr: leaves it).
    const char *emptied = nullptr;
};

struct SettingsField;

// What a field's special write step may do: send a field's command (then its pause), and
// wait without looking at the line.
class CommandSteps
{
public:
    virtual void send(const SettingsField &field) = 0;
    virtual void delay(int ms) = 0;

protected:
    ~CommandSteps() = default;
};

// Where a field's command goes in "Write data".
enum class CommandPlace
{
    None,          // no command of its own
    InTurn,        // in table order
    ByAddressMode, // sent by the address mode's step, and only for a static address
    Last,          // after all the others: the device acknowledges the write on it
};

// How a value travels: a setup file keeps the shown texts as they are; a command carries
// them as the line can take them.
struct ValueTarget
{
    bool device = false;
    QString (*carry)(const QString &text) = nullptr; // nullptr: unchanged

    QString carried(const QString &text) const { return carry ? carry(text) : text; }
};

struct SettingsField
{
    QList<FieldControl> controls;
    // Its label in the window; nullptr: it has none.
    const CaptionControl &(*label)(const Form1 &form) = nullptr;

    // ---- the line: the device sends it on a read, and a setup file holds it -----------
    // What the dispatcher looks for at a line's start ("COMMENT"); nullptr: no line.
    const char *lineKey = nullptr;
    // The text before the value ("COMMENT TEXT:"): the value starts after it.
    const char *linePrefix = nullptr;
    bool saved = false; // a setup file holds the line
    // Applies a line that begins with the key to the field's controls. False for a line
    // that cannot be completed yet (a callsign without "-", an address with too few
    // commas): what it filled before stays.
    bool (*applyLine)(Form1 &form, const SettingsField &field, const QString &line) = nullptr;
    // The value's text in the line or the command, from its controls' values.
    QString (*value)(const SettingsField &field, const QStringList &values,
                     const ValueTarget &target) = nullptr;

    // ---- "Write data" ---------------------------------------------------------------
    const char *command = nullptr; // "AT+PASS,"; the value and "#" follow
    CommandPlace place = CommandPlace::None;
    int pauseMs = 200;         // after the command
    bool newLineFirst = false; // the command starts on a line of its own
    // A step of its own in place of sending the command; nullptr: the command is sent.
    void (*writeStep)(CommandSteps &steps, const Form1 &form, const SettingsField &field) = nullptr;

    // ---- list codes: a list's items numbered from firstCode; any other text gets the
    // other code, which may differ between a setup file and the device ------------------
    int firstCode = 0;
    int otherCodeSaved = 0;
    int otherCodeSent = 0;

    // An address row: four boxes of one value, in the JSON output joined by dots under
    // the field's own member; other fields' controls have members of their own.
    bool octets = false;
    const char *json = nullptr;
};

const QList<SettingsField> &fields();

// The field holding a control, by designer name, and the control's place in it; nullptr
// when no field holds it.
const SettingsField *fieldOf(const Form1 &form, const QString &controlName, int *index = nullptr);

// The field's label as the window shows it ("Callsign", "IP", "DIGI"), or empty.
QString caption(const Form1 &form, const SettingsField &field);
// A control as users know it: its field's label, "SSID" for the list beside the
// callsign, "IP box 1" for a box of an address row; the designer name when no field
// holds it.
QString controlCaption(const Form1 &form, const QString &controlName);

QStringList shownValues(const Form1 &form, const SettingsField &field);
QStringList storedValues(const SetupValues &values, const SettingsField &field);

// A line's value (what follows the field's line prefix) as the window shows it once the
// line is applied, without a window: the item a list code stands for ("1" in a UNIT line
// gives "km"), an address with dots, a callsign without the spaces the write pads it with.
// `known` becomes false for a code the window has no item for: the value is then given as
// it stands, since the window would leave the field as it was.
QString shownValue(const SettingsField &field, const QString &value, bool *known);

// The field of a setup-file line by its prefix ("PASS:"), or nullptr.
const SettingsField *fieldOfLine(const QString &line);

// The field's line in a setup file ("PASS:27351").
QString savedLine(const SettingsField &field, const QStringList &values);
// The field's command without the line end that follows every command: "AT+PASS,27351#",
// each shown text passed through `carry` where the field's rule lets it through.
QString commandText(const SettingsField &field, const QStringList &values,
                    QString (*carry)(const QString &text));

// The fields with a command, in the order "Write data" takes them.
QList<const SettingsField *> commandOrder();
// The fields a setup file holds, in its order (made once: every line received asks).
const QList<const SettingsField *> &savedFields();

// The setting of a control by designer name, as the program sets it (the change rule
// runs); false when no field holds the control.
bool setShown(Form1 &form, const QString &controlName, const QString &value);
QString shown(const Form1 &form, const QString &controlName);
// The value of a control by designer name as the user gives it in the window: typed into
// a text box, each character through its key filter and the whole cut to its typing
// limit (the change rule runs); picked from a list when it is one of the list's items, so
// that the list's pick handler runs, and typed into it otherwise; the check box set as
// clicks set it. False when no field holds the control.
bool enter(Form1 &form, const QString &controlName, const QString &value);

// Start-up: the lists' items, the typing limits, key filters and change rules.
void prepareControls(Form1 &form);
// "Default": every field that has a default gets it.
void setDefaults(Form1 &form);
// A read's start: the fields it fills are emptied.
void emptyForRead(Form1 &form);

} // namespace SettingsTable

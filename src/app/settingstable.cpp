/*
 * Builds the one table that drives every settings field. Each SettingsField row ties one or more
 * form controls to a line key and prefix, a function that applies a received line, a function that
 * formats the value for a setup file or a device command, and a command prefix with its place in a
 * write. Each FieldControl reaches its control through plain functions made from a pointer to a
 * Form1 member, so callers can show, read, default or empty a control by name without knowing its
 * type. fields() builds the table once, and the lookups by name and by line prefix, the command
 * order and the saved subset all read that single copy.
 */
#include "app/settingstable.h"

#include "app/form1.h"
#include "app/settingsfields.h"

#include <QCoreApplication>

#include <stdexcept>
#include <type_traits>

namespace SettingsTable {

namespace {

using namespace SettingsFields;

// ---- the controls' values as texts ----------------------------------------------------

QString shownText(const TextBox &box)
{
    return box.text();
}
QString shownText(const ComboBox &list)
{
    return list.text();
}
// A check box's value is written as a decimal number, so a ticked box that holds 1 becomes "1".
QString shownText(const CheckBox &check)
{
    return QString::number(check.value());
}
void showText(TextBox &box, const QString &value)
{
    box.setText(value);
}
void showText(ComboBox &list, const QString &value)
{
    list.setText(value);
}
void showText(CheckBox &check, const QString &value)
{
    // toInt() gives 0 for text that is not a number, so "" or " " sets the value 0.
    check.setValue(value.toInt());
}

// Each instantiation for one member pointer is an ordinary function, so its address fits the
// function pointers that FieldControl holds.
template <auto member> const Control &controlOf(const Form1 &form)
{
    return form.*member;
}
template <auto member> QString shownOf(const Form1 &form)
{
    return shownText(form.*member);
}
template <auto member> void showOf(Form1 &form, const QString &value)
{
    showText(form.*member, value);
}
// if constexpr drops the untaken branch, so a row whose control is not a TextBox compiles to a
// plain nullptr; enter() and prepareControls() tell the kinds of control apart by that null.
template <auto member> TextBox *textBoxOf(Form1 &form)
{
    if constexpr (std::is_same_v<std::remove_reference_t<decltype(form.*member)>, TextBox>)
        return &(form.*member);
    else
        return nullptr;
}
template <auto member> ComboBox *listOf(Form1 &form)
{
    if constexpr (std::is_same_v<std::remove_reference_t<decltype(form.*member)>, ComboBox>)
        return &(form.*member);
    else
        return nullptr;
}
template <auto member> const CaptionControl &captionOf(const Form1 &form)
{
    return form.*member;
}

template <QString SetupValues::*member> QString storedText(const SetupValues &values)
{
    return values.*member;
}
template <QString SetupValues::*member> void storeText(SetupValues &values, const QString &value)
{
    values.*member = value;
}
// The four address rows use the bases 0, 4, 8 and 12 (see addressRow), so the octets run from 0 to
// 15 across all sixteen boxes.
template <int octet> QString storedOctet(const SetupValues &values)
{
    return values.addressOctets[octet];
}
template <int octet> void storeOctet(SetupValues &values, const QString &value)
{
    values.addressOctets[octet] = value;
}
// The digi flag is kept as a number; a stored text that is not a number becomes 0.
QString storedDigi(const SetupValues &values)
{
    return QString::number(values.digi);
}
void storeDigi(SetupValues &values, const QString &value)
{
    values.digi = value.toInt();
}

// Builds one control's row of the table.
class On
{
public:
    // Every setter returns *this, so a control row is written as one chain, and the conversion
    // operator lets that chain stand where a FieldControl is expected.
    explicit On(FieldControl control) : m_control(control) {}
    operator FieldControl() const { return m_control; }

    // Binds both directions at once, reading from and writing to the same SetupValues member, so
    // the two cannot point at different members.
    template <QString SetupValues::*member> On &saved()
    {
        m_control.stored = &storedText<member>;
        m_control.store = &storeText<member>;
        return *this;
    }
    template <int octet> On &savedOctet()
    {
        m_control.stored = &storedOctet<octet>;
        m_control.store = &storeOctet<octet>;
        return *this;
    }
    // For a value that is not a QString member, such as the digi flag, which is held as a number.
    On &saved(QString (*stored)(const SetupValues &), void (*store)(SetupValues &, const QString &))
    {
        m_control.stored = stored;
        m_control.store = store;
        return *this;
    }
    On &json(const char *name)
    {
        m_control.json = name;
        return *this;
    }
    On &caption(const char *text)
    {
        m_control.caption = text;
        return *this;
    }
    On &items(QStringList (*items)())
    {
        m_control.items = items;
        return *this;
    }
    // A limit of 0 sets no maximum length, and a null filter or rule leaves that handler of the
    // box unset (see prepareControls).
    On &typing(int limit, int (Form1::*keyFilter)(int) = nullptr,
               void (Form1::*changeRule)() = nullptr)
    {
        m_control.limit = limit;
        m_control.keyFilter = keyFilter;
        m_control.changeRule = changeRule;
        return *this;
    }
    On &byDefault(const char *value)
    {
        m_control.defaultValue = value;
        return *this;
    }
    // setDefaults() checks this flag before defaultValue, so it wins if both are set.
    On &firstItemByDefault()
    {
        m_control.defaultIsFirstItem = true;
        return *this;
    }
    // The text a read first puts in the control; a control with no such text keeps its value
    // through emptyForRead().
    On &emptied(const char *value)
    {
        m_control.emptied = value;
        return *this;
    }

private:
    FieldControl m_control;
};

// Only the accessors are filled in here; storage, the JSON name, limits and defaults stay unset
// until the chain sets them.
template <auto member> On on()
{
    FieldControl control;
    control.control = &controlOf<member>;
    control.shown = &shownOf<member>;
    control.show = &showOf<member>;
    control.textBox = &textBoxOf<member>;
    control.list = &listOf<member>;
    return On(control);
}

// The version row passes nullptr instead, and caption() then gives an empty string.
template <auto member> auto labelled()
{
    return &captionOf<member>;
}

// ---- applying a line ------------------------------------------------------------------

int valueStart(const SettingsField &field)
{
    // The prefixes are plain ASCII, so their byte length is also the index where the value starts:
    // "CALLSIGN:" gives 9. The value is taken from this column even when the line key is shorter
    // than the prefix.
    return int(qstrlen(field.linePrefix));
}

bool applyText(Form1 &form, const SettingsField &field, const QString &line)
{
    // Takes everything after the prefix and never fails: "PASS:27351" shows "27351".
    field.controls.at(0).show(form, line.mid(valueStart(field)));
    return true;
}

// The one character after the prefix.
bool applyCharacter(Form1 &form, const SettingsField &field, const QString &line)
{
    field.controls.at(0).show(form, line.mid(valueStart(field), 1));
    return true;
}

// The one character after the prefix is a list code; an unknown code changes nothing.
bool applyListCode(Form1 &form, const SettingsField &field, const QString &line)
{
    const FieldControl &list = field.controls.at(0);
    // Only one character is read, so list codes are single digits. With the unit list and first
    // code 1, "UNIT:2" picks the item at index 1, "mi"; with the path list and first code 0,
    // "PATH:0" picks "None".
    const QString code = line.mid(valueStart(field), 1);
    const QStringList items = list.items();
    for (int i = 0; i < items.size(); ++i) {
        if (code == QString::number(field.firstCode + i)) {
            list.show(form, items.at(i));
            break;
        }
    }
    return true;
}

bool applyFlag(Form1 &form, const SettingsField &field, const QString &line)
{
    // Anything but "1", including an empty rest of line, shows the box as not ticked.
    const bool ticked = line.mid(valueStart(field), 1) == QLatin1String("1");
    field.controls.at(0).show(form, ticked ? QStringLiteral("1") : QStringLiteral("0"));
    return true;
}

// The device sends "0" or "00" for a backlight that stays on.
bool applyBacklight(Form1 &form, const SettingsField &field, const QString &line)
{
    const FieldControl &list = field.controls.at(0);
    // The raw text is shown first and then read back, so the check sees what the list actually
    // shows: "BACKLIGHT:00" ends as "ON", while "BACKLIGHT:30" stays "30".
    list.show(form, line.mid(valueStart(field)));
    const QString shown = list.shown(form);
    if (shown == QLatin1String("0") || shown == QLatin1String("00"))
        list.show(form, QStringLiteral("ON"));
    return true;
}

// The callsign up to the first "-" after the prefix, the SSID after it. A line without
// "-" fills nothing and fails.
bool applyCallsign(Form1 &form, const SettingsField &field, const QString &line)
{
    const int start = valueStart(field);
    // The search starts after the prefix. For "CALLSIGN:NOCALL-10", start is 9 and the dash is at
    // 15, giving "NOCALL" and SSID "10". A callsign saved padded, such as "AB1   -9", keeps its
    // spaces in the box.
    const int dash = int(line.indexOf(QLatin1Char('-'), start));
    if (dash < 0)
        return false;
    field.controls.at(0).show(form, line.mid(start, dash - start));
    field.controls.at(1).show(form, line.mid(dash + 1));
    return true;
}

// Cuts the four comma-separated parts of an address line into the four boxes. Each box
// is written as soon as its part is cut; a line without its k-th comma fills k-1 boxes
// and fails.
bool applyAddress(Form1 &form, const SettingsField &field, const QString &line)
{
    int start = valueStart(field);
    // The first comma is searched from the start of the line, hence the check against start. For
    // "IP:192,168,1,99" the cuts are at 6, 10 and 12, giving "192", "168", "1" and then "99".
    int comma = int(line.indexOf(QLatin1Char(',')));
    for (int part = 0; part < 3; ++part) {
        if (comma < 0 || comma < start)
            return false;
        field.controls.at(part).show(form, line.mid(start, comma - start));
        start = comma + 1;
        comma = int(line.indexOf(QLatin1Char(','), start));
    }
    field.controls.at(3).show(form, line.mid(start));
    return true;
}

// "DHCP:1" picks DHCP and disables the address boxes; "DHCP:0" a static address, the
// boxes as they are.
bool applyAddressMode(Form1 &form, const SettingsField &field, const QString &line)
{
    const FieldControl &mode = field.controls.at(0);
    const QString code = line.mid(valueStart(field), 1);
    // Any other code changes neither the list nor the boxes, and the line still counts as applied.
    if (code == QLatin1String("1")) {
        mode.show(form, mode.items().at(0));
        for (TextBox *box : form.addressBoxes)
            box->setEnabled(false);
    } else if (code == QLatin1String("0")) {
        mode.show(form, mode.items().at(1));
    }
    return true;
}

// ---- values in a line or a command ------------------------------------------------------

QString plainValue(const SettingsField &, const QStringList &values, const ValueTarget &target)
{
    // The first control's text is passed through the target's carried() and goes in as it is.
    return target.carried(values.at(0));
}

// A setup file holds the Tx time with leading zeros to four digits.
QString timeValue(const SettingsField &, const QStringList &values, const ValueTarget &target)
{
    // A typed "600" is saved as "0600" but is sent to the device as it was typed.
    return target.device ? target.carried(values.at(0))
                         : values.at(0).rightJustified(4, QLatin1Char('0'));
}

// The callsign filled with spaces to six characters (a longer one goes whole), "-" and
// the SSID.
QString callsignValue(const SettingsField &, const QStringList &values, const ValueTarget &target)
{
    // carried() runs before the padding, so the padding counts the carried characters: "AB1" and
    // "9" give "AB1   -9".
    return target.carried(values.at(0)).leftJustified(6, QLatin1Char(' ')) + QLatin1Char('-') +
           target.carried(values.at(1));
}

QString addressValue(const SettingsField &, const QStringList &values, const ValueTarget &target)
{
    QStringList octets;
    for (const QString &octet : values)
        octets << target.carried(octet);
    // The octets are joined in box order: "192", "168", "1", "99" give "192,168,1,99", the form
    // applyAddress() cuts apart.
    return octets.join(QLatin1Char(','));
}

bool isStaticAddress(const SettingsField &field, const QString &mode)
{
    // Only the exact second item counts as static, so an emptied " " or any unlisted text is sent
    // and saved as DHCP.
    return mode == field.controls.at(0).items().at(1); // "STATIC IP"
}

// "0" for a static address, "1" for any other text; a setup file's line ends in "#".
QString addressModeValue(const SettingsField &field, const QStringList &values,
                         const ValueTarget &target)
{
    const QString code =
        isStaticAddress(field, values.at(0)) ? QStringLiteral("0") : QStringLiteral("1");
    // A static address is saved as "DHCP:0#" (savedLine adds the prefix) and sent as "AT+DHCP,0#",
    // because commandText() adds its own "#".
    return target.device ? code : code + QLatin1Char('#');
}

QString backlightValue(const SettingsField &, const QStringList &values, const ValueTarget &target)
{
    // "ON" becomes "00"; every other item, such as "30", goes as it is shown.
    return target.carried(backlightCode(values.at(0)));
}

QString listValue(const SettingsField &field, const QStringList &values, const ValueTarget &target)
{
    // The code is the item's index plus the first code, so unit "mi" gives 2. An unlisted unit is
    // saved as 1 but sent as 2, an unlisted path gives 1 both ways, and an unlisted alias gives 3.
    return listCode(values.at(0), field.controls.at(0).items(), field.firstCode,
                    target.device ? field.otherCodeSent : field.otherCodeSaved);
}

QString flagValue(const SettingsField &, const QStringList &values, const ValueTarget &)
{
    // The flag never passes through carried(): it is always "1" or "0".
    return values.at(0) == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
}

// "Write data" with a static address sends the four address rows after the mode, then
// gives the device a further 200 ms.
void writeAddressMode(CommandSteps &steps, const Form1 &form, const SettingsField &field)
{
    // The rows placed ByAddressMode appear in neither pass of commandOrder(), so this step is the
    // only way they are sent, and only for a static address.
    const bool staticAddress = isStaticAddress(field, field.controls.at(0).shown(form));
    steps.send(field);
    if (!staticAddress)
        return;
    for (const SettingsField &row : fields()) {
        if (row.place == CommandPlace::ByAddressMode)
            steps.send(row);
    }
    steps.delay(200);
}

// ---- building rows ----------------------------------------------------------------------

class Row
{
public:
    // label may be null for a row with no caption (the version row).
    Row(QList<FieldControl> controls, const CaptionControl &(*label)(const Form1 &))
    {
        m_field.controls = std::move(controls);
        m_field.label = label;
    }
    operator SettingsField() const { return m_field; }

    // Passing false keeps the row out of savedFields() and fieldOfLine(), so such a line is
    // applied when read but never saved or matched from a file.
    Row &line(const char *key, const char *prefix,
              bool (*apply)(Form1 &, const SettingsField &, const QString &),
              QString (*value)(const SettingsField &, const QStringList &, const ValueTarget &),
              bool saved = true)
    {
        m_field.lineKey = key;
        m_field.linePrefix = prefix;
        m_field.applyLine = apply;
        m_field.value = value;
        m_field.saved = saved;
        return *this;
    }
    // By default a row goes in table order, with a 200 ms pause after it.
    Row &command(const char *prefix, CommandPlace place = CommandPlace::InTurn, int pauseMs = 200)
    {
        m_field.command = prefix;
        m_field.place = place;
        m_field.pauseMs = pauseMs;
        return *this;
    }
    Row &newLineFirst()
    {
        m_field.newLineFirst = true;
        return *this;
    }
    Row &writeStep(void (*step)(CommandSteps &, const Form1 &, const SettingsField &))
    {
        m_field.writeStep = step;
        return *this;
    }
    // In order: the code of the first list item, the code a setup file gets for unlisted text, and
    // the code a command gets for it.
    Row &codes(int first, int otherSaved, int otherSent)
    {
        m_field.firstCode = first;
        m_field.otherCodeSaved = otherSaved;
        m_field.otherCodeSent = otherSent;
        return *this;
    }
    // Marks a row of four boxes, so controlCaption() numbers its boxes.
    Row &octets(const char *json)
    {
        m_field.octets = true;
        m_field.json = json;
        return *this;
    }

private:
    SettingsField m_field;
};

// first is the row's base in addressOctets; every box empties to "" for a read, so a short address
// line leaves no stale octets in the boxes it did not fill.
template <auto b0, auto b1, auto b2, auto b3, int first>
QList<FieldControl> addressRow(const char *d0, const char *d1, const char *d2, const char *d3)
{
    return {on<b0>().template savedOctet<first>().byDefault(d0).emptied(""),
            on<b1>().template savedOctet<first + 1>().byDefault(d1).emptied(""),
            on<b2>().template savedOctet<first + 2>().byDefault(d2).emptied(""),
            on<b3>().template savedOctet<first + 3>().byDefault(d3).emptied("")};
}

QList<SettingsField> buildTable()
{
    using F = Form1;
    using V = SetupValues;
    using P = CommandPlace;
    // Row order is the order of the setup file and of commands within InTurn. The frequency goes
    // after every InTurn row whatever its place here, and the alias, with a pause of 0, comes
    // directly before it.
    return {
        Row({on<&F::Text4>()
                 .saved<&V::callsign>()
                 .json("callsign")
                 .typing(6, &F::Text4_KeyPress)
                 .byDefault("NOCALL")
                 .emptied(""),
             on<&F::Combo5>()
                 .saved<&V::ssid>()
                 .json("ssid")
                 .caption(QT_TRANSLATE_NOOP("SettingsTable", "SSID"))
                 .items(&ssidItems)
                 .byDefault("10")
                 .emptied(" ")},
            labelled<&F::LabelCallsign>())
            .line("CALLSIGN", "CALLSIGN:", &applyCallsign, &callsignValue)
            .command("AT+CALL,"),
        Row({on<&F::Text5>()
                 .saved<&V::passcode>()
                 .json("passcode")
                 .typing(5, &F::Text5_KeyPress, &F::Text5_Change)
                 .byDefault("27351")
                 .emptied("")},
            labelled<&F::LabelPass>())
            .line("PASS:", "PASS:", &applyText, &plainValue)
            .command("AT+PASS,"),
        Row({on<&F::Combo2>()
                 .saved<&V::addressMode>()
                 .json("addressMode")
                 .items(&addressModeItems)
                 .byDefault("DHCP")
                 .emptied(" ")},
            labelled<&F::Label5>())
            .line("DHCP:", "DHCP:", &applyAddressMode, &addressModeValue)
            .command("AT+DHCP,")
            .writeStep(&writeAddressMode),
        Row(addressRow<&F::Text13, &F::Text14, &F::Text15, &F::Text16, 0>("192", "168", "1", "99"),
            labelled<&F::LabelIp>())
            .line("IP:", "IP:", &applyAddress, &addressValue)
            .command("AT+IP,", P::ByAddressMode)
            .octets("address"),
        Row(addressRow<&F::Text17, &F::Text18, &F::Text19, &F::Text20, 4>("255", "255", "255", "0"),
            labelled<&F::LabelMask>())
            .line("MASK:", "MASK:", &applyAddress, &addressValue)
            .command("AT+SUB,", P::ByAddressMode)
            .octets("mask"),
        Row(addressRow<&F::Text21, &F::Text22, &F::Text23, &F::Text24, 8>("192", "168", "1", "1"),
            labelled<&F::LabelGate>())
            .line("GATE:", "GATE:", &applyAddress, &addressValue)
            .command("AT+GW,", P::ByAddressMode)
            .octets("gateway"),
        Row(addressRow<&F::Text25, &F::Text26, &F::Text27, &F::Text28, 12>("8", "8", "8", "8"),
            labelled<&F::LabelDns>())
            .line("DNS:", "DNS:", &applyAddress, &addressValue)
            .command("AT+DNS,", P::ByAddressMode)
            .octets("dns"),
        Row({on<&F::Text8>()
                 .saved<&V::position>()
                 .json("position")
                 .typing(61)
                 .byDefault("!3035.00N/11417.00ErPHG1010")
                 .emptied("")},
            labelled<&F::Label6>())
            .line("POSITION", "POSITION:", &applyText, &plainValue)
            .command("AT+POSI,"),
        Row({on<&F::Text7>()
                 .saved<&V::comment>()
                 .json("comment")
                 .typing(40)
                 .byDefault("MELKO 144.640MHz")
                 .emptied("")},
            labelled<&F::Label11>())
            .line("COMMENT", "COMMENT TEXT:", &applyText, &plainValue)
            .command("AT+COMMENT,"),
        Row({on<&F::Combo3>()
                 .saved<&V::server>()
                 .json("server")
                 .items(&serverItems)
                 .firstItemByDefault()
                 .emptied(" ")},
            labelled<&F::LabelServer>())
            .line("SERVER", "SERVER:", &applyText, &plainValue)
            .command("AT+SERVER,"),
        Row({on<&F::Text10>()
                 .saved<&V::txTime>()
                 .json("txTime")
                 .typing(5, &F::Text10_KeyPress, &F::Text10_Change)
                 .byDefault("0600")
                 .emptied("")},
            labelled<&F::LabelTxTime>())
            .line("SENT TIME", "SENT TIME:", &applyText, &timeValue)
            .command("AT+TIME,"),
        Row({on<&F::Text11>()
                 .saved<&V::filter>()
                 .json("filter")
                 .typing(16)
                 .byDefault("b/MELKO")
                 .emptied("")},
            labelled<&F::LabelFilter>())
            .line("FILTER", "FILTER:", &applyText, &plainValue)
            .command("AT+FILTER,"),
        Row({on<&F::Combo16>()
                 .saved<&V::backlight>()
                 .json("backlight")
                 .items(&backlightItems)
                 .byDefault("ON")
                 .emptied(" ")},
            labelled<&F::LabelBacklight>())
            .line("BACKLIGHT:", "BACKLIGHT:", &applyBacklight, &backlightValue)
            .command("AT+BACKLIGHT,"),
        // The device stores the settings and acknowledges the write on the frequency, so
        // it goes last, on a line of its own.
        Row({on<&F::Text31>()
                 .saved<&V::frequency>()
                 .json("frequency")
                 .typing(8, &F::Text31_KeyPress, &F::Text31_Change)
                 .byDefault("144.6400")
                 .emptied("")},
            labelled<&F::LabelFreq>())
            .line("FREQ:", "FREQ:", &applyText, &plainValue)
            .command("AT+FREQ,", P::Last)
            .newLineFirst(),
        Row({on<&F::Combo4>()
                 .saved<&V::unit>()
                 .json("unit")
                 .items(&unitItems)
                 .byDefault("km")
                 .emptied(" ")},
            labelled<&F::LabelUnit>())
            .line("UNIT:", "UNIT:", &applyListCode, &listValue)
            .command("AT+UNIT,")
            .codes(1, 1, 2),
        Row({on<&F::Check1>()
                 .saved(&storedDigi, &storeDigi)
                 .json("digi")
                 .byDefault("1")
                 .emptied("0")},
            labelled<&F::Check1>())
            .line("DIGI:", "DIGI:", &applyFlag, &flagValue)
            .command("AT+DIGI,"),
        Row({on<&F::Combo6>()
                 .saved<&V::txVol>()
                 .json("txVol")
                 .items(&txVolItems)
                 .byDefault("3")
                 .emptied("")},
            labelled<&F::LabelTxVol>())
            .line("MOD:", "MOD:", &applyCharacter, &plainValue)
            .command("AT+MOD,"),
        Row({on<&F::Combo7>()
                 .saved<&V::path>()
                 .json("path")
                 .items(&pathItems)
                 .byDefault("WIDE1-1")
                 .emptied("")},
            labelled<&F::LabelPath>())
            .line("PATH:", "PATH:", &applyListCode, &listValue)
            .command("AT+PATH,")
            .codes(0, 1, 1),
        // The frequency follows at once.
        Row({on<&F::Combo8>()
                 .saved<&V::alias>()
                 .json("alias")
                 .items(&aliasItems)
                 .byDefault("WIDE1+WIDE2")
                 .emptied("")},
            labelled<&F::LabelAlias>())
            .line("ALIAS:", "ALIAS:", &applyListCode, &listValue)
            .command("AT+ALIAS,", P::InTurn, 0)
            .codes(1, 3, 3),
        // Read from the device, never written nor saved.
        Row({on<&F::Text6>().json("version").emptied("")}, nullptr)
            .line("VER:", "VER:", &applyText, &plainValue, false),
        // Shown greyed out; only "Default" changes it.
        Row({on<&F::Text32>().typing(3).byDefault("--")}, labelled<&F::Label21>()),
    };
}

} // namespace

const QList<SettingsField> &fields()
{
    // Built on the first call only; the table is never changed afterwards, so the pointers that
    // fieldOf(), savedFields() and commandOrder() hand out stay valid for the whole run.
    static const QList<SettingsField> table = buildTable();
    return table;
}

// A linear search over every control of every row, by the control's name; the first match wins.
// index, when given, receives the control's place within its row.
const SettingsField *fieldOf(const Form1 &form, const QString &controlName, int *index)
{
    for (const SettingsField &field : fields()) {
        for (int i = 0; i < field.controls.size(); ++i) {
            if (field.controls.at(i).control(form).name() == controlName) {
                if (index)
                    *index = i;
                return &field;
            }
        }
    }
    return nullptr;
}

QString caption(const Form1 &form, const SettingsField &field)
{
    return field.label ? field.label(form).caption() : QString();
}

// An unknown name comes back unchanged. A control's own caption (the SSID) comes first; an address
// box gets its row's caption with its number, so the second IP box is "<caption> box 2".
QString controlCaption(const Form1 &form, const QString &controlName)
{
    int index = 0;
    const SettingsField *field = fieldOf(form, controlName, &index);
    if (!field)
        return controlName;
    const FieldControl &control = field->controls.at(index);
    if (control.caption)
        return QCoreApplication::translate("SettingsTable", control.caption);
    if (field->octets)
        return QCoreApplication::translate("SettingsTable", "%1 box %2")
            .arg(caption(form, *field))
            .arg(index + 1);
    return caption(form, *field);
}

// Listed in control order, which is the order the value functions index: at(0) for the callsign
// and at(1) for the SSID.
QStringList shownValues(const Form1 &form, const SettingsField &field)
{
    QStringList values;
    for (const FieldControl &control : field.controls)
        values << control.shown(form);
    return values;
}

// A control with no storage (the version, Text32) gets a null string, so the positions still match
// the row's controls.
QStringList storedValues(const SetupValues &values, const SettingsField &field)
{
    QStringList stored;
    for (const FieldControl &control : field.controls)
        stored << (control.stored ? control.stored(values) : QString());
    return stored;
}

QString shownValue(const SettingsField &field, const QString &value, bool *known)
{
    *known = true;
    const auto apply = field.applyLine;
    const QString code = value.left(1);
    if (apply == &applyListCode) {
        const QStringList items = field.controls.at(0).items();
        for (int i = 0; i < items.size(); ++i) {
            if (code == QString::number(field.firstCode + i))
                return items.at(i);
        }
    } else if (apply == &applyAddressMode) {
        const QStringList items = field.controls.at(0).items();
        if (code == QLatin1String("1") || code == QLatin1String("0"))
            return items.at(code == QLatin1String("1") ? 0 : 1);
    } else if (apply == &applyFlag) {
        if (code == QLatin1String("1") || code == QLatin1String("0"))
            return code == QLatin1String("1")
                       ? QCoreApplication::translate("SettingsTable", "ticked")
                       : QCoreApplication::translate("SettingsTable", "not ticked");
    } else if (apply == &applyBacklight) {
        // Here the whole value is compared, not only its first character, so "000" stays as it is.
        return value == QLatin1String("0") || value == QLatin1String("00") ? QStringLiteral("ON")
                                                                           : value;
    } else if (apply == &applyCharacter) {
        return code;
    } else if (apply == &applyAddress) {
        // Commas become dots, the way an address is usually written for a reader.
        return QString(value).replace(QLatin1Char(','), QLatin1Char('.'));
    } else if (field.value == &timeValue) {
        // A setup file holds the Tx time with leading zeros, the device as it was typed.
        return trimSpaces(value).rightJustified(4, QLatin1Char('0'));
    } else if (apply == &applyCallsign) {
        const int dash = int(value.indexOf(QLatin1Char('-')));
        if (dash >= 0) {
            QString callsign = value.left(dash);
            while (callsign.endsWith(QLatin1Char(' ')))
                callsign.chop(1);
            return callsign + value.mid(dash);
        }
    } else {
        // A text; the passcode, Tx time and frequency lose their outer spaces in the field.
        return field.controls.at(0).changeRule ? trimSpaces(value) : value;
    }
    *known = false;
    // Reached only when a list code, mode, flag or callsign was not understood; the value comes
    // back unchanged with known false.
    return value;
}

// Matched by prefix, not by key, and only among saved rows, so "VER:" never matches; "UNIT:1"
// finds the unit row.
const SettingsField *fieldOfLine(const QString &line)
{
    for (const SettingsField &field : fields()) {
        if (field.saved && line.startsWith(QLatin1String(field.linePrefix)))
            return &field;
    }
    return nullptr;
}

QString savedLine(const SettingsField &field, const QStringList &values)
{
    // ValueTarget() is not a device target, so the Tx time is padded and the address mode ends in
    // "#".
    return QLatin1String(field.linePrefix) + field.value(field, values, ValueTarget());
}

QString commandText(const SettingsField &field, const QStringList &values,
                    QString (*carry)(const QString &text))
{
    // For the unit "mi" this gives "AT+UNIT,2#".
    return QLatin1String(field.command) + field.value(field, values, ValueTarget{true, carry}) +
           QLatin1Char('#');
}

QList<const SettingsField *> commandOrder()
{
    QList<const SettingsField *> order;
    // Two passes: every InTurn row in table order, then the Last row (the frequency).
    for (const CommandPlace place : {CommandPlace::InTurn, CommandPlace::Last}) {
        for (const SettingsField &field : fields()) {
            if (field.place == place)
                order << &field;
        }
    }
    return order;
}

const QList<const SettingsField *> &savedFields()
{
    // Built once, on the first call, in table order; ReceivedSettings indexes its lines by place
    // in this list.
    static const QList<const SettingsField *> saved = [] {
        QList<const SettingsField *> list;
        for (const SettingsField &field : fields()) {
            if (field.saved)
                list << &field;
        }
        return list;
    }();
    return saved;
}

// Sets the value directly, with no key filter or length limit, unlike enter().
bool setShown(Form1 &form, const QString &controlName, const QString &value)
{
    int index = 0;
    const SettingsField *field = fieldOf(form, controlName, &index);
    if (!field)
        return false;
    field->controls.at(index).show(form, value);
    return true;
}

QString shown(const Form1 &form, const QString &controlName)
{
    int index = 0;
    const SettingsField *field = fieldOf(form, controlName, &index);
    return field ? field->controls.at(index).shown(form) : QString();
}

// Acts as the user would. For a text box, each character goes through the box's key filter, and a
// filter answer of 0 drops it; with the passcode's filter, "12a45" becomes "1245". The result is
// then cut to the box's maximum length.
bool enter(Form1 &form, const QString &controlName, const QString &value)
{
    int index = 0;
    const SettingsField *field = fieldOf(form, controlName, &index);
    if (!field)
        return false;
    const FieldControl &control = field->controls.at(index);
    if (TextBox *box = control.textBox(form)) {
        QString typed;
        for (const QChar c : value) {
            const int code = box->filterKey(c.unicode());
            if (code != 0)
                typed.append(QChar(char16_t(code)));
        }
        if (box->maxLength() > 0)
            typed.truncate(box->maxLength());
        box->setText(typed);
    } else if (ComboBox *list = control.list(form)) {
        // A listed item is picked as a click would pick it; any other text is only set as the
        // list's text.
        if (list->items().contains(value))
            list->pick(value);
        else
            list->setText(value);
    } else {
        // A check box, which is neither a text box nor a list, is set directly.
        control.show(form, value);
    }
    return true;
}

// Only text boxes take a limit, filter or rule. The handlers capture the form by reference, which
// is safe only while the form outlives its boxes, as its members do.
void prepareControls(Form1 &form)
{
    for (const SettingsField &field : fields()) {
        for (const FieldControl &control : field.controls) {
            TextBox *box = control.textBox(form);
            if (!box)
                continue;
            if (control.limit > 0)
                box->setMaxLength(control.limit);
            if (const auto filter = control.keyFilter)
                box->keyPress = [&form, filter](int key) { return (form.*filter)(key); };
            if (const auto rule = control.changeRule)
                box->onChange = [&form, rule] { (form.*rule)(); };
        }
    }
}

// A control with neither kind of default, such as the version, keeps what it shows.
void setDefaults(Form1 &form)
{
    for (const SettingsField &field : fields()) {
        for (const FieldControl &control : field.controls) {
            if (control.defaultIsFirstItem)
                control.show(form, control.items().at(0));
            else if (control.defaultValue)
                control.show(form, QString::fromLatin1(control.defaultValue));
        }
    }
}

// Only controls with an emptied text change: the check box is set to "0", and Text32, which has
// none, keeps its text.
void emptyForRead(Form1 &form)
{
    for (const SettingsField &field : fields()) {
        for (const FieldControl &control : field.controls) {
            if (control.emptied)
                control.show(form, QString::fromLatin1(control.emptied));
        }
    }
}

} // namespace SettingsTable

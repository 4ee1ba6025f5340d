#include "app/settingsfields.h"

#include "app/form1.h"
#include "app/settingstable.h"

namespace SettingsFields {

const QString kilometreUnit = QStringLiteral("\u516C\u91CC");

QStringList ssidItems()
{
    QStringList items;
    for (int i = 0; i <= 15; ++i)
        items << QString::number(i);
    return items;
}

QStringList backlightItems()
{
    return {QStringLiteral("ON"), QStringLiteral("05"), QStringLiteral("10"), QStringLiteral("20"),
            QStringLiteral("30"), QStringLiteral("60"), QStringLiteral("90")};
}

QStringList unitItems()
{
    return {QStringLiteral("km"), QStringLiteral("mi"), kilometreUnit};
}

// Three regional servers of the APRS-IS network, then a numeric address for a server
// on the user's own network.
QStringList serverItems()
{
    return {QStringLiteral("asia.aprs2.net"), QStringLiteral("euro.aprs2.net"),
            QStringLiteral("noam.aprs2.net"), QStringLiteral("192.168.1.10")};
}

QStringList addressModeItems()
{
    return {QStringLiteral("DHCP"), QStringLiteral("STATIC IP")};
}

QStringList pathItems()
{
    return {QStringLiteral("None"), QStringLiteral("WIDE1-1"), QStringLiteral("WIDE1-1WIDE2-1"),
            QStringLiteral("WIDE1-1WIDE2-2")};
}

QStringList txVolItems()
{
    return {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
            QStringLiteral("5")};
}

QStringList aliasItems()
{
    return {QStringLiteral("WIDE1"), QStringLiteral("WIDE2"), QStringLiteral("WIDE1+WIDE2")};
}

void fillLists(Form1 &form)
{
    for (const SettingsTable::SettingsField &field : SettingsTable::fields()) {
        for (const SettingsTable::FieldControl &control : field.controls) {
            if (!control.items)
                continue;
            ComboBox *list = control.list(form);
            for (const QString &item : control.items())
                list->addItem(item);
        }
    }
}

QString listCode(const QString &text, const QStringList &items, int firstCode, int otherCode)
{
    const int index = items.indexOf(text);
    return QString::number(index >= 0 ? firstCode + index : otherCode);
}

QString backlightCode(const QString &text)
{
    return text == QLatin1String("ON") ? QStringLiteral("00") : text;
}

QString trimSpaces(const QString &text)
{
    int begin = 0;
    int end = text.size();
    while (begin < end && text.at(begin) == QLatin1Char(' '))
        ++begin;
    while (end > begin && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace SettingsFields

// ---- key filters: they see typed characters only ----------------------------------

int Form1::Text4_KeyPress(int KeyAscii)
{
    return (KeyAscii >= 'a' && KeyAscii <= 'z') ? KeyAscii - 32 : KeyAscii;
}

int Form1::Text5_KeyPress(int KeyAscii)
{
    return (KeyAscii == 8 || (KeyAscii >= '0' && KeyAscii <= '9')) ? KeyAscii : 0;
}

int Form1::Text10_KeyPress(int KeyAscii)
{
    return Text5_KeyPress(KeyAscii);
}

// 46 to 57 are ".", "/" and the digits.
int Form1::Text31_KeyPress(int KeyAscii)
{
    return (KeyAscii == 8 || (KeyAscii >= 46 && KeyAscii <= 57)) ? KeyAscii : 0;
}

// ---- change rule: typed or set by the program, the text loses its outer spaces ----

void Form1::Text5_Change()
{
    Text5.setText(SettingsFields::trimSpaces(Text5.text()));
}

void Form1::Text10_Change()
{
    Text10.setText(SettingsFields::trimSpaces(Text10.text()));
}

void Form1::Text31_Change()
{
    Text31.setText(SettingsFields::trimSpaces(Text31.text()));
}

// Picking an address mode switches the sixteen address boxes; their texts stay.
void Form1::Combo2_Click()
{
    const bool staticAddress = Combo2.text() == QLatin1String("STATIC IP");
    for (TextBox *box : addressBoxes)
        box->setEnabled(staticAddress);
}

// "Default": every settings field gets its default, and "Write data" is enabled.
void Form1::Command0_Click()
{
    SettingsTable::setDefaults(*this);
    Command7.setEnabled(true);
}

/*
 * Puts values from the window's helpers into the form's fields. The passcode offer takes the
 * callsign from Text4, builds its login name with passcodeCallsign and makes an offer only when
 * that name is all capitals and digits. putSuggestion writes a finding's value through
 * SettingsTable::setShown.
 */
#include "aprs/fieldhelpers.h"

#include "app/form1.h"
#include "app/settingstable.h"
#include "aprs/passcode.h"

namespace Aprs {

std::optional<PasscodeOffer> passcodeOffer(const Form1 &form)
{
    const QString login = passcodeCallsign(form.Text4.text());
    if (login.isEmpty())
        return std::nullopt;
    // passcodeCallsign has already uppercased and trimmed the text, so "bh1abc-10" passes, but a
    // space or other mark inside the name gives no offer.
    for (const QChar c : login) {
        const bool letterOrDigit = (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                                   (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
        if (!letterOrDigit)
            return std::nullopt;
    }
    return PasscodeOffer{login, QString::number(passcode(login))};
}

bool putPasscode(Form1 &form)
{
    const std::optional<PasscodeOffer> offer = passcodeOffer(form);
    if (!offer)
        return false;
    form.Text5.setText(offer->passcode);
    return true;
}

QString channelFieldText(const Channel &channel)
{
    // Kilohertz to megahertz with four decimals: 144390 gives "144.3900".
    return QString::number(channel.kilohertz / 1000.0, 'f', 4);
}

void putChannel(Form1 &form, const Channel &channel)
{
    form.Text31.setText(channelFieldText(channel));
}

void putPosition(Form1 &form, const QString &text)
{
    form.Text8.setText(text);
}

bool putSuggestion(Form1 &form, const Finding &finding)
{
    if (finding.suggestion.isEmpty())
        return false;
    if (!SettingsTable::setShown(form, finding.field, finding.suggestion))
        return false;
    // The values that go with the suggestion are written only once its own field has taken it, and
    // their own results are not checked.
    for (const FieldValue &other : finding.alongside)
        SettingsTable::setShown(form, other.field, other.value);
    return true;
}

} // namespace Aprs

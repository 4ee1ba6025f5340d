#pragma once

#include "aprs/channels.h"
#include "aprs/checks.h"

#include <QString>

#include <optional>

class Form1;

// What the window's helpers put into the settings fields, and only when the user accepts
// it. Each value goes in through the window model as the program sets a field (the
// field's change rule runs), so what is shown is what "Write data" and "Save file" use.
namespace Aprs {

struct PasscodeOffer
{
    QString callsign; // as the server checks it: capitals, without the SSID
    QString passcode;
};

// The passcode of the callsign in "Callsign", when that reads as a callsign (letters and
// digits, optionally with "-SSID").
std::optional<PasscodeOffer> passcodeOffer(const Form1 &form);
// Puts the offer's passcode into "Pass"; false when there is no offer.
bool putPasscode(Form1 &form);

// A usual channel into "Tx/Rx", written as the field writes a frequency: "144.3900".
QString channelFieldText(const Channel &channel);
void putChannel(Form1 &form, const Channel &channel);

// A position report into "Posi+Comment".
void putPosition(Form1 &form, const QString &text);

// A finding's suggested value into its field, and the values that go with it into
// theirs; false when it has none or no settings field holds it.
bool putSuggestion(Form1 &form, const Finding &finding);

} // namespace Aprs

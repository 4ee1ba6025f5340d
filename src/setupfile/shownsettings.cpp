#include "setupfile/shownsettings.h"

#include "app/form1.h"

SetupValues shownSettings(const Form1 &form)
{
    SetupValues values;
    values.callsign = form.Text4.text();
    values.ssid = form.Combo5.text();
    values.passcode = form.Text5.text();
    values.addressMode = form.Combo2.text();
    for (int i = 0; i < 16; ++i)
        values.addressOctets[i] = form.addressBoxes[i]->text();
    values.position = form.Text8.text();
    values.comment = form.Text7.text();
    values.server = form.Combo3.text();
    values.txTime = form.Text10.text();
    values.filter = form.Text11.text();
    values.backlight = form.Combo16.text();
    values.frequency = form.Text31.text();
    values.unit = form.Combo4.text();
    values.digi = form.Check1.value();
    values.txVol = form.Combo6.text();
    values.path = form.Combo7.text();
    values.alias = form.Combo8.text();
    return values;
}

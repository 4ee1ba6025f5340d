/*
 * Listens to each operation the window finishes and, after the first successful read that leaves a
 * factory callsign in Text4, appends one offer of the set-up assistant, with its shortcut, to
 * Text29.
 */
#include "app/stationsetupoffer.h"

#include "app/form1.h"
#include "aprs/stationsetup.h"

StationSetupOffer::StationSetupOffer(Form1 &form, const QString &shortcut, QObject *parent)
    : QObject(parent), m_form(form), m_shortcut(shortcut)
{
    connect(&form, &Form1::operationFinished, this, &StationSetupOffer::readEnded);
}

void StationSetupOffer::readEnded(const Outcome &outcome)
{
    if (m_offered || outcome.operation != Outcome::Operation::Read || !outcome.succeeded() ||
        !Aprs::isFactoryCallsign(m_form.Text4.text()))
        return;
    // Set before the line is appended, so no later read can append it again.
    m_offered = true;
    m_form.Text29.appendLine(
        tr("This device has no callsign of its own yet. Tools → Set up a station… (%1) fills "
           "in every field for your station.")
            .arg(m_shortcut));
}

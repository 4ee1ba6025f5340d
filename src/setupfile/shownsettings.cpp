/*
 * Fills SetupValues from the window by passing each control's shown() reading to its store(); a
 * control with no store adds nothing.
 */
#include "setupfile/shownsettings.h"

#include "app/form1.h"

SetupValues shownSettings(const Form1 &form)
{
    SetupValues values;
    for (const SettingsTable::SettingsField &field : SettingsTable::fields()) {
        for (const SettingsTable::FieldControl &control : field.controls) {
            if (control.store)
                control.store(values, control.shown(form));
        }
    }
    return values;
}

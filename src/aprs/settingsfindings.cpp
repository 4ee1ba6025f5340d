/*
 * Keeps the findings on the shown settings current. The constructor connects every settings
 * control's change signal to markStale, which queues a single refresh on the form's event loop
 * however many changes arrive in one pass. refresh runs checkSettings on the shown settings unless
 * every checked field is blank. It then appends the outside findings while their basis values
 * still hold, and emits changed() only when the list differs from the last one.
 */
#include "aprs/settingsfindings.h"

#include "app/form1.h"
#include "app/settingstable.h"
#include "platform/eventloop.h"
#include "setupfile/shownsettings.h"

namespace Aprs {

SettingsFindings::SettingsFindings(const Form1 &form, QObject *parent)
    : QObject(parent), m_form(form)
{
    for (const SettingsTable::SettingsField &field : SettingsTable::fields()) {
        for (const SettingsTable::FieldControl &control : field.controls)
            connect(&control.control(form), &Control::changed, this, &SettingsFindings::markStale);
    }
    // The first refresh runs during construction, so findings() is filled before any change
    // arrives.
    refresh();
}

QList<Finding> SettingsFindings::findingsOf(const QString &field) const
{
    return Aprs::findingsOf(m_findings, field);
}

void SettingsFindings::markStale()
{
    // One posted refresh is enough for all the changes of a pass; the flag is cleared when it
    // runs.
    if (m_queued)
        return;
    m_queued = true;
    // If the object is destroyed before the posted task runs, the guard turns the task into
    // nothing.
    QPointer<SettingsFindings> self(this);
    m_form.loop().post([self] {
        if (!self)
            return;
        self->m_queued = false;
        self->refresh();
    });
}

bool SettingsFindings::allBlank() const
{
    for (const QString &field : checkedFields()) {
        if (!SettingsTable::shown(m_form, field).trimmed().isEmpty())
            return false;
    }
    return true;
}

bool SettingsFindings::holds(const QList<FieldValue> &values) const
{
    for (const FieldValue &value : values) {
        if (SettingsTable::shown(m_form, value.field) != value.value)
            return false;
    }
    return true;
}

void SettingsFindings::setOutsideFindings(const QList<Finding> &findings,
                                          const QList<FieldValue> &basis)
{
    m_outside = findings;
    m_outsideBasis = basis;
    refresh();
}

void SettingsFindings::refresh()
{
    QList<Finding> findings;
    if (!allBlank())
        findings = checkSettings(shownSettings(m_form));
    // Once any basis value differs, the outside findings are dropped and stay dropped even if the
    // value returns.
    if (!m_outside.isEmpty() && !holds(m_outsideBasis))
        m_outside.clear();
    findings << m_outside;
    // An equal list emits nothing, so views are not redrawn for changes that leave the findings as
    // they were.
    if (findings == m_findings)
        return;
    m_findings = findings;
    emit changed();
}

} // namespace Aprs

/*
 * Listens for the window's finished operations and, for each successful read, keeps the shown
 * settings through SettingsBackups under the clock's time; a failed backup only adds a status
 * line, and backedUp reports either way.
 */
#include "backup/readbackups.h"

#include "app/form1.h"
#include "setupfile/setupfileformat.h"
#include "setupfile/shownsettings.h"

ReadBackups::ReadBackups(Form1 &form, const QString &dataFolder, QObject *parent)
    : QObject(parent), m_form(form), m_backups(dataFolder)
{
    connect(&form, &Form1::operationFinished, this, &ReadBackups::readFinished);
}

void ReadBackups::readFinished(const Outcome &outcome)
{
    if (outcome.operation != Outcome::Operation::Read || !outcome.succeeded())
        return;
    const SettingsBackups::Kept kept =
        m_backups.keep(SetupFileFormat::lines(shownSettings(m_form)), clock());
    if (!kept.succeeded())
        m_form.Text29.appendLine(tr("The settings read were not backed up: %1").arg(kept.reason));
    emit backedUp(kept);
}

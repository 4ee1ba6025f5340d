/*
 * Shows the shared open or save dialog, or returns a path queued by answerNextWith without showing
 * one, and converts the "description|pattern" filter into Qt's ";;"-joined form.
 */
#include "app/commondialog.h"

#include "platform/userdialogs.h"

#include <QRegularExpression>
#include <QStringList>

#include <utility>

void CommonDialog::ShowOpen() { show(false); }

void CommonDialog::ShowSave() { show(true); }

void CommonDialog::show(bool save)
{
    if (!m_nextAnswer.isEmpty()) {
        // The exchange also empties the queued answer, so it serves only this one call.
        FileName = std::exchange(m_nextAnswer, QString());
        return;
    }
    FileDialogRequest request;
    request.mode = save ? FileDialogRequest::Mode::Save : FileDialogRequest::Mode::Open;
    request.title = DialogTitle;
    request.filter = toQtFilter(Filter);
    request.initialFolder = InitDir;
    // The overwrite question is asked only for a save with the OverwritePrompt bit set.
    request.confirmOverwrite = save && (Flags & OverwritePrompt);
    FileName = m_dialogs.chooseFile(request);
}

QString CommonDialog::toQtFilter(const QString &filter)
{
    static const QRegularExpression trailingPattern(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // Pairs only: in "a|*.x|b" the unpaired "b" is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        // Strips a trailing "(...)" so the patterns aren't shown twice: "setup file(*.ini)"
        // becomes "setup file".
        description.remove(trailingPattern);
        QString patterns = parts[i + 1];
        // Qt separates patterns by spaces: "*.ini;*.txt" becomes "*.ini *.txt".
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << QStringLiteral("%1 (%2)").arg(description.trimmed(), patterns.trimmed());
    }
    return filters.join(QStringLiteral(";;"));
}

/*
 * Turns the window's dialogs into console output: a message goes to standard error as one line
 * with indented details, or is kept while holding is on; a question is shown and answered No; a
 * file dialog returns the path set beforehand, once.
 */
#include "cli/consoledialogs.h"

#include "cli/console.h"
#include "text/visibletext.h"

#include <utility>

namespace {

// A message box may hold line breaks; on the console its text stays one line.
QString oneLine(const QString &text)
{
    QString line = text;
    // CRLF is replaced first, so it becomes one space rather than two.
    line.replace(QLatin1String("\r\n"), QLatin1String(" "))
        .replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line.trimmed();
}

} // namespace

void ConsoleDialogs::message(const QString &text, const QString &details)
{
    if (m_holding) {
        m_held << (details.isEmpty()
                       ? oneLine(text)
                       : QStringLiteral("%1 (%2)").arg(oneLine(text), oneLine(details)));
        return;
    }
    Console::message(oneLine(text));
    if (!details.isEmpty())
        Console::progress(QStringLiteral("  %1\n").arg(VisibleText::of(oneLine(details))));
}

bool ConsoleDialogs::confirm(const QString &text, const QString &details)
{
    message(text, details);
    return false;
}

QString ConsoleDialogs::chooseFile(const FileDialogRequest &)
{
    return std::exchange(m_nextFile, QString());
}

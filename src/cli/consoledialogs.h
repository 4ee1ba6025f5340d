#pragma once

#include "platform/userdialogs.h"

#include <QString>
#include <QStringList>

#include <utility>

// The window's dialogs on a console: a message box becomes a line on standard error,
// and a file dialog answers with the path given on the command line.
class ConsoleDialogs : public UserDialogs
{
public:
    // The answer of the next file dialog; it is used once.
    void answerNextFileDialog(const QString &path) { m_nextFile = path; }
    // While held, messages are kept instead of shown: a step tried again and again is
    // reported once, in summary, by its caller.
    void holdMessages(bool hold) { m_holding = hold; }
    // The messages kept since the last take, each with its details.
    QStringList takeHeldMessages() { return std::exchange(m_held, QStringList()); }

    void message(const QString &text, const QString &details = QString()) override;
    // Nothing waits for an answer on a console: the question is shown and answered No.
    bool confirm(const QString &text, const QString &details = QString()) override;
    QString chooseFile(const FileDialogRequest &request) override;

private:
    QString m_nextFile;
    bool m_holding = false;
    QStringList m_held;
};

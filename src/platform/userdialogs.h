#pragma once

#include <QString>
#include <QStringList>

// What a file dialog is asked to show.
struct FileDialogRequest
{
    enum class Mode
    {
        Open,
        Save
    };
    Mode mode = Mode::Open;
    QString title;
    QString filter; // Qt syntax, e.g. "setup file (*.ini)"
    QString initialFolder;
    bool confirmOverwrite = false;
};

// Message boxes and file dialogs: the window shows real ones, tests answer them.
class UserDialogs
{
public:
    virtual ~UserDialogs() = default;
    // A message box with the text and a single OK button; returns when it is closed.
    // `details`, when given, explains the text further (why a port did not open and
    // what to do about it) and is shown with it.
    virtual void message(const QString &text, const QString &details = QString()) = 0;
    // A question with Yes and No buttons, No the default; returns true for Yes.
    virtual bool confirm(const QString &text, const QString &details = QString()) = 0;
    // The same question with Yes the default, for a choice that is safe to take by
    // pressing Enter. Where no default button is shown, it is confirm().
    virtual bool confirmYesByDefault(const QString &text, const QString &details = QString())
    {
        return confirm(text, details);
    }
    // A question answered by one of `choices` (button texts, the first the default) or by
    // Cancel; returns the index of the choice, or -1 for Cancel. Where only Yes and No can
    // be asked, Yes takes the first choice and No cancels.
    virtual int choose(const QString &text, const QString &details, const QStringList &choices)
    {
        Q_UNUSED(choices)
        return confirmYesByDefault(text, details) ? 0 : -1;
    }
    // Returns the chosen full path, or an empty string when the user cancelled.
    virtual QString chooseFile(const FileDialogRequest &request) = 0;
};

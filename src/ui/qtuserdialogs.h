/*
 * Connects the UserDialogs interface to Qt's dialogs; setParentWidget chooses the window they open
 * over, and until it is called they open with no parent.
 */
#pragma once

#include "platform/userdialogs.h"

class QWidget;

// Real message boxes and file dialogs, over the main window.
class QtUserDialogs : public UserDialogs
{
public:
    void setParentWidget(QWidget *parent) { m_parent = parent; }

    void message(const QString &text, const QString &details = QString()) override;
    bool confirm(const QString &text, const QString &details = QString()) override;
    bool confirmYesByDefault(const QString &text, const QString &details = QString()) override;
    int choose(const QString &text, const QString &details, const QStringList &choices) override;
    QString chooseFile(const FileDialogRequest &request) override;

private:
    // defaultButton holds a QMessageBox::StandardButton; confirm passes No and confirmYesByDefault
    // passes Yes.
    bool ask(const QString &text, const QString &details, int defaultButton);
    QWidget *m_parent = nullptr;
};

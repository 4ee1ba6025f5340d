/*
 * Carries out the UserDialogs requests with modal QMessageBox and QFileDialog calls over m_parent.
 * Each box is titled Form1::caption and shows its text as plain text, so nothing in it is read as
 * markup.
 */
#include "ui/qtuserdialogs.h"

#include "app/form1.h"

#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

void QtUserDialogs::message(const QString &text, const QString &details)
{
    QMessageBox box(QMessageBox::NoIcon, Form1::caption, text, QMessageBox::Ok, m_parent);
    box.setTextFormat(Qt::PlainText);
    if (!details.isEmpty()) {
        // Shown at once, not behind a "Show Details" button: it is what the user needs
        // to act on. The command it may hold can be selected and copied.
        box.setInformativeText(details);
        // The label is found by the object name QMessageBox gives it; if none is found, the
        // details keep the box's own format and flags.
        if (auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"))) {
            label->setTextFormat(Qt::PlainText);
            label->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                           Qt::TextSelectableByKeyboard);
        }
    }
    box.exec();
}

bool QtUserDialogs::confirm(const QString &text, const QString &details)
{
    return ask(text, details, QMessageBox::No);
}

bool QtUserDialogs::confirmYesByDefault(const QString &text, const QString &details)
{
    return ask(text, details, QMessageBox::Yes);
}

bool QtUserDialogs::ask(const QString &text, const QString &details, int defaultButton)
{
    QMessageBox box(QMessageBox::Warning, Form1::caption, text, QMessageBox::Yes | QMessageBox::No,
                    m_parent);
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(details);
    box.setDefaultButton(QMessageBox::StandardButton(defaultButton));
    // Only Yes gives true; any other way the box ends gives false.
    return box.exec() == QMessageBox::Yes;
}

QString QtUserDialogs::chooseFile(const FileDialogRequest &request)
{
    if (request.mode == FileDialogRequest::Mode::Save) {
        const QFileDialog::Options options =
            request.confirmOverwrite ? QFileDialog::Options() : QFileDialog::DontConfirmOverwrite;
        return QFileDialog::getSaveFileName(m_parent, request.title, request.initialFolder,
                                            request.filter, nullptr, options);
    }
    return QFileDialog::getOpenFileName(m_parent, request.title, request.initialFolder,
                                        request.filter);
}

int QtUserDialogs::choose(const QString &text, const QString &details, const QStringList &choices)
{
    QMessageBox box(QMessageBox::Question, Form1::caption, text, QMessageBox::NoButton, m_parent);
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(details);
    QList<QAbstractButton *> buttons;
    for (const QString &choice : choices)
        buttons << box.addButton(choice, QMessageBox::AcceptRole);
    box.addButton(QMessageBox::Cancel);
    // The first choice is the default; with no choices only Cancel is shown.
    if (!buttons.isEmpty())
        box.setDefaultButton(qobject_cast<QPushButton *>(buttons.first()));
    box.exec();
    // The index of the pressed choice in choices; Cancel, or no button at all, gives -1, since
    // neither is in the list.
    return int(buttons.indexOf(box.clickedButton()));
}

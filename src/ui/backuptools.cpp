/*
 * Puts the two backup dialogs into the window's tools menu, each with its shortcut. Each entry
 * gets a factory that makes the dialog as a child of the window, deleted when it is closed, and a
 * callable run on the dialog: the backup list is refreshed, and the comparison starts a device
 * read.
 */
#include "ui/backuptools.h"

#include "ui/backupsdialog.h"
#include "ui/comparedialog.h"
#include "ui/toolsmenu.h"

#include <QCoreApplication>

void addBackupTools(ToolsMenu &tools, Form1 &form, QWidget *window)
{
    // Each dialog goes when it is closed, and a new one shows the backups as they are then.
    tools.addWindow<BackupsDialog>(
        QCoreApplication::translate("BackupTools", "Backups…"), QKeySequence(Qt::CTRL | Qt::Key_B),
        [&form, window] {
            auto *dialog = new BackupsDialog(form, window);
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            return dialog;
        },
        [](BackupsDialog &dialog) { dialog.refresh(); });
    tools.addWindow<CompareDialog>(
        QCoreApplication::translate("BackupTools", "Compare with device…"),
        QKeySequence(Qt::CTRL | Qt::Key_D),
        [&form, window] {
            auto *dialog = new CompareDialog(form, window);
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            return dialog;
        },
        [](CompareDialog &dialog) { dialog.compareWithDevice(); });
}

#include "ui/backuptools.h"

#include "ui/backupsdialog.h"
#include "ui/comparedialog.h"
#include "ui/toolsmenu.h"

#include <QCoreApplication>

namespace {

// One dialog of each kind at a time: asking again brings it to the front.
template <typename Dialog> Dialog *showOnce(Form1 &form, QWidget *window)
{
    auto *dialog = window->findChild<Dialog *>(QString(), Qt::FindDirectChildrenOnly);
    if (!dialog) {
        dialog = new Dialog(form, window);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
    }
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return dialog;
}

} // namespace

void addBackupTools(ToolsMenu &tools, Form1 &form, QWidget *window)
{
    tools.addTool(QCoreApplication::translate("BackupTools", "Backups…"),
                  QKeySequence(Qt::CTRL | Qt::Key_B),
                  [&form, window] { showOnce<BackupsDialog>(form, window)->refresh(); });
    tools.addTool(QCoreApplication::translate("BackupTools", "Compare with device…"),
                  QKeySequence(Qt::CTRL | Qt::Key_D),
                  [&form, window] { showOnce<CompareDialog>(form, window)->compareWithDevice(); });
}

/*
 * Builds a window model with no real ports. m_folder is declared first, so its path already exists
 * when Form1 is initialised with a port lister that returns no ports and a PortSet.ini inside that
 * temporary folder.
 */
#include "cli/offlinewindow.h"

#include "app/settingsfields.h"
#include "serial/systemserialline.h"

OfflineWindow::OfflineWindow()
    : m_line(createSystemSerialLine()),
      m_form({m_loop, *m_line, m_dialogs, m_folder.path(), [] { return QList<SystemPort>(); },
              m_folder.filePath(QStringLiteral("PortSet.ini"))})
{
    SettingsFields::fillLists(m_form);
}

Outcome OfflineWindow::saveSetupFile(const QString &path)
{
    // The path is queued as the answer to the next file dialog before Command5 is clicked. A click
    // that yields no outcome reads as Cancelled.
    m_dialogs.answerNextFileDialog(path);
    if (const std::optional<Outcome> saved =
            m_form.clickAndWait(m_form.Command5, Outcome::Operation::SaveFile))
        return *saved;
    return Outcome::of(Outcome::Operation::SaveFile, Outcome::Result::Cancelled);
}

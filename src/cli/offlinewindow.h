#pragma once

#include "app/form1.h"
#include "cli/consoledialogs.h"
#include "platform/qteventloop.h"
#include "serial/serialline.h"

#include <QTemporaryDir>

#include <memory>

// The window model without a port: no start-up looks for ports or reads the window's
// PortSet.ini (its own lives in a temporary folder), but its lists hold their items, so
// its fields take values as the window's do, and "Save file" saves them.
class OfflineWindow
{
public:
    OfflineWindow();

    Form1 &form() { return m_form; }
    // "Save file" to `path`.
    Outcome saveSetupFile(const QString &path);

private:
    QTemporaryDir m_folder;
    QtEventLoop m_loop;
    std::unique_ptr<SerialLine> m_line;
    ConsoleDialogs m_dialogs;
    Form1 m_form;
};

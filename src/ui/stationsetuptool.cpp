/*
 * Puts "Set up a station…" (Ctrl+N) under the Tools button and gives its offer that shortcut's
 * text; open() reuses the assistant while it exists.
 */
#include "ui/stationsetuptool.h"

#include "app/stationsetupoffer.h"
#include "ui/toolsmenu.h"

#include <QAction>

StationSetupTool::StationSetupTool(ToolsMenu &tools, Form1 &form, QWidget *window)
    : QObject(window), m_form(form), m_window(window)
{
    setObjectName(QStringLiteral("StationSetupTool"));
    m_action = tools.addTool(tr("Set up a station…"), QKeySequence(Qt::CTRL | Qt::Key_N),
                             [this] { open(); });
    m_offer =
        new StationSetupOffer(form, m_action->shortcut().toString(QKeySequence::NativeText), this);
}

StationSetupWizard *StationSetupTool::open()
{
    // m_open is a QPointer, so it turns null once the wizard deletes itself on close; the next
    // call builds a new one, with the current login test.
    if (!m_open) {
        m_open = new StationSetupWizard(m_form, m_window);
        m_open->setAttribute(Qt::WA_DeleteOnClose);
        if (m_loginTest)
            m_open->offerLoginTest(m_loginTest);
    }
    // Modal to the window: nothing is typed into its fields while the assistant asks.
    m_open->open();
    m_open->raise();
    m_open->activateWindow();
    return m_open;
}

#pragma once

#include "ui/stationsetupwizard.h"

#include <QObject>
#include <QPointer>

class Form1;
class QAction;
class ToolsMenu;

class StationSetupOffer;

// "Set up a station…" under the window's Tools button, and its offer in the status log
// after a read that finds a device with the factory's settings.
class StationSetupTool : public QObject
{
    Q_OBJECT
public:
    StationSetupTool(ToolsMenu &tools, Form1 &form, QWidget *window);

    // Opens the assistant, or brings the open one to the front.
    StationSetupWizard *open();
    // A test of the APRS-IS login that every assistant opened from now on offers on its
    // summary page.
    void setLoginTest(const StationSetupWizard::LoginTest &test) { m_loginTest = test; }

    QAction *action() const { return m_action; }
    const StationSetupOffer &offer() const { return *m_offer; }

private:
    Form1 &m_form;
    QWidget *m_window;
    QAction *m_action;
    StationSetupOffer *m_offer;
    StationSetupWizard::LoginTest m_loginTest;
    QPointer<StationSetupWizard> m_open;
};

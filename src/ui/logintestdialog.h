#pragma once

#include "app/setupvalues.h"
#include "aprs/aprsislogin.h"
#include "aprs/checks.h"

#include <QDialog>

#include <functional>

class Form1;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace Aprs {
class SettingsFindings;
}

// "Test APRS-IS login…": logs in to the Server of the window's fields as the gateway
// would, with its callsign and SSID, passcode and filter, and shows how it went. The
// test runs in the background (the window keeps answering, and the dialog can stay
// open), "Stop" ends it at once, and closing the dialog stops it too. What it found
// also goes beside the fields it concerns, the Server, the passcode and the filter,
// until one of the fields the login used changes.
class LoginTestDialog : public QDialog
{
    Q_OBJECT
public:
    LoginTestDialog(Form1 &form, Aprs::SettingsFindings &findings, QWidget *parent = nullptr);
    // A test of settings not (yet) in the window's fields, such as the set-up assistant's
    // choices: its findings go nowhere but into the dialog.
    LoginTestDialog(const SetupValues &values, QWidget *parent = nullptr);

    // A test with the values the window's fields hold now (or the values the dialog was
    // made with), unless one runs.
    void runTest();
    // The test itself, for a test of this dialog to shorten its time or give addresses.
    Aprs::AprsIsLogin &login() { return m_login; }

    QString statusText() const;
    QString detailsText() const;

signals:
    // A test ended, or could not start; the status says how.
    void testEnded();

protected:
    void done(int result) override;

private:
    void showState(Aprs::AprsIsLogin::State state);
    void showOutcome(const Aprs::LoginOutcome &outcome);
    void setRunning(bool running);

    // Where the values come from, and where the findings go (none for given values).
    std::function<SetupValues()> m_values;
    Form1 *m_form = nullptr;
    Aprs::SettingsFindings *m_findings = nullptr;
    Aprs::AprsIsLogin m_login;
    QList<Aprs::FieldValue> m_loginValues; // what the login's fields held at its start
    QLabel *m_server;
    QLabel *m_user;
    QLabel *m_filter;
    QLabel *m_status;
    QLabel *m_filterStatus;
    QPlainTextEdit *m_details;
    QPushButton *m_again;
    QPushButton *m_stop;
};

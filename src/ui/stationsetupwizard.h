#pragma once

#include "aprs/stationsetup.h"

#include <QWizard>

#include <functional>

class Form1;

class StationRolePage;
class StationCallsignPage;
class StationWherePage;
class StationNetworkPage;
class StationSummaryPage;

// "Set up a station…": a few pages that ask only what the user must decide (what the
// station is for, the callsign, where it stands, the network) and show what follows from
// it (Aprs::setUpStation), with a summary of every field it will set, old value against
// new, and the checks' findings. Finish puts the values into the window's fields as if
// typed (Aprs::enterStation); nothing is sent unless "Write to the device now" is ticked,
// which then runs the window's own "Write data", and "Apply" when a WiFi name was given.
// Cancel changes nothing.
class StationSetupWizard : public QWizard
{
    Q_OBJECT
public:
    // A test of the APRS-IS login with the chosen settings, offered on the summary page.
    using LoginTest = std::function<void(const Aprs::StationSetup &setup, QWidget *parent)>;

    explicit StationSetupWizard(Form1 &form, QWidget *parent = nullptr);

    // The answers as the pages hold them now, and the settings they make from the
    // window's fields as they stand.
    Aprs::StationAnswers answers() const;
    Aprs::StationSetup setup() const;
    // "Write to the device now" is ticked (and may be).
    bool writeNow() const;

    // Offers the login test on the summary page; without it the page offers none.
    void offerLoginTest(const LoginTest &test);

    void accept() override;

    // Finish's write: "Write data", then "Apply" when `apply` and the write succeeded.
    static void writeToDevice(Form1 &form, bool apply);

private:
    Form1 &m_form;
    StationRolePage *m_role;
    StationCallsignPage *m_callsign;
    StationWherePage *m_where;
    StationNetworkPage *m_network;
    StationSummaryPage *m_summary;
};

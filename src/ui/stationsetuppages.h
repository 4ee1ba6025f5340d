#pragma once

#include "aprs/stationsetup.h"

#include <QWizardPage>

#include <array>
#include <functional>

class Form1;
class PositionEntry;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

// The set-up assistant's pages. Each asks one thing and shows what follows from it; none
// touches the window's fields.

// What the station is for.
class StationRolePage : public QWizardPage
{
    Q_OBJECT
public:
    explicit StationRolePage(QWidget *parent = nullptr);
    Aprs::StationRole role() const;

private:
    void showChoices();

    QButtonGroup *m_roles;
    QLabel *m_choices;
};

// The callsign, its passcode, and a passcode the user has to check against it.
class StationCallsignPage : public QWizardPage
{
    Q_OBJECT
public:
    StationCallsignPage(const StationRolePage &role, const QString &callsign,
                        QWidget *parent = nullptr);
    QString callsign() const;

    void initializePage() override;
    bool isComplete() const override;

private:
    void follow();

    const StationRolePage &m_role;
    QLineEdit *m_callsign;
    QLabel *m_problem;
    QLabel *m_onTheAir;
    QLineEdit *m_passcode;
    QLineEdit *m_known;
    QLabel *m_knownCheck;
};

// Where the station stands, and the region, channel and server that follow from it.
class StationWherePage : public QWizardPage
{
    Q_OBJECT
public:
    StationWherePage(const StationRolePage &role, const QString &position,
                     QWidget *parent = nullptr);

    std::optional<double> latitude() const;
    std::optional<double> longitude() const;
    int ambiguity() const;
    int region() const;
    QString frequency() const;
    QString server() const;

    void initializePage() override;
    bool isComplete() const override;

    PositionEntry &entry() const { return *m_entry; }

private:
    void placeChanged();
    void regionPicked();
    void frequencyChanged();

    const StationRolePage &m_role;
    PositionEntry *m_entry;
    QPushButton *m_map;
    QComboBox *m_region;
    QLineEdit *m_frequency;
    QLabel *m_frequencyNote;
    QComboBox *m_server;
};

// The WiFi network and the address mode, with the network checks.
class StationNetworkPage : public QWizardPage
{
    Q_OBJECT
public:
    // The window's WiFi boxes, address mode and sixteen address boxes, to start from.
    StationNetworkPage(const Form1 &form, QWidget *parent = nullptr);

    QString wifiName() const;
    QString wifiPassword() const;
    bool staticAddress() const;
    std::array<QString, 16> addressOctets() const;

    bool isComplete() const override;

private:
    void follow();

    int m_wifiLimit;
    QLineEdit *m_wifiName;
    QLineEdit *m_wifiPassword;
    QLabel *m_wifiProblem;
    QRadioButton *m_dhcp;
    QRadioButton *m_static;
    std::array<QLineEdit *, 4> m_addresses; // address, mask, gateway, name server
    QLabel *m_networkFindings;
};

// Every field the assistant sets, old value against new, with the checks' findings.
class StationSummaryPage : public QWizardPage
{
    Q_OBJECT
public:
    StationSummaryPage(const Form1 &form, std::function<Aprs::StationSetup()> setup,
                       QWidget *parent = nullptr);

    void initializePage() override;
    bool writeNow() const;
    QTableWidget &table() const { return *m_table; }

    // Shows the login test's button; pressing it runs `test` with the settings chosen.
    void offerLoginTest(const std::function<void(const Aprs::StationSetup &, QWidget *)> &test);

private:
    const Form1 &m_form;
    std::function<Aprs::StationSetup()> m_setup;
    std::function<void(const Aprs::StationSetup &, QWidget *)> m_loginTest;
    QTableWidget *m_table;
    QCheckBox *m_writeNow;
    QLabel *m_writeNote;
    QPushButton *m_loginButton;
};

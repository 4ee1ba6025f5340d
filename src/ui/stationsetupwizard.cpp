#include "ui/stationsetupwizard.h"

#include "app/form1.h"
#include "setupfile/shownsettings.h"
#include "ui/stationsetuppages.h"

#include <QTimer>

using namespace Aprs;

StationSetupWizard::StationSetupWizard(Form1 &form, QWidget *parent) : QWizard(parent), m_form(form)
{
    setObjectName(QStringLiteral("StationSetupWizard"));
    setWindowTitle(tr("Set up a station"));
    // A station set up before starts from its own callsign and position; a device as it
    // left the factory starts from nothing, not from the factory's.
    const bool ownStation = !isFactoryCallsign(form.Text4.text());
    m_role = new StationRolePage(this);
    m_callsign = new StationCallsignPage(*m_role, ownStation ? form.Text4.text() : QString(), this);
    m_where = new StationWherePage(*m_role, ownStation ? form.Text8.text() : QString(), this);
    m_network = new StationNetworkPage(form, this);
    m_summary = new StationSummaryPage(
        form, [this] { return setup(); }, this);
    for (QWizardPage *page :
         std::initializer_list<QWizardPage *>{m_role, m_callsign, m_where, m_network, m_summary}) {
        page->setAccessibleName(page->title()); // announced as the page changes
        addPage(page);
    }
    // Room for the summary's four columns of values beside the field names.
    resize(sizeHint().expandedTo(QSize(760, 620)));
}

StationAnswers StationSetupWizard::answers() const
{
    StationAnswers answers;
    answers.role = m_role->role();
    answers.callsign = m_callsign->callsign();
    answers.latitude = m_where->latitude().value_or(0);
    answers.longitude = m_where->longitude().value_or(0);
    answers.ambiguity = m_where->ambiguity();
    answers.region = m_where->region();
    answers.frequency = m_where->frequency();
    answers.server = m_where->server();
    answers.staticAddress = m_network->staticAddress();
    if (answers.staticAddress)
        answers.addressOctets = m_network->addressOctets();
    answers.wifiName = m_network->wifiName();
    answers.wifiPassword = m_network->wifiPassword();
    return answers;
}

StationSetup StationSetupWizard::setup() const
{
    return setUpStation(answers(), shownSettings(m_form));
}

bool StationSetupWizard::writeNow() const
{
    return m_summary->writeNow();
}

void StationSetupWizard::offerLoginTest(const LoginTest &test)
{
    m_summary->offerLoginTest(test);
}

void StationSetupWizard::accept()
{
    const StationSetup chosen = setup();
    const bool write = writeNow();
    enterStation(m_form, chosen);
    QWizard::accept();
    if (!write)
        return;
    // Once the assistant has closed, as the user would press the buttons.
    Form1 *form = &m_form;
    const bool apply = !chosen.wifiName.isEmpty();
    QTimer::singleShot(0, form, [form, apply] { writeToDevice(*form, apply); });
}

void StationSetupWizard::writeToDevice(Form1 &form, bool apply)
{
    if (!form.Command7.isEnabled())
        return; // a press would do nothing, and no outcome would come to wait for
    const std::optional<Outcome> written =
        form.clickAndWait(form.Command7, Outcome::Operation::Write);
    if (apply && written && written->succeeded())
        form.clickAndWait(form.Command8, Outcome::Operation::Wifi);
}

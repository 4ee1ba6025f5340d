/*
 * Runs an APRS-IS login test and shows it: the dialog turns setup values into a login request,
 * starts the background login and fills its labels from the login's state changes and then its
 * outcome. The values come from a function chosen by the constructor, either a fixed copy or the
 * form's shown settings read again at each test. Only the constructor taking the form sets the
 * form and findings pointers. With them, each outcome, or a failure to build a request, replaces
 * the findings beside the fields, paired with what the login's fields held when the test began.
 * Closing the dialog cancels the login.
 */
#include "ui/logintestdialog.h"

#include "app/form1.h"
#include "app/settingstable.h"
#include "aprs/loginreport.h"
#include "aprs/settingsfindings.h"
#include "setupfile/shownsettings.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The fields a login uses: its findings stand while they keep the values it used.
const QStringList loginFields{QStringLiteral("Combo3"), QStringLiteral("Text4"),
                              QStringLiteral("Combo5"), QStringLiteral("Text5"),
                              QStringLiteral("Text11")};

// Plain-text format keeps server names and field values from being read as rich text, and
// selection lets the user copy them.
QLabel *valueLabel(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

// Delegates with empty values, then replaces the value source so each run, "Test again" included,
// reads the fields as they are at that moment. Only the addresses of form and findings are kept,
// so both must outlive the dialog.
LoginTestDialog::LoginTestDialog(Form1 &form, Aprs::SettingsFindings &findings, QWidget *parent)
    : LoginTestDialog(SetupValues(), parent)
{
    m_values = [&form] { return shownSettings(form); };
    m_form = &form;
    m_findings = &findings;
}

// The value source holds a copy of values, so later changes to the caller's object do not reach
// the test. The labels and text area are children of the dialog and are deleted with it.
LoginTestDialog::LoginTestDialog(const SetupValues &values, QWidget *parent)
    : QDialog(parent), m_values([values] { return values; }), m_login(this),
      m_server(valueLabel(QStringLiteral("LoginTestServer"), this)),
      m_user(valueLabel(QStringLiteral("LoginTestUser"), this)),
      m_filter(valueLabel(QStringLiteral("LoginTestFilter"), this)),
      m_status(valueLabel(QStringLiteral("LoginTestStatus"), this)),
      m_filterStatus(valueLabel(QStringLiteral("LoginTestFilterStatus"), this)),
      m_details(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("LoginTestDialog"));
    setWindowTitle(tr("Test APRS-IS login"));
    setModal(false);
    resize(640, 380);

    auto *fields = new QFormLayout;
    fields->addRow(tr("Server:"), m_server);
    fields->addRow(tr("Login:"), m_user);
    fields->addRow(tr("Filter:"), m_filter);
    // The labels' texts are what assistive technology reads; the descriptions say what
    // they are.
    m_server->setAccessibleDescription(tr("The server and port the test logs in to"));
    m_user->setAccessibleDescription(tr("The callsign, SSID and passcode the test logs in with"));
    m_filter->setAccessibleDescription(tr("The filter the test sends"));

    QFont bold = m_status->font();
    bold.setBold(true);
    m_status->setFont(bold);
    m_status->setWordWrap(true);
    m_status->setAccessibleDescription(tr("What the test is doing, then whether the server "
                                          "was reached and whether it verified the passcode"));
    m_filterStatus->setWordWrap(true);
    m_filterStatus->setAccessibleDescription(tr("What the server made of the filter"));

    m_details->setObjectName(QStringLiteral("LoginTestDetails"));
    m_details->setReadOnly(true);
    m_details->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_details->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_details->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_details->setAccessibleName(tr("Login test steps"));
    m_details->setAccessibleDescription(tr("Each address tried, what the server said and the "
                                           "line sent"));

    auto *buttons = new QDialogButtonBox(this);
    m_again = buttons->addButton(tr("Test &again"), QDialogButtonBox::ActionRole);
    m_again->setObjectName(QStringLiteral("LoginTestAgain"));
    m_again->setAccessibleDescription(tr("Logs in again with the values the fields hold now"));
    m_stop = buttons->addButton(tr("&Stop"), QDialogButtonBox::ActionRole);
    m_stop->setObjectName(QStringLiteral("LoginTestStop"));
    m_stop->setAccessibleDescription(tr("Ends the test under way and closes its connection"));
    QPushButton *close = buttons->addButton(QDialogButtonBox::Close);
    // With auto-default off, focusing a button does not make it the default, so Enter does not
    // start, stop or close a test.
    for (QPushButton *button : {m_again, m_stop, close})
        button->setAutoDefault(false);
    connect(m_again, &QPushButton::clicked, this, &LoginTestDialog::runTest);
    connect(m_stop, &QPushButton::clicked, &m_login, &Aprs::AprsIsLogin::cancel);
    // The Close button rejects the dialog, which passes through done() and cancels a running
    // login.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(m_status);
    layout->addWidget(m_filterStatus);
    layout->addWidget(m_details, 1);
    layout->addWidget(buttons);

    connect(&m_login, &Aprs::AprsIsLogin::stateChanged, this, &LoginTestDialog::showState);
    connect(&m_login, &Aprs::AprsIsLogin::finished, this, &LoginTestDialog::showOutcome);
    // A fresh dialog offers "Test again" and keeps "Stop" disabled until a test starts.
    setRunning(false);
}

void LoginTestDialog::runTest()
{
    // A request while a login is running is ignored, so there is only ever one test at a time.
    if (m_login.isRunning())
        return;
    m_details->clear();
    m_filterStatus->clear();
    QString problem;
    // No request comes back when the values cannot make one; problem then says why and goes into
    // the status.
    const std::optional<Aprs::LoginRequest> request = Aprs::loginRequestFor(m_values(), &problem);
    if (!request) {
        m_server->setText(QString());
        m_user->setText(QString());
        m_filter->setText(QString());
        m_status->setText(tr("Cannot test the login: %1").arg(problem));
        // The findings beside the fields are emptied, not left from an earlier test, when the
        // values cannot even form a login.
        if (m_findings)
            m_findings->setOutsideFindings({}, {});
        // Emitted although no login ran, so whoever waits on the test learns that it ended.
        emit testEnded();
        return;
    }
    m_server->setText(tr("%1, port %2").arg(request->host).arg(request->port));
    m_user->setText(tr("%1, passcode %2").arg(request->login, request->passcode));
    m_filter->setText(request->filter.isEmpty() ? tr("none") : request->filter);
    m_loginValues.clear();
    // The snapshot is taken only with a form; for given values the list stays empty, as those
    // findings go nowhere.
    for (const QString &field : loginFields) {
        if (m_form)
            m_loginValues << Aprs::FieldValue{field, SettingsTable::shown(*m_form, field)};
    }
    // The buttons switch to the running state before the login starts.
    setRunning(true);
    m_login.start(*request);
}

void LoginTestDialog::showState(Aprs::AprsIsLogin::State state)
{
    const QString text = Aprs::loginStateText(state, m_login.request(), m_login.address());
    // States that have no text of their own leave the previous status showing.
    if (!text.isEmpty())
        m_status->setText(text);
}

void LoginTestDialog::showOutcome(const Aprs::LoginOutcome &outcome)
{
    // The summaries use the request the login was started with, not fresh values, so they describe
    // what was actually sent even if the fields have changed meanwhile.
    const Aprs::LoginRequest &request = m_login.request();
    setRunning(false);
    m_status->setText(Aprs::loginSummary(request, outcome));
    m_filterStatus->setText(Aprs::filterSummary(request, outcome));
    m_details->setPlainText(Aprs::loginDetails(request, outcome).join(QLatin1Char('\n')));
    // Beside the fields, for as long as the login's fields keep the values it used; a
    // cancelled test found nothing and takes earlier findings away.
    if (m_findings)
        m_findings->setOutsideFindings(Aprs::loginFindings(request, outcome), m_loginValues);
    emit testEnded();
}

void LoginTestDialog::setRunning(bool running)
{
    m_again->setEnabled(!running);
    m_stop->setEnabled(running);
}

QString LoginTestDialog::statusText() const
{
    return m_status->text();
}

QString LoginTestDialog::detailsText() const
{
    return m_details->toPlainText();
}

// Every way of closing the dialog passes through here, so the connection is cancelled before the
// dialog goes away; cancel is called whether or not a test runs.
void LoginTestDialog::done(int result)
{
    m_login.cancel();
    QDialog::done(result);
}

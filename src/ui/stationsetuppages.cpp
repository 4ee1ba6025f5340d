/*
 * Builds the five pages of the station set-up assistant: role, callsign, position with channel and
 * server, network, and a summary. Each page reads its own widgets. Each re-runs its own
 * derivations whenever an input changes, then emits completeChanged so the wizard re-asks
 * isComplete before enabling Next. The callsign and position pages keep a reference to the role
 * page and read role() when entered, so they follow the latest choice. The summary page gets its
 * StationSetup from a supplied function and compares it with the window's fields; it only reads
 * the window, never writes to it.
 */
#include "ui/stationsetuppages.h"

#include "app/form1.h"
#include "app/settingsfields.h"
#include "aprs/channels.h"
#include "aprs/checks.h"
#include "aprs/passcode.h"
#include "aprs/symbols.h"
#include "ui/positionentry.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Aprs;

namespace {

// A label for what follows from an answer: selectable, wrapped, read with the page.
QLabel *followingLabel(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return label;
}

// A label that says what is wrong with an answer, in a colour of its own besides its words.
QLabel *problemLabel(const QString &name, QWidget *parent)
{
    QLabel *label = followingLabel(name, parent);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0xB0, 0x20, 0x20));
    label->setPalette(palette);
    return label;
}

// A row of a form: the label's shortcut reaches the field, whose accessible name is the
// label's text.
void addLabelledRow(QFormLayout *form, const QString &text, QWidget *field)
{
    auto *label = new QLabel(text, field->parentWidget());
    label->setBuddy(field);
    // The accessible name drops the '&' mnemonic marker, so "&Callsign" is announced as "Callsign"
    // while the label still carries the Alt shortcut.
    field->setAccessibleName(QString(text).remove(QLatin1Char('&')));
    form->addRow(label, field);
}

// Keeps only Warning-severity findings, one per line, and drops the rest; no warnings gives an
// empty text, which callers use to hide their problem label.
QString warningsText(const QList<Finding> &findings)
{
    QStringList lines;
    for (const Finding &finding : findings) {
        if (finding.severity == Finding::Severity::Warning)
            lines << finding.text;
    }
    return lines.join(QLatin1Char('\n'));
}

// The symbol's two characters and its name: "I& Internet gateway, two-way".
QString symbolText(QChar table, QChar code)
{
    const QString written = QString(table) + code;
    const Aprs::Symbol *known = findSymbol(table, code);
    // When findSymbol knows no such pair, only the two characters are shown.
    return known ? QStringLiteral("%1 %2").arg(written, symbolName(*known)) : written;
}

// An address row as one dotted text, and back into its four boxes.
QString dotted(const std::array<QString, 16> &octets, int row)
{
    // Row r covers boxes r*4 to r*4+3, so row 2 (gateway) joins boxes 8, 9, 10 and 11 as
    // "a.b.c.d".
    QStringList parts;
    for (int i = row * 4; i < row * 4 + 4; ++i)
        parts << octets[i];
    return parts.join(QLatin1Char('.'));
}

// A text that is not four parts goes whole into the first box, so the checks judge it.
void splitDotted(const QString &text, std::array<QString, 16> &octets, int row)
{
    QStringList parts = text.trimmed().split(QLatin1Char('.'));
    if (parts.size() != 4)
        parts = QStringList{text.trimmed(), QString(), QString(), QString()};
    for (int i = 0; i < 4; ++i)
        octets[row * 4 + i] = parts.at(i).trimmed();
}

} // namespace

// ---- role -----------------------------------------------------------------------------

StationRolePage::StationRolePage(QWidget *parent)
    : QWizardPage(parent), m_roles(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("StationRolePage"));
    setTitle(tr("What is the station for?"));
    setSubTitle(tr("This decides its SSID, its symbol on the map, the path of what it sends "
                   "and whether it repeats what it hears."));
    auto *box = new QVBoxLayout(this);
    // Ids count up from 0 in the order of stationRoles(), so a button's id is its index there,
    // which role() relies on.
    int id = 0;
    for (const RoleChoice &choice : stationRoles()) {
        auto *button = new QRadioButton(roleName(choice), this);
        button->setObjectName(QStringLiteral("role_%1").arg(QLatin1String(choice.key)));
        button->setAccessibleName(roleName(choice));
        button->setAccessibleDescription(roleDescription(choice));
        m_roles->addButton(button, id++);
        box->addWidget(button);
        QLabel *description = followingLabel(QString(), this);
        description->setText(roleDescription(choice));
        description->setTextInteractionFlags(Qt::NoTextInteraction);
        description->setContentsMargins(24, 0, 0, 4);
        box->addWidget(description);
    }
    // The first role starts checked. This happens before the idToggled connection below, so the
    // explicit showChoices call at the end fills the label for it.
    m_roles->button(0)->setChecked(true);
    box->addSpacing(8);
    m_choices = followingLabel(QStringLiteral("roleChoices"), this);
    m_choices->setAccessibleName(tr("What the role decides"));
    box->addWidget(m_choices);
    box->addStretch(1);
    // idToggled fires for the button losing its check and for the one gaining it; reacting only to
    // the checked one updates the label once per change.
    connect(m_roles, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            showChoices();
    });
    showChoices();
}

StationRole StationRolePage::role() const
{
    // checkedId is -1 when no button is checked; clamping to 0 then falls back to the first role.
    return stationRoles().at(std::max(0, m_roles->checkedId())).role;
}

void StationRolePage::showChoices()
{
    // One line each for SSID, symbol, path and DIGI; a Filter line is added only when the role has
    // a filter.
    const RoleChoice &choice = roleChoice(role());
    QStringList lines{tr("SSID: %1").arg(choice.ssid),
                      tr("Symbol: %1").arg(symbolText(choice.symbolTable, choice.symbolCode)),
                      tr("Path: %1").arg(QLatin1String(choice.path))};
    lines << (choice.digi ? tr("DIGI: on, answering %1").arg(QLatin1String(choice.alias))
                          : tr("DIGI: off"));
    if (choice.filter)
        lines << tr("Filter: %1").arg(QLatin1String(choice.filter));
    m_choices->setText(lines.join(QLatin1Char('\n')));
}

// ---- callsign -------------------------------------------------------------------------

StationCallsignPage::StationCallsignPage(const StationRolePage &role, const QString &callsign,
                                         QWidget *parent)
    : QWizardPage(parent), m_role(role)
{
    setObjectName(QStringLiteral("StationCallsignPage"));
    setTitle(tr("Your callsign"));
    setSubTitle(tr("Type it once: the SSID follows from what the station is for, and the "
                   "APRS-IS passcode is computed from it."));
    auto *form = new QFormLayout(this);
    m_callsign = new QLineEdit(this);
    m_callsign->setObjectName(QStringLiteral("callsign"));
    // Only the base callsign is typed, up to six letters or digits; the SSID comes from the role.
    m_callsign->setMaxLength(6);
    m_callsign->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[A-Za-z0-9]{0,6}")), m_callsign));
    addLabelledRow(form, tr("&Callsign"), m_callsign);
    m_problem = problemLabel(QStringLiteral("callsignProblem"), this);
    form->addRow(QString(), m_problem);
    m_onTheAir = followingLabel(QStringLiteral("onTheAir"), this);
    form->addRow(tr("On the air"), m_onTheAir);
    m_passcode = new QLineEdit(this);
    m_passcode->setObjectName(QStringLiteral("passcode"));
    m_passcode->setReadOnly(true);
    addLabelledRow(form, tr("APRS-IS &passcode"), m_passcode);
    m_known = new QLineEdit(this);
    m_known->setObjectName(QStringLiteral("knownPasscode"));
    m_known->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("-?[0-9]{0,5}")), m_known));
    m_known->setPlaceholderText(tr("Optional: to check one you already have"));
    addLabelledRow(form, tr("Passcode you already &have"), m_known);
    m_knownCheck = followingLabel(QStringLiteral("passcodeCheck"), this);
    form->addRow(QString(), m_knownCheck);

    // textEdited fires only for user edits, not for setText, so the uppercase rewrite here does
    // not call itself again. setText would move the cursor to the end, hence it is put back.
    connect(m_callsign, &QLineEdit::textEdited, this, [this](const QString &text) {
        // Callsigns are written in capitals; the cursor stays where it was.
        const int cursor = m_callsign->cursorPosition();
        m_callsign->setText(text.toUpper());
        m_callsign->setCursorPosition(cursor);
    });
    connect(m_callsign, &QLineEdit::textChanged, this, &StationCallsignPage::follow);
    connect(m_known, &QLineEdit::textChanged, this, &StationCallsignPage::follow);
    // Set programmatically, so textEdited does not fire and the uppercasing is done here directly.
    m_callsign->setText(callsign.trimmed().toUpper());
    // Runs once more in case setText emitted no textChanged, for instance when the starting
    // callsign is empty, so the labels and completeness are set either way.
    follow();
}

QString StationCallsignPage::callsign() const
{
    return m_callsign->text().trimmed().toUpper();
}

void StationCallsignPage::initializePage()
{
    follow(); // the role may have changed the SSID
}

bool StationCallsignPage::isComplete() const
{
    // Complete when a callsign is typed and checkCallsign reports no warning for it.
    return !callsign().isEmpty() && !hasWarning(checkCallsign(callsign()));
}

void StationCallsignPage::follow()
{
    const QString call = callsign();
    // The on-the-air name and the passcode stay blank until the callsign is usable.
    const bool usable = isComplete();
    m_problem->setText(call.isEmpty() ? QString() : warningsText(checkCallsign(call)));
    m_problem->setVisible(!m_problem->text().isEmpty());
    const int ssid = roleChoice(m_role.role()).ssid;
    // A callsign AB1CD under a role whose SSID is 10 shows "AB1CD-10".
    m_onTheAir->setText(usable ? QStringLiteral("%1-%2").arg(call).arg(ssid) : QString());
    const QString computed = usable ? QString::number(passcode(call)) : QString();
    m_passcode->setText(computed);

    const QString known = m_known->text().trimmed();
    // The typed passcode is compared as text with the computed one, and only once the callsign is
    // usable. An empty entry shows nothing.
    if (known.isEmpty() || !usable)
        m_knownCheck->clear();
    else if (known == computed)
        m_knownCheck->setText(tr("It matches: this is the passcode of %1.").arg(call));
    else
        m_knownCheck->setText(
            tr("This is not the passcode of %1: the assistant puts in %2.").arg(call, computed));
    // Emitted after each change, so the wizard re-queries isComplete and updates Next.
    emit completeChanged();
}

// ---- where ----------------------------------------------------------------------------

StationWherePage::StationWherePage(const StationRolePage &role, const QString &position,
                                   QWidget *parent)
    : QWizardPage(parent), m_role(role)
{
    setObjectName(QStringLiteral("StationWherePage"));
    setTitle(tr("Where is the station?"));
    setSubTitle(tr("Type its position as you know it. The usual APRS frequency and the "
                   "APRS-IS server follow from it."));
    auto *outer = new QVBoxLayout(this);
    m_entry = new PositionEntry(PositionEntry::Place | PositionEntry::Preview, 0, this);
    outer->addWidget(m_entry);
    m_map = new QPushButton(tr("Show on &map"), this);
    m_map->setObjectName(QStringLiteral("showOnMap"));
    auto *mapRow = new QHBoxLayout;
    mapRow->addStretch(1);
    mapRow->addWidget(m_map);
    outer->addLayout(mapRow);

    auto *form = new QFormLayout;
    outer->addLayout(form);
    m_region = new QComboBox(this);
    m_region->setObjectName(QStringLiteral("region"));
    for (const StationRegion &region : stationRegions())
        m_region->addItem(regionName(region));
    // No region is selected at first: index -1 until the position places one or the user picks
    // one, which regionPicked ignores.
    m_region->setCurrentIndex(-1);
    addLabelledRow(form, tr("&Region"), m_region);
    m_frequency = new QLineEdit(this);
    m_frequency->setObjectName(QStringLiteral("frequency"));
    m_frequency->setMaxLength(8); // as "Tx/Rx" holds it
    addLabelledRow(form, tr("Fre&quency (MHz)"), m_frequency);
    m_frequencyNote = followingLabel(QStringLiteral("frequencyNote"), this);
    form->addRow(QString(), m_frequencyNote);
    m_server = new QComboBox(this);
    m_server->setObjectName(QStringLiteral("server"));
    m_server->setEditable(true);
    // A typed server stays as edit text and is not added to the list; server() reads the current
    // text either way.
    m_server->setInsertPolicy(QComboBox::NoInsert);
    // Several regions can share a server, so each address is listed once.
    for (const StationRegion &region : stationRegions()) {
        if (m_server->findText(QLatin1String(region.server)) < 0)
            m_server->addItem(QLatin1String(region.server));
    }
    // Leaves the server text empty until a region fills it or the user types one.
    m_server->setCurrentIndex(-1);
    addLabelledRow(form, tr("APRS-IS &server"), m_server);
    outer->addStretch(1);

    connect(m_map, &QPushButton::clicked, m_entry, &PositionEntry::showOnMap);
    connect(m_entry, &PositionEntry::changed, this, &StationWherePage::placeChanged);
    connect(m_region, &QComboBox::currentIndexChanged, this, &StationWherePage::regionPicked);
    connect(m_frequency, &QLineEdit::textChanged, this, &StationWherePage::frequencyChanged);
    // A typed or filled-in server only changes completeness; nothing else follows from it.
    connect(m_server, &QComboBox::currentTextChanged, this, &StationWherePage::completeChanged);

    // Text that draftFromText cannot read is ignored and the entry starts empty.
    if (!position.trimmed().isEmpty()) {
        bool read = false;
        const PositionDraft draft = draftFromText(position, &read);
        if (read)
            m_entry->setDraft(draft);
    }
    // placeChanged may select a region from the position, which through currentIndexChanged fills
    // the frequency and server. frequencyChanged then makes sure the note is set even when no
    // region was selected.
    placeChanged();
    frequencyChanged();
}

std::optional<double> StationWherePage::latitude() const
{
    return m_entry->result().latitude;
}

std::optional<double> StationWherePage::longitude() const
{
    return m_entry->result().longitude;
}

int StationWherePage::ambiguity() const
{
    // Ambiguity comes from the draft as typed, while the coordinates come from the parsed result.
    return m_entry->draft().ambiguity;
}

int StationWherePage::region() const
{
    return m_region->currentIndex();
}

QString StationWherePage::frequency() const
{
    return m_frequency->text().trimmed();
}

QString StationWherePage::server() const
{
    return m_server->currentText().trimmed();
}

// The preview shows the report the assistant puts in: the role's symbol, nothing after it.
void StationWherePage::initializePage()
{
    const RoleChoice &role = roleChoice(m_role.role());
    PositionDraft draft = m_entry->draft();
    draft.messaging = false;
    // When isOverlay holds for the role's table character, the draft uses the '\\' table with that
    // character as overlay. Otherwise the table is used as it is, with no overlay.
    draft.symbolTable = isOverlay(role.symbolTable) ? QLatin1Char('\\') : role.symbolTable;
    draft.overlay = isOverlay(role.symbolTable) ? role.symbolTable : QChar();
    draft.symbolCode = role.symbolCode;
    // PHG, course and speed, and the comment are cleared, so the preview shows only position and
    // symbol.
    draft.withPhg = false;
    draft.courseSpeed.reset();
    draft.comment.clear();
    m_entry->setDraft(draft);
}

bool StationWherePage::isComplete() const
{
    // Needs a readable position, a frequency with no warnings from checkFrequency, and a server.
    return m_entry->result().ok() && !frequency().isEmpty() &&
           !hasWarning(checkFrequency(frequency())) && !server().isEmpty();
}

// A point in another region brings that region's channel and server.
void StationWherePage::placeChanged()
{
    const PositionResult &result = m_entry->result();
    // Showing on a map needs both coordinates.
    m_map->setEnabled(result.latitude && result.longitude);
    if (result.latitude && result.longitude) {
        const int region = regionAt(*result.latitude, *result.longitude);
        // The region is changed only when the point falls in a different one. Moving within a
        // region therefore keeps a frequency or server the user typed.
        if (region != m_region->currentIndex())
            m_region->setCurrentIndex(region);
    }
    emit completeChanged();
}

void StationWherePage::regionPicked()
{
    const int index = m_region->currentIndex();
    // -1 means no region is selected, so there is nothing to fill in.
    if (index < 0)
        return;
    const StationRegion &region = stationRegions().at(index);
    // setText emits textChanged only when the text differs, so frequencyChanged is also called
    // below. This refreshes the note even when the new region's frequency equals the old text, for
    // example when both are empty.
    m_frequency->setText(regionFrequency(region));
    // setEditText emits currentTextChanged, which re-checks completeness.
    m_server->setEditText(QLatin1String(region.server));
    frequencyChanged();
}

void StationWherePage::frequencyChanged()
{
    const QString typed = frequency();
    // An empty frequency is not checked, so it produces no warnings.
    const QList<Finding> findings = typed.isEmpty() ? QList<Finding>() : checkFrequency(typed);
    QString note = warningsText(findings);
    if (typed.isEmpty() && m_region->currentIndex() >= 0)
        note = tr("No usual APRS channel is known here: type the one used where you are.");
    else if (const std::optional<Channel> channel =
                 note.isEmpty() ? channelAt(typed.toDouble()) : std::nullopt)
        note = tr("The usual APRS channel: %1").arg(channelDescription(*channel));
    else if (note.isEmpty() && !typed.isEmpty())
        note = tr("Not a usual APRS channel: check that it is the one used where you are.");
    m_frequencyNote->setText(note);
    emit completeChanged();
}

// ---- network --------------------------------------------------------------------------

StationNetworkPage::StationNetworkPage(const Form1 &form, QWidget *parent)
    : QWizardPage(parent), m_wifiLimit(form.Text34.maxLength())
{
    setObjectName(QStringLiteral("StationNetworkPage"));
    setTitle(tr("Network"));
    setSubTitle(tr("The WiFi network the device joins, and how it gets its address. Leave the "
                   "WiFi name empty to keep what the device has."));
    auto *layout = new QFormLayout(this);
    m_wifiName = new QLineEdit(form.Text34.text(), this);
    m_wifiName->setObjectName(QStringLiteral("wifiName"));
    m_wifiName->setMaxLength(m_wifiLimit);
    addLabelledRow(layout, tr("WiFi na&me"), m_wifiName);
    m_wifiPassword = new QLineEdit(form.Text33.text(), this);
    m_wifiPassword->setObjectName(QStringLiteral("wifiPassword"));
    m_wifiPassword->setMaxLength(form.Text33.maxLength());
    addLabelledRow(layout, tr("WiFi pass&word"), m_wifiPassword);
    m_wifiProblem = problemLabel(QStringLiteral("wifiProblem"), this);
    layout->addRow(QString(), m_wifiProblem);

    m_dhcp = new QRadioButton(tr("Address from the network (D&HCP)"), this);
    m_dhcp->setObjectName(QStringLiteral("dhcp"));
    m_static = new QRadioButton(tr("S&tatic address"), this);
    m_static->setObjectName(QStringLiteral("staticAddress"));
    layout->addRow(m_dhcp);
    layout->addRow(m_static);

    // The window's boxes when they hold an address, else the defaults.
    std::array<QString, 16> octets;
    const SetupValues defaults = defaultSettings();
    for (int i = 0; i < 16; ++i) {
        const QString shown = form.addressBoxes[i]->text().trimmed();
        // Each box falls back on its own, so a row can mix the window's octets with default ones.
        octets[i] = shown.isEmpty() ? defaults.addressOctets[i] : shown;
    }
    const QString rowLabels[4] = {tr("&Address"), tr("Mas&k"), tr("&Gateway"), tr("&DNS")};
    const char *names[4] = {"address", "mask", "gateway", "dns"};
    for (int row = 0; row < 4; ++row) {
        m_addresses[row] = new QLineEdit(dotted(octets, row), this);
        m_addresses[row]->setObjectName(QLatin1String(names[row]));
        addLabelledRow(layout, rowLabels[row], m_addresses[row]);
        connect(m_addresses[row], &QLineEdit::textChanged, this, &StationNetworkPage::follow);
    }
    m_networkFindings = problemLabel(QStringLiteral("networkFindings"), this);
    layout->addRow(QString(), m_networkFindings);

    // The second address-mode item means static; any other text in Combo2 starts the page on DHCP.
    const bool staticNow = form.Combo2.text() == SettingsFields::addressModeItems().at(1);
    (staticNow ? m_static : m_dhcp)->setChecked(true);
    for (QLineEdit *edit : {m_wifiName, m_wifiPassword})
        connect(edit, &QLineEdit::textChanged, this, &StationNetworkPage::follow);
    // Connected after the initial check, so follow runs once, explicitly, at the end of
    // construction.
    connect(m_static, &QRadioButton::toggled, this, &StationNetworkPage::follow);
    follow();
}

QString StationNetworkPage::wifiName() const
{
    return m_wifiName->text();
}

QString StationNetworkPage::wifiPassword() const
{
    return m_wifiPassword->text();
}

bool StationNetworkPage::staticAddress() const
{
    return m_static->isChecked();
}

std::array<QString, 16> StationNetworkPage::addressOctets() const
{
    std::array<QString, 16> octets;
    for (int row = 0; row < 4; ++row)
        splitDotted(m_addresses[row]->text(), octets, row);
    return octets;
}

bool StationNetworkPage::isComplete() const
{
    // Any WiFi problem text blocks the page, whatever the address mode.
    if (!wifiProblem(wifiName(), wifiPassword(), m_wifiLimit).isEmpty())
        return false;
    // Under DHCP the address rows are not checked at all; under static they are checked as the
    // static mode would be.
    return !staticAddress() ||
           !hasWarning(checkNetwork(SettingsFields::addressModeItems().at(1), addressOctets()));
}

void StationNetworkPage::follow()
{
    m_wifiProblem->setText(wifiProblem(wifiName(), wifiPassword(), m_wifiLimit));
    m_wifiProblem->setVisible(!m_wifiProblem->text().isEmpty());
    for (QLineEdit *edit : m_addresses)
        edit->setEnabled(staticAddress());
    QStringList findings;
    if (staticAddress()) {
        // Each finding once, with the row it is in.
        const QString rows[4] = {tr("Address"), tr("Mask"), tr("Gateway"), tr("DNS")};
        for (const Finding &finding :
             checkNetwork(SettingsFields::addressModeItems().at(1), addressOctets())) {
            // The number after the field name's first four characters gives the row. 17 gives
            // (17-13)/4 = 1, the Mask row, and 28 gives 3, DNS. A name with no number there reads
            // 0, giving (0-13)/4 = -3, which the clamp turns into the Address row.
            const int row = (finding.field.mid(4).toInt() - 13) / 4;
            const QString line = tr("%1: %2").arg(rows[std::clamp(row, 0, 3)], finding.text);
            // Boxes of one row often give the same finding, so each row's text is listed once.
            if (!findings.contains(line))
                findings << line;
        }
    }
    m_networkFindings->setText(findings.join(QLatin1Char('\n')));
    m_networkFindings->setVisible(!findings.isEmpty());
    emit completeChanged();
}

// ---- summary --------------------------------------------------------------------------

StationSummaryPage::StationSummaryPage(const Form1 &form, std::function<StationSetup()> setup,
                                       QWidget *parent)
    : QWizardPage(parent), m_form(form), m_setup(std::move(setup))
{
    setObjectName(QStringLiteral("StationSummaryPage"));
    setTitle(tr("Summary"));
    setSubTitle(tr("Every field the assistant sets: its value in the window now, and after "
                   "Finish."));
    auto *box = new QVBoxLayout(this);
    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("summary"));
    m_table->setAccessibleName(tr("Fields the assistant sets"));
    m_table->setColumnCount(5);
    m_table->setHorizontalHeaderLabels(
        {tr("Field"), tr("Changes"), tr("Now"), tr("After"), tr("Checks")});
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setWordWrap(false);
    // Tab leaves the table for the tick below it.
    m_table->setTabKeyNavigation(false);
    box->addWidget(m_table, 1);
    QLabel *nothingSent = followingLabel(QStringLiteral("nothingSent"), this);
    nothingSent->setText(tr("Finish puts the new values into the window's fields. Nothing is sent "
                            "to the device until you press \"Write data\", or tick this:"));
    box->addWidget(nothingSent);

    m_writeNow = new QCheckBox(tr("&Write to the device now"), this);
    m_writeNow->setObjectName(QStringLiteral("writeNow"));
    box->addWidget(m_writeNow);
    m_writeNote = followingLabel(QStringLiteral("writeNote"), this);
    m_writeNote->setContentsMargins(24, 0, 0, 0);
    box->addWidget(m_writeNote);

    // Where a test of the APRS-IS login can be offered.
    m_loginButton = new QPushButton(tr("&Test APRS-IS login…"), this);
    m_loginButton->setObjectName(QStringLiteral("loginTest"));
    // Hidden until offerLoginTest receives a non-empty test.
    m_loginButton->hide();
    auto *loginRow = new QHBoxLayout;
    loginRow->addWidget(m_loginButton);
    loginRow->addStretch(1);
    box->addLayout(loginRow);
    connect(m_loginButton, &QPushButton::clicked, this, [this] {
        // m_loginTest may be empty, and calling an empty std::function would throw.
        if (m_loginTest)
            m_loginTest(m_setup(), this);
    });
}

void StationSummaryPage::offerLoginTest(
    const std::function<void(const StationSetup &, QWidget *)> &test)
{
    m_loginTest = test;
    // An empty test hides the button again.
    m_loginButton->setVisible(bool(test));
}

bool StationSummaryPage::writeNow() const
{
    // A disabled tick counts as unticked, even if it was ticked before the port became busy.
    return m_writeNow->isEnabled() && m_writeNow->isChecked();
}

void StationSummaryPage::initializePage()
{
    // The table is rebuilt on every entry to the page, from a fresh setup.
    const StationSetup setup = m_setup();
    const QList<SetupChange> changes = setupChanges(m_form, setup);
    const QList<Finding> findings = checkSettings(setup.values);
    const auto shownValue = [this](const SetupChange &change, const QString &value) {
        // Only a change whose first control is Check1 is shown as words: "1" reads "ticked", and
        // any other value "not ticked". Every change is expected to name at least one control.
        if (change.controls.constFirst() != m_form.Check1.name())
            return value;
        return value == QLatin1String("1") ? tr("ticked") : tr("not ticked");
    };
    const QColor changedTint(255, 236, 179);
    m_table->setRowCount(int(changes.size()));
    for (int row = 0; row < changes.size(); ++row) {
        const SetupChange &change = changes.at(row);
        QStringList own;
        // Findings from every control of the change are gathered, with duplicates removed, joined
        // with "; ", or shown as "none".
        for (const QString &control : change.controls) {
            for (const Finding &finding : findingsOf(findings, control))
                own << finding.text;
        }
        own.removeDuplicates();
        const QStringList texts{change.caption, change.changes() ? tr("changes") : QString(),
                                shownValue(change, change.now), shownValue(change, change.after),
                                own.isEmpty() ? tr("none") : own.join(QStringLiteral("; "))};
        for (int column = 0; column < texts.size(); ++column) {
            auto *item = new QTableWidgetItem(texts.at(column));
            // Every cell of a changed row is bold on a light tint. Black text is set with the tint
            // so the text contrasts with it whatever the palette's text colour.
            if (change.changes()) {
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
                item->setBackground(changedTint);
                item->setForeground(QColor(Qt::black));
            }
            m_table->setItem(row, column, item);
        }
    }
    // Sized after all rows are filled, since word wrap is off and columns must fit their longest
    // text.
    m_table->resizeColumnsToContents();
    m_table->resizeRowsToContents();

    // The port counts as free only when it is not open and no update is under way; otherwise the
    // tick is disabled and writeNow() reads false.
    const bool portFree = !m_form.MSComm1.PortOpen() && !m_form.updateUnderWay();
    m_writeNow->setEnabled(portFree);
    // The busy-port note wins. Otherwise the note depends on whether a WiFi name was given, which
    // decides whether "Apply" follows "Write data".
    if (!portFree)
        m_writeNote->setText(tr("The port is in use: press \"Write data\" in the window once it "
                                "is free."));
    else if (!setup.wifiName.isEmpty())
        m_writeNote->setText(tr("Runs \"Write data\"; then \"Apply\" sends the WiFi name and "
                                "password, and the device restarts."));
    else
        m_writeNote->setText(tr("Runs \"Write data\" with these settings."));
}

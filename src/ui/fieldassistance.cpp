/*
 * Builds, over the window's settings fields, the marks and menus that show what
 * Aprs::SettingsFindings reports. The constructor adds the position button and, for each checked
 * field that has a text field, a mark in that field's FieldTray and a custom context menu. It then
 * connects the findings' changed signal to showFindings and calls it once, so the marks match the
 * findings from the start. A click on a mark and a context-menu request both go through showMenu,
 * which owns the menu for one exec and lets fillMenu append findings, suggestions and helpers.
 * Values reach a field only through the Aprs put functions called from menu actions.
 */
#include "ui/fieldassistance.h"

#include "app/form1.h"
#include "app/settingstable.h"
#include "aprs/fieldhelpers.h"
#include "aprs/settingsfindings.h"
#include "ui/fieldtray.h"
#include "ui/positiondialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>
#include <QStyle>

#include <memory>

using Aprs::Finding;

namespace {

// The suggested value in quotes, and what goes into other fields with it:
// "BH1ABC", and SSID "10".
QString suggestedText(const Form1 &form, const Finding &finding)
{
    // Each alongside value wraps the text built so far, so two extras give "A", and X "1", and Y
    // "2", in the order listed.
    QString text = QStringLiteral("\"%1\"").arg(finding.suggestion);
    for (const Aprs::FieldValue &other : finding.alongside) {
        text = FieldAssistance::tr("%1, and %2 \"%3\"")
                   .arg(text, SettingsTable::controlCaption(form, other.field), other.value);
    }
    return text;
}

QString findingLine(const Form1 &form, const Finding &finding)
{
    // Any severity other than Warning is labelled as a note.
    const QString text = finding.severity == Finding::Severity::Warning
                             ? FieldAssistance::tr("Warning: %1").arg(finding.text)
                             : FieldAssistance::tr("Note: %1").arg(finding.text);
    // Without a suggestion the line ends at the finding's text; otherwise suggestedText is added
    // in parentheses.
    if (finding.suggestion.isEmpty())
        return text;
    return FieldAssistance::tr("%1 (suggested: %2)").arg(text, suggestedText(form, finding));
}

QIcon severityIcon(const QWidget *widget, Finding::Severity severity)
{
    // The widget is passed so that its style picks the icon for it; every severity other than
    // Warning gets the information icon.
    return widget->style()->standardIcon(severity == Finding::Severity::Warning
                                             ? QStyle::SP_MessageBoxWarning
                                             : QStyle::SP_MessageBoxInformation,
                                         nullptr, widget);
}

} // namespace

FieldAssistance::FieldAssistance(Form1 &form, QWidget *window)
    : QObject(window), m_form(form), m_window(window),
      m_findings(new Aprs::SettingsFindings(form, this))
{
    setObjectName(QStringLiteral("FieldAssistance"));
    addPositionButton(); // rightmost in its field, left of it the mark
    for (const QString &field : Aprs::checkedFields()) {
        addMark(field);
        // A field without a text field got no mark in addMark, and it gets no menu here either.
        QLineEdit *edit = textFieldOf(field);
        if (!edit)
            continue;
        offerMenu(field, edit);
        // A list has the keyboard focus itself, and gets the context-menu key.
        if (auto *list = qobject_cast<QComboBox *>(edit->parentWidget()))
            offerMenu(field, list);
    }
    // Connected before the first call, so the marks show the state at construction and then follow
    // every later change.
    connect(m_findings, &Aprs::SettingsFindings::changed, this, &FieldAssistance::showFindings);
    showFindings();
}

QString FieldAssistance::findingsText(const QList<Finding> &findings) const
{
    QStringList lines;
    for (const Finding &finding : findings)
        lines << findingLine(m_form, finding);
    return lines.join(QLatin1Char('\n'));
}

QLineEdit *FieldAssistance::textFieldOf(const QString &field) const
{
    // Found by object name among all descendants of the window.
    QWidget *widget = m_window->findChild<QWidget *>(field);
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        return edit;
    if (auto *list = qobject_cast<QComboBox *>(widget))
        return list->lineEdit();
    return nullptr;
}

void FieldAssistance::addMark(const QString &field)
{
    QLineEdit *edit = textFieldOf(field);
    if (!edit)
        return;
    // Stays hidden until showFindings finds something for the field; the tray gives room only to
    // shown buttons.
    auto *mark = new FieldButton(edit);
    mark->setObjectName(field + QStringLiteral("Finding"));
    mark->hide();
    FieldTray::of(edit).add(mark);
    // The menu is parented to the mark and deleted by showMenu once it closes; it pops up just
    // below the mark's top-left corner.
    connect(mark, &QToolButton::clicked, this, [this, field, mark] {
        showMenu(field, new QMenu(mark), mark->mapToGlobal(QPoint(0, mark->height())));
    });
    m_marks.insert(field, mark);
}

void FieldAssistance::addPositionButton()
{
    QLineEdit *edit = textFieldOf(m_form.Text8.name());
    if (!edit)
        return;
    auto *helper = new FieldButton(edit);
    helper->setObjectName(QStringLiteral("Text8Helper"));
    helper->setText(QStringLiteral("\u2026"));
    helper->setToolTip(tr("Position helper: latitude and longitude as you know them, a symbol, "
                          "PHG and the comment"));
    helper->setAccessibleName(tr("Position helper"));
    FieldTray::of(edit).add(helper);
    connect(helper, &QToolButton::clicked, this, &FieldAssistance::openPositionHelper);
}

void FieldAssistance::openPositionHelper()
{
    // The dialog gets the field's current text and length limit; a cancelled dialog or an empty
    // result leaves the field unchanged.
    PositionDialog dialog(m_form.Text8.text(), m_form.Text8.maxLength(), m_window);
    if (dialog.exec() == QDialog::Accepted && !dialog.text().isEmpty())
        Aprs::putPosition(m_form, dialog.text());
}

void FieldAssistance::showFindings()
{
    // Only fields that got a mark are visited; a mark with no findings is hidden and its texts are
    // cleared, so no stale tooltip or accessible name remains.
    for (auto it = m_marks.cbegin(); it != m_marks.cend(); ++it) {
        FieldButton *mark = it.value();
        const QList<Finding> own = m_findings->findingsOf(it.key());
        if (own.isEmpty()) {
            mark->hide();
            mark->setToolTip(QString());
            mark->setAccessibleName(QString());
            mark->setAccessibleDescription(QString());
            continue;
        }
        const QString text = findingsText(own);
        // A single warning among the field's findings gives the whole mark the warning icon;
        // otherwise it shows the note icon.
        mark->setIcon(severityIcon(mark, Aprs::hasWarning(own) ? Finding::Severity::Warning
                                                               : Finding::Severity::Note));
        mark->setToolTip(text);
        // Read by assistive technology as a button inside the field, named by the findings.
        QString name = text;
        // The tooltip keeps its line breaks, while the accessible name joins the lines with "; ";
        // the copy is needed because replace changes the string in place.
        mark->setAccessibleName(name.replace(QLatin1Char('\n'), QLatin1String("; ")));
        mark->setAccessibleDescription(tr("What the APRS checks found in %1")
                                           .arg(SettingsTable::controlCaption(m_form, it.key())));
        mark->show();
    }
}

void FieldAssistance::offerMenu(const QString &field, QWidget *host)
{
    host->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(host, &QWidget::customContextMenuRequested, this,
            [this, field, host](const QPoint &pos) {
                QLineEdit *edit = textFieldOf(field);
                // The menu is built anew on each request, starting from the line edit's standard
                // menu even when the host is the list around it, and opens at the click point
                // mapped from host coordinates.
                showMenu(field, edit->createStandardContextMenu(), host->mapToGlobal(pos));
            });
}

void FieldAssistance::showMenu(const QString &field, QMenu *menu, const QPoint &globalPos)
{
    // Deletes the menu when this returns, whether exec ran or the menu stayed empty and never
    // opened.
    const std::unique_ptr<QMenu> owned(menu);
    fillMenu(menu, field);
    // An empty menu is not shown, as with a mark's fresh menu for a field that has no findings and
    // no helpers.
    if (!menu->isEmpty())
        menu->exec(globalPos);
}

void FieldAssistance::fillMenu(QMenu *menu, const QString &field)
{
    // Apart from what the menu already holds, if anything is added.
    QAction *separator = menu->isEmpty() ? nullptr : menu->addSeparator();
    // Counted after the separator, so if nothing is added the guard sees the same count and
    // removes the separator, leaving the standard menu as it was.
    const int before = int(menu->actions().size());
    const auto dropLoneSeparator = qScopeGuard([&] {
        if (separator && menu->actions().size() == before)
            menu->removeAction(separator);
    });

    const QList<Finding> own = m_findings->findingsOf(field);
    for (const Finding &finding : own) {
        // Findings are listed as disabled entries, for information only, each with its severity
        // icon.
        QAction *shown =
            menu->addAction(severityIcon(menu, finding.severity), findingLine(m_form, finding));
        shown->setEnabled(false);
    }
    // Only the Text5 field asks for a passcode offer.
    const std::optional<Aprs::PasscodeOffer> passcode =
        field == m_form.Text5.name() ? Aprs::passcodeOffer(m_form) : std::nullopt;
    for (const Finding &finding : own) {
        // A suggestion equal to the offered passcode is skipped, so that value appears once, as
        // the passcode entry.
        if (finding.suggestion.isEmpty() || (passcode && finding.suggestion == passcode->passcode))
            continue; // the passcode's own entry below puts it in
        QAction *use = menu->addAction(tr("Use %1").arg(suggestedText(m_form, finding)));
        // The finding is captured by value, so the action puts in the suggestion it showed.
        connect(use, &QAction::triggered, this,
                [this, finding] { Aprs::putSuggestion(m_form, finding); });
    }

    if (passcode) {
        QAction *put = menu->addAction(
            tr("Put in the passcode of %1: %2").arg(passcode->callsign, passcode->passcode));
        // Disabled while the field already holds that passcode.
        put->setEnabled(m_form.Text5.text() != passcode->passcode);
        connect(put, &QAction::triggered, this, [this] { Aprs::putPasscode(m_form); });
    }
    if (field == m_form.Text8.name()) {
        QAction *helper = menu->addAction(tr("Position helper\u2026"));
        // Queued, so the dialog opens from the event loop after the menu's exec has returned, not
        // while the menu is still running.
        connect(helper, &QAction::triggered, this, &FieldAssistance::openPositionHelper,
                Qt::QueuedConnection);
    }
    if (field == m_form.Text31.name()) {
        QMenu *channels = menu->addMenu(tr("Usual APRS channels"));
        for (const Aprs::Channel &channel : Aprs::usualChannels()) {
            QAction *use = channels->addAction(
                tr("%1 MHz, %2")
                    .arg(Aprs::channelMegahertz(channel), Aprs::channelRegion(channel)));
            use->setCheckable(true);
            // The channel whose field text matches the current text is shown checked.
            use->setChecked(m_form.Text31.text() == Aprs::channelFieldText(channel));
            connect(use, &QAction::triggered, this,
                    [this, channel] { Aprs::putChannel(m_form, channel); });
        }
    }
}

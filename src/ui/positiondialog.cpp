/*
 * Opens the position helper on a field's text. draftFromText takes the text apart into a draft for
 * a PositionEntry that shows all parts. Each change the entry reports sets whether Show on map and
 * OK can be pressed.
 */
#include "ui/positiondialog.h"

#include "ui/positionentry.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Aprs;

PositionDialog::PositionDialog(const QString &text, int fieldLimit, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("PositionDialog"));
    setWindowTitle(tr("Position helper"));
    auto *outer = new QVBoxLayout(this);

    bool read = false;
    const PositionDraft draft = draftFromText(text, &read);
    // Empty text just opens empty boxes; only text that is there but cannot be read gets the
    // notice.
    if (!read && !text.trimmed().isEmpty()) {
        auto *notRead = new QLabel(tr("\"%1\" is not a position of the form "
                                      "!ddmm.hhN/dddmm.hhE-: OK replaces it.")
                                       .arg(text),
                                   this);
        notRead->setObjectName(QStringLiteral("notRead"));
        notRead->setWordWrap(true);
        outer->addWidget(notRead);
    }

    m_entry = new PositionEntry(PositionEntry::AllParts, fieldLimit, this);
    outer->addWidget(m_entry);

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_map = m_buttons->addButton(tr("Show on &map"), QDialogButtonBox::ActionRole);
    m_map->setObjectName(QStringLiteral("showOnMap"));
    // Focus on this button does not make it the one Enter presses.
    m_map->setAutoDefault(false);
    outer->addWidget(m_buttons);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_map, &QPushButton::clicked, this, &PositionDialog::showOnMap);
    connect(m_entry, &PositionEntry::changed, this, &PositionDialog::followEntry);

    // Done after the changed connection: the entry's own constructor filled it before anyone
    // listened, and this fill's changed signal is what first sets the buttons.
    m_entry->setDraft(draft);
}

QString PositionDialog::text() const
{
    return m_entry->result().text;
}

PositionDraft PositionDialog::draft() const
{
    return m_entry->draft();
}

void PositionDialog::setDraft(const PositionDraft &draft)
{
    m_entry->setDraft(draft);
}

void PositionDialog::showOnMap()
{
    m_entry->showOnMap();
}

void PositionDialog::followEntry()
{
    const PositionResult &result = m_entry->result();
    // The map needs both coordinates read; OK needs the whole report to build.
    m_map->setEnabled(result.latitude && result.longitude);
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(result.ok());
}

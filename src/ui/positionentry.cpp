/*
 * Lays out the boxes of a position report and keeps an Aprs::PositionResult made from them. Every
 * box edit, list change or toggle calls build. build reads the boxes into a draft, runs
 * buildPosition with the field limit, writes each reading or problem next to its box and the
 * report into the preview, and emits changed. setDraft and symbolPicked fill several boxes at once
 * with m_filling set, so the signals each setText raises are ignored and build runs once at the
 * end. Parts only hides rows; hidden boxes still feed every draft.
 */
#include "ui/positionentry.h"

#include "aprs/symbols.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

using namespace Aprs;

namespace {

// A box of one character: a symbol's table, code or overlay.
QLineEdit *characterBox(const QString &name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(1);
    // Twice the width of a W plus 12 pixels: room for one wide character with the frame and
    // margins.
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 2 + 12);
    box->setAlignment(Qt::AlignCenter);
    return box;
}

QLabel *readingLabel(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// Shows what a box reads as, or what is wrong with it.
void showReading(QLabel *label, const QString &reading, const QString &problem)
{
    label->setText(problem.isEmpty() ? reading : problem);
    // Starts from the parent's palette each time, so a box whose problem went away loses the red.
    QPalette palette = label->parentWidget()->palette();
    if (!problem.isEmpty())
        palette.setColor(QPalette::WindowText, QColor(0xB0, 0x20, 0x20));
    label->setPalette(palette);
}

QChar firstCharacter(const QLineEdit *box)
{
    // An empty box gives a null QChar, which draft passes on as no character and setDraft turns
    // back into an empty box.
    return box->text().isEmpty() ? QChar() : box->text().at(0);
}

} // namespace

PositionEntry::PositionEntry(Parts parts, int fieldLimit, QWidget *parent)
    : QWidget(parent), m_parts(parts), m_fieldLimit(fieldLimit)
{
    setObjectName(QStringLiteral("PositionEntry"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    auto *form = new QFormLayout;
    outer->addLayout(form);
    // Builds a labelled row of an edit and its reading label, and stores both through the pointers
    // it is given.
    const auto angleRow = [&](const QString &label, const QString &name, const QString &hint,
                              QLineEdit **edit, QLabel **reading) {
        auto *row = new QHBoxLayout;
        *edit = new QLineEdit(this);
        (*edit)->setObjectName(name);
        (*edit)->setPlaceholderText(hint);
        (*edit)->setToolTip(tr("Decimal degrees, degrees and minutes, or degrees, minutes and "
                               "seconds; a hemisphere letter or a sign"));
        (*edit)->setMinimumWidth(150);
        *reading = readingLabel(name + QStringLiteral("Reading"), this);
        row->addWidget(*edit);
        row->addWidget(*reading, 1);
        form->addRow(label, row);
        // addRow with a string makes a QLabel for the row, so the cast holds; the buddy makes the
        // label's shortcut focus the edit.
        static_cast<QLabel *>(form->labelForField(row))->setBuddy(*edit);
        (*edit)->setAccessibleName(QString(label).remove(QLatin1Char('&')));
        return row;
    };
    QLayout *latitudeRow =
        angleRow(tr("&Latitude"), QStringLiteral("latitude"),
                 tr("30.5833, 30 35.00 N, 30°35'00\"N"), &m_latitude, &m_latitudeReading);
    QLayout *longitudeRow =
        angleRow(tr("L&ongitude"), QStringLiteral("longitude"),
                 tr("114.2833, 114 17.00 E, 114°17'00\"E"), &m_longitude, &m_longitudeReading);
    form->setRowVisible(latitudeRow, parts.testFlag(Place));
    form->setRowVisible(longitudeRow, parts.testFlag(Place));

    // The symbol: a named list of the common ones, or any table and code typed.
    {
        m_symbols = new QComboBox(this);
        m_symbols->setObjectName(QStringLiteral("symbols"));
        m_symbols->setAccessibleName(tr("Symbol"));
        // Item i of the list is item i of commonSymbols(); symbolPicked and selectListedSymbol
        // rely on that order.
        for (const Aprs::Symbol &symbol : commonSymbols())
            m_symbols->addItem(QStringLiteral("%1  %2%3")
                                   .arg(symbolName(symbol))
                                   .arg(symbol.table)
                                   .arg(symbol.code));
        // "Other" sits at index commonSymbols().size(), one past the listed symbols.
        m_symbols->addItem(tr("Other: as typed"));
        m_symbols->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        m_symbols->setMinimumContentsLength(22);
        m_table = characterBox(QStringLiteral("symbolTable"), this);
        m_table->setAccessibleName(tr("Table"));
        m_table->setToolTip(tr("/ primary, \\ alternate"));
        m_code = characterBox(QStringLiteral("symbolCode"), this);
        m_code->setAccessibleName(tr("Code"));
        m_overlay = characterBox(QStringLiteral("overlay"), this);
        m_overlay->setAccessibleName(tr("Overlay"));
        m_overlay->setToolTip(tr("A digit or capital letter on an alternate symbol"));
        auto *tableLabel = new QLabel(tr("&Table"), this);
        tableLabel->setBuddy(m_table);
        auto *codeLabel = new QLabel(tr("&Code"), this);
        codeLabel->setBuddy(m_code);
        auto *overlayLabel = new QLabel(tr("O&verlay"), this);
        overlayLabel->setBuddy(m_overlay);
        form->addRow(tr("&Symbol"), m_symbols);
        // Any table and code can be typed; the list follows.
        auto *symbolParts = new QHBoxLayout;
        symbolParts->setSpacing(6);
        for (const auto &[label, box] :
             {std::pair{tableLabel, m_table}, std::pair{codeLabel, m_code},
              std::pair{overlayLabel, m_overlay}}) {
            symbolParts->addWidget(label);
            symbolParts->addWidget(box);
            symbolParts->addSpacing(12);
        }
        symbolParts->addStretch(1);
        form->addRow(QString(), symbolParts);
        // Shown when the table, code or overlay cannot be written.
        m_symbolReading = readingLabel(QStringLiteral("symbolReading"), this);
        form->addRow(QString(), m_symbolReading);
        m_messaging = new QCheckBox(tr("Messaging capable (\"=\" instead of \"!\")"), this);
        m_messaging->setObjectName(QStringLiteral("messaging"));
        form->addRow(QString(), m_messaging);
        // Hidden rows still hold their boxes, so draft reads them as before.
        const bool shown = parts.testFlag(Symbol);
        form->setRowVisible(m_symbols, shown);
        form->setRowVisible(symbolParts, shown);
        form->setRowVisible(m_symbolReading, shown);
        form->setRowVisible(m_messaging, shown);
    }

    // PHG from the values people know.
    m_phg = new QGroupBox(tr("&PHG: power, height, gain, direction"), this);
    m_phg->setObjectName(QStringLiteral("phg"));
    // Its check state is whether PHG goes into the draft.
    m_phg->setCheckable(true);
    {
        auto *grid = new QGridLayout(m_phg);
        const auto labelled = [&](int row, int column, const QString &text, QWidget *field) {
            auto *label = new QLabel(text, m_phg);
            label->setBuddy(field);
            field->setAccessibleName(QString(text).remove(QLatin1Char('&')));
            grid->addWidget(label, row, column);
            grid->addWidget(field, row, column + 1);
        };
        m_power = new QLineEdit(m_phg);
        m_power->setObjectName(QStringLiteral("power"));
        m_height = new QLineEdit(m_phg);
        m_height->setObjectName(QStringLiteral("height"));
        m_heightUnit = new QComboBox(m_phg);
        m_heightUnit->setObjectName(QStringLiteral("heightUnit"));
        m_heightUnit->setAccessibleName(tr("Height unit"));
        m_heightUnit->addItems({tr("m"), tr("ft")});
        m_gain = new QLineEdit(m_phg);
        m_gain->setObjectName(QStringLiteral("gain"));
        m_direction = new QComboBox(m_phg);
        m_direction->setObjectName(QStringLiteral("direction"));
        // Nine entries, index 0 for omni and then 45° steps; setDraft clamps direction to 0 to 8
        // to match.
        m_direction->addItems({tr("Omni"), tr("45° northeast"), tr("90° east"),
                               tr("135° southeast"), tr("180° south"), tr("225° southwest"),
                               tr("270° west"), tr("315° northwest"), tr("360° north")});
        labelled(0, 0, tr("Po&wer (W)"), m_power);
        labelled(0, 2, tr("&Height"), m_height);
        grid->addWidget(m_heightUnit, 0, 4);
        labelled(1, 0, tr("&Gain (dB)"), m_gain);
        labelled(1, 2, tr("&Direction"), m_direction);
        m_phgReading = readingLabel(QStringLiteral("phgReading"), m_phg);
        // The reading spans all five grid columns: two label and field pairs and the height unit.
        grid->addWidget(m_phgReading, 2, 0, 1, 5);
    }
    outer->addWidget(m_phg);
    m_phg->setVisible(parts.testFlag(Phg));

    auto *lower = new QFormLayout;
    outer->addLayout(lower);
    m_ambiguity = new QComboBox(this);
    m_ambiguity->setObjectName(QStringLiteral("ambiguity"));
    m_ambiguity->setAccessibleName(tr("Ambiguity"));
    // Five levels, index 0 to 4, the range setDraft clamps ambiguity to.
    m_ambiguity->addItems({tr("None: the position as typed"), tr("To 0.1′ (about 185 m)"),
                           tr("To 1′ (about 1.8 km)"), tr("To 10′ (about 18 km)"),
                           tr("To 1° (about 111 km)")});
    lower->addRow(tr("&Ambiguity"), m_ambiguity);
    lower->setRowVisible(m_ambiguity, parts.testFlag(Place));
    {
        auto *row = new QHBoxLayout;
        m_comment = new QLineEdit(this);
        m_comment->setObjectName(QStringLiteral("comment"));
        m_comment->setAccessibleName(tr("Comment"));
        m_commentLeft = readingLabel(QStringLiteral("commentLeft"), this);
        row->addWidget(m_comment, 1);
        row->addWidget(m_commentLeft);
        // A row of a layout gets no buddy of its own: the label's shortcut needs one.
        auto *label = new QLabel(tr("Co&mment"), this);
        label->setBuddy(m_comment);
        lower->addRow(label, row);
        lower->setRowVisible(row, parts.testFlag(Comment));
    }
    m_preview = new QLineEdit(this);
    m_preview->setObjectName(QStringLiteral("preview"));
    m_preview->setAccessibleName(tr("Preview"));
    m_preview->setReadOnly(true);
    lower->addRow(tr("Pre&view"), m_preview);
    lower->setRowVisible(m_preview, parts.testFlag(Preview));

    // textChanged fires on setText as well as on typing, which is why build checks m_filling.
    for (QLineEdit *edit : {m_latitude, m_longitude, m_table, m_code, m_overlay, m_power, m_height,
                            m_gain, m_comment})
        connect(edit, &QLineEdit::textChanged, this, &PositionEntry::build);
    // textEdited fires only when the user types, so a list pick that fills these boxes does not
    // move the list away from the pick.
    for (QLineEdit *edit : {m_table, m_code, m_overlay})
        connect(edit, &QLineEdit::textEdited, this, &PositionEntry::selectListedSymbol);
    for (QComboBox *list : {m_heightUnit, m_direction, m_ambiguity})
        connect(list, &QComboBox::currentIndexChanged, this, &PositionEntry::build);
    // activated fires only on the user's choice, not on the setCurrentIndex in selectListedSymbol,
    // so the list following the boxes never fills them again.
    connect(m_symbols, &QComboBox::activated, this, &PositionEntry::symbolPicked);
    connect(m_messaging, &QCheckBox::toggled, this, &PositionEntry::build);
    connect(m_phg, &QGroupBox::toggled, this, &PositionEntry::build);

    // Fills every box from an empty draft, so m_result and the preview hold something before any
    // caller sets a draft.
    setDraft(PositionDraft());
}

PositionDraft PositionEntry::draft() const
{
    PositionDraft draft;
    draft.latitude = m_latitude->text();
    draft.longitude = m_longitude->text();
    draft.messaging = m_messaging->isChecked();
    draft.symbolTable = firstCharacter(m_table);
    draft.symbolCode = firstCharacter(m_code);
    draft.overlay = firstCharacter(m_overlay);
    draft.withPhg = m_phg->isChecked();
    draft.powerWatts = m_power->text();
    draft.height = m_height->text();
    // Index 1 of the height unit list is feet; any other index is metres.
    draft.heightUnit = m_heightUnit->currentIndex() == 1 ? LengthUnit::Feet : LengthUnit::Metres;
    draft.gainDecibels = m_gain->text();
    draft.direction = m_direction->currentIndex();
    draft.ambiguity = m_ambiguity->currentIndex();
    draft.comment = m_comment->text();
    // No box holds course and speed: the value from the last setDraft goes back out unchanged.
    draft.courseSpeed = m_courseSpeed;
    return draft;
}

void PositionEntry::setDraft(const PositionDraft &draft)
{
    m_filling = true;
    m_latitude->setText(draft.latitude);
    m_longitude->setText(draft.longitude);
    m_messaging->setChecked(draft.messaging);
    m_table->setText(draft.symbolTable.isNull() ? QString() : QString(draft.symbolTable));
    m_code->setText(draft.symbolCode.isNull() ? QString() : QString(draft.symbolCode));
    m_overlay->setText(draft.overlay.isNull() ? QString() : QString(draft.overlay));
    m_phg->setChecked(draft.withPhg);
    m_power->setText(draft.powerWatts);
    m_height->setText(draft.height);
    m_heightUnit->setCurrentIndex(draft.heightUnit == LengthUnit::Feet ? 1 : 0);
    m_gain->setText(draft.gainDecibels);
    // Clamping keeps a draft's out-of-range index on the list, e.g. a direction of 12 shows as
    // index 8 and -1 as Omni.
    m_direction->setCurrentIndex(std::clamp(draft.direction, 0, 8));
    m_ambiguity->setCurrentIndex(std::clamp(draft.ambiguity, 0, 4));
    m_comment->setText(draft.comment);
    m_courseSpeed = draft.courseSpeed;
    m_filling = false;
    // With filling over, the list is matched to the new boxes, and one build makes the result and
    // emits changed.
    selectListedSymbol();
    build();
}

void PositionEntry::symbolPicked(int index)
{
    const QList<Aprs::Symbol> &symbols = commonSymbols();
    if (index < 0 || index >= symbols.size())
        return; // "Other": the boxes stay as typed
    const Aprs::Symbol &symbol = symbols.at(index);
    m_filling = true;
    // A listed symbol whose table character is an overlay is written as the alternate table, with
    // that character in the overlay box.
    if (isOverlay(symbol.table)) {
        m_table->setText(QStringLiteral("\\"));
        m_overlay->setText(symbol.table);
    } else {
        m_table->setText(symbol.table);
        // An overlay the user typed stays when the picked symbol allows one.
        if (!symbol.overlayAllowed)
            m_overlay->clear();
    }
    m_code->setText(symbol.code);
    m_filling = false;
    // setText raises textChanged but not textEdited, so the list keeps the pick and this single
    // build stands in for the skipped ones.
    build();
}

// The list shows the common symbol the boxes make, or "Other".
void PositionEntry::selectListedSymbol()
{
    const QChar overlay = firstCharacter(m_overlay);
    // A typed overlay stands in for the table in the lookup, the reverse of symbolPicked moving a
    // listed overlay character into the overlay box.
    const QChar written = overlay.isNull() ? firstCharacter(m_table) : overlay;
    const Aprs::Symbol *known = findSymbol(written, firstCharacter(m_code));
    const QList<Aprs::Symbol> &symbols = commonSymbols();
    int index = int(symbols.size()); // "Other"
    for (int i = 0; i < symbols.size(); ++i) {
        // Addresses are compared, so only a pointer into the list commonSymbols() returns can
        // match; a null or any other result leaves "Other".
        if (known == &symbols.at(i))
            index = i;
    }
    m_symbols->setCurrentIndex(index);
}

void PositionEntry::build()
{
    // Ignored while boxes are being filled; the code doing the filling calls build once itself.
    if (m_filling)
        return;
    const PositionDraft typed = draft();
    m_result = buildPosition(typed, m_fieldLimit);
    showReading(m_latitudeReading, m_result.latitudeReading, m_result.latitudeProblem);
    showReading(m_longitudeReading, m_result.longitudeReading, m_result.longitudeProblem);
    showReading(m_symbolReading, QString(), m_result.symbolProblem);
    // The symbol line takes room only when the symbol rows are shown and there is a problem.
    m_symbolReading->setVisible(m_parts.testFlag(Symbol) && !m_result.symbolProblem.isEmpty());
    // With PHG unticked, its line is blanked whatever buildPosition reported.
    showReading(m_phgReading, typed.withPhg ? m_result.phgReading : QString(),
                typed.withPhg ? m_result.phgProblem : QString());
    // Kept enabled while an overlay is there even if the symbol takes none, so it can still be
    // cleared.
    m_overlay->setEnabled(overlayAllowed(typed.symbolTable, typed.symbolCode) ||
                          !typed.overlay.isNull());
    const int left = m_result.commentLeft;
    // A negative count is how far the comment runs over, e.g. -3 shows "3 characters too many" in
    // red.
    showReading(m_commentLeft, left >= 0 ? tr("%n characters left", nullptr, left) : QString(),
                left >= 0 ? QString() : tr("%n characters too many", nullptr, -left));
    m_preview->setText(m_result.text);
    m_preview->setPlaceholderText(tr("Fill in the boxes above"));
    // Emitted on every build, even when nothing in the result changed.
    emit changed();
}

void PositionEntry::showOnMap()
{
    // Does nothing unless both coordinates were read.
    if (m_result.latitude && m_result.longitude)
        QDesktopServices::openUrl(mapUrl(*m_result.latitude, *m_result.longitude));
}

/*
 * Shows two sets of settings side by side in four read-only columns: field, a marker word, and the
 * left and right values under the titles given. Whole rows are selected. showRows() replaces every
 * row and counts those that differ, and differences() reports that count.
 */
#include "ui/comparisontable.h"

#include <QHeaderView>

ComparisonTable::ComparisonTable(QWidget *parent) : QTableWidget(parent)
{
    setObjectName(QStringLiteral("ComparisonTable"));
    setAccessibleName(tr("Settings compared"));
    setColumnCount(4);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAlternatingRowColors(false);
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    horizontalHeader()->setStretchLastSection(true);
    setWordWrap(false);
}

void ComparisonTable::showRows(const QList<SettingsComparison::Row> &rows, const QString &leftTitle,
                               const QString &rightTitle)
{
    using State = SettingsComparison::Row::State;
    setHorizontalHeaderLabels({tr("Field"), tr("Differs"), leftTitle, rightTitle});
    setRowCount(int(rows.size()));
    // Reset on every call, so the count only covers the rows shown now.
    m_differences = 0;
    const QColor differsTint(255, 236, 179);
    const QColor missingTint(255, 205, 210);
    for (int r = 0; r < rows.size(); ++r) {
        const SettingsComparison::Row &row = rows[r];
        const QString marker = row.state == State::Differs   ? tr("differs")
                               : row.state == State::Missing ? tr("missing")
                                                             : QString();
        const QStringList texts = {row.label, marker, SettingsComparison::shownText(row.left),
                                   SettingsComparison::shownText(row.right)};
        for (int c = 0; c < texts.size(); ++c) {
            auto *item = new QTableWidgetItem(texts[c]);
            // Every cell of a differing row is bold, tinted by its state (Missing uses the redder
            // tint), with black text that stays dark on the light tint under any palette.
            if (row.differs()) {
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
                item->setBackground(row.state == State::Missing ? missingTint : differsTint);
                item->setForeground(QColor(Qt::black));
            }
            setItem(r, c, item);
        }
        // Counted once per row, not per cell: 2 differing rows of 4 cells give 2.
        if (row.differs())
            ++m_differences;
    }
    // Sized after all rows are in, so the widest text of every row counts.
    resizeColumnsToContents();
}

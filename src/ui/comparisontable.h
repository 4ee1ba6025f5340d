#pragma once

#include "backup/settingscomparison.h"

#include <QTableWidget>

// Two sets of settings side by side, one row per field; the rows that differ are marked
// in words (read by assistive technology too) and in bold on a tinted background.
class ComparisonTable : public QTableWidget
{
    Q_OBJECT
public:
    explicit ComparisonTable(QWidget *parent = nullptr);

    void showRows(const QList<SettingsComparison::Row> &rows, const QString &leftTitle,
                  const QString &rightTitle);
    // How many rows differ, as shown.
    int differences() const { return m_differences; }

private:
    int m_differences = 0;
};

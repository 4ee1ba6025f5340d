#pragma once

#include <QAbstractListModel>

#include <cstdint>

class TrafficRecord;
struct TrafficEntry;

// The traffic record as rows for a view: one row an entry, and a last row for the line
// still arriving. A row's text is made only when the view asks for it (the rows on
// screen), so the view's cost does not grow with the record. update() brings the rows in
// line with the record; between two updates a row whose entry has been dropped reads
// empty.
class TrafficModel : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit TrafficModel(const TrafficRecord &record, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // Drops the rows of entries no longer kept, redraws the rows that can have changed
    // (the last entry's and the arriving line's) and adds the new ones.
    void update();
    // The longest row made so far, in characters.
    int widestRow() const { return m_widestRow; }

private:
    const TrafficEntry *entryAt(int row) const;
    void measure(int firstRow, int lastRow);

    const TrafficRecord &m_record;
    std::uint64_t m_firstNumber = 0; // the entry of the first row
    int m_entryRows = 0;
    bool m_pendingRow = false;
    int m_widestRow = 0;
};

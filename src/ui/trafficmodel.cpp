/*
 * Turns the traffic record into list rows without copying it. Each row stands for an entry by its
 * number, counted from m_firstNumber. When m_pendingRow is set, the last row stands for the
 * record's pending line. update() is the only place the row counts change: it compares the record
 * with what the view was last told and sends the remove, change and insert signals in that order.
 * data() and measure() both go through entryAt(), which finds an entry by its number, so a row
 * read between updates never shows another entry's text.
 */
#include "ui/trafficmodel.h"

#include "traffic/trafficlog.h"
#include "traffic/trafficrecord.h"

TrafficModel::TrafficModel(const TrafficRecord &record, QObject *parent)
    : QAbstractListModel(parent), m_record(record)
{
    update();
}

int TrafficModel::rowCount(const QModelIndex &parent) const
{
    // Child indexes have no rows. The pending line adds one row after the entry rows.
    return parent.isValid() ? 0 : m_entryRows + (m_pendingRow ? 1 : 0);
}

const TrafficEntry *TrafficModel::entryAt(int row) const
{
    // The row just past the entries is the pending line, or nothing when there is none.
    if (row == m_entryRows)
        return m_pendingRow ? m_record.pending() : nullptr;
    const std::deque<TrafficEntry> &entries = m_record.entries();
    if (row < 0 || row > m_entryRows || entries.empty())
        return nullptr;
    // Rows map to entry numbers: with m_firstNumber 100, row 3 is entry 103, and if the front
    // entry is now 102 that is entries[1].
    const std::uint64_t number = m_firstNumber + std::uint64_t(row);
    if (number < entries.front().number)
        return nullptr; // dropped since the last update
    const std::uint64_t at = number - entries.front().number;
    return at < entries.size() ? &entries[at] : nullptr;
}

QVariant TrafficModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return QVariant();
    const TrafficEntry *entry = entryAt(index.row());
    return entry ? TrafficLog::line(*entry) : QString();
}

void TrafficModel::update()
{
    const std::deque<TrafficEntry> &entries = m_record.entries();
    const int entryRows = int(entries.size());
    const std::uint64_t firstNumber = entries.empty() ? 0 : entries.front().number;
    const bool pending = m_record.pending() != nullptr;

    // Every row shown has gone: start afresh.
    if (m_entryRows > 0 && firstNumber >= m_firstNumber + std::uint64_t(m_entryRows)) {
        // For example, ten rows from entry 100 and a front of 110 leave no shown row alive, so one
        // reset replaces the row-by-row removals.
        beginResetModel();
        m_firstNumber = firstNumber;
        m_entryRows = entryRows;
        m_pendingRow = pending;
        endResetModel();
        measure(0, rowCount() - 1);
        return;
    }
    // Some shown entries left the front: rows from 100 with the front now at 104 give dropped 4,
    // and rows 0 to 3 go.
    if (m_entryRows > 0 && firstNumber > m_firstNumber) {
        const int dropped = int(firstNumber - m_firstNumber);
        beginRemoveRows(QModelIndex(), 0, dropped - 1);
        m_firstNumber = firstNumber;
        m_entryRows -= dropped;
        endRemoveRows();
    }
    if (m_entryRows == 0)
        m_firstNumber = firstNumber;
    // The arriving line goes; it comes back after the entries new since.
    if (m_pendingRow) {
        beginRemoveRows(QModelIndex(), m_entryRows, m_entryRows);
        m_pendingRow = false;
        endRemoveRows();
    }
    if (m_entryRows > 0) {
        // The last entry may have grown since it was shown, so its row is redrawn and measured
        // again.
        emit dataChanged(index(m_entryRows - 1), index(m_entryRows - 1));
        measure(m_entryRows - 1, m_entryRows - 1);
    }
    if (entryRows > m_entryRows) {
        const int first = m_entryRows;
        beginInsertRows(QModelIndex(), first, entryRows - 1);
        m_entryRows = entryRows;
        endInsertRows();
        measure(first, entryRows - 1);
    }
    if (pending) {
        beginInsertRows(QModelIndex(), m_entryRows, m_entryRows);
        m_pendingRow = true;
        endInsertRows();
        measure(m_entryRows, m_entryRows);
    }
}

void TrafficModel::measure(int firstRow, int lastRow)
{
    // m_widestRow only grows; rows dropped later never narrow it.
    for (int row = firstRow; row <= lastRow; ++row) {
        if (const TrafficEntry *entry = entryAt(row))
            m_widestRow = std::max(m_widestRow, int(TrafficLog::line(*entry).size()));
    }
}

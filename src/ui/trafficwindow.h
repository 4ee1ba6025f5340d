#pragma once

#include <QDialog>
#include <QTimer>

#include <cstdint>

class QLabel;
class QPlainTextEdit;
class TrafficRecorder;
class UserDialogs;

// The traffic view: every entry of the recorder's record, one a line, following the line
// as it goes. It redraws at most every refreshIntervalMs, never per byte, and then only
// the entries that are new or changed; it holds no more lines than the record keeps.
// "Copy" and "Save…" give the log a user can attach to a report.
class TrafficWindow : public QDialog
{
    Q_OBJECT
public:
    static constexpr int refreshIntervalMs = 200;

    TrafficWindow(TrafficRecorder &recorder, UserDialogs &dialogs, QWidget *parent = nullptr);

    // The traffic window of `parent`, made on first use, shown and raised.
    static TrafficWindow *showFor(TrafficRecorder &recorder, UserDialogs &dialogs, QWidget *parent);

    // The log on the clipboard.
    void copyLog();
    // The log into a file the user chooses.
    void saveLog();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void scheduleRefresh();
    void refresh();
    void removeLastLines(int count);
    void appendLines(const QString &lines);

    TrafficRecorder &m_recorder;
    UserDialogs &m_dialogs;
    QLabel *m_summary;
    QPlainTextEdit *m_lines;
    QTimer m_refresh;
    std::uint64_t m_shownRevision = 0;
    std::uint64_t m_lastShownNumber = 0; // the last entry drawn; it may still change
    int m_changingLines = 0;             // lines at the end that may still change
};

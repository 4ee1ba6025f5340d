#pragma once

#include <QDialog>
#include <QTimer>

#include <cstdint>

class QLabel;
class QTreeView;
class TrafficModel;
class TrafficRecorder;
class UserDialogs;

// The traffic view: every entry of the recorder's record, one a line, following the line
// as it goes. It catches up with the record at most every refreshIntervalMs, never per
// byte; it keeps no text of its own, and makes only the lines on screen, so its cost
// does not grow with the traffic. "Copy" and "Save…" give the log a user can attach to a
// report; Ctrl+C copies the lines selected.
class TrafficWindow : public QDialog
{
    Q_OBJECT
public:
    static constexpr int refreshIntervalMs = 200;

    TrafficWindow(TrafficRecorder &recorder, UserDialogs &dialogs, QWidget *parent = nullptr);

    // The log on the clipboard.
    void copyLog();
    // The lines selected on the clipboard.
    void copySelection();
    // The log into a file the user chooses.
    void saveLog();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void scheduleRefresh();
    void refresh();

    TrafficRecorder &m_recorder;
    UserDialogs &m_dialogs;
    QLabel *m_summary;
    TrafficModel *m_model;
    QTreeView *m_lines;
    QTimer m_refresh;
    std::uint64_t m_shownRevision = 0;
};

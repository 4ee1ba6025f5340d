/*
 * Shows the recorder's record through a TrafficModel in a one-column tree view, with a summary
 * label above it and the Copy, Save… and Close buttons below. Each change of the recorder only
 * arms the single-shot m_refresh timer, so a burst of changes becomes one refresh() per
 * refreshIntervalMs, and only while the window is visible; showEvent() catches up on what was
 * missed while hidden. refresh() rewrites the summary every time but updates the model only when
 * the record's revision has moved, and it keeps the view at the bottom when it was there. Copy and
 * Save take the whole log from the recorder, not from the view.
 */
#include "ui/trafficwindow.h"

#include "files/wholefile.h"
#include "platform/userdialogs.h"
#include "traffic/trafficlog.h"
#include "traffic/trafficrecorder.h"
#include "ui/trafficmodel.h"

#include <QAction>
#include <QClipboard>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

TrafficWindow::TrafficWindow(TrafficRecorder &recorder, UserDialogs &dialogs, QWidget *parent)
    : QDialog(parent), m_recorder(recorder), m_dialogs(dialogs), m_summary(new QLabel(this)),
      m_model(new TrafficModel(recorder.record(), this)), m_lines(new QTreeView(this))
{
    setObjectName(QStringLiteral("TrafficWindow"));
    setWindowTitle(tr("Traffic on the serial line"));
    setModal(false);
    resize(780, 560);

    m_summary->setObjectName(QStringLiteral("TrafficSummary"));
    m_summary->setWordWrap(true);

    // One column of lines, all alike in height: the view lays out only what it shows.
    m_lines->setObjectName(QStringLiteral("TrafficLines"));
    m_lines->setModel(m_model);
    m_lines->setHeaderHidden(true);
    m_lines->setRootIsDecorated(false);
    m_lines->setUniformRowHeights(true);
    m_lines->setItemsExpandable(false);
    m_lines->setTextElideMode(Qt::ElideNone);
    m_lines->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_lines->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lines->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_lines->header()->setStretchLastSection(false);
    m_lines->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_lines->setAccessibleName(tr("Traffic"));
    m_lines->setAccessibleDescription(
        tr("What was sent to the device (->) and received from it (<-), and what happened (--), "
           "one entry a line with its time in seconds"));
    auto *copySelected = new QAction(tr("Copy the selected lines"), m_lines);
    copySelected->setShortcut(QKeySequence::Copy);
    // Ctrl+C copies only while the list has focus, so the shortcut is not taken from the rest of
    // the window.
    copySelected->setShortcutContext(Qt::WidgetShortcut);
    connect(copySelected, &QAction::triggered, this, &TrafficWindow::copySelection);
    m_lines->addAction(copySelected);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *copy = buttons->addButton(tr("&Copy"), QDialogButtonBox::ActionRole);
    copy->setObjectName(QStringLiteral("TrafficCopy"));
    copy->setAccessibleDescription(tr("Puts the whole log on the clipboard"));
    QPushButton *save = buttons->addButton(tr("&Save…"), QDialogButtonBox::ActionRole);
    save->setObjectName(QStringLiteral("TrafficSave"));
    save->setAccessibleDescription(tr("Saves the whole log as a text file"));
    QPushButton *close = buttons->addButton(QDialogButtonBox::Close);
    // None of the buttons is an auto-default, so Enter does not press Copy, Save or Close.
    close->setAutoDefault(false);
    copy->setAutoDefault(false);
    save->setAutoDefault(false);
    connect(copy, &QPushButton::clicked, this, &TrafficWindow::copyLog);
    connect(save, &QPushButton::clicked, this, &TrafficWindow::saveLog);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_summary);
    layout->addWidget(m_lines, 1);
    layout->addWidget(buttons);

    // The timer is single-shot and started only when idle (see scheduleRefresh), so at most one
    // refresh runs per interval, however many changes arrive.
    m_refresh.setSingleShot(true);
    m_refresh.setInterval(refreshIntervalMs);
    connect(&m_refresh, &QTimer::timeout, this, &TrafficWindow::refresh);
    connect(&m_recorder, &TrafficRecorder::changed, this, &TrafficWindow::scheduleRefresh);
    // Fills the summary and the rows once, before the first show.
    refresh();
}

void TrafficWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    refresh(); // hidden, it drew nothing
}

void TrafficWindow::scheduleRefresh()
{
    // While hidden, nothing is scheduled and showEvent() catches up instead. A running timer is
    // left alone, so later changes do not push the refresh back.
    if (isVisible() && !m_refresh.isActive())
        m_refresh.start();
}

void TrafficWindow::refresh()
{
    // Stopped so that a direct call, from showEvent or the constructor, leaves no second refresh
    // queued.
    m_refresh.stop();
    const TrafficRecord &record = m_recorder.record();
    // The count includes the pending line, since the model shows it as a row.
    const std::uint64_t kept = record.entries().size() + (record.pending() ? 1 : 0);
    m_summary->setText(tr("%1 entries; %2 earlier ones dropped (the last %3 are kept). -> sent "
                          "to the device, <- received from it, -- what happened.")
                           .arg(TrafficLog::count(std::int64_t(kept)),
                                TrafficLog::count(std::int64_t(record.dropped())),
                                TrafficLog::count(TrafficRecord::maxEntries)));
    // An unchanged revision leaves the model alone. A shown revision of 0 never counts as up to
    // date, so the first refresh always updates.
    if (record.revision() == m_shownRevision && m_shownRevision != 0)
        return;
    m_shownRevision = record.revision();

    QScrollBar *scroll = m_lines->verticalScrollBar();
    // Read before the update: a view at the bottom follows new lines, while one scrolled up stays
    // where the user left it.
    const bool following = scroll->value() == scroll->maximum();
    m_model->update();
    // Four spare characters beyond the widest row in the fixed font; for example, 80 characters at
    // 8 px each give 84 × 8 = 672 px. The column only widens, as widestRow() only grows.
    const int width =
        m_lines->fontMetrics().horizontalAdvance(QLatin1Char('M')) * (m_model->widestRow() + 4);
    if (m_lines->columnWidth(0) < width)
        m_lines->setColumnWidth(0, width);
    if (following)
        m_lines->scrollToBottom();
}

void TrafficWindow::copyLog()
{
    QGuiApplication::clipboard()->setText(m_recorder.log());
}

void TrafficWindow::copySelection()
{
    QModelIndexList rows = m_lines->selectionModel()->selectedRows();
    // Sorted by row so that the clipboard follows the list's order, not the order of selection.
    std::sort(rows.begin(), rows.end());
    QString lines;
    for (const QModelIndex &row : std::as_const(rows))
        lines += row.data().toString() + QLatin1Char('\n');
    // With nothing selected, the clipboard keeps what it had.
    if (!lines.isEmpty())
        QGuiApplication::clipboard()->setText(lines);
}

void TrafficWindow::saveLog()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Falls back to the home folder when there is no documents folder or it does not exist.
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::Save;
    request.title = tr("Save the traffic log");
    request.filter = tr("Text file (*.txt)");
    // The suggested name carries the current time to the second, so saves made in different
    // seconds get different names.
    request.initialFolder = QDir(folder).filePath(
        QStringLiteral("ks936-traffic-%1.txt")
            .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"))));
    request.confirmOverwrite = true;
    const QString path = m_dialogs.chooseFile(request);
    // An empty path means the dialog was cancelled, and nothing is written.
    if (path.isEmpty())
        return;
    QString reason;
    // The log is written as UTF-8. On failure, the message gives the path with the platform's
    // separators and the reason WholeFile reported.
    if (!WholeFile::write(path, m_recorder.log().toUtf8(), &reason)) {
        m_dialogs.message(tr("The traffic log was not saved."),
                          tr("%1: %2").arg(QDir::toNativeSeparators(path), reason));
    }
}

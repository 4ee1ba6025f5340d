#include "ui/trafficwindow.h"

#include "platform/userdialogs.h"
#include "traffic/trafficlog.h"
#include "traffic/trafficrecorder.h"

#include <QClipboard>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTextBlock>
#include <QVBoxLayout>

#include <algorithm>

TrafficWindow::TrafficWindow(TrafficRecorder &recorder, UserDialogs &dialogs, QWidget *parent)
    : QDialog(parent), m_recorder(recorder), m_dialogs(dialogs), m_summary(new QLabel(this)),
      m_lines(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("TrafficWindow"));
    setWindowTitle(tr("Traffic on the serial line"));
    setModal(false);
    resize(780, 560);

    m_summary->setObjectName(QStringLiteral("TrafficSummary"));
    m_summary->setWordWrap(true);

    m_lines->setObjectName(QStringLiteral("TrafficLines"));
    m_lines->setReadOnly(true);
    m_lines->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_lines->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The line still arriving comes on top of the entries kept.
    m_lines->setMaximumBlockCount(TrafficRecord::maxEntries + 1);
    m_lines->setAccessibleName(tr("Traffic"));
    m_lines->setAccessibleDescription(
        tr("What was sent to the device (->) and received from it (<-), and what happened (--), "
           "one entry a line with its time in seconds"));
    m_lines->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *copy = buttons->addButton(tr("&Copy"), QDialogButtonBox::ActionRole);
    copy->setObjectName(QStringLiteral("TrafficCopy"));
    copy->setAccessibleDescription(tr("Puts the whole log on the clipboard"));
    QPushButton *save = buttons->addButton(tr("&Save…"), QDialogButtonBox::ActionRole);
    save->setObjectName(QStringLiteral("TrafficSave"));
    save->setAccessibleDescription(tr("Saves the whole log as a text file"));
    QPushButton *close = buttons->addButton(QDialogButtonBox::Close);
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

    m_refresh.setSingleShot(true);
    m_refresh.setInterval(refreshIntervalMs);
    connect(&m_refresh, &QTimer::timeout, this, &TrafficWindow::refresh);
    connect(&m_recorder, &TrafficRecorder::changed, this, &TrafficWindow::scheduleRefresh);
    refresh();
}

TrafficWindow *TrafficWindow::showFor(TrafficRecorder &recorder, UserDialogs &dialogs,
                                      QWidget *parent)
{
    auto *window = parent->findChild<TrafficWindow *>(QString(), Qt::FindDirectChildrenOnly);
    if (!window)
        window = new TrafficWindow(recorder, dialogs, parent);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void TrafficWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    refresh(); // hidden, it drew nothing
}

void TrafficWindow::scheduleRefresh()
{
    if (isVisible() && !m_refresh.isActive())
        m_refresh.start();
}

void TrafficWindow::refresh()
{
    m_refresh.stop();
    const TrafficRecord &record = m_recorder.record();
    const std::uint64_t kept = record.entries().size() + (record.pending() ? 1 : 0);
    m_summary->setText(tr("%1 entries kept, %2 earlier ones dropped. The last %3 entries are kept; "
                          "-> sent, <- received, -- what happened.")
                           .arg(TrafficLog::count(std::int64_t(kept)),
                                TrafficLog::count(std::int64_t(record.dropped())),
                                TrafficLog::count(TrafficRecord::maxEntries)));
    if (record.revision() == m_shownRevision && m_shownRevision != 0)
        return;
    m_shownRevision = record.revision();

    QScrollBar *scroll = m_lines->verticalScrollBar();
    const bool following = scroll->value() == scroll->maximum();

    // Only the last entry drawn and the line that was arriving can have changed since.
    removeLastLines(m_changingLines);
    const std::deque<TrafficEntry> &entries = record.entries();
    auto from = std::lower_bound(
        entries.begin(), entries.end(), m_lastShownNumber,
        [](const TrafficEntry &entry, std::uint64_t number) { return entry.number < number; });
    const std::ptrdiff_t fresh = entries.end() - from;
    if (fresh >= TrafficRecord::maxEntries) {
        m_lines->clear();
        from = entries.end() - std::min<std::ptrdiff_t>(fresh, TrafficRecord::maxEntries);
    }
    QString text;
    for (auto entry = from; entry != entries.end(); ++entry)
        text += TrafficLog::line(*entry) + QLatin1Char('\n');
    m_changingLines = entries.empty() ? 0 : 1;
    if (const TrafficEntry *pending = record.pending()) {
        text += TrafficLog::line(*pending) + QLatin1Char('\n');
        ++m_changingLines;
    }
    text.chop(1);
    if (!entries.empty())
        m_lastShownNumber = entries.back().number;
    appendLines(text);
    if (following)
        scroll->setValue(scroll->maximum());
}

void TrafficWindow::removeLastLines(int count)
{
    QTextDocument *document = m_lines->document();
    if (count <= 0 || document->isEmpty())
        return;
    const int blocks = document->blockCount();
    if (count >= blocks) {
        m_lines->clear();
        return;
    }
    const QTextBlock lastKept = document->findBlockByNumber(blocks - count - 1);
    QTextCursor cursor(document);
    cursor.setPosition(lastKept.position() + lastKept.length() - 1);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

void TrafficWindow::appendLines(const QString &lines)
{
    if (lines.isEmpty())
        return;
    QTextDocument *document = m_lines->document();
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(document->isEmpty() ? lines : QLatin1Char('\n') + lines);
}

void TrafficWindow::copyLog()
{
    QGuiApplication::clipboard()->setText(m_recorder.log());
}

void TrafficWindow::saveLog()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::Save;
    request.title = tr("Save the traffic log");
    request.filter = tr("Text file (*.txt)");
    request.initialFolder = QDir(folder).filePath(
        QStringLiteral("ks936-traffic-%1.txt")
            .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"))));
    request.confirmOverwrite = true;
    const QString path = m_dialogs.chooseFile(request);
    if (path.isEmpty())
        return;
    QSaveFile file(path);
    const QByteArray log = m_recorder.log().toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(log) != log.size() || !file.commit()) {
        m_dialogs.message(tr("The traffic log was not saved."),
                          tr("%1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    }
}

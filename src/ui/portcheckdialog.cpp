/*
 * Shows the text of a port check in a read-only, unwrapped, fixed-width box, with Copy, Check
 * again and Close. runCheck disables both action buttons and puts a waiting line in the box. It
 * then hands the check to a pooled thread through a QPromise. A QFutureWatcher owned by the dialog
 * brings the result back to this thread, where showReport puts it in the box, enables the buttons
 * again and emits reportShown. m_checking keeps a second check from starting while one runs.
 */
#include "ui/portcheckdialog.h"

#include "diagnostics/portcheck.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPromise>
#include <QPushButton>
#include <QThreadPool>
#include <QVBoxLayout>

#include <memory>

// An empty Check falls back to checking every serial device with PortCheck.
PortCheckDialog::PortCheckDialog(QWidget *parent, Check check)
    : QDialog(parent),
      m_check(check ? std::move(check) : [] { return PortCheck().checkAll().text(); }),
      m_report(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("PortCheckDialog"));
    setWindowTitle(tr("Check ports"));
    setModal(false);
    resize(720, 420);

    m_report->setObjectName(QStringLiteral("PortCheckReport"));
    m_report->setReadOnly(true);
    m_report->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_report->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_report->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_report->setAccessibleName(tr("Port check"));
    m_report->setAccessibleDescription(
        tr("What a look at the system found for each serial device: the program holding it, "
           "its permissions, the adapter and its driver"));

    auto *buttons = new QDialogButtonBox(this);
    m_copy = buttons->addButton(tr("&Copy"), QDialogButtonBox::ActionRole);
    m_copy->setObjectName(QStringLiteral("PortCheckCopy"));
    m_copy->setAccessibleDescription(tr("Puts the report on the clipboard"));
    m_again = buttons->addButton(tr("Check &again"), QDialogButtonBox::ActionRole);
    m_again->setObjectName(QStringLiteral("PortCheckAgain"));
    QPushButton *close = buttons->addButton(QDialogButtonBox::Close);
    // No button takes Enter by default, so Enter in the dialog neither copies nor starts a check.
    for (QPushButton *button : {m_copy, m_again, close})
        button->setAutoDefault(false);
    connect(m_copy, &QPushButton::clicked, this,
            [this] { QGuiApplication::clipboard()->setText(reportText()); });
    connect(m_again, &QPushButton::clicked, this, &PortCheckDialog::runCheck);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_report, 1);
    layout->addWidget(buttons);
}

void PortCheckDialog::runCheck()
{
    // A click or call while a check runs is dropped; the running check's report is the one shown.
    if (m_checking)
        return;
    m_checking = true;
    m_again->setEnabled(false);
    m_copy->setEnabled(false);
    m_report->setPlainText(tr("Checking the serial ports…"));

    // The check runs on a pooled thread; the watcher, the dialog's own, hands its report
    // over on this thread. A dialog closed meanwhile takes its watcher along, and the
    // report goes nowhere.
    auto promise = std::make_shared<QPromise<QString>>();
    auto *watcher = new QFutureWatcher<QString>(this);
    // result() is read only when the future holds a result; otherwise the box is emptied. Each
    // check gets its own watcher, freed once its report is shown.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        showReport(watcher->future().resultCount() > 0 ? watcher->result() : QString());
        watcher->deleteLater();
    });
    watcher->setFuture(promise->future());
    promise->start();
    // The task captures a copy of m_check and the shared promise, not the dialog, so the promise
    // lives as long as the task needs it.
    QThreadPool::globalInstance()->start([promise, check = m_check] {
        promise->addResult(check());
        promise->finish();
    });
}

void PortCheckDialog::showReport(const QString &report)
{
    m_checking = false;
    m_report->setPlainText(report);
    m_again->setEnabled(true);
    m_copy->setEnabled(true);
    emit reportShown();
}

QString PortCheckDialog::reportText() const
{
    // While a check runs the box holds only the waiting line, so that line is never handed out as
    // a report.
    return m_checking ? QString() : m_report->toPlainText();
}

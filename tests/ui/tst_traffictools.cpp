// The window's traffic view and port check, offscreen: opened from the Tools menu, the
// view follows the line, redraws what changed, and copies and saves the log; the check
// shows its report and copies it.

#include "formfixture.h"
#include "traffic/trafficrecord.h"
#include "ui/mainwindow.h"
#include "ui/portcheckdialog.h"
#include "ui/toolsmenu.h"
#include "ui/trafficwindow.h"

#include <QtTest>
#include <QtWidgets>

// Drives the main window's Tools menu offscreen against a fixture that fakes the serial line, the
// event loop's clock and the file and message dialogs. Each test starts from init, which builds a
// form with COM1 mapped to /dev/ttyUSB0 and opens that port. Bytes then reach the traffic record
// through receive, and the helpers read back what the TrafficLines tree shows. The port check
// tests pass the dialog a check function, one of them blocking it on a semaphore to watch the
// dialog while the check runs.
class TestTrafficTools : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void viewOpensFromTheToolsMenu();
    void viewRedrawsOnlyWhatChanged();
    void viewKeepsTheBound();
    void selectedLinesAreCopied();
    void saveWritesTheLog();
    void portCheckOpensFromTheToolsMenu();
    void portCheckShowsItsReportAndCopiesIt();

private:
    QAction *tool(const QString &text);
    TrafficWindow *openTraffic();
    QStringList shownLines();
    // Bytes from the device, and the receive event that takes them.
    void receive(const QByteArray &bytes)
    {
        fx->line.deliver(bytes);
        fx->loop.advanceBy(1);
    }

    std::unique_ptr<FormFixture> fx;
    std::unique_ptr<MainWindow> window;
};

void TestTrafficTools::init()
{
    fx = std::make_unique<FormFixture>();
    // The device path registered here is the one the copied log later reports beside COM1.
    fx->addPort(QStringLiteral("/dev/ttyUSB0"));
    Form1 &form = fx->create();
    window = std::make_unique<MainWindow>(form);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    form.Combo1.pick(QStringLiteral("COM1"));
    // The port is opened before any test runs, so every receive passes through an open line and is
    // recorded.
    form.MSComm1.setPortOpen(true);
}

void TestTrafficTools::cleanup()
{
    // The window is built on the form the fixture owns, so it is destroyed first and never
    // outlives that form.
    window.reset();
    fx.reset();
}

QAction *TestTrafficTools::tool(const QString &text)
{
    for (QAction *action : window->tools().toolsMenu()->actions()) {
        if (action->text() == text)
            return action;
    }
    // qFatal ends the test run, so a renamed menu entry fails loudly instead of returning null.
    qFatal("no tool %s", qPrintable(text));
}

TrafficWindow *TestTrafficTools::openTraffic()
{
    tool(QStringLiteral("Traffic…"))->trigger();
    // Null when triggering the action made no view; callers check the pointer before using it.
    auto *view = window->findChild<TrafficWindow *>();
    if (view)
        view->show();
    return view;
}

QStringList TestTrafficTools::shownLines()
{
    auto *lines = window->findChild<QTreeView *>(QStringLiteral("TrafficLines"));
    QStringList shown;
    // A missing tree leaves the list empty, so comparisons fail rather than crash; only column 0
    // is read.
    for (int row = 0; lines && row < lines->model()->rowCount(); ++row)
        shown << lines->model()->index(row, 0).data().toString();
    return shown;
}

void TestTrafficTools::viewOpensFromTheToolsMenu()
{
    QCOMPARE(tool(QStringLiteral("Traffic…"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
    // Recorded before the view was ever opened.
    receive("CONNECT\r\n");
    TrafficWindow *view = openTraffic();
    QVERIFY(view);
    QVERIFY(view->isVisible());
    QVERIFY(!view->isModal());
    // Each line shows the time its first byte arrived, the direction arrow, and control bytes
    // spelled out, such as <CR><LF>.
    QCOMPARE(shownLines(), QStringList{"     0.000 <- CONNECT<CR><LF>"});

    // The outgoing command is recorded with "->" at 0.001, because the earlier receive advanced
    // the clock by one step.
    fx->form->MSComm1.Output(QByteArray("AT+READ#\r\n"));
    receive("CALLSIGN:N0CALL-10\r\n");
    // Three rows: the earlier CONNECT, the sent command and the reply.
    QTRY_COMPARE(shownLines().size(), 3);
    QCOMPARE(shownLines().last(), QStringLiteral("     0.001 <- CALLSIGN:N0CALL-10<CR><LF>"));

    // A second use of the tool raises the same window.
    QCOMPARE(openTraffic(), view);
    // Triggering the tool twice leaves exactly one TrafficWindow child.
    QCOMPARE(window->findChildren<TrafficWindow *>().size(), 1);

    QGuiApplication::clipboard()->clear();
    view->findChild<QPushButton *>(QStringLiteral("TrafficCopy"))->click();
    const QString copied = QGuiApplication::clipboard()->text();
    QVERIFY2(copied.startsWith("KS936 Config traffic log\n"), qPrintable(copied));
    QVERIFY(copied.contains("\nPort: COM1 (/dev/ttyUSB0)\n"));
    QVERIFY(copied.endsWith("\n     0.000 <- CONNECT<CR><LF>\n     0.001 -> AT+READ#<CR><LF>\n"
                            "     0.001 <- CALLSIGN:N0CALL-10<CR><LF>\n"));
}

void TestTrafficTools::viewRedrawsOnlyWhatChanged()
{
    // A line that arrives in pieces and a noise run that grows are each one line, redrawn
    // as they change; what came before stays.
    openTraffic();
    receive("OK\r\nCONNE");
    // The unfinished piece already shows as its own row, without a line end.
    QTRY_COMPARE(shownLines(), (QStringList{"     0.000 <- OK<CR><LF>", "     0.000 <- CONNE"}));
    receive("CT\r\n");
    // The completed line keeps its 0.000 stamp, taken when its first piece arrived.
    QTRY_COMPARE(shownLines(),
                 (QStringList{"     0.000 <- OK<CR><LF>", "     0.000 <- CONNECT<CR><LF>"}));
    receive("\x8f\x90\x91\n");
    QTRY_COMPARE(shownLines().size(), 3);
    // This run continues the noise row begun by the previous receive, so the row count stays at 3.
    receive(QByteArray(100, '\x01') + '\n');
    // Worked count: 4 bytes of the first run plus 100 0x01 and one 0x0A make 105; 16 are shown,
    // leaving 89. The stamp 0.002 is the third receive, after two steps.
    QTRY_COMPARE(shownLines().value(2),
                 QStringLiteral("     0.002 <- noise: 8F 90 91 0A 01 01 01 01 01 01 01 01 01 01 01 "
                                "01 … 89 more bytes of noise"));
    QCOMPARE(shownLines().size(), 3);
    receive("READ END\r\n");
    QTRY_COMPARE(shownLines().size(), 4);
    // The fifth receive, after four steps, is stamped 0.004.
    QCOMPARE(shownLines().last(), QStringLiteral("     0.004 <- READ END<CR><LF>"));
    QCOMPARE(shownLines().first(), QStringLiteral("     0.000 <- OK<CR><LF>"));
}

void TestTrafficTools::viewKeepsTheBound()
{
    // Many more lines than the record keeps, in bursts between redraws: the view holds
    // what the record holds, the newest last.
    openTraffic();
    const int lines = 3 * TrafficRecord::maxEntries;
    for (int i = 0; i < lines; ++i) {
        receive(QStringLiteral("LINE %1\r\n").arg(i).toLatin1());
        // Events are processed only every 1000 lines, so many lines pile up between redraws.
        if (i % 1000 == 0)
            QCoreApplication::processEvents();
    }
    QTRY_VERIFY(shownLines()
                    .value(TrafficRecord::maxEntries - 1)
                    .endsWith(QStringLiteral("LINE %1<CR><LF>").arg(lines - 1)));
    QCOMPARE(shownLines().size(), TrafficRecord::maxEntries);
    // With 3 times the bound received, the oldest kept line is number 2 times maxEntries.
    QVERIFY(shownLines().first().endsWith(
        QStringLiteral("LINE %1<CR><LF>").arg(lines - TrafficRecord::maxEntries)));
}

void TestTrafficTools::selectedLinesAreCopied()
{
    openTraffic();
    receive("CONNECT\r\nREAD END\r\nCALL");
    QTRY_COMPARE(shownLines().size(), 3);
    auto *lines = window->findChild<QTreeView *>(QStringLiteral("TrafficLines"));
    lines->setFocus();
    // Row 2 is selected before row 0, yet the copy below lists them in row order.
    lines->selectionModel()->select(lines->model()->index(2, 0), QItemSelectionModel::Select);
    lines->selectionModel()->select(lines->model()->index(0, 0), QItemSelectionModel::Select);
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(lines, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral("     0.000 <- CONNECT<CR><LF>\n     0.000 <- CALL\n"));
}

void TestTrafficTools::saveWritesTheLog()
{
    receive("CONNECT\r\n");
    TrafficWindow *view = openTraffic();
    const QString path = fx->path(QStringLiteral("traffic.txt"));
    // The fake file dialog answers the next save request with this path.
    fx->dialogs.fileAnswers << path;
    view->findChild<QPushButton *>(QStringLiteral("TrafficSave"))->click();
    QCOMPARE(fx->dialogs.fileRequests.last().mode, FileDialogRequest::Mode::Save);
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QString log = QString::fromUtf8(saved.readAll());
    QVERIFY(log.startsWith("KS936 Config traffic log\n"));
    QVERIFY(log.endsWith("\n     0.000 <- CONNECT<CR><LF>\n"));
    QVERIFY(fx->dialogs.messages.isEmpty());

    // A folder that is not there: the user is told, and nothing else happens.
    fx->dialogs.fileAnswers << fx->path(QStringLiteral("gone/traffic.txt"));
    // saveLog is called directly; it takes the queued path inside a folder the test never creates.
    view->saveLog();
    QCOMPARE(fx->dialogs.messages, QStringList{"The traffic log was not saved."});
    // The detail names the failed file in native separators, so the message can be matched on any
    // platform.
    QVERIFY(fx->dialogs.details.last().startsWith(
        QDir::toNativeSeparators(fx->path(QStringLiteral("gone/traffic.txt")))));
}

void TestTrafficTools::portCheckOpensFromTheToolsMenu()
{
    QAction *check = tool(QStringLiteral("Check ports…"));
    QCOMPARE(check->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_K));
    check->trigger();
    auto *dialog = window->findChild<PortCheckDialog *>();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    // The check of this machine, whatever it finds, replaces the note that it runs.
    QTRY_VERIFY(!dialog->isChecking());
    QVERIFY(!dialog->reportText().isEmpty());
    QVERIFY(!dialog->reportText().contains(QStringLiteral("Checking the serial ports")));
}

void TestTrafficTools::portCheckShowsItsReportAndCopiesIt()
{
    // The check runs off the window's thread: the window answers while it runs.
    QSemaphore release;
    const QString report = QStringLiteral("/dev/ttyUSB0: a problem was found\n  PROBLEM in use: "
                                          "held by ModemManager (pid 812)\n");
    auto *dialog = new PortCheckDialog(window.get(), [&] {
        // The check blocks here until the test releases it, holding the dialog in its checking
        // state.
        release.acquire();
        return report;
    });
    dialog->show();
    dialog->runCheck();
    // The spy can be set up after runCheck because the report cannot arrive before release.
    QSignalSpy shown(dialog, &PortCheckDialog::reportShown);
    QVERIFY(dialog->isChecking());
    // Processing events while the check is blocked shows the window still handles events and puts
    // up the checking note.
    QCoreApplication::processEvents();
    auto *text = dialog->findChild<QPlainTextEdit *>(QStringLiteral("PortCheckReport"));
    QCOMPARE(text->toPlainText(), QStringLiteral("Checking the serial ports…"));
    // Copy stays disabled while the check runs, so the note itself is never copied.
    QVERIFY(!dialog->findChild<QPushButton *>(QStringLiteral("PortCheckCopy"))->isEnabled());
    release.release();
    // Waiting lets the report from the check's thread reach the dialog.
    QVERIFY(shown.wait());
    QCOMPARE(text->toPlainText(), report);

    QGuiApplication::clipboard()->clear();
    dialog->findChild<QPushButton *>(QStringLiteral("PortCheckCopy"))->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), report);
}

QTEST_MAIN(TestTrafficTools)
#include "tst_traffictools.moc"

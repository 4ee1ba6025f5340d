// The window's "Backups…" and "Compare with device…", offscreen.

#include "app/form1.h"
#include "backup/settingsbackups.h"
#include "formfixture.h"
#include "setupfile/setupfileformat.h"
#include "testfiles.h"
#include "ui/backupsdialog.h"
#include "ui/comparedialog.h"
#include "ui/comparisontable.h"
#include "ui/mainwindow.h"
#include "ui/toolsmenu.h"

#include <QtTest>
#include <QtWidgets>

// Exercises the "Backups…" and "Compare with device…" tools against a window model whose file
// dialogs are answered by the fixture.
class TestBackupTools : public QObject
{
    Q_OBJECT
private slots:
    void toolsHaveTheirShortcuts();
    void backupsAreListedAndLoadThroughLoadFile();
    void compareWithASetupFile();
    void compareWithTheDeviceWaitsForTheWindowsPort();
};

namespace {

// A setup file with a bracketed section and CR LF lines; the backup and compare tests both use it.
const QByteArray clubFile =
    "[MELKO]\r\n\r\nCALLSIGN:AB1CDE-7\r\nPASS:23456\r\nDHCP:0#\r\nIP:10,0,0,5\r\n"
    "MASK:255,255,0,0\r\nGATE:10,0,0,1\r\nDNS:10,0,0,2\r\n"
    "POSITION:5130.00N/00007.00W\r\nCOMMENT TEXT:Club gate, 2m\r\n"
    "SERVER:euro.aprs2.net\r\nSENT TIME:0900\r\nFILTER:r/51/0/50\r\nBACKLIGHT:00\r\n"
    "FREQ:144.8000\r\nUNIT:2\r\nDIGI:1\r\nMOD:2\r\nPATH:2\r\nALIAS:1\r\n";

} // namespace

// Reads the shortcuts by menu text; the window itself must also hold actions, so the shortcuts
// work wherever the focus is.
void TestBackupTools::toolsHaveTheirShortcuts()
{
    FormFixture fixture;
    MainWindow window(fixture.create());
    QHash<QString, QKeySequence> shortcuts;
    for (QAction *action : window.tools().toolsMenu()->actions())
        shortcuts.insert(action->text(), action->shortcut());
    QCOMPARE(shortcuts.value("Backups…"), QKeySequence("Ctrl+B"));
    QCOMPARE(shortcuts.value("Compare with device…"), QKeySequence("Ctrl+D"));
    // Each is reachable from anywhere in the window.
    QVERIFY(window.actions().size() >= 2);
}

// Keeps three backups: an older one with another passcode, the newest one of the club file, and
// one of default values with no callsign, which the list groups apart.
void TestBackupTools::backupsAreListedAndLoadThroughLoadFile()
{
    FormFixture fixture;
    QTemporaryDir data;
    fixture.dataFolder = data.path();
    Form1 &form = fixture.create();
    const SettingsBackups backups(data.path());
    const QStringList club = SetupFileFormat::decode(clubFile);
    QStringList older = club;
    older.replaceInStrings("PASS:23456", "PASS:11111");
    QVERIFY(backups.keep(older, QDateTime({2024, 5, 1}, {8, 0, 0})).succeeded());
    const QString newest = backups.keep(club, QDateTime({2024, 5, 2}, {9, 30, 5})).path;
    QVERIFY(backups.keep(SetupFileFormat::lines(SetupValues()), QDateTime({2024, 5, 3}, {1, 0, 0}))
                .succeeded());

    BackupsDialog dialog(form);
    // Two groups: the callsign with its two backups, then the one without a callsign.
    QCOMPARE(dialog.list().topLevelItemCount(), 2);
    QCOMPARE(dialog.list().topLevelItem(0)->text(0), QString("AB1CDE-7"));
    QCOMPARE(dialog.list().topLevelItem(0)->childCount(), 2);
    QCOMPARE(dialog.list().topLevelItem(1)->text(0), QString("no-callsign"));
    // The station's newest backup is shown first, against the window's empty fields.
    QCOMPARE(dialog.chosenFile(), newest);
    QVERIFY(dialog.table().differences() > 10);
    QCOMPARE(dialog.table().rowCount(), 19);

    QList<Outcome> outcomes;
    connect(&form, &Form1::operationFinished, this,
            [&](const Outcome &outcome) { outcomes << outcome; });
    // Loading from the dialog must report exactly one LoadFile outcome, as the window's own "Load
    // file" does.
    dialog.loadIntoWindow();
    QCOMPARE(outcomes.size(), 1);
    QCOMPARE(outcomes[0].operation, Outcome::Operation::LoadFile);
    QVERIFY(outcomes[0].succeeded());
    // Exactly "Load file": its log, its fields, "Write data" enabled, no dialog shown.
    QVERIFY(form.Text29.text().startsWith(newest));
    QCOMPARE(form.Text4.text(), QString("AB1CDE"));
    QCOMPARE(form.Text5.text(), QString("23456"));
    QVERIFY(form.Command7.isEnabled());
    QVERIFY(fixture.dialogs.fileRequests.isEmpty());
    // After the load the window equals the backup, so the table shows no difference.
    QCOMPARE(dialog.table().differences(), 0);
    QVERIFY2(dialog.statusText().contains("holds the settings of the backup"),
             qPrintable(dialog.statusText()));

    // The older one differs from the window in the passcode only, marked in words.
    dialog.list().setCurrentItem(dialog.list().topLevelItem(0)->child(1));
    QCOMPARE(dialog.table().differences(), 1);
    const QList<QTableWidgetItem *> marked = dialog.table().findItems("differs", Qt::MatchExactly);
    QCOMPARE(marked.size(), 1);
    QCOMPARE(dialog.table().item(marked[0]->row(), 0)->text(), QString("Pass"));
}

void TestBackupTools::compareWithASetupFile()
{
    FormFixture fixture;
    Form1 &form = fixture.create();
    QVERIFY(writeFile(fixture.path("club.ini"), clubFile));
    fixture.dialogs.fileAnswers << fixture.path("club.ini");
    // Both the fixture's dialogs and the form's own dialog are told to answer with club.ini before
    // Command4 loads it; the passcode is then changed so that exactly one field differs.
    form.CommonDialog1.answerNextWith(fixture.path("club.ini"));
    form.Command4.click();
    form.Text5.setText("99999");

    CompareDialog dialog(form);
    dialog.compareWithFile();
    QCOMPARE(dialog.table().differences(), 1);
    // Column 3 is headed with the file's name.
    QCOMPARE(dialog.table().horizontalHeaderItem(3)->text(), QString("club.ini"));
    QCOMPARE(dialog.statusText(), QString("1 field differs between the window and club.ini."));
    // The window's fields were not touched.
    QCOMPARE(form.Text5.text(), QString("99999"));
}

// The window itself holds the port open, so the comparison with the device must not run: only a
// status is shown and the table stays empty.
void TestBackupTools::compareWithTheDeviceWaitsForTheWindowsPort()
{
    FormFixture fixture;
    fixture.addPort("/dev/ttyUSB0");
    Form1 &form = fixture.create();
    form.Combo1.pick("COM1");
    form.MSComm1.setPortOpen(true);
    CompareDialog dialog(form);
    dialog.compareWithDevice();
    QVERIFY(dialog.statusText().startsWith("The window is using the port"));
    QCOMPARE(dialog.table().rowCount(), 0);
}

QTEST_MAIN(TestBackupTools)
#include "tst_backuptools.moc"

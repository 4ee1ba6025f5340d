// The window model on Windows' own ports, run under Wine: scripts/test-windows.sh links
// COM23 (KS936_TEST_DEVICE_PORT) to ks936-sim on a pseudo-terminal. A COM port above 16
// is listed from the system's own list and read from, picked or typed, through the
// Win32 serial line and the real event loop.

#include "app/form1.h"
#include "fakedialogs.h"
#include "platform/qteventloop.h"
#include "serial/inifile.h"
#include "serial/winserialline.h"
#include "serial/winserialports.h"

#include <QTemporaryDir>
#include <QtTest>

class TestWindowsPorts : public QObject
{
    Q_OBJECT

private slots:
    void portAbove16IsListedAndRead_data();
    void portAbove16IsListedAndRead();
};

void TestWindowsPorts::portAbove16IsListedAndRead_data()
{
    QTest::addColumn<bool>("typed"); // or picked from the list
    QTest::newRow("picked") << false;
    QTest::newRow("typed, in lower case") << true;
}

void TestWindowsPorts::portAbove16IsListedAndRead()
{
    QFETCH(bool, typed);
    const QString port = qEnvironmentVariable("KS936_TEST_DEVICE_PORT");
    if (port.isEmpty())
        QFAIL("KS936_TEST_DEVICE_PORT is not set: run the test through scripts/test-windows.sh");
    QVERIFY2(PortMap::comNumber(port, 255) > 16, qPrintable(port));
    QTemporaryDir folder;
    QtEventLoop loop;
    WinSerialLine line;
    FakeDialogs dialogs;
    Form1::Platform platform{
        loop, line, dialogs, folder.path(), windowsSerialPorts, folder.filePath("PortSet.ini")};
    platform.portNumbering = PortMap::Numbering::SystemComNames;
    Form1 form(platform);
    form.Form_Load();

    const QStringList listed = form.Combo1.items();
    QVERIFY2(listed.contains(port), qPrintable(listed.join(' ')));
    QVERIFY(!form.Combo1.itemToolTips().value(listed.indexOf(port)).isEmpty());
    if (typed) {
        form.Combo1.pick(listed.first() == port ? listed.last() : listed.first());
        form.Combo1.setText(port.toLower());
    } else {
        form.Combo1.pick(port);
    }
    QCOMPARE(form.MSComm1.systemName(), port);

    const std::optional<Outcome> read = form.clickAndWait(form.Command6, Outcome::Operation::Read);
    QVERIFY(read);
    QVERIFY2(read->succeeded(), qPrintable(read->reason + "\n" + form.Text29.text()));
    QVERIFY(!form.Text4.text().isEmpty()); // the callsign arrived
    QCOMPARE(line.isOpen(), false);
    QCOMPARE(form.Combo1.text(), port);
    QCOMPARE(IniFile::read("PortSet", "par5", platform.settingsFile), port);
    QVERIFY(dialogs.messages.isEmpty());
}

QTEST_GUILESS_MAIN(TestWindowsPorts)
#include "tst_windowsports.moc"

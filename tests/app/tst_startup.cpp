// Start-up, port choice and the port-settings file.

#include "app/settingslocation.h"
#include "firmware/firmwareupdate.h"
#include "formfixture.h"
#include "serial/inifile.h"
#include "testfiles.h"

#include <QFile>
#include <QtTest>

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void noPortAndNoSettingsFile();
    void savedPortThatIsAbsent();
    void listsOnlyPortsThatOpen();
    void portMapPointsAtAnyDevice();
    void usbAdaptersComeFirst();
    void portSettingsWrittenFromScratch();
    void portSettingsUpdatedInPlace();
    void longValueComesBackCut();
    void unwritableSettingsFileFailsSilently();
    void pickSelectsPort_data();
    void pickSelectsPort();
    void pickWhilePortOpen();
    void portListAfterLoadIsTheListAtLoad_data();
    void portListAfterLoadIsTheListAtLoad();

    void settingsLocation_data();
    void settingsLocation();
    void settingsReadFromWhereTheyAreWritten();

    void listOpenedFindsPluggedAndPulledPorts();
    void deviceKeepsItsNumberWhenAnotherIsPlugged();
    void portMapNumbersAndDevicesAreNotHandedOut();
    void rememberedPortKeepsItsAdapter_data();
    void rememberedPortKeepsItsAdapter();
    void adapterBackUnderAnotherNameKeepsItsNumber();
    void noProbeWhileThePortIsOpen();
    void noProbeWhileAnOperationWaits();

    void openFailureExplained_data();
    void openFailureExplained();
    void openFailureGainsThePortCheck_data();
    void openFailureGainsThePortCheck();

    void systemComNamesAreTheSystemsPorts();
    void systemComNamesAreListedWithoutOpening();
    void probedPortsHoldStartUpWhileTheyBlock();
    void systemComNamesOpenFailureAdvice_data();
    void systemComNamesOpenFailureAdvice();

private:
};

void TestStartup::noPortAndNoSettingsFile()
{
    FormFixture fx;
    Form1 &form = fx.create();
    QVERIFY(form.Combo1.items().isEmpty());
    QCOMPARE(form.Combo1.text(), QString());
    QCOMPARE(form.MSComm1.CommPort(), 16);
    QCOMPARE(form.MSComm1.Settings(), QStringLiteral("115200,n,8,1"));
    QCOMPARE(form.MSComm1.InBufferSize, 4096);
    QCOMPARE(form.MSComm1.OutBufferSize, 2032);
    QCOMPARE(form.MSComm1.RThreshold, 1);
    QVERIFY(!form.MSComm1.PortOpen());
    QVERIFY(!QFile::exists(fx.path("PortSet.ini"))); // start-up writes nothing
}

void TestStartup::savedPortThatIsAbsent()
{
    FormFixture fx;
    QVERIFY(writeFile(fx.path("PortSet.ini"), "[PortSet]\r\npar5=COM12\r\n"));
    fx.addPort("/dev/ttyUSB0");
    Form1 &form = fx.create();
    QCOMPARE(form.Combo1.text(), QStringLiteral("COM12"));
    QCOMPARE(form.Combo1.items(), QStringList{"COM1"});
    QCOMPARE(form.MSComm1.CommPort(), 12);
    QVERIFY(!form.MSComm1.PortOpen());
}

void TestStartup::listsOnlyPortsThatOpen()
{
    FormFixture fx;
    fx.addPort("/dev/ttyUSB0");
    fx.addPort("/dev/ttyUSB1", false); // held by another program
    fx.addPort("/dev/ttyUSB2");
    Form1 &form = fx.create();
    QCOMPARE(form.Combo1.items(), (QStringList{"COM1", "COM3"}));
    QCOMPARE(form.Combo1.itemToolTips().first(), QStringLiteral("/dev/ttyUSB0"));
    QCOMPARE(fx.line.openCount(), 2);
    QVERIFY(!form.MSComm1.PortOpen());
}

void TestStartup::portListAfterLoadIsTheListAtLoad_data()
{
    QTest::addColumn<QByteArray>("settings"); // PortSet.ini; empty: none
    QTest::newRow("port remembered") << QByteArray("[PortSet]\r\npar5=COM2\r\n");
    QTest::newRow("port remembered, absent") << QByteArray("[PortSet]\r\npar5=COM9\r\n");
    QTest::newRow("no port remembered") << QByteArray();
}

// The window leaves the port list until it has painted itself; the list it then makes,
// and the port chosen, are those a list made at start-up gives.
void TestStartup::portListAfterLoadIsTheListAtLoad()
{
    QFETCH(QByteArray, settings);
    FormFixture atLoad;
    FormFixture afterLoad;
    afterLoad.portsListedAtLoad = false;
    for (FormFixture *fx : {&atLoad, &afterLoad}) {
        if (!settings.isEmpty())
            QVERIFY(writeFile(fx->path("PortSet.ini"), settings));
        fx->addPort("/dev/ttyUSB0");
        fx->addPort("/dev/ttyUSB1");
    }
    Form1 &listed = atLoad.create();
    Form1 &waiting = afterLoad.create();
    QCOMPARE(afterLoad.enumerations, 0);
    QCOMPARE(afterLoad.line.openCount(), 0);
    QVERIFY(waiting.Combo1.items().isEmpty());
    QCOMPARE(waiting.Combo1.text(), listed.Combo1.text()); // the name shows at once

    waiting.listPortsAfterLoad();
    QCOMPARE(waiting.Combo1.items(), listed.Combo1.items());
    QCOMPARE(waiting.Combo1.itemToolTips(), listed.Combo1.itemToolTips());
    QCOMPARE(waiting.MSComm1.CommPort(), listed.MSComm1.CommPort());
    QVERIFY(!waiting.MSComm1.PortOpen());
    waiting.listPortsAfterLoad(); // once only
    QCOMPARE(afterLoad.enumerations, 1);
}

void TestStartup::portMapPointsAtAnyDevice()
{
    FormFixture fx;
    QVERIFY(writeFile(fx.path("PortSet.ini"),
                      "[PortSet]\r\npar5=COM7\r\n[PortMap]\r\nCOM7=/dev/pts/42\r\n"));
    fx.line.openablePorts.insert("/dev/pts/42");
    Form1 &form = fx.create();
    QCOMPARE(form.Combo1.items(), QStringList{"COM7"});
    QCOMPARE(form.Combo1.itemToolTips(), QStringList{"/dev/pts/42"});
    QCOMPARE(form.MSComm1.CommPort(), 7);
    form.MSComm1.setPortOpen(true);
    QCOMPARE(fx.line.openedName(), QStringLiteral("/dev/pts/42"));
}

void TestStartup::usbAdaptersComeFirst()
{
    FormFixture fx;
    fx.systemPorts << SystemPort{"/dev/ttyS0", "", false} << SystemPort{"/dev/ttyUSB1", "", true}
                   << SystemPort{"/dev/ttyACM0", "", true};
    fx.line.openablePorts = {"/dev/ttyS0", "/dev/ttyUSB1", "/dev/ttyACM0"};
    Form1 &form = fx.create();
    QCOMPARE(form.Combo1.itemToolTips(),
             (QStringList{"/dev/ttyACM0", "/dev/ttyUSB1", "/dev/ttyS0"}));
}

void TestStartup::portSettingsWrittenFromScratch()
{
    FormFixture fx;
    Form1 &form = fx.create();
    form.WriteCommSet("COM3", "115200", "1", "n", "8", "0", "2048", "2048");
    QCOMPARE(readFile(fx.path("PortSet.ini")),
             QByteArray("[PortSet]\r\npar5=COM3\r\npar4=115200\r\npar1=1\r\npar3=n\r\npar2=8\r\n"
                        "par0=0\r\nInBuff=2048\r\nOutBuff=2048\r\n"));
    QCOMPARE(form.ReadINI("PortSet", "par5", fx.path("PortSet.ini")), QStringLiteral("COM3"));
}

void TestStartup::portSettingsUpdatedInPlace()
{
    FormFixture fx;
    QVERIFY(writeFile(fx.path("PortSet.ini"),
                      "[PortMap]\r\nCOM9=/dev/pts/3\r\n\r\n[PortSet]\r\n"
                      "OutBuff=1\r\npar5=COM1\r\n; a note\r\n[Other]\r\nx=y\r\n"));
    Form1 &form = fx.create();
    form.WriteCommSet("COM9", "115200", "1", "n", "8", "0", "2048", "2048");
    QCOMPARE(readFile(fx.path("PortSet.ini")),
             QByteArray("[PortMap]\r\nCOM9=/dev/pts/3\r\n\r\n[PortSet]\r\nOutBuff=2048\r\n"
                        "par5=COM9\r\n; a note\r\npar4=115200\r\npar1=1\r\npar3=n\r\npar2=8\r\n"
                        "par0=0\r\nInBuff=2048\r\n[Other]\r\nx=y\r\n"));
}

void TestStartup::longValueComesBackCut()
{
    FormFixture fx;
    const QString longName = QString(300, QLatin1Char('P'));
    QVERIFY(IniFile::write("PortSet", "par5", longName, fx.path("PortSet.ini")));
    Form1 &form = fx.create();
    QCOMPARE(form.Combo1.text(), longName.left(254));
    QCOMPARE(form.MSComm1.CommPort(), 16); // no number after "COM"
}

void TestStartup::unwritableSettingsFileFailsSilently()
{
    FormFixture fx;
    Form1 &form = fx.create();
    QVERIFY(QDir(fx.folder.path()).mkdir("PortSet.ini")); // a folder where the file should be
    QCOMPARE(form.WriteINI("PortSet", "par5", "COM1", fx.path("PortSet.ini")), std::int16_t(0));
    form.WriteCommSet("COM1", "115200", "1", "n", "8", "0", "2048", "2048");
    QVERIFY(fx.dialogs.messages.isEmpty());
}

void TestStartup::pickSelectsPort_data()
{
    QTest::addColumn<int>("numbering"); // a PortMap::Numbering
    QTest::addColumn<QString>("picked");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("portAfterTyping");
    const int devices = int(PortMap::Numbering::Devices);
    const int system = int(PortMap::Numbering::SystemComNames);
    // Where the program numbers the devices, only a pick of COM1 to COM16 selects.
    QTest::newRow("COM5") << devices << "COM5" << 5 << "COM7" << 5;
    QTest::newRow("COM9") << devices << "COM9" << 9 << "COM7" << 9;
    QTest::newRow("COM12 listed too") << devices << "COM12" << 12 << "COM7" << 12;
    QTest::newRow("COM16") << devices << "COM16" << 16 << "COM7" << 16;
    QTest::newRow("COM17 is not a port") << devices << "COM17" << 2 << "COM7" << 2;
    QTest::newRow("lower case") << devices << "com5" << 2 << "COM7" << 2;
    // Where the system names its ports, any COM n it may have is one, picked or typed.
    QTest::newRow("system: COM23") << system << "COM23" << 23 << "COM7" << 7;
    QTest::newRow("system: COM255") << system << "COM255" << 255 << "com40" << 40;
    QTest::newRow("system: COM256 is none") << system << "COM256" << 2 << "COM256" << 2;
    QTest::newRow("system: typed half-way") << system << "COM17" << 17 << "COM" << 17;
    QTest::newRow("system: leading zero") << system << "COM3" << 3 << "COM07" << 3;
    QTest::newRow("system: device path") << system << "COM3" << 3 << "\\\\.\\COM9" << 3;
}

void TestStartup::pickSelectsPort()
{
    QFETCH(int, numbering);
    QFETCH(QString, picked);
    QFETCH(int, port);
    QFETCH(QString, typed);
    QFETCH(int, portAfterTyping);
    FormFixture fx;
    fx.portNumbering = PortMap::Numbering(numbering);
    Form1 &form = fx.create();
    form.Combo1.pick("COM2");
    form.Combo1.pick(picked);
    QCOMPARE(form.MSComm1.CommPort(), port);
    form.Combo1.setText(typed); // typed, not picked
    QCOMPARE(form.MSComm1.CommPort(), portAfterTyping);
}

void TestStartup::pickWhilePortOpen()
{
    FormFixture fx;
    fx.addPort("/dev/ttyUSB0");
    fx.addPort("/dev/ttyUSB1");
    Form1 &form = fx.create();
    form.Combo1.pick("COM1");
    form.MSComm1.setPortOpen(true);
    form.Combo1.pick("COM2");
    QCOMPARE(fx.dialogs.messages, QStringList{"Port is open"});
    QCOMPARE(form.MSComm1.CommPort(), 1);
    QVERIFY(form.MSComm1.PortOpen());
}

void TestStartup::settingsLocation_data()
{
    QTest::addColumn<QString>("programFolder");
    QTest::addColumn<bool>("beside");
    QTest::addColumn<bool>("unwritable"); // a copy that is not installed cannot keep it
    QTest::newRow("writable folder: beside the program") << "writable" << true << false;
    QTest::newRow("installed copy: the user's folder") << "installed" << false << false;
    QTest::newRow("installed by the Windows installer: the user's folder")
        << "installed-windows" << false << false;
    QTest::newRow("folder that is not there: the user's folder") << "missing" << false << true;
    QTest::newRow("read-only folder: the user's folder") << "read-only" << false << true;
}

void TestStartup::settingsLocation()
{
    QFETCH(QString, programFolder);
    QFETCH(bool, beside);
    QFETCH(bool, unwritable);
    QTemporaryDir root;
    const QString bin = root.filePath("bin");
    const QString config = root.filePath("config/ks936-config");
    if (programFolder != "missing")
        QVERIFY(QDir(root.path()).mkdir("bin"));
    if (programFolder == "installed") {
        QVERIFY(QDir(root.path()).mkpath("share/applications"));
        QVERIFY(writeFile(root.filePath("share/applications/org.example.test.desktop"),
                          "[Desktop Entry]\n"));
    }
    if (programFolder == "installed-windows")
        QVERIFY(writeFile(QDir(bin).filePath(SettingsLocation::windowsUninstaller()), "MZ"));
    if (programFolder == "read-only") {
        QVERIFY(QFile::setPermissions(bin, QFile::ReadOwner | QFile::ExeOwner));
        // Root may write into any folder, and on Windows these bits are no access list.
        if (QFile file(QDir(bin).filePath("probe")); file.open(QIODevice::WriteOnly)) {
            file.remove();
            QSKIP("this user may write into the folder whatever its permissions say");
        }
    }
    const SettingsLocation::Choice chosen =
        SettingsLocation::choose(bin, config, "org.example.test.desktop");
    QFile::setPermissions(bin, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(chosen.file, QDir(beside ? bin : config).filePath("PortSet.ini"));
    QCOMPARE(chosen.programFolderUnwritable, unwritable);
    QCOMPARE(QDir(bin).entryList(QDir::Files | QDir::Hidden | QDir::System),
             programFolder == "installed-windows" ? QStringList{"uninstall.exe"} : QStringList());
}

// The user's configuration folder may not exist yet: the first write makes it, and the
// next start reads the port back from there. Nothing lands beside the program.
void TestStartup::settingsReadFromWhereTheyAreWritten()
{
    FormFixture fx;
    fx.settingsFile = fx.path("home/.config/ks936-config/PortSet.ini");
    fx.addPort("/dev/ttyUSB0");
    fx.create().WriteCommSet("COM3", "115200", "1", "n", "8", "0", "2048", "2048");
    QVERIFY(readFile(fx.settingsFile).startsWith("[PortSet]\r\npar5=COM3\r\n"));

    QVERIFY(IniFile::write("PortMap", "COM3", "/dev/pts/42", fx.settingsFile));
    fx.line.openablePorts.insert("/dev/pts/42");
    Form1 &form = fx.create();
    QCOMPARE(form.Combo1.text(), QStringLiteral("COM3"));
    QCOMPARE(form.MSComm1.CommPort(), 3);
    QCOMPARE(form.Combo1.items(), (QStringList{"COM1", "COM3"}));
    QCOMPARE(form.Combo1.itemToolTips().last(), QStringLiteral("/dev/pts/42"));
    QVERIFY(!QFile::exists(fx.path("PortSet.ini")));
}

void TestStartup::listOpenedFindsPluggedAndPulledPorts()
{
    FormFixture fx;
    QVERIFY(writeFile(fx.path("PortSet.ini"), "[PortSet]\r\npar5=COM2\r\n"));
    fx.addPort("/dev/ttyUSB0");
    fx.addPort("/dev/ttyUSB1");
    fx.addPort("/dev/ttyUSB2", false); // held by another program
    Form1 &form = fx.create();
    QCOMPARE(form.Combo1.items(), (QStringList{"COM1", "COM2"}));
    QCOMPARE(fx.enumerations, 1);

    fx.removePort("/dev/ttyUSB0");
    fx.addPort("/dev/ttyUSB7");
    fx.addPort("/dev/ttyACM0");
    form.Combo1.setText("my adapter"); // typed, not picked
    form.Combo1.dropDown();
    // COM1 went with its device and is handed out again; COM3 stays taken while its
    // device stays plugged in, though it does not open.
    QCOMPARE(form.Combo1.items(), (QStringList{"COM1", "COM2", "COM4"}));
    QCOMPARE(form.Combo1.itemToolTips(),
             (QStringList{"/dev/ttyACM0", "/dev/ttyUSB1", "/dev/ttyUSB7"}));
    QCOMPARE(fx.enumerations, 2); // once per look, however many numbers were tried
    QCOMPARE(form.Combo1.text(), QStringLiteral("my adapter"));
    QCOMPARE(form.MSComm1.CommPort(), 2);
    QVERIFY(!form.MSComm1.PortOpen());

    fx.removePort("/dev/ttyACM0");
    fx.removePort("/dev/ttyUSB1");
    fx.removePort("/dev/ttyUSB7");
    form.Combo1.dropDown();
    QVERIFY(form.Combo1.items().isEmpty());
    QCOMPARE(form.MSComm1.CommPort(), 2);
    QVERIFY(fx.dialogs.messages.isEmpty());
}

// A second adapter that sorts first does not take over COM1, whether the list was
// opened since or not.
void TestStartup::deviceKeepsItsNumberWhenAnotherIsPlugged()
{
    FormFixture fx;
    fx.addPort("/dev/ttyUSB1");
    Form1 &form = fx.create();
    form.Combo1.pick("COM1");
    fx.addPort("/dev/ttyUSB0");
    form.MSComm1.setPortOpen(true);
    QCOMPARE(fx.line.openedName(), QStringLiteral("/dev/ttyUSB1"));
    form.MSComm1.setPortOpen(false);

    form.Combo1.dropDown();
    QCOMPARE(form.Combo1.itemToolTips(), (QStringList{"/dev/ttyUSB1", "/dev/ttyUSB0"}));
    form.MSComm1.setPortOpen(true);
    QCOMPARE(fx.line.openedName(), QStringLiteral("/dev/ttyUSB1"));
}

// A number named in [PortMap] is not handed out to another device, and the device it
// names (here through a link, as /dev/serial/by-id/... does) gets no second number.
void TestStartup::portMapNumbersAndDevicesAreNotHandedOut()
{
#ifdef Q_OS_WIN
    QSKIP("Windows has no symbolic links to devices: QFile::link makes a shortcut file");
#endif
    FormFixture fx;
    QVERIFY(QDir(fx.folder.path()).mkpath("dev"));
    QVERIFY(QDir(fx.folder.path()).mkpath("by-id"));
    QVERIFY(writeFile(fx.path("dev/ttyS9"), QByteArray()));
    QVERIFY(QFile::link(fx.path("dev/ttyS9"), fx.path("by-id/adapter")));
    QVERIFY(IniFile::write("PortMap", "COM1", fx.path("by-id/adapter"), fx.path("PortSet.ini")));
    fx.line.openablePorts.insert(fx.path("by-id/adapter"));
    fx.systemPorts << SystemPort{fx.path("dev/ttyS9"), "built-in", false};
    fx.line.openablePorts.insert(fx.path("dev/ttyS9"));
    fx.addPort("/dev/ttyUSB0");
    Form1 &form = fx.create();
    QCOMPARE(form.Combo1.items(), (QStringList{"COM1", "COM2"}));
    QCOMPARE(form.Combo1.itemToolTips(), (QStringList{fx.path("by-id/adapter"), "/dev/ttyUSB0"}));
}

void TestStartup::noProbeWhileThePortIsOpen()
{
    FormFixture fx;
    fx.addPort("/dev/ttyUSB0");
    Form1 &form = fx.create();
    form.Combo1.pick("COM1");
    form.MSComm1.setPortOpen(true);
    const int opens = fx.line.openCount();
    fx.addPort("/dev/ttyUSB1");
    form.Combo1.dropDown();
    QCOMPARE(fx.line.openCount(), opens);
    QCOMPARE(fx.enumerations, 1);
    QCOMPARE(form.Combo1.items(), QStringList{"COM1"});
    QVERIFY(form.MSComm1.PortOpen());
    QCOMPARE(fx.line.openedName(), QStringLiteral("/dev/ttyUSB0"));
}

// "restart" waits before it opens the port: the list opened meanwhile stays as it is,
// and the restart opens the port it was meant to.
void TestStartup::noProbeWhileAnOperationWaits()
{
    FormFixture fx;
    fx.addPort("/dev/ttyUSB0");
    Form1 &form = fx.create();
    form.Combo1.pick("COM1");
    fx.addPort("/dev/ttyUSB1");
    const int opens = fx.line.openCount();
    bool dropped = false;
    fx.loop.post(
        [&] {
            QVERIFY(!form.MSComm1.PortOpen());
            form.Combo1.dropDown();
            dropped = true;
        },
        50);
    form.Command9.click();
    QVERIFY(dropped);
    QCOMPARE(fx.enumerations, 1);
    QCOMPARE(form.Combo1.items(), QStringList{"COM1"});
    QCOMPARE(fx.line.openCount(), opens + 1);
    QCOMPARE(fx.line.openedName(), QStringLiteral("/dev/ttyUSB0"));
    QVERIFY(fx.line.written().contains("REBOOT#"));

    form.Combo1.dropDown(); // idle again: the list is brought up to date
    QCOMPARE(form.Combo1.items(), (QStringList{"COM1", "COM2"}));
}

namespace {
enum Refusal
{
    NoDevice = -1,
    AlreadyOpen = -2
};
}

namespace {

SystemPort adapter(const QString &path, const QString &serial)
{
    return SystemPort{path, QString(), true, QStringLiteral("/dev/serial/by-id/usb-") + serial};
}

} // namespace

void TestStartup::rememberedPortKeepsItsAdapter_data()
{
    QTest::addColumn<QList<SystemPort>>("afterRestart");
    QTest::addColumn<QString>("portMap");      // a [PortMap] section, or nothing
    QTest::addColumn<QStringList>("numbered"); // COM1, COM2, ... as the new window has them
    QTest::newRow("back under another name, another adapter new")
        << QList<SystemPort>{adapter("/dev/ttyUSB0", "B"), adapter("/dev/ttyUSB1", "C")}
        << QString() << QStringList{"/dev/ttyUSB1", "/dev/ttyUSB0"};
    QTest::newRow("away: its number goes to no other adapter")
        << QList<SystemPort>{adapter("/dev/ttyUSB0", "A"), adapter("/dev/ttyUSB1", "C")}
        << QString() << QStringList{"/dev/ttyUSB0", "", "/dev/ttyUSB1"};
    QTest::newRow("a [PortMap] entry for the number wins")
        << QList<SystemPort>{adapter("/dev/ttyUSB0", "B")} << "[PortMap]\r\nCOM2=/dev/pts/7\r\n"
        << QStringList{"/dev/ttyUSB0", "/dev/pts/7"};
}

// A read remembers the port name and the adapter it stood for. After a restart, with the
// adapters plugged in again in another order, the name means the same adapter.
void TestStartup::rememberedPortKeepsItsAdapter()
{
    QFETCH(QList<SystemPort>, afterRestart);
    QFETCH(QString, portMap);
    QFETCH(QStringList, numbered);
    FormFixture fx;
    fx.systemPorts << adapter("/dev/ttyUSB0", "A") << adapter("/dev/ttyUSB1", "B");
    fx.line.openablePorts = {"/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/pts/7"};
    Form1 &form = fx.create();
    form.Combo1.pick("COM2");
    form.Command6.click(); // nothing answers; the port is remembered all the same
    QVERIFY(readFile(fx.path("PortSet.ini")).contains("device=/dev/serial/by-id/usb-B\r\n"));

    fx.form.reset();
    if (!portMap.isEmpty()) {
        QVERIFY(writeFile(fx.path("PortSet.ini"),
                          portMap.toLatin1() + readFile(fx.path("PortSet.ini"))));
    }
    fx.systemPorts = afterRestart;
    Form1 &restarted = fx.create();

    QCOMPARE(restarted.Combo1.text(), QStringLiteral("COM2"));
    QStringList devices;
    for (int n = 1; n <= numbered.size(); ++n)
        devices << restarted.portMap().systemName(n);
    QCOMPARE(devices, numbered);
    QCOMPARE(restarted.MSComm1.systemName(), numbered.value(1));
}

// Within a run, an adapter that comes back under another device name (a device that
// restarts after an update, say) gets its number back when it is free.
void TestStartup::adapterBackUnderAnotherNameKeepsItsNumber()
{
    FormFixture fx;
    fx.systemPorts << adapter("/dev/ttyACM0", "A") << adapter("/dev/ttyACM1", "B");
    fx.line.openablePorts = {"/dev/ttyACM0", "/dev/ttyACM1", "/dev/ttyACM2"};
    Form1 &form = fx.create();
    QCOMPARE(form.portMap().systemName(2), QStringLiteral("/dev/ttyACM1"));

    fx.systemPorts = {adapter("/dev/ttyACM0", "A")};
    form.Combo1.dropDown();
    fx.systemPorts << adapter("/dev/ttyACM2", "B");
    form.Combo1.dropDown();

    QCOMPARE(form.portMap().systemName(2), QStringLiteral("/dev/ttyACM2"));
    QCOMPARE(form.portMap().systemName(1), QStringLiteral("/dev/ttyACM0"));
}

void TestStartup::openFailureExplained_data()
{
    using Cause = OpenFailure::Cause;
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("refusal"); // an OpenFailure::Cause or a Refusal
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("details"); // parts the details hold; none: no details

    const QStringList permission = {"/dev/ttyUSB0: Permission denied.", "\"dialout\"",
                                    "sudo usermod -aG dialout $USER", "log in again"};
    const QStringList busy = {"/dev/ttyUSB0: Device or resource busy.", "terminal", "ModemManager",
                              "brltty"};
    const QStringList missing = {"/dev/ttyUSB0: No such file or directory.", "unplugged",
                                 "[PortMap] section of " + QString("%SETTINGS%"),
                                 "open the port list"};
    QTest::newRow("read, permission")
        << "Command6" << int(Cause::PermissionDenied) << "Port is open or no" << permission;
    QTest::newRow("read, busy") << "Command6" << int(Cause::Busy) << "Port is open or no" << busy;
    QTest::newRow("read, unplugged")
        << "Command6" << int(Cause::Missing) << "Port is open or no" << missing;
    QTest::newRow("read, no device for the number")
        << "Command6" << int(NoDevice) << "Port is open or no"
        << QStringList{"COM5 stands for no serial device.", "unplugged", "[PortMap]"};
    QTest::newRow("read, other") << "Command6" << int(Cause::Other) << "Port is open or no"
                                 << QStringList{"/dev/ttyUSB0: Input/output error.",
                                                "Check the adapter"};
    QTest::newRow("apply, busy") << "Command8" << int(Cause::Busy) << "Port is open or no" << busy;
    QTest::newRow("apply with the port open: not an open failure")
        << "Command8" << int(AlreadyOpen) << "Port is open or no" << QStringList();
    QTest::newRow("restart, permission")
        << "Command9" << int(Cause::PermissionDenied) << "Port is open or no" << permission;
    QTest::newRow("update, unplugged")
        << "Command2" << int(Cause::Missing) << "Port is use or no" << missing;
    QTest::newRow("update, busy") << "Command2" << int(Cause::Busy) << "Port is use or no" << busy;
}

// The message keeps its text; its details give the system's reason and a hint.
void TestStartup::openFailureExplained()
{
    QFETCH(QString, button);
    QFETCH(int, refusal);
    QFETCH(QString, message);
    QFETCH(QStringList, details);
    FormFixture fx;
    fx.addPort("/dev/ttyUSB0");
    Form1 &form = fx.create();
    form.Combo1.pick(refusal == NoDevice ? "COM5" : "COM1");
    form.firmware().setImage(QByteArray(6000, 'f')); // so "update" goes for the port
    if (refusal == AlreadyOpen)
        form.MSComm1.setPortOpen(true);
    else if (refusal == int(OpenFailure::Cause::Missing))
        fx.removePort("/dev/ttyUSB0");
    else if (refusal >= 0)
        fx.line.refusedPorts.insert("/dev/ttyUSB0", OpenFailure::Cause(refusal));

    CommandButton *const buttons[] = {&form.Command6, &form.Command8, &form.Command9,
                                      &form.Command2};
    const auto pressed = std::find_if(std::begin(buttons), std::end(buttons),
                                      [&](CommandButton *b) { return b->name() == button; });
    QVERIFY(pressed != std::end(buttons));
    (*pressed)->click();

    QCOMPARE(fx.dialogs.messages, QStringList{message});
    const QString shown = fx.dialogs.details.value(0);
    if (details.isEmpty())
        QCOMPARE(shown, QString());
    for (QString part : std::as_const(details)) {
        part.replace("%SETTINGS%", QDir::toNativeSeparators(fx.path("PortSet.ini")));
        QVERIFY2(shown.contains(part), qPrintable(shown + "\n lacks: " + part));
    }
    if (refusal != AlreadyOpen)
        QVERIFY(!form.MSComm1.PortOpen());
}

void TestStartup::openFailureGainsThePortCheck_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("checked"); // the device the port check is asked about
    QTest::newRow("read, busy") << "Command6"
                                << "COM1"
                                << "/dev/ttyUSB0";
    QTest::newRow("update, busy") << "Command2"
                                  << "COM1"
                                  << "/dev/ttyUSB0";
    QTest::newRow("no device for the number: what is plugged in") << "Command9"
                                                                  << "COM5" << QString();
}

// What the port check finds follows the message's own details, which stay as they were.
void TestStartup::openFailureGainsThePortCheck()
{
    QFETCH(QString, button);
    QFETCH(QString, port);
    QFETCH(QString, checked);
    FormFixture fx;
    fx.addPort("/dev/ttyUSB0");
    fx.line.refusedPorts.insert("/dev/ttyUSB0", OpenFailure::Cause::Busy);
    fx.portCheckFinding = "The port check found:\nin use: held by ModemManager (pid 812)";
    Form1 &form = fx.create();
    const QStringList probed = fx.checkedDevices; // start-up's probe shows no message
    form.Combo1.pick(port);
    form.firmware().setImage(QByteArray(6000, 'f'));
    (button == "Command2"   ? form.Command2
     : button == "Command6" ? form.Command6
                            : form.Command9)
        .click();

    QCOMPARE(fx.checkedDevices.mid(probed.size()), QStringList{checked});
    const QString shown = fx.dialogs.details.value(0);
    const QString failure = port == "COM1" ? "/dev/ttyUSB0: Device or resource busy."
                                           : "COM5 stands for no serial device.";
    QVERIFY2(shown.startsWith(failure), qPrintable(shown));
    QVERIFY2(shown.endsWith("\n\n" + fx.portCheckFinding), qPrintable(shown));
}

// Where the system numbers its ports itself, COM n is its COMn: [PortMap] names nothing,
// the list shows every COM port the system has, and a read remembers no device.
void TestStartup::systemComNamesAreTheSystemsPorts()
{
    FormFixture fx;
    fx.portNumbering = PortMap::Numbering::SystemComNames;
    fx.systemPorts << SystemPort{"COM7", "\\Device\\VCP0", true}
                   << SystemPort{"COM3", "\\Device\\Serial0", false};
    // COM9 is missing from the system's list but opens (a driver that does not register
    // its port); COM3 is held by another program.
    fx.line.openablePorts = {"COM7", "COM9", "/dev/pts/42"};
    fx.line.refusedPorts.insert("COM3", OpenFailure::Cause::Busy);
    QVERIFY(writeFile(fx.path("PortSet.ini"),
                      "[PortSet]\r\npar5=COM3\r\n[PortMap]\r\nCOM3=/dev/pts/42\r\n"));
    Form1 &form = fx.create();

    QCOMPARE(form.Combo1.items(), (QStringList{"COM3", "COM7"}));
    QCOMPARE(form.Combo1.itemToolTips(),
             (QStringList{"COM3 (\\Device\\Serial0)", "COM7 (\\Device\\VCP0)"}));
    QCOMPARE(form.portMap().systemName(3), QStringLiteral("COM3"));
    QCOMPARE(form.portMap().systemName(16), QStringLiteral("COM16"));
    QCOMPARE(form.portMap().systemName(0), QString());
    QCOMPARE(form.portMap().knownNumbers(), (QList<int>{3, 7}));
    QCOMPARE(form.MSComm1.systemName(), QStringLiteral("COM3"));

    form.Combo1.pick("COM9"); // not listed, yet the system may open it
    form.Command6.click();
    QCOMPARE(fx.line.openedName(), QStringLiteral("COM9"));
    form.Combo1.setText("com7"); // typed: it is the port, shown as the system writes it
    form.Command6.click(); // nothing answers; the port is written down all the same
    QCOMPARE(fx.line.openedName(), QStringLiteral("COM7"));
    QCOMPARE(form.Combo1.text(), QStringLiteral("COM7"));
    const QByteArray settings = readFile(fx.path("PortSet.ini"));
    QVERIFY2(settings.contains("par5=COM7\r\n"), settings.constData());
    QVERIFY2(!settings.contains("device="), settings.constData());
}

// The system's list is the port list: no port is opened to make it, neither at start-up
// nor when the list opens, so a port whose open blocks (a Bluetooth port whose device is
// off) holds up neither, and no other port's modem lines move. Every COM number counts,
// in number order. Where the program numbers devices, each is opened in turn (the
// blocking one then holds start-up up for as long as it blocks).
void TestStartup::systemComNamesAreListedWithoutOpening()
{
    FormFixture fx;
    fx.portNumbering = PortMap::Numbering::SystemComNames;
    for (const char *port : {"COM23", "COM4", "COM10", "COM17", "COM255", "COM3"}) {
        fx.systemPorts << SystemPort{port, QString(), true};
        fx.line.openablePorts.insert(port);
    }
    fx.line.openBlocksMs.insert("COM4", 20000);
    fx.line.refusedPorts.insert("COM10", OpenFailure::Cause::Busy);
    Form1 &form = fx.create();

    const QStringList all{"COM3", "COM4", "COM10", "COM17", "COM23", "COM255"};
    QCOMPARE(form.Combo1.items(), all);
    QCOMPARE(fx.line.openAttempts(), QStringList());
    QCOMPARE(fx.loop.nowMs(), 0);

    fx.systemPorts << SystemPort{"COM40", QString(), true}; // plugged in since
    form.Combo1.dropDown();
    QCOMPARE(form.Combo1.items(),
             (QStringList{"COM3", "COM4", "COM10", "COM17", "COM23", "COM40", "COM255"}));
    QCOMPARE(fx.line.openAttempts(), QStringList());
    QCOMPARE(fx.loop.nowMs(), 0);

    // The blocking port is opened when it is used, not before.
    form.Combo1.pick("COM4");
    form.Command6.click();
    QCOMPARE(fx.line.openAttempts(), QStringList{"COM4"});
}

void TestStartup::probedPortsHoldStartUpWhileTheyBlock()
{
    FormFixture fx;
    fx.addPort("/dev/rfcomm0");
    fx.line.openBlocksMs.insert("/dev/rfcomm0", 20000);
    Form1 &form = fx.create();
    QCOMPARE(form.Combo1.items(), QStringList{"COM1"});
    QCOMPARE(fx.line.openAttempts(), QStringList{"/dev/rfcomm0"});
    QVERIFY(fx.loop.nowMs() >= 20000);
}

void TestStartup::systemComNamesOpenFailureAdvice_data()
{
    QTest::addColumn<int>("cause"); // an OpenFailure::Cause
    QTest::addColumn<QStringList>("has");
    QTest::addColumn<QStringList>("lacks");
    QTest::newRow("unplugged") << int(OpenFailure::Cause::Missing)
                               << QStringList{"COM4: No such file or directory.", "unplugged",
                                              "open the port list"}
                               << QStringList{"[PortMap]", "PortSet.ini"};
    QTest::newRow("busy") << int(OpenFailure::Cause::Busy)
                          << QStringList{"COM4: Device or resource busy.", "terminal program",
                                         "another copy of this program"}
                          << QStringList{"ModemManager", "brltty"};
}

// The advice speaks of the system's COM ports, not of device files and their services.
void TestStartup::systemComNamesOpenFailureAdvice()
{
    QFETCH(int, cause);
    QFETCH(QStringList, has);
    QFETCH(QStringList, lacks);
    FormFixture fx;
    fx.portNumbering = PortMap::Numbering::SystemComNames;
    fx.line.refusedPorts.insert("COM4", OpenFailure::Cause(cause));
    Form1 &form = fx.create();
    form.Combo1.pick("COM4");
    form.Command6.click();

    QCOMPARE(fx.dialogs.messages, QStringList{"Port is open or no"});
    const QString shown = fx.dialogs.details.value(0);
    for (const QString &part : std::as_const(has))
        QVERIFY2(shown.contains(part), qPrintable(shown + "\n lacks: " + part));
    for (const QString &part : std::as_const(lacks))
        QVERIFY2(!shown.contains(part), qPrintable(shown + "\n holds: " + part));
}

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"

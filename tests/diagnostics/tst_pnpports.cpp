// Windows' ports as its Plug and Play manager describes them: the port list's names, USB
// ids and driver states, and the port check's findings, including the adapters whose
// driver is missing or failed. The devices are written down here, so this runs on every
// system.

#include "diagnostics/pnpportcheck.h"
#include "formfixture.h"
#include "serial/pnpdevices.h"
#include "ui/language.h"

#include <QtTest>

namespace {

// A CH340 cable listed under `port`. With an empty port it has no port name and keeps the bare
// device name "USB2.0-Serial". Problem 28 also leaves the service empty, the state that the rows
// expect to be reported as "code 28: its driver is not installed".
PnpDevice ch340(const QString &port = QStringLiteral("COM5"), int problem = 0)
{
    PnpDevice device;
    device.instanceId = "USB\\VID_1A86&PID_7523\\5&2F1B3C4D&0&2";
    device.name = port.isEmpty() ? QStringLiteral("USB2.0-Serial")
                                 : QStringLiteral("USB-SERIAL CH340 (%1)").arg(port);
    device.portName = port;
    // These are the ids that the port list shows as "USB 1a86:7523": lower-cased and joined by a
    // colon.
    device.hardwareIds = {"USB\\VID_1A86&PID_7523&REV_0264", "USB\\VID_1A86&PID_7523"};
    device.compatibleIds = {"USB\\Class_FF&SubClass_01&Prot_02", "USB\\Class_FF"};
    device.service = problem == 28 ? QString() : QStringLiteral("CH341SER_A64");
    device.problem = problem;
    return device;
}

// FTDI's bus driver makes a port device of its own for the chip.
PnpDevice ftdiPort()
{
    PnpDevice device;
    device.instanceId = "FTDIBUS\\VID_0403+PID_6001+A50285BIA\\0000";
    device.name = "USB Serial Port (COM23)";
    device.portName = "COM23";
    // No id here starts with USB\\, yet portsAreDescribed expects COM23 to show "USB 0403:6001"
    // and to count as USB.
    device.hardwareIds = {"FTDIBUS\\COMPORT&VID_0403&PID_6001"};
    device.service = "FTSER2K";
    return device;
}

// A Bluetooth serial link. Its ids carry no vendor or product number, so the tests expect no USB
// ids, no chip name and `usb` false for COM7.
PnpDevice bluetooth()
{
    PnpDevice device;
    device.instanceId = "BTHENUM\\{00001101-0000-1000-8000-00805F9B34FB}_LOCALMFG&0002\\7&1&0&00";
    device.name = "Standard Serial over Bluetooth link (COM7)";
    device.portName = "COM7";
    device.hardwareIds = {"BTHENUM\\{00001101-0000-1000-8000-00805f9b34fb}_LOCALMFG&0002"};
    device.service = "BTHMODEM";
    return device;
}

// A CDC ACM board, known by its class 02, subclass 02 compatible ids rather than by a chip. With
// any nonzero problem it loses both its port and its service and keeps a plain device name, which
// is what the row "a CDC ACM board without its driver" needs.
PnpDevice cdcBoard(int problem = 0)
{
    PnpDevice device;
    device.instanceId = "USB\\VID_2341&PID_0043\\75735303231351E0C1A1";
    device.name =
        problem ? QStringLiteral("Arduino Uno") : QStringLiteral("USB Serial Device (COM17)");
    device.portName = problem ? QString() : QStringLiteral("COM17");
    device.hardwareIds = {"USB\\VID_2341&PID_0043&REV_0001", "USB\\VID_2341&PID_0043"};
    device.compatibleIds = {"USB\\Class_02&SubClass_02&Prot_01", "USB\\Class_02&SubClass_02",
                            "USB\\Class_02"};
    device.service = problem ? QString() : QStringLiteral("usbser");
    device.problem = problem;
    return device;
}

// A PL2303 adapter with the problem given. It never has a port name, so the check can meet it only
// as a device and not as a port.
PnpDevice prolific(int problem)
{
    PnpDevice device;
    device.instanceId = "USB\\VID_067B&PID_2303\\5&3A8B1C&0&1";
    device.name = "Prolific USB-to-Serial Comm Port";
    device.hardwareIds = {"USB\\VID_067B&PID_2303&REV_0300"};
    device.service = "Ser2pl";
    device.problem = problem;
    return device;
}

// The FTDI port device with problem 22 and no port, while its FTSER2K service stays set. The rows
// expect it to be reported as disabled.
PnpDevice ftdiDisabled()
{
    PnpDevice device = ftdiPort();
    device.name = "USB Serial Port";
    device.portName.clear();
    device.problem = 22;
    return device;
}

// A device with a problem code that is neither a port nor a serial chip. The last portCheck row
// shows that its problem must not show up in the report.
PnpDevice mouseWithAProblem()
{
    PnpDevice device;
    device.instanceId = "USB\\VID_046D&PID_C077\\5&1&0&3";
    device.name = "USB Input Device";
    device.hardwareIds = {"USB\\VID_046D&PID_C077&REV_7200"};
    device.problem = 43;
    return device;
}

// The machine of most cases: a built-in port, a CH340 cable, an FTDI adapter on COM23, a
// Bluetooth port, a CDC ACM board, and a port that no device describes.
QList<SerialCommEntry> serialComm()
{
    // Each entry pairs a kernel device name with its COM name, and this order is kept in
    // portsAreDescribed's result, with COM5 last. COM9 matches none of devices(), so it is
    // described by its kernel name only.
    return {{"\\Device\\Serial0", "COM1"},    {"\\Device\\VCP0", "COM23"},
            {"\\Device\\USBSER000", "COM17"}, {"\\Device\\BthModem0", "COM7"},
            {"\\Device\\Serial9", "COM9"},    {"\\Device\\Serial2", "COM5"}};
}

// The Plug and Play devices behind serialComm's ports, with none for COM9. The built-in ACPI port
// has no USB ids, so its description holds only its name, driver and state.
QList<PnpDevice> devices()
{
    PnpDevice builtIn;
    builtIn.instanceId = "ACPI\\PNP0501\\1";
    builtIn.name = "Communications Port (COM1)";
    builtIn.portName = "COM1";
    builtIn.hardwareIds = {"ACPI\\PNP0501", "*PNP0501"};
    builtIn.service = "Serial";
    return {builtIn, ch340(), ftdiPort(), bluetooth(), cdcBoard()};
}

} // namespace

class TestPnpPorts : public QObject
{
    Q_OBJECT

private slots:
    void portsAreDescribed();
    void theWindowListsThemInNumberOrder();
    void portCheck_data();
    void portCheck();
    void driverAdviceInChinese();
};

void TestPnpPorts::portsAreDescribed()
{
    // A description joins the device name, the USB ids if there are any, the service as "driver
    // ...", and the state. A port that no device describes gets its kernel device name instead.
    const QList<SystemPort> ports = PnpDevices::serialPorts(serialComm(), devices());
    QStringList described;
    for (const SystemPort &port : ports)
        described << port.path + " = " + port.description;
    QCOMPARE(described,
             (QStringList{
                 "COM1 = Communications Port (COM1), driver Serial, working",
                 "COM23 = USB Serial Port (COM23), USB 0403:6001, driver FTSER2K, working",
                 "COM17 = USB Serial Device (COM17), USB 2341:0043, driver usbser, working",
                 "COM7 = Standard Serial over Bluetooth link (COM7), driver BTHMODEM, working",
                 "COM9 = \\Device\\Serial9",
                 "COM5 = USB-SERIAL CH340 (COM5), USB 1a86:7523, driver CH341SER_A64, working"}));
    // ports[1] is COM23 and ports[3] is COM7, in serialComm's order.
    QCOMPARE(ports[1].usb, true);
    QCOMPARE(ports[3].usb, false);
}

// What the port list shows and its tooltips say, as the window model makes them from the
// system's ports.
void TestPnpPorts::theWindowListsThemInNumberOrder()
{
    FormFixture fx;
    // With system COM names, the list shows the names as the system gives them, with no numbers of
    // its own.
    fx.portNumbering = PortMap::Numbering::SystemComNames;
    fx.systemPorts = PnpDevices::serialPorts(serialComm(), devices());
    Form1 &form = fx.create();
    // Sorted by number, not as text: as strings "COM17" would come before "COM5", but here COM5 is
    // second and COM17 fifth.
    QCOMPARE(form.Combo1.items(), (QStringList{"COM1", "COM5", "COM7", "COM9", "COM17", "COM23"}));
    QCOMPARE(
        form.Combo1.itemToolTips().value(1),
        QStringLiteral("USB-SERIAL CH340 (COM5), USB 1a86:7523, driver CH341SER_A64, working"));
    // The port without a device puts its kernel name in brackets after the COM name. The port
    // list's description for it is the kernel name alone.
    QCOMPARE(form.Combo1.itemToolTips().value(3), QStringLiteral("COM9 (\\Device\\Serial9)"));
}

void TestPnpPorts::portCheck_data()
{
    // Each row's devices are added to devices(), so the machine's own ports stay present.
    QTest::addColumn<QList<PnpDevice>>("plugged"); // besides the machine's own
    QTest::addColumn<QString>("port");             // empty: every port
    QTest::addColumn<bool>("usable");
    QTest::addColumn<QStringList>("says");
    QTest::addColumn<QStringList>("saysNot");

    QTest::newRow("a working CH340")
        << QList<PnpDevice>{} << "COM5" << true
        << QStringList{"COM5: looks usable",
                       "adapter: USB-SERIAL CH340 (COM5): WCH CH340/CH341, USB 1a86:7523",
                       "driver: driver CH341SER_A64, working"}
        << QStringList{"PROBLEM"};
    QTest::newRow("\\\\.\\COM23, the FTDI adapter")
        << QList<PnpDevice>{} << "\\\\.\\COM23" << true
        << QStringList{"adapter: USB Serial Port (COM23): FTDI, USB 0403:6001",
                       "driver: driver FTSER2K, working"}
        << QStringList{"PROBLEM"};
    QTest::newRow("a Bluetooth port: no chip to name")
        << QList<PnpDevice>{} << "COM7" << true
        << QStringList{"adapter: Standard Serial over Bluetooth link (COM7)\n"}
        << QStringList{"PROBLEM"};
    QTest::newRow("a port no device describes")
        << QList<PnpDevice>{} << "COM9" << true
        << QStringList{"adapter: the system describes no device behind it (\\Device\\Serial9)"}
        << QStringList{"PROBLEM"};
    // The extra CH340 has no port, and COM6 is not in serialComm. So the check both names the
    // missing port, listing COM5 as one that is there, and reports the portless CH340's driver
    // problem with advice.
    QTest::newRow("a CH340 whose driver is missing")
        << QList<PnpDevice>{ch340(QString(), 28)} << "COM6" << false
        << QStringList{"PROBLEM missing: the system lists no such port",
                       "COM5: USB-SERIAL CH340 (COM5)",
                       "PROBLEM driver: USB2.0-Serial: WCH CH340/CH341, USB 1a86:7523 is plugged "
                       "in, but Device Manager code 28: its driver is not installed",
                       "Install the CH341SER driver (from WCH), then plug the adapter in again."}
        << QStringList{};
    // An empty port makes portCheck run checkAll, so findings about devices without a port can
    // appear.
    QTest::newRow("a PL2303 that cannot start")
        << QList<PnpDevice>{prolific(10)} << QString() << false
        << QStringList{"PROBLEM driver: Prolific USB-to-Serial Comm Port: Prolific PL2303, USB "
                       "067b:2303 is plugged in, but Device Manager code 10: it cannot start",
                       "install the PL2303 driver (from Prolific) again."}
        << QStringList{};
    QTest::newRow("a disabled FTDI adapter")
        << QList<PnpDevice>{ftdiDisabled()} << QString() << false
        << QStringList{"Device Manager code 22: it is disabled", "Enable it in Device Manager"}
        << QStringList{};
    QTest::newRow("a CDC ACM board without its driver")
        << QList<PnpDevice>{cdcBoard(28)} << QString() << false
        << QStringList{"Arduino Uno: USB CDC ACM, USB 2341:0043 is plugged in",
                       "Windows 10 and later bring the driver of such a device (usbser)"}
        << QStringList{"Install"};
    QTest::newRow("no port and no adapter")
        << QList<PnpDevice>{} << "none" << false << QStringList{"no serial adapter is plugged in"}
        << QStringList{};
    QTest::newRow("a mouse's problem is none of the check's business")
        << QList<PnpDevice>{mouseWithAProblem()} << QString() << true
        << QStringList{"COM5: looks usable"} << QStringList{"USB Input Device", "PROBLEM"};
}

void TestPnpPorts::portCheck()
{
    QFETCH(QList<PnpDevice>, plugged);
    QFETCH(QString, port);
    QFETCH(bool, usable);
    QFETCH(QStringList, says);
    QFETCH(QStringList, saysNot);
    // "none": a machine with no serial port at all.
    const bool bare = port == "none";
    // The bare machine gets empty lists, and its rows' devices are ignored.
    const PnpPortCheck check(bare ? QList<SerialCommEntry>{} : serialComm(),
                             bare ? QList<PnpDevice>{} : devices() + plugged);
    if (bare)
        port.clear();
    // The report's text is searched for substrings, so each `says` part may sit anywhere in it.
    const PortCheckReport report = port.isEmpty() ? check.checkAll() : check.checkDevice(port, {});
    const QString text = report.text();
    QCOMPARE(report.allUsable(), usable);
    for (const QString &part : std::as_const(says))
        QVERIFY2(text.contains(part), qPrintable(text + "\n lacks: " + part));
    for (const QString &part : std::as_const(saysNot))
        QVERIFY2(!text.contains(part), qPrintable(text + "\n holds: " + part));
}

// The advice names the driver in the window's language: the Chinese window must not say
// "请安装the CH341SER driver (from WCH)".
void TestPnpPorts::driverAdviceInChinese()
{
    // The check runs and makes its text while this object is alive. The expected text is the CH340
    // driver advice, fully in Chinese.
    const Language chinese(Language::simplifiedChinese);
    // The portless CH340 with code 28 is what produces the driver advice.
    const PnpPortCheck check(serialComm(), devices() + QList<PnpDevice>{ch340(QString(), 28)});
    const QString text = check.checkAll().text();
    QVERIFY2(text.contains(QStringLiteral("请安装CH341SER 驱动程序（WCH 提供）")),
             qPrintable(text));
}

QTEST_MAIN(TestPnpPorts)
#include "tst_pnpports.moc"

// The port check: the chip table, what it reads from a small stand-in of /sys, /proc,
// /dev and the group file, and a real pseudo-terminal held by a child process.

#include "diagnostics/groupfile.h"
#include "diagnostics/portcheck.h"
#include "diagnostics/serialsysfs.h"
#include "diagnostics/usbserialchips.h"
#include "systemtree.h"

#include <QFile>
#include <QProcess>
#include <QtTest>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The pseudo-terminal's device node stands in for an adapter's.
class PseudoTerminal
{
public:
    PseudoTerminal()
    {
        // O_NOCTTY keeps the new terminal from becoming the test process's controlling terminal.
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
        // The path is set only when granting and unlocking both succeed. Otherwise it stays empty,
        // which heldByAChildProcess checks first.
        if (m_master >= 0 && ::grantpt(m_master) == 0 && ::unlockpt(m_master) == 0)
            m_path = QString::fromLocal8Bit(::ptsname(m_master));
    }
    ~PseudoTerminal()
    {
        // Closing the master end ends the pseudo-terminal. -1 means it was never opened.
        if (m_master >= 0)
            ::close(m_master);
    }
    QString path() const { return m_path; }

private:
    int m_master = -1;
    QString m_path;
};

// Returns the first finding of that kind, or null. The pointer points into `report` and lasts only
// as long as `report` does.
const PortFinding *findingOf(const DevicePortReport &report, PortFinding::Kind kind)
{
    for (const PortFinding &finding : report.findings) {
        if (finding.kind == kind)
            return &finding;
    }
    return nullptr;
}

// A user who is neither root nor the owner of the test's files.
UserIdentity someUser(QList<uint> groups = {})
{
    // Uid and primary group 4242, and carol's name, which the permission rows expect in their
    // text. `groups` lets a row add the login's groups.
    return UserIdentity{4242, "carol", 4242, groups};
}

// The machine of most cases: an FTDI and a CH340 converter, a CDC ACM board, a built-in
// port with a chip, one without, and a virtual console.
void plugInAdapters(SystemTree &tree)
{
    // The module differs from the driver's name here ("ch341-uart" against "ch341").
    // sysfsDescribesEachLine expects the module to be reported.
    tree.usbSerialAdapter("1-2", "0403:6001", "ttyUSB0", "ftdi_sio", "ftdi_sio");
    tree.loadedModule("ftdi_sio");
    tree.usbSerialAdapter("1-3", "1a86:7523", "ttyUSB1", "ch341-uart", "ch341");
    tree.loadedModule("ch341");
    // No loadedModule for cdc_acm: the tests expect it to be described as built into the kernel.
    tree.acmAdapter("1-4", "2e8a:000a", "ttyACM0");
    // ttyS0 has a nonzero UART type, so a chip answered; ttyS1's type 0 means none did.
    tree.builtInPort("ttyS0", 4);
    tree.builtInPort("ttyS1", 0);
    tree.virtualTerminal("tty1");
    // Without these nodes under dev/, the lines would have no device to check.
    for (const char *node : {"ttyUSB0", "ttyUSB1", "ttyACM0", "ttyS0", "ttyS1", "tty1"})
        tree.deviceNode(node);
}

} // namespace

class TestPortCheck : public QObject
{
    Q_OBJECT
private slots:
    void chipTable_data();
    void chipTable();
    void groupFile();
    void sysfsDescribesEachLine_data();
    void sysfsDescribesEachLine();
    void serialLinesAreUsbFirst();
    void checkAllReportsEveryLine();
    void adapterWithoutLine_data();
    void adapterWithoutLine();
    void nothingPluggedIn();
    void missingDeviceNamesWhatIsThere();
    void heldDevice_data();
    void heldDevice();
    void heldByAChildProcess();
    void unreadableProcessesAreCounted();
    void permission_data();
    void permission();
};

void TestPortCheck::chipTable_data()
{
    QTest::addColumn<int>("vendor");
    QTest::addColumn<int>("product");
    // The row's module is empty whenever its family is.
    QTest::addColumn<QString>("family"); // empty: not a known serial chip
    QTest::addColumn<QString>("module");
    QTest::newRow("FTDI FT232R") << 0x0403 << 0x6001 << "FTDI"
                                 << "ftdi_sio";
    // A second FTDI product id gives the same family and module.
    QTest::newRow("FTDI FT-X, any product") << 0x0403 << 0x6015 << "FTDI"
                                            << "ftdi_sio";
    QTest::newRow("CP2102") << 0x10c4 << 0xea60 << "Silicon Labs CP210x"
                            << "cp210x";
    QTest::newRow("CP2105") << 0x10c4 << 0xea70 << "Silicon Labs CP210x"
                            << "cp210x";
    QTest::newRow("Silicon Labs, not a serial chip") << 0x10c4 << 0x8000 << ""
                                                     << "";
    QTest::newRow("CH340") << 0x1a86 << 0x7523 << "WCH CH340/CH341"
                           << "ch341";
    QTest::newRow("CH341") << 0x1a86 << 0x5523 << "WCH CH340/CH341"
                           << "ch341";
    // A WCH id that is not in the table: CDC ACM devices are found by their interface class, not
    // by their ids.
    QTest::newRow("WCH CH9102, a CDC ACM chip") << 0x1a86 << 0x55d4 << ""
                                                << "";
    QTest::newRow("PL2303") << 0x067b << 0x2303 << "Prolific PL2303"
                            << "pl2303";
    QTest::newRow("PL2303GT") << 0x067b << 0x23c3 << "Prolific PL2303"
                              << "pl2303";
    QTest::newRow("unknown") << 0x1234 << 0x5678 << ""
                             << "";
    // The product alone does not match: the vendor must match too.
    QTest::newRow("product id of FTDI under another vendor") << 0x0404 << 0x6001 << ""
                                                             << "";
}

void TestPortCheck::chipTable()
{
    QFETCH(int, vendor);
    QFETCH(int, product);
    QFETCH(QString, family);
    QFETCH(QString, module);
    const std::optional<UsbSerialChip> chip = UsbSerialChips::find(vendor, product);
    QCOMPARE(chip.has_value(), !family.isEmpty());
    if (chip) {
        QCOMPARE(chip->family, family);
        QCOMPARE(chip->linuxModule, module);
        // Every chip found also names a Windows driver, whatever its family.
        QVERIFY(!chip->windowsDriver.isEmpty());
    }
}

void TestPortCheck::groupFile()
{
    // Lines are name:x:id:members. Besides well-formed lines, the text holds a comment line, one
    // whose id is not a number, and "short", which lacks its member field.
    const GroupFile groups = GroupFile::parse("root:x:0:\n"
                                              "# a comment:x:1:\n"
                                              "dialout:x:20:alice, bob\n"
                                              "broken:x:twenty:carol\n"
                                              "short:x:21\n"
                                              "plugdev:x:46:carol\n");
    QCOMPARE(groups.name(20), QString("dialout"));
    // An id that no line names comes back as its number in text.
    QCOMPARE(groups.name(99), QString("99"));
    QVERIFY(groups.lists(20, "alice"));
    // "bob" follows ", ", so a space after the comma does not hide a member.
    QVERIFY(groups.lists(20, "bob"));
    // carol appears only under plugdev (46) and under "broken", whose id "twenty" is not 20.
    QVERIFY(!groups.lists(20, "carol"));
    QVERIFY(groups.lists(46, "carol"));
    QVERIFY(!groups.lists(0, "root")); // a primary group lists nobody
    // A group file that cannot be read names no group: every id comes back as its number.
    QCOMPARE(GroupFile::read("/nonexistent/group").name(20), QString("20"));
}

void TestPortCheck::sysfsDescribesEachLine_data()
{
    QTest::addColumn<QString>("tty");
    // False both for lines without hardware and for names that sysfs does not have.
    QTest::addColumn<bool>("known");  // the kernel has a line with hardware of that name
    QTest::addColumn<QString>("ids"); // empty: not a USB adapter
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("module");
    QTest::newRow("FTDI through usb-serial") << "ttyUSB0" << true << "0403:6001"
                                             << "FTDI"
                                             << "ftdi_sio";
    QTest::newRow("CH340: the module, not the driver's name") << "ttyUSB1" << true << "1a86:7523"
                                                              << "WCH CH340/CH341"
                                                              << "ch341";
    QTest::newRow("CDC ACM by its class, driver built in") << "ttyACM0" << true << "2e8a:000a"
                                                           << "USB CDC ACM"
                                                           << "cdc_acm";
    QTest::newRow("built-in port") << "ttyS0" << true << ""
                                   << ""
                                   << "";
    QTest::newRow("virtual console") << "tty1" << false << ""
                                     << ""
                                     << "";
    QTest::newRow("no such line") << "ttyUSB7" << false << ""
                                  << ""
                                  << "";
    // A name holding a path part is refused rather than followed to ttyUSB0.
    QTest::newRow("a path is no line name") << "../ttyUSB0" << false << ""
                                            << ""
                                            << "";
}

void TestPortCheck::sysfsDescribesEachLine()
{
    QFETCH(QString, tty);
    QFETCH(bool, known);
    QFETCH(QString, ids);
    QFETCH(QString, family);
    QFETCH(QString, module);
    SystemTree tree;
    plugInAdapters(tree);
    QVERIFY(tree.ok());
    const std::optional<SerialTty> line = SerialSysfs(tree.roots().sys).tty(tty);
    QCOMPARE(line.has_value(), known);
    if (!line)
        return;
    QCOMPARE(line->name, tty);
    // ids() gives vendor and product as "vvvv:pppp" in lower-case hex, or nothing when the line
    // has no USB device.
    QCOMPARE(line->usb ? line->usb->ids() : QString(), ids);
    // ttyACM0 gets the family "USB CDC ACM" from its class, though its ids are in no chip table.
    QCOMPARE(line->usb && line->usb->chip ? line->usb->chip->family : QString(), family);
    // Built-in ports have no module to compare.
    if (!ids.isEmpty())
        QCOMPARE(line->driverModule, module);
}

void TestPortCheck::serialLinesAreUsbFirst()
{
    SystemTree tree;
    plugInAdapters(tree);
    // Three USB devices that have no line, to show which ones adaptersWithoutLine keeps.
    tree.usbDevice("1-5", "067b:2303", "ff");       // a PL2303 without its line
    tree.usbDevice("1-6", "046d:c52b", "03");       // a mouse: no serial adapter
    tree.usbDevice("1-7", "1234:0001", "02", "02"); // CDC ACM, no line
    QVERIFY(tree.ok());
    const SerialSysfs sysfs(tree.roots().sys);
    QStringList names;
    for (const SerialTty &line : sysfs.serialTtys())
        names << line.name;
    // ttyS1 has no chip behind it, tty1 no hardware at all.
    QCOMPARE(names, (QStringList{"ttyACM0", "ttyUSB0", "ttyUSB1", "ttyS0"}));
    QStringList lineless;
    // The mouse (class 03) is left out. Each adapter kept has a chip, or dereferencing `chip`
    // would fail.
    for (const UsbAdapter &adapter : sysfs.adaptersWithoutLine())
        lineless << adapter.ids() + " " + adapter.chip->family;
    // The PL2303 is named from the chip table, while the class 02/02 device is named "USB CDC ACM"
    // although its ids are unknown.
    QCOMPARE(lineless, (QStringList{"067b:2303 Prolific PL2303", "1234:0001 USB CDC ACM"}));
}

void TestPortCheck::checkAllReportsEveryLine()
{
    SystemTree tree;
    plugInAdapters(tree);
    QVERIFY(tree.ok());
    const PortCheck check(tree.roots(), someUser());
    const PortCheckReport report = check.checkAll();
    QStringList devices;
    for (const DevicePortReport &device : report.devices)
        devices << device.device;
    // The report's devices are the lines' /dev paths, in the same order as serialTtys gives them.
    QCOMPARE(devices, (QStringList{tree.path("dev/ttyACM0"), tree.path("dev/ttyUSB0"),
                                   tree.path("dev/ttyUSB1"), tree.path("dev/ttyS0")}));
    // USB adapters are present, so no general finding such as "nothing plugged in" is added.
    QVERIFY(report.general.isEmpty());

    // Index 1 is ttyUSB0, the FTDI line.
    const DevicePortReport &ftdi = report.devices[1];
    QCOMPARE(findingOf(ftdi, PortFinding::Kind::Adapter)->text,
             QString("FTDI, USB 0403:6001 (FT232R USB UART, FTDI, serial A1B2C3)"));
    QCOMPARE(findingOf(ftdi, PortFinding::Kind::Driver)->text,
             QString("the kernel module ftdi_sio (loaded)"));
    QCOMPARE(findingOf(report.devices[0], PortFinding::Kind::Driver)->text,
             QString("cdc_acm, built into the kernel"));
    QCOMPARE(findingOf(report.devices[3], PortFinding::Kind::Adapter)->text,
             QString("a serial port built into the machine"));
    // A built-in port gets an adapter finding but no driver finding.
    QVERIFY(!findingOf(report.devices[3], PortFinding::Kind::Driver));
    // The tree has no processes, so nothing holds the line.
    QCOMPARE(findingOf(ftdi, PortFinding::Kind::Busy)->text, QString("no other program holds it"));

    // The test's files are not the made-up user's: every port is refused to it.
    QVERIFY(!report.allUsable());
    const QString text = report.text();
    // Each device opens with a header line, and its findings follow on lines indented by two
    // spaces.
    QVERIFY2(text.contains(tree.path("dev/ttyUSB0") + ": a problem was found\n"
                                                      "  adapter: FTDI, USB 0403:6001"),
             qPrintable(text));
    // Problem findings carry the "PROBLEM " prefix; the busy finding, which is not a problem,
    // carries none.
    QVERIFY2(text.contains("\n  PROBLEM permission: "), qPrintable(text));
    QVERIFY2(text.contains("\n  in use: no other program holds it\n"), qPrintable(text));
}

void TestPortCheck::adapterWithoutLine_data()
{
    QTest::addColumn<bool>("moduleLoaded");
    QTest::addColumn<bool>("brlttyRuns");
    QTest::addColumn<QString>("advice");
    // The advice depends on two things: whether ch341 is loaded, and whether a process named
    // brltty runs.
    QTest::newRow("module not loaded") << false << false << "sudo modprobe ch341";
    QTest::newRow("brltty took it")
        << true << true << "sudo ln -s /dev/null /etc/udev/rules.d/85-brltty.rules";
    QTest::newRow("module loaded, the adapter not taken")
        << true << false << "Its driver ch341 is loaded but did not take the adapter";
}

// A converter the kernel sees without making a line of it.
void TestPortCheck::adapterWithoutLine()
{
    QFETCH(bool, moduleLoaded);
    QFETCH(bool, brlttyRuns);
    QFETCH(QString, advice);
    SystemTree tree;
    // Class ff with a CH340's ids, but no tty line is made for it.
    tree.usbDevice("1-3", "1a86:7523", "ff");
    if (moduleLoaded)
        tree.loadedModule("ch341");
    // A process always exists, so the check looks through the process table in every row and only
    // the name changes.
    tree.process(300, brlttyRuns ? "brltty" : "bash");
    QVERIFY(tree.ok());
    const PortCheckReport report = PortCheck(tree.roots(), someUser()).checkAll();
    QVERIFY(report.devices.isEmpty());
    // Exactly one general finding: an adapter without a line does not also count as "nothing
    // plugged in".
    QCOMPARE(report.general.size(), 1); // not also "nothing plugged in"
    const PortFinding &finding = report.general.first();
    QCOMPARE(finding.kind, PortFinding::Kind::Driver);
    QVERIFY(finding.problem);
    QCOMPARE(finding.text,
             QString("WCH CH340/CH341, USB 1a86:7523 is plugged in, but no serial port stands "
                     "for it"));
    QVERIFY2(finding.advice.contains(advice), qPrintable(finding.advice));
    QVERIFY(!report.allUsable());
}

void TestPortCheck::nothingPluggedIn()
{
    SystemTree tree;
    // A virtual console, a built-in port without a chip and a mouse: none of them counts as a
    // serial adapter.
    tree.virtualTerminal("tty1");
    tree.builtInPort("ttyS1", 0);
    tree.usbDevice("1-6", "046d:c52b", "03");
    QVERIFY(tree.ok());
    const PortCheck check(tree.roots(), someUser());
    const PortCheckReport report = check.checkAll();
    QVERIFY(report.devices.isEmpty());
    QCOMPARE(report.general.size(), 1);
    QCOMPARE(report.general.first().kind, PortFinding::Kind::NoAdapter);
    QVERIFY(report.general.first().problem);
    QVERIFY(!report.allUsable());
    QVERIFY(report.text().startsWith("PROBLEM no adapter: no serial adapter is plugged in\n"));
    // A port number that stands for no device: what is plugged in, which is nothing.
    QVERIFY(check.explainOpenFailure(QString()).contains("no serial adapter is plugged in"));

    // Only a built-in port: said, but not a problem of the port checked.
    tree.builtInPort("ttyS0", 4);
    tree.deviceNode("ttyS0");
    // The default identity is user 0, as the last check below says.
    const PortCheckReport builtInOnly = PortCheck(tree.roots(), UserIdentity{}).checkAll();
    QCOMPARE(builtInOnly.devices.size(), 1);
    // The general finding is still there, but it only states that no USB adapter is plugged in, so
    // it is not a problem.
    QCOMPARE(builtInOnly.general.size(), 1);
    QVERIFY(!builtInOnly.general.first().problem);
    QVERIFY(builtInOnly.general.first().text.startsWith("no USB serial adapter is plugged in"));
    QVERIFY(builtInOnly.allUsable()); // user 0: root may use any port
}

void TestPortCheck::missingDeviceNamesWhatIsThere()
{
    SystemTree tree;
    plugInAdapters(tree);
    QVERIFY(tree.ok());
    const PortCheck check(tree.roots(), someUser());
    // ttyUSB5 was never made, so the device is missing.
    const QString gone = tree.path("dev/ttyUSB5");
    // The second argument is the label that the report shows as the device, here a COM name with
    // the path.
    const PortCheckReport report = check.checkDevice(gone, "COM3 (" + gone + ")");
    QCOMPARE(report.devices.size(), 1);
    QCOMPARE(report.devices[0].device, "COM3 (" + gone + ")");
    const PortFinding *missing = findingOf(report.devices[0], PortFinding::Kind::Missing);
    QVERIFY(missing && missing->problem);
    // The missing finding's advice lists the lines that do exist, each with its adapter, starting
    // with ttyUSB0's FTDI.
    QVERIFY2(missing->advice.contains(tree.path("dev/ttyUSB0") + ": FTDI, USB 0403:6001"),
             qPrintable(missing->advice));
    QVERIFY(report.general.isEmpty());

    const QString explained = check.explainOpenFailure(gone);
    // explainOpenFailure opens with "The port check found:" and lists the findings without the
    // "PROBLEM" prefix.
    QVERIFY2(explained.startsWith("The port check found:\nmissing: the device is not there\n"),
             qPrintable(explained));
    QVERIFY(!explained.contains("PROBLEM"));
}

void TestPortCheck::heldDevice_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("advice");
    // The udev rule is made from ttyUSB0's vendor and product ids, 0403 and 6001.
    QTest::newRow("ModemManager: a udev rule for the adapter's ids")
        << "ModemManager"
        << "sudo systemctl stop ModemManager\n"
           "To keep it away from this adapter for good, put this line into "
           "/etc/udev/rules.d/99-serial-adapter-no-modemmanager.rules:\n"
           "ATTRS{idVendor}==\"0403\", ATTRS{idProduct}==\"6001\", "
           "ENV{ID_MM_DEVICE_IGNORE}=\"1\"\n";
    QTest::newRow("brltty: removed, or its rule hidden")
        << "brltty"
        << "sudo apt-get remove brltty\n"
           "Otherwise keep its udev rules away from adapters by hiding its rule file, then "
           "plug the adapter in again:\n"
           "sudo ln -s /dev/null /etc/udev/rules.d/85-brltty.rules";
    // For any other program, the advice names the program and asks for it to be closed.
    QTest::newRow("a terminal program") << "minicom"
                                        << "Close minicom, then try again.";
}

// A process holds the adapter's line, asked for by a link as /dev/serial/by-id names it.
void TestPortCheck::heldDevice()
{
    QFETCH(QString, program);
    QFETCH(QString, advice);
    SystemTree tree;
    plugInAdapters(tree);
    // The check is asked about this link and must follow it to ttyUSB0.
    tree.link("dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0",
              tree.path("dev/ttyUSB0"));
    tree.process(812, program, tree.path("dev/ttyUSB0"));
    // A process holding another adapter's line must not count for this one, and neither must pid
    // 814, which holds nothing.
    tree.process(813, "bash", tree.path("dev/ttyUSB1")); // another adapter
    tree.process(814, "sleep");
    QVERIFY(tree.ok());
    const PortCheck check(tree.roots(), someUser());
    const QString byId = tree.path("dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0");
    const PortCheckReport report = check.checkDevice(byId);
    QCOMPARE(report.devices.size(), 1);
    QCOMPARE(report.devices[0].device, byId);
    // Only the start is compared; the rest holds the adapter's product strings.
    QCOMPARE(findingOf(report.devices[0], PortFinding::Kind::Adapter)->text.left(20),
             QString("FTDI, USB 0403:6001 "));
    QList<PortFinding> busy;
    for (const PortFinding &finding : report.devices[0].findings) {
        if (finding.kind == PortFinding::Kind::Busy)
            busy << finding;
    }
    // Exactly one busy finding, for pid 812, though three processes exist.
    QCOMPARE(busy.size(), 1);
    QVERIFY(busy[0].problem);
    QCOMPARE(busy[0].text, QString("held by %1 (pid 812)").arg(program));
    QVERIFY2(busy[0].advice.contains(advice), qPrintable(busy[0].advice));
    // Each advice line stands alone in the text, to be copied as it is.
    for (const QString &line : advice.split('\n', Qt::SkipEmptyParts))
        QVERIFY2(report.text().contains("\n      " + line + "\n"), qPrintable(report.text()));
    // The explanation for a failed open includes the busy finding in its unprefixed form.
    QVERIFY(check.explainOpenFailure(byId).contains(
        QString("in use: held by %1 (pid 812)\n").arg(program)));
}

// The real process table: a child of the test opens a pseudo-terminal and keeps it.
void TestPortCheck::heldByAChildProcess()
{
    PseudoTerminal pty;
    // An empty path means the pseudo-terminal could not be opened.
    QVERIFY(!pty.path().isEmpty());
    QTemporaryDir folder;
    const QString link = folder.filePath("ttyUSB-by-id");
    QVERIFY(QFile::link(pty.path(), link));
    SystemRoots roots;
    // Only the group file is set, to a file in the new folder that is never written. The other
    // roots keep their defaults.
    roots.groupFile = folder.filePath("group");
    const PortCheck check(roots, UserIdentity::current());
    const auto busyText = [&](const QString &device) {
        const PortCheckReport report = check.checkDevice(device);
        // value(0) gives an empty report when there is no device, so findingOf then returns null.
        const PortFinding *busy = findingOf(report.devices.value(0), PortFinding::Kind::Busy);
        return busy ? busy->text : QString();
    };
    // Nobody else holds it. A user who may not look at every process (any but root) is
    // told how many could not be looked at.
    const auto heldByNobody = [](const QString &text) {
        // A user other than root is also told how many processes could not be looked at, so either
        // opening counts as free.
        return text.startsWith(QLatin1String("no other program holds it")) ||
               text.startsWith(QLatin1String("no program that could be looked at holds it"));
    };
    // This process holds the pseudo-terminal's other end only.
    QVERIFY2(heldByNobody(busyText(pty.path())), qPrintable(busyText(pty.path())));

    QProcess holder;
    // $0 is the pty path. The exec makes sleep take over the shell's process with the pty as its
    // input, so the pid that QProcess gives is the holder's.
    holder.start("sh", {"-c", "exec sleep 30 < \"$0\"", pty.path()});
    QVERIFY(holder.waitForStarted());
    const QString expected = QString("held by sleep (pid %1)").arg(holder.processId());
    // The redirection happens after the process starts, so the check is retried for up to 5000 ms.
    QTRY_COMPARE_WITH_TIMEOUT(busyText(pty.path()), expected, 5000);
    // The link resolves to the same holder as the pty's own path.
    QCOMPARE(busyText(link), expected);
    holder.kill();
    // After the wait, sleep has ended and its open file is gone.
    QVERIFY(holder.waitForFinished());
    QVERIFY2(heldByNobody(busyText(pty.path())), qPrintable(busyText(pty.path())));
}

void TestPortCheck::unreadableProcessesAreCounted()
{
    // Root can read folders of mode 0, so the case could not arise.
    if (::geteuid() == 0)
        QSKIP("running as root, which reads every process's open files");
    SystemTree tree;
    plugInAdapters(tree);
    tree.process(900, "ModemManager", tree.path("dev/ttyUSB0"));
    tree.process(901, "sshd", tree.path("dev/ttyUSB0"));
    QVERIFY(tree.ok());
    // Mode 0 stops this user from reading the fd folders of both processes that hold ttyUSB0.
    QCOMPARE(::chmod(QFile::encodeName(tree.path("proc/900/fd")), 0), 0);
    QCOMPARE(::chmod(QFile::encodeName(tree.path("proc/901/fd")), 0), 0);
    const PortCheckReport report =
        PortCheck(tree.roots(), someUser()).checkDevice(tree.path("dev/ttyUSB0"));
    const PortFinding *busy = findingOf(report.devices[0], PortFinding::Kind::Busy);
    // Processes that cannot be looked at are counted in the text, and the finding is not a
    // problem.
    QVERIFY(busy && !busy->problem);
    QCOMPARE(busy->text, QString("no program that could be looked at holds it; 2 processes of "
                                 "other users could not be looked at"));
    ::chmod(QFile::encodeName(tree.path("proc/900/fd")), 0700);
    ::chmod(QFile::encodeName(tree.path("proc/901/fd")), 0700);
}

void TestPortCheck::permission_data()
{
    QTest::addColumn<int>("mode");
    // now: the login holds the port's group. listed: only the group file lists carol. primary:
    // only primaryGroup is the port's group. none: neither.
    QTest::addColumn<QString>("membership"); // now, listed, primary, none; root
    QTest::addColumn<bool>("problem");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("advice");
    QTest::newRow("in the group") << 0660 << "now" << false
                                  << "group dialout, mode -rw-rw----; this user may use it"
                                  << "";
    QTest::newRow("joined, not logged in again")
        << 0660 << "listed" << true
        << "group dialout, mode -rw-rw----: carol is in group dialout, but this login started "
           "before joining it"
        << "Log out and log in again (a new terminal is not enough).";
    QTest::newRow("the user's primary group since, not logged in again")
        << 0660 << "primary" << true
        << "group dialout, mode -rw-rw----: carol is in group dialout, but this login started "
           "before joining it"
        << "Log out and log in again";
    QTest::newRow("not in the group")
        << 0660 << "none" << true << "group dialout, mode -rw-rw----: carol is not in group dialout"
        << "Join the group, then log out and log in again:\nsudo usermod -aG dialout carol";
    QTest::newRow("owner only") << 0600 << "now" << true
                                << "group dialout, mode -rw-------: only its owner may use it"
                                << "";
    // A group that may only read does not count: the text says only the owner may use it.
    QTest::newRow("group may only read") << 0640 << "now" << true
                                         << "group dialout, mode -rw-r-----: only its owner may "
                                            "use it"
                                         << "";
    // Mode 0666 lets anyone use the port, whatever the membership.
    QTest::newRow("everyone") << 0666 << "none" << false
                              << "group dialout, mode -rw-rw-rw-; this user may use it"
                              << "";
    // Root may use even a port of mode 0600.
    QTest::newRow("root") << 0600 << "root" << false
                          << "group dialout, mode -rw-------; this user may use it"
                          << "";
}

void TestPortCheck::permission()
{
    QFETCH(int, mode);
    QFETCH(QString, membership);
    QFETCH(bool, problem);
    QFETCH(QString, text);
    QFETCH(QString, advice);
    SystemTree tree;
    const QString node = tree.deviceNode("ttyUSB0");
    QVERIFY(tree.ok());
    QCOMPARE(::chmod(QFile::encodeName(node), mode_t(mode)), 0);
    struct stat status;
    QCOMPARE(::stat(QFile::encodeName(node), &status), 0);
    // The node is the test's own file, so its group stands for dialout. group+1 plays plugdev,
    // carol's other group.
    const uint group = status.st_gid; // the test's own group plays dialout
    // For "listed", carol follows alice in dialout's member list.
    tree.groupFile(QString("plugdev:x:%1:carol\ndialout:x:%2:alice%3\n")
                       .arg(group + 1)
                       .arg(group)
                       .arg(membership == "listed" ? ",carol" : "")
                       .toLocal8Bit());
    // The login holds only plugdev, the port's group being added for "now" alone.
    UserIdentity user = someUser({group + 1});
    if (membership == "now")
        user.groups << group;
    if (membership == "primary")
        user.primaryGroup = group;
    if (membership == "root")
        user = UserIdentity{0, "root", 0, {0}};

    const PortCheckReport report = PortCheck(tree.roots(), user).checkDevice(node);
    const PortFinding *permission = findingOf(report.devices[0], PortFinding::Kind::Permission);
    QVERIFY(permission);
    QCOMPARE(permission->problem, problem);
    QCOMPARE(permission->text, text);
    QVERIFY2(permission->advice.contains(advice), qPrintable(permission->advice));
    // Advice appears exactly when the row expects some, so a usable port gets none.
    QCOMPARE(permission->advice.isEmpty(), advice.isEmpty());
    // allUsable follows the permission finding's problem in every row.
    QCOMPARE(report.allUsable(), !problem);
}

QTEST_GUILESS_MAIN(TestPortCheck)
#include "tst_portcheck.moc"

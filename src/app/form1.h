#pragma once

#include "app/commondialog.h"
#include "app/controls.h"
#include "app/outcome.h"
#include "app/receivedsettings.h"
#include "app/timercontrol.h"
#include "serial/mscomm.h"
#include "serial/portmap.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>

class EventLoop;
class FirmwareUpdate;
class SerialLine;
class UserDialogs;

// Runs one step of a handler whose failing steps are skipped without a report: a
// serial failure, a refused property or a bad value ends that step only. A window that
// closes during the step still ends the handler.
template <typename Step> void skipOnFailure(Step step)
{
    try {
        step();
    } catch (const std::exception &) {
    }
}

// Thrown out of a wait when the window is closing: it unwinds the handler that waited,
// so no handler goes on touching a window that is going away.
struct FormUnloaded
{
};

// The window model: every control, the form-level state and every handler, without any
// widget. The Qt window draws it and forwards the user's typing, picks and clicks;
// tests drive it headless on a virtual clock. The handlers keep the names of the events
// they answer and are defined in the folder of their subsystem.
class Form1 : public QObject
{
    Q_OBJECT
public:
    // What the window needs from the world around it.
    struct Platform
    {
        EventLoop &loop;
        SerialLine &line;
        UserDialogs &dialogs;
        QString programFolder;           // where the file dialogs start
        PortMap::Enumerator systemPorts; // the machine's serial devices
        // The port-settings file PortSet.ini (see SettingsLocation); when empty, the
        // file beside the program.
        QString settingsFile = QString();
        // A device path given instead of a port choice (the command-line companion's
        // --port /dev/ttyUSB0): it is COM1 and the only port; the port map is not asked.
        QString fixedPort = QString();
        // What a look at the system finds out about a device that did not open (who
        // holds it, the user's groups, the adapter), added to the failure's details; an
        // empty device asks what is plugged in. When unset, the system is looked at.
        std::function<QString(const QString &device)> checkPort = {};
        // How COM n finds its port. The system's own COM names are Windows' way; the
        // numbering of the system's devices is the one the tests use everywhere, since
        // their fake ports are device names.
        PortMap::Numbering portNumbering = PortMap::Numbering::Devices;
        // Where the program keeps its data (the backups of the settings read); empty
        // for none.
        QString dataFolder = QString();
        // Whether Form_Load lists the system's ports. The window leaves the list until it
        // has painted itself (listPortsAfterLoad()): looking at every device takes a
        // noticeable part of start-up, and the first paint shows only the port's name.
        bool portsListedAtLoad = true;
    };

    explicit Form1(const Platform &platform, QObject *parent = nullptr);
    ~Form1() override;

    static const QString caption; // the window's title
    // Beside the port name in [PortSet]: the stable name of the device it stood for.
    static const QString rememberedDeviceKey;

    // Runs a handler as the window runs every event: a window that closes during the
    // handler's wait ends it quietly.
    void dispatch(const std::function<void()> &handler);

    // The window is asked to close; returns false to keep it open. While an update is
    // under way, or the settings kept through it are still to go back, closing would stop
    // it, so the user is asked first (No, the default, goes on).
    bool Form_QueryUnload();
    // The window is closing: waits end, the timers stop and the port closes.
    void Form_Unload();
    bool isUnloading() const { return m_unloading; }

    // ---- controls ----------------------------------------------------------------
    // The settings fields' typing limits, key filters, change rules, lists and defaults
    // are rows of SettingsTable.
    Frame Frame1{QStringLiteral("Frame1"), QString()};
    Label Label3{QStringLiteral("Label3"), QStringLiteral("KS936 APRS Config")};
    Label LabelCallsign{QStringLiteral("LabelCallsign"), tr("Callsign")};
    TextBox Text4{QStringLiteral("Text4"), QString()};
    Label Label9{QStringLiteral("Label9"), QStringLiteral("-")};
    ComboBox Combo5{QStringLiteral("Combo5")};
    Label LabelPass{QStringLiteral("LabelPass"), tr("Pass")};
    TextBox Text5{QStringLiteral("Text5"), QString()};

    Frame Frame5{QStringLiteral("Frame5"), tr("Setup")};
    Label LabelBacklight{QStringLiteral("LabelBacklight"), tr("Backlight")};
    ComboBox Combo16{QStringLiteral("Combo16")};
    Label LabelUnit{QStringLiteral("LabelUnit"), tr("Unit")};
    ComboBox Combo4{QStringLiteral("Combo4")};

    Label Label6{QStringLiteral("Label6"), tr("Posi+Comment")};
    TextBox Text8{QStringLiteral("Text8"), QString()};
    Label Label11{QStringLiteral("Label11"), tr("Status")};
    TextBox Text7{QStringLiteral("Text7"), QString()};

    Frame Frame4{QStringLiteral("Frame4"), tr("RF RADIO")};
    Label LabelFreq{QStringLiteral("LabelFreq"), tr("Tx/Rx")};
    TextBox Text31{QStringLiteral("Text31"), QString()};
    Label LabelMHz{QStringLiteral("LabelMHz"), tr("MHz")};
    Label Label21{QStringLiteral("Label21"), tr("CTCSS")};
    TextBox Text32{QStringLiteral("Text32"), QString()};
    CheckBox Check1{QStringLiteral("Check1"), tr("DIGI")};
    Label LabelPath{QStringLiteral("LabelPath"), tr("Path")};
    ComboBox Combo7{QStringLiteral("Combo7")};
    Label LabelTxVol{QStringLiteral("LabelTxVol"), tr("TX vol")};
    ComboBox Combo6{QStringLiteral("Combo6")};
    Label LabelAlias{QStringLiteral("LabelAlias"), tr("Alias")};
    ComboBox Combo8{QStringLiteral("Combo8")};

    Label LabelServer{QStringLiteral("LabelServer"), tr("Server")};
    ComboBox Combo3{QStringLiteral("Combo3")};
    Label LabelTxTime{QStringLiteral("LabelTxTime"), tr("Tx time")};
    TextBox Text10{QStringLiteral("Text10"), QString()};
    Label LabelFilter{QStringLiteral("LabelFilter"), tr("Filter")};
    TextBox Text11{QStringLiteral("Text11"), QString()};

    Frame Frame6{QStringLiteral("Frame6"), tr("WIFI user/password")};
    Label LabelSsid{QStringLiteral("LabelSsid"), tr("ssid")};
    TextBox Text34{QStringLiteral("Text34"), QString(), 20};
    Label LabelWifiPass{QStringLiteral("LabelWifiPass"), tr("pass")};
    TextBox Text33{QStringLiteral("Text33"), QString(), 20};
    CommandButton Command8{QStringLiteral("Command8"), tr("Apply")};

    Frame Frame2{QStringLiteral("Frame2"), QString()};
    Label Label5{QStringLiteral("Label5"), tr("DHCP")};
    ComboBox Combo2{QStringLiteral("Combo2")};
    Label LabelIp{QStringLiteral("LabelIp"), tr("IP")};
    Label LabelMask{QStringLiteral("LabelMask"), tr("Mask")};
    Label LabelGate{QStringLiteral("LabelGate"), tr("Gate")};
    Label LabelDns{QStringLiteral("LabelDns"), tr("DNS")};
    TextBox Text13{QStringLiteral("Text13"), QString()};
    TextBox Text14{QStringLiteral("Text14"), QString()};
    TextBox Text15{QStringLiteral("Text15"), QString()};
    TextBox Text16{QStringLiteral("Text16"), QString()};
    TextBox Text17{QStringLiteral("Text17"), QString()};
    TextBox Text18{QStringLiteral("Text18"), QString()};
    TextBox Text19{QStringLiteral("Text19"), QString()};
    TextBox Text20{QStringLiteral("Text20"), QString()};
    TextBox Text21{QStringLiteral("Text21"), QString()};
    TextBox Text22{QStringLiteral("Text22"), QString()};
    TextBox Text23{QStringLiteral("Text23"), QString()};
    TextBox Text24{QStringLiteral("Text24"), QString()};
    TextBox Text25{QStringLiteral("Text25"), QString()};
    TextBox Text26{QStringLiteral("Text26"), QString()};
    TextBox Text27{QStringLiteral("Text27"), QString()};
    TextBox Text28{QStringLiteral("Text28"), QString()};

    TextBox Text29{QStringLiteral("Text29"), QString(), 0, true}; // the status log

    Frame Frame3{QStringLiteral("Frame3"), tr("Vers")};
    TextBox Text12{QStringLiteral("Text12"), QStringLiteral("Config 20161208")};
    TextBox Text6{QStringLiteral("Text6"), QStringLiteral("KS936 ")};

    ComboBox Combo1{QStringLiteral("Combo1")};

    CommandButton Command6{QStringLiteral("Command6"), tr("Read data")};
    CommandButton Command4{QStringLiteral("Command4"), tr("Load file")};
    CommandButton Command1{QStringLiteral("Command1"), tr("Open ROM")};
    CommandButton Command0{QStringLiteral("Command0"), tr("Default")};
    CommandButton Command7{QStringLiteral("Command7"), tr("Write data")};
    CommandButton Command5{QStringLiteral("Command5"), tr("Save file")};
    CommandButton Command2{QStringLiteral("Command2"), tr("update")};

    ProgressBar ProgressBar1{QStringLiteral("ProgressBar1")};
    TextBox Text3{QStringLiteral("Text3"), QStringLiteral("0/10")};
    Label Label22{QStringLiteral("Label22"), tr("If change setup then please restart ")};
    CommandButton Command9{QStringLiteral("Command9"), tr("restart")};

    // Outside the visible area: they exist and are written to.
    TextBox Text1{QStringLiteral("Text1"), QStringLiteral("Text1")}; // receive hex record
    TextBox Text30{QStringLiteral("Text30"), QStringLiteral("Text30"), 0, true};
    TextBox Text2{QStringLiteral("Text2"), QStringLiteral("Text2")};
    TextBox Text9{QStringLiteral("Text9"), QString(), 30};
    CommandButton Command3{QStringLiteral("Command3"), tr("打开串口")};
    Label Label2{QStringLiteral("Label2"),
                 tr("Software only update data，for help with an update please "
                    "contact your dealer.")};

    // The sixteen address boxes, four octets each of address, mask, gateway, name server.
    TextBox *const addressBoxes[16] = {&Text13, &Text14, &Text15, &Text16, &Text17, &Text18,
                                       &Text19, &Text20, &Text21, &Text22, &Text23, &Text24,
                                       &Text25, &Text26, &Text27, &Text28};

    // ---- components without a window --------------------------------------------
    MSComm MSComm1;
    CommonDialog CommonDialog1;
    TimerControl Timer1;
    TimerControl Timer2;

    // ---- form-level state ---------------------------------------------------------
    QString sRxLine;
    // A device or setup-file line is never longer than about a hundred characters;
    // sRxLine keeps at most this many, so that a line without end costs no more per byte
    // than an ordinary one (the rest of such a line is dropped).
    static constexpr int maxLineLength = 1024;
    std::uint8_t bConnectOk = 0;
    std::uint8_t bReadEnd = 0;
    std::uint8_t bFreqSaved = 0;
    std::uint8_t bWifiOk = 0;
    std::uint8_t bEeramReset = 0;
    // The settings lines the device has sent since the last read began, as it wrote them.
    ReceivedSettings receivedSettings;
    // The firmware update: the image, its counters and its phase.
    FirmwareUpdate &firmware() const { return *m_firmware; }
    // From the press of "update" until its transfer ends, fails or its loader wait gives up:
    // neither the image nor the port may change hands meanwhile.
    bool updateUnderWay() const;
    // From the header on: blocks are going out, and the device holds part of an image.
    bool transferUnderWay() const;
    // While an update is under way, says so and why the press changes nothing, and returns
    // true; the caller then ends at once.
    bool updateRefuses(const QString &why);
    // What a press that would use the port during an update is told.
    static QString portHeldByUpdate();

    // -- setup files: members added for saving and loading live here --

    // ---- handlers -----------------------------------------------------------------
    void Form_Load();
    void Combo1_Click();
    // The port list is about to open: look for the ports again, as start-up does.
    void Combo1_DropDown();
    // The port list that Form_Load left for later (Platform::portsListedAtLoad), made as
    // Form_Load would have made it: every port looked at, then the remembered one chosen.
    // Once only; an operation that holds the port by then leaves it to the list's next look.
    void listPortsAfterLoad();
    void Combo2_Click();
    void Command0_Click();
    void Command1_Click();
    void Command2_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();
    void Command8_Click();
    void Command9_Click();
    void MSComm1_OnComm();
    // The device went away while the port was open (the port has closed itself).
    void MSComm1_LineLost(const QString &reason);
    void Text5_Change();
    void Text10_Change();
    void Text31_Change();
    int Text4_KeyPress(int KeyAscii);
    int Text5_KeyPress(int KeyAscii);
    int Text10_KeyPress(int KeyAscii);
    int Text31_KeyPress(int KeyAscii);
    void Timer1_Timer();
    void Timer2_Timer();

    // ---- the window's procedures ----------------------------------------------------
    void Delay(std::int32_t ms);
    bool peizhi();
    QString ReadINI(const QString &Section, const QString &KeyName, const QString &Filename);
    std::int16_t WriteINI(const QString &sSection, const QString &sKeyName,
                          const QString &sNewString, const QString &sFileName);
    void WriteCommSet(const QString &PortNo, const QString &BaudRate, const QString &StopBits,
                      const QString &Parity, const QString &Databits, const QString &FlowControl,
                      const QString &InBuff, const QString &OutBuff);

    // The port-settings file PortSet.ini.
    QString portSettingsFile() const { return m_settingsFile; }
    // COM1 to COM16 and the devices they stand for, as the last look found them.
    const PortMap &portMap() const { return m_portMap; }
    // An operation that uses the port begins: a loss noted during an earlier one is no
    // part of it.
    void beginPortOperation();
    // While it lives, an operation that the window runs in one handler ("Read data",
    // "Write data", "Apply", "restart") holds the port, and "update" is refused instead of
    // closing the port under it.
    class PortHold
    {
    public:
        PortHold(Form1 &form, const QString &operation);
        ~PortHold();
        PortHold(const PortHold &) = delete;
        PortHold &operator=(const PortHold &) = delete;

    private:
        Form1 &m_form;
        QString m_earlier;
    };
    // Begins a port operation named `operation` and holds the port for it.
    [[nodiscard]] PortHold holdPort(const QString &operation);
    // Announces how an operation ended.
    void finishOperation(const Outcome &outcome) { emit operationFinished(outcome); }
    // Clicks the button and runs the event loop until the operation reports how it ended;
    // nothing when the loop was interrupted first (the program is shutting down). An update
    // keeps running on the timers after its click has returned, and ends here too.
    std::optional<Outcome> clickAndWait(CommandButton &button, Outcome::Operation operation);
    void finishOperation(Outcome::Operation operation, Outcome::Result result,
                         const QString &reason = QString())
    {
        finishOperation(Outcome::of(operation, result, reason));
    }
    // The outcome of a serial failure that ended an operation: a port that did not open,
    // the device gone away, or output the port refused.
    Outcome failureOutcome(Outcome::Operation operation, const std::exception &error) const;
    // Lists the ports COM1 to COM16 that open, each with a tooltip naming its device,
    // after one look at the system's serial devices. Leaves the port number at the last
    // one tried. Where the system names its ports, lists every port it has instead,
    // without opening any, and leaves the port number alone.
    void probePorts();
    // The details for a failure message: why a port did not open and what to do about
    // it, or nothing when the failure was not a port that would not open.
    QString failureDetails(const std::exception &error) const;
    // The port name check of the read, write and WiFi operations: a name that does not
    // begin with "COM" is shown as "COM1" (the open port stays as it is).
    void checkPortName();
    // "COM5 (/dev/ttyUSB0)": the port selected and the device last opened for it.
    QString portDescription() const;
    // The status log's line for a device that went away.
    QString lineLossNote(const QString &reason) const;

    // What the window was given: a second, headless model of the same device is made
    // from it.
    const Platform &platform() const { return m_platform; }
    QString dataFolder() const { return m_platform.dataFolder; }

    // Asked when "update" is pressed, before the press does anything; false leaves the
    // press at that (the update is then refused). Keeping the settings through an update
    // asks its question here.
    std::function<bool()> updateGate;
    // While the settings kept through an update are not back on the device: the backup
    // that holds them (named when closing the window would stop the sequence); else empty.
    std::function<QString()> keptSettingsBackup;

    EventLoop &loop() const { return m_loop; }
    UserDialogs &dialogs() const { return m_dialogs; }
    QString programFolder() const { return m_programFolder; }

signals:
    // The dispatcher is examining this line (the receive path calls it after every byte).
    void lineDispatched(const QString &line);
    // The receive event took these bytes from the line (after the hex record has them).
    void bytesReceived(const QByteArray &bytes);
    // The device went away while the port was open; the status log has said so.
    void connectionLost(const QString &reason);
    // An operation the user started has ended: read, write, Apply, restart, the update,
    // Open ROM, Save file or Load file.
    void operationFinished(const Outcome &outcome);

private:
    // The window's side of the firmware update: its progress in Label2, the progress bar
    // and Text3, and its end in the operation's outcome.
    void connectFirmwareUpdate();
    // A COM name typed into Combo1 selects that port, where the system names its ports.
    void followTypedPort();
    // WriteINI's work: false, with a line in the status log, when the file was not written.
    bool writeIniKey(const QString &section, const QString &key, const QString &value,
                     const QString &fileName);

    Platform m_platform;
    EventLoop &m_loop;
    UserDialogs &m_dialogs;
    QString m_programFolder;
    QString m_settingsFile;
    PortMap m_portMap;
    QString m_fixedPort;
    std::function<QString(const QString &device)> m_checkPort;
    bool m_unloading = false;
    // The dispatcher could not apply the line received so far (it may yet, as it grows).
    bool m_lineFailed = false;
    // The operation that holds the port now, as the user knows it; empty when none does.
    QString m_portOperation;
    bool m_portListPending = false;       // Form_Load left the port list for later
    int m_rememberedPort = 0;             // the port number PortSet.ini gave, if any
    int m_handlersRunning = 0;            // dispatched handlers under way, nested ones included
    FirmwareUpdate *m_firmware = nullptr; // a child object: it lives as long as the window
};

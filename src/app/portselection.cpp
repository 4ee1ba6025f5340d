// Port choice and the port-settings file.

#include "app/form1.h"
#include "platform/userdialogs.h"
#include "serial/inifile.h"
#include "serial/openfailure.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

QString Form1::ReadINI(const QString &Section, const QString &KeyName, const QString &Filename)
{
    return IniFile::read(Section, KeyName, Filename);
}

// A port-settings file that cannot be written is no reason to stop an operation: the
// failure is only noted in the status log.
bool Form1::writeIniKey(const QString &section, const QString &key, const QString &value,
                        const QString &fileName)
{
    // The user's configuration folder may not exist yet.
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QString reason;
    if (IniFile::write(section, key, value, fileName, &reason))
        return true;
    Text29.appendLine(tr("Cannot save the port settings in %1: %2")
                          .arg(QDir::toNativeSeparators(fileName), reason));
    return false;
}

std::int16_t Form1::WriteINI(const QString &sSection, const QString &sKeyName,
                             const QString &sNewString, const QString &sFileName)
{
    writeIniKey(sSection, sKeyName, sNewString, sFileName);
    return 0;
}

void Form1::WriteCommSet(const QString &PortNo, const QString &BaudRate, const QString &StopBits,
                         const QString &Parity, const QString &Databits, const QString &FlowControl,
                         const QString &InBuff, const QString &OutBuff)
{
    // The port name alone would stand for another adapter once the system numbers its
    // devices differently: the device it stands for now is remembered beside it.
    const std::pair<QString, QString> keys[] = {
        {QStringLiteral("par5"), PortNo},
        {rememberedDeviceKey, m_portMap.stableName(MSComm1.CommPort())},
        {QStringLiteral("par4"), BaudRate},
        {QStringLiteral("par1"), StopBits},
        {QStringLiteral("par3"), Parity},
        {QStringLiteral("par2"), Databits},
        {QStringLiteral("par0"), FlowControl},
        {QStringLiteral("InBuff"), InBuff},
        {QStringLiteral("OutBuff"), OutBuff}};
    for (const auto &[key, value] : keys) {
        if (key == rememberedDeviceKey && value.isEmpty())
            continue; // a [PortMap] entry, or no device: nothing to remember
        if (!writeIniKey(QStringLiteral("PortSet"), key, value, portSettingsFile()))
            return; // the other keys would fail the same way
    }
}

// A pick of a listed port selects it: COM1 to COM16 where the program numbers the
// devices, any COM n where the system names its ports.
void Form1::Combo1_Click()
{
    const int n = PortMap::comNumber(Combo1.text(), m_portMap.highestNumber());
    if (n == 0)
        return;
    try {
        MSComm1.setCommPort(n);
    } catch (const CommError &) {
        m_dialogs.message(tr("Port is open"));
    }
}

// Where the system names its ports, a COM name typed into the list's text is the port,
// as a pick would make it: what the text shows is what a read opens. (Where the program
// numbers the devices, only a pick selects.) While the port is open the number stays, as
// for a pick.
void Form1::followTypedPort()
{
    const int n =
        PortMap::comNumber(Combo1.text(), m_portMap.highestNumber(), Qt::CaseInsensitive);
    if (n == 0 || n == MSComm1.CommPort() || MSComm1.PortOpen())
        return;
    try {
        MSComm1.setCommPort(n);
    } catch (const CommError &) {
    }
}

QString Form1::portDescription() const
{
    const QString device = MSComm1.openedName();
    const QString port = QStringLiteral("COM%1").arg(MSComm1.CommPort());
    return device.isEmpty() ? port : QStringLiteral("%1 (%2)").arg(port, device);
}

void Form1::probePorts()
{
    m_portMap.refresh();
    QStringList items;
    QStringList toolTips;
    if (m_portMap.numbering() == PortMap::Numbering::SystemComNames) {
        // The system lists its ports: none is opened to fill the list, so a port whose
        // open takes long (a Bluetooth port whose device is off) holds nothing up, and no
        // modem line moves on a port the user did not pick. A busy port is found when an
        // operation opens it.
        for (int n : m_portMap.knownNumbers()) {
            items << QStringLiteral("COM%1").arg(n);
            toolTips << m_portMap.describe(n);
        }
        Combo1.setItems(items, toolTips);
        return;
    }
    for (int n = 1; n <= 16; ++n) {
        try {
            MSComm1.setCommPort(n);
            MSComm1.setPortOpen(true);
        } catch (const CommError &) {
        }
        if (MSComm1.PortOpen()) {
            items << QStringLiteral("COM%1").arg(n);
            toolTips << m_portMap.describe(n);
            MSComm1.setPortOpen(false);
        }
    }
    Combo1.setItems(items, toolTips);
}

void Form1::listPortsAfterLoad()
{
    if (!std::exchange(m_portListPending, false))
        return;
    if (MSComm1.PortOpen() || m_handlersRunning > 0)
        return;
    probePorts();
    if (m_rememberedPort > 0) {
        try {
            MSComm1.setCommPort(m_rememberedPort);
        } catch (const CommError &) {
        }
    }
}

// Opening the port list looks again, so an adapter plugged in since start-up shows up
// and one pulled out goes. Where the ports are probed, each is opened in turn, so the
// look is left out while the port is open and while another handler is under way (it
// waits, and may be about to open its port or to reopen a device that is restarting):
// the list then stays as it was. The shown text and the selected port number stay.
void Form1::Combo1_DropDown()
{
    if (MSComm1.PortOpen() || m_handlersRunning > 1)
        return;
    const int selected = MSComm1.CommPort();
    probePorts();
    MSComm1.setCommPort(selected);
}

// The details of a failure message: why a port did not open, or why the line was lost.
QString Form1::failureDetails(const std::exception &error) const
{
    const auto *commError = dynamic_cast<const CommError *>(&error);
    if (commError && commError->openFailure()) {
        const OpenFailure &failure = *commError->openFailure();
        const QString details =
            describeOpenFailure(failure, portSettingsFile(), m_portMap.numbering());
        // The system's reason and the general advice stay first; what a look at the
        // system found out about this very device follows.
        const QString found = m_checkPort(failure.device);
        return found.isEmpty() ? details : details + QStringLiteral("\n\n") + found;
    }
    if (!MSComm1.lostReason().isEmpty())
        return lineLossNote(MSComm1.lostReason());
    return QString();
}

void Form1::checkPortName()
{
    // Where the system names its ports, a name typed in lower case is the port it opened,
    // and is shown and saved as the system writes it.
    if (m_portMap.numbering() == PortMap::Numbering::SystemComNames) {
        const int n =
            PortMap::comNumber(Combo1.text(), m_portMap.highestNumber(), Qt::CaseInsensitive);
        if (n > 0 && n == MSComm1.CommPort())
            Combo1.setText(QStringLiteral("COM%1").arg(n));
    }
    if (!Combo1.text().startsWith(QLatin1String("COM")))
        Combo1.setText(QStringLiteral("COM1"));
}

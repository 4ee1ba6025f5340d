#pragma once

#include "app/form1.h"
#include "backup/devicesteps.h"
#include "cli/consoledialogs.h"
#include "platform/qteventloop.h"
#include "serial/systemserialline.h"

#include <QObject>
#include <QString>
#include <QTemporaryDir>

class TrafficRecorder;

// The window model with the real event loop and serial line, no widget: each step is
// the window's own handler, run as a click runs it, and returns the operation's outcome.
// The window's message boxes have gone to standard error meanwhile; the caller says the
// rest.
class DeviceSession : public QObject, public DeviceSteps
{
    Q_OBJECT
public:
    // `port` is COMn, a device path, or empty for no port at all. A `traffic` recorder
    // records the line's traffic while the session lasts.
    explicit DeviceSession(const QString &port, bool echoStatusLog = false,
                           TrafficRecorder *traffic = nullptr);
    ~DeviceSession() override;

    Form1 &form() override { return m_form; }
    // "COM3 (/dev/ttyUSB0)" or the device path: the port as messages name it.
    QString portName() const override;

    // Picks the port as the window does, then opens and closes it once so a port that
    // cannot be opened is found before any operation skips over it. On failure the
    // reason names the port and the system's error.
    bool checkPort(QString *reason);

    Outcome readSettings() override;                                 // "Read data"
    Outcome saveSetupFile(const QString &path) override;             // "Save file"
    Outcome loadSetupFile(const QString &path) override;             // "Load file"
    Outcome writeSettings() override;                                // "Write data"
    Outcome applyWifi(const QString &ssid, const QString &password); // "Apply"
    Outcome restart();                                               // "restart"
    Outcome openImage(const QString &path);                          // "Open ROM"
    // "update"; the event loop runs until the update completes or fails.
    Outcome update();

    // Opening the port list: the system's serial devices are looked at again, so a COM
    // name finds its device when it has come back under another name.
    void lookForPortsAgain() override;
    // Message boxes are kept instead of shown while held (see ConsoleDialogs).
    void holdMessages(bool hold) override { m_dialogs.holdMessages(hold); }
    QStringList takeHeldMessages() override { return m_dialogs.takeHeldMessages(); }

    // A failure message, followed by the window's status log as it stands (unless it is
    // being copied already), where the window shows what went wrong in its own words.
    void reportFailure(const QString &message);

    // Waits without blocking the window model's events.
    void wait(int ms) override;
    bool isShuttingDown() const override { return m_loop.isInterrupted(); }

private:
    // Clicks the button and runs the loop until the operation reports how it ended.
    Outcome run(CommandButton &button, Outcome::Operation operation);
    // The window's PortSet.ini, unless a device path makes the port map needless.
    QString portSettingsFile(const QString &port) const;

    bool m_echoStatusLog;
    QtEventLoop m_loop;
    std::unique_ptr<SerialLine> m_line;
    ConsoleDialogs m_dialogs;
    // A device path needs no port map: the model's port settings then live here, so that
    // the window's remembered port choice is neither read nor changed.
    QTemporaryDir m_ownPortSettings;
    Form1 m_form;
    QString m_port;
    QString m_echoedLog;
    TrafficRecorder *m_traffic;
};

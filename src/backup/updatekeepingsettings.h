#pragma once

#include "backup/keptsettingsupdate.h"
#include "backup/settingsbackups.h"

#include <QObject>
#include <QPointer>

#include <memory>

class Form1;
class HeadlessDevice;

// The window's "update" keeping the device's settings. When "update" is pressed while the
// window holds settings from a read or a loaded file, a second, headless model first reads
// the device on the update's port (in the background; pressing "update" again stops it)
// and backs that read up. The user is then asked once, before the reset: to keep the
// device's own settings (the default), or, when the window's differ from them (edits not
// yet written, a loaded file, another device), which of the two go back; when the device
// could not be read whole, whether the window's go back instead. The update then runs as
// it always does, and once it has completed the headless model waits in the background
// for the device to answer, writes the kept settings back and reads them again. The
// status log says each step, how it ended and where the backup is; pressing "update"
// while it waits stops the wait. Without settings in the window "update" is unchanged.
class UpdateKeepingSettings : public QObject
{
    Q_OBJECT
public:
    UpdateKeepingSettings(Form1 &window, const QString &dataFolder, QObject *parent = nullptr);
    ~UpdateKeepingSettings() override;

    // How long the device is awaited after the update.
    int bootWaitSeconds = 60;

    // The window shows settings from a read or a loaded setup file.
    bool holdsSettings() const { return m_holdsSettings; }
    // From the read before the update until the settings are back or a step has failed.
    bool isRunning() const { return m_state != State::Idle; }
    // Stops the read before the update, or the wait for the device after it; the settings
    // stay in their backup.
    void stopWaiting();

signals:
    // The sequence has ended: the settings are back on the device, or a step failed
    // (`failedStep`). `keptFile` is the backup, or empty when none could be made.
    void finished(KeptSettingsUpdate::Step failedStep, const QString &keptFile);

private:
    enum class State
    {
        Idle,
        Reading,   // the headless model reads the device before the update
        Updating,  // the settings are kept; the window's update runs
        Restoring, // the headless model waits for the device, then writes
    };
    // Which settings go back on the device after the update.
    enum class Choice
    {
        DevicesOwn,
        WindowsOwn,
        None,     // the update runs without keeping any
        NoUpdate, // the update is not started
    };

    bool updatePressed();
    Choice askWhatToKeep(const Outcome &read, const QStringList &deviceLines,
                         const SettingsBackups::Kept &backup, const QString &port);
    void operationFinished(const Outcome &outcome);
    void restore();
    void end(const QString &line);
    void report(const QString &line);
    QString failureLine() const;

    Form1 &m_window;
    QString m_dataFolder;
    SettingsBackups m_backups;
    bool m_holdsSettings = false;
    State m_state = State::Idle;
    std::unique_ptr<KeptSettingsUpdate> m_sequence;
    QPointer<HeadlessDevice> m_device;
};

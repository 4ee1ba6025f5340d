#pragma once

#include "backup/keptsettingsupdate.h"
#include "backup/settingsbackups.h"

#include <QObject>
#include <QPointer>

#include <memory>

class Form1;
class HeadlessDevice;

// The window's "update" keeping the settings it shows. When "update" is pressed while
// the window holds settings from a read or a loaded file, the user is asked once, before
// the reset, whether to keep them (the default). Kept, they are saved as a backup first,
// the update runs as it always does, and once it has completed a second, headless model
// waits in the background for the device to answer, then writes the backup back. The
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
    // From the kept settings until they are back or a step has failed.
    bool isRunning() const { return m_state != State::Idle; }
    // Stops the wait for the device; the settings stay in their backup.
    void stopWaiting();

signals:
    // The sequence has ended: the settings are back on the device, or a step failed
    // (`failedStep`). `keptFile` is the backup, or empty when none could be made.
    void finished(KeptSettingsUpdate::Step failedStep, const QString &keptFile);

private:
    enum class State
    {
        Idle,
        Updating,  // the settings are kept; the window's update runs
        Restoring, // the headless model waits for the device, then writes
    };

    bool updatePressed();
    void operationFinished(const Outcome &outcome);
    void restore();
    void end(const QString &line);
    void report(const QString &line);
    QString failureLine() const;

    Form1 &m_window;
    SettingsBackups m_backups;
    bool m_holdsSettings = false;
    State m_state = State::Idle;
    std::unique_ptr<KeptSettingsUpdate> m_sequence;
    QPointer<HeadlessDevice> m_device;
};

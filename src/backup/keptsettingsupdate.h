#pragma once

#include "app/outcome.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class DeviceSteps;
class Form1;
class SettingsBackups;

// A firmware update that keeps the device's settings: the update's reset erases them,
// so they are kept in a setup file first (1), the update runs (2), the device is asked
// until it answers again (3) and the kept settings are written back (4). ks936-cli's
// flash --keep-settings and the window's "update" both run this sequence; each says
// the steps in its own words.
class KeptSettingsUpdate : public QObject
{
    Q_OBJECT
public:
    enum class Step
    {
        None = 0,
        Keep = 1,
        Update = 2,
        Wait = 3,
        Restore = 4,
    };
    Q_ENUM(Step)
    static constexpr int stepCount = 4;
    // The device is asked once a second; a try that gets no answer takes longer.
    static constexpr int tryIntervalMs = 1000;
    // Failed tries are summed up once per this many, not repeated at every try.
    static constexpr int triesPerSummary = 10;

    explicit KeptSettingsUpdate(int bootWaitSeconds, QObject *parent = nullptr);

    int bootWaitSeconds() const { return m_bootWaitSeconds; }
    // The setup file that holds the kept settings, once step 1 has kept them.
    QString keptFile() const { return m_keptFile; }

    // The whole sequence on one device: its settings read and saved in `keptFile`,
    // `update` run, then the device awaited and the settings written back.
    bool run(DeviceSteps &device, const QString &keptFile, const std::function<Outcome()> &update);

    // Step 1 from a device: "Read data", then "Save file" to `keptFile`.
    bool keepFromDevice(DeviceSteps &device, const QString &keptFile);
    // Step 1 from a window's fields: the bytes "Save file" would write, kept as a backup
    // (an identical newest backup is used as it is).
    bool keepFromWindow(const Form1 &window, const SettingsBackups &backups);
    // Step 1 from a setup file already written: the backup of a read of the device.
    void keepFile(const QString &path);
    // Step 2 begins, and its end.
    void beginUpdate();
    bool updateEnded(const Outcome &updated);
    // Step 3: the device is read once a second, a COM name looked up again before each
    // try, until it answers or `bootWaitSeconds` have passed.
    bool waitForDevice(DeviceSteps &device);
    // Step 4: "Load file" of the kept file, then "Write data", then "Read data" again: a
    // field the device does not hold as kept fails the step with a mismatch, named in the
    // outcome's `leftOut` ("Pass").
    bool restore(DeviceSteps &device);

    // Stops step 3 at its next check; it then fails as cancelled.
    void cancel() { m_cancelled = true; }
    bool isCancelled() const { return m_cancelled; }

    // The step that failed and how; Step::None while none has.
    Step failedStep() const { return m_failedStep; }
    const Outcome &failure() const { return m_failure; }

signals:
    void stepStarted(KeptSettingsUpdate::Step step);
    // Step 1 has kept the settings in `path`.
    void kept(const QString &path);
    // Step 3: the device has not answered after `tries` tries; the last try's messages
    // (or none) and its outcome.
    void stillNoAnswer(int tries, const QStringList &lastMessages, const Outcome &lastRead);

private:
    bool fail(Step step, const Outcome &outcome);

    int m_bootWaitSeconds;
    QString m_keptFile;
    bool m_cancelled = false;
    Step m_failedStep = Step::None;
    Outcome m_failure;
};

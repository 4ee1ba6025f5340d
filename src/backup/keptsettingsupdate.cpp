#include "backup/keptsettingsupdate.h"

#include "app/form1.h"
#include "backup/devicesteps.h"
#include "backup/settingsbackups.h"
#include "setupfile/setupfileformat.h"
#include "setupfile/shownsettings.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QScopeGuard>

#include <algorithm>

KeptSettingsUpdate::KeptSettingsUpdate(int bootWaitSeconds, QObject *parent)
    : QObject(parent), m_bootWaitSeconds(bootWaitSeconds)
{
}

bool KeptSettingsUpdate::fail(Step step, const Outcome &outcome)
{
    m_failedStep = step;
    m_failure = outcome;
    return false;
}

bool KeptSettingsUpdate::run(DeviceSteps &device, const QString &keptFile,
                             const std::function<Outcome()> &update)
{
    if (!keepFromDevice(device, keptFile))
        return false;
    beginUpdate();
    return updateEnded(update()) && waitForDevice(device) && restore(device);
}

bool KeptSettingsUpdate::keepFromDevice(DeviceSteps &device, const QString &keptFile)
{
    emit stepStarted(Step::Keep);
    const Outcome read = device.readSettings();
    if (!read.succeeded())
        return fail(Step::Keep, read);
    const Outcome saved = device.saveSetupFile(keptFile);
    if (!saved.succeeded())
        return fail(Step::Keep, saved);
    m_keptFile = keptFile;
    emit kept(m_keptFile);
    return true;
}

bool KeptSettingsUpdate::keepFromWindow(const Form1 &window, const SettingsBackups &backups)
{
    emit stepStarted(Step::Keep);
    const SettingsBackups::Kept backup =
        backups.keep(SetupFileFormat::lines(shownSettings(window)));
    if (!backup.succeeded())
        return fail(Step::Keep, Outcome::of(Outcome::Operation::SaveFile,
                                            Outcome::Result::FileError, backup.reason));
    m_keptFile = backup.path;
    emit kept(m_keptFile);
    return true;
}

void KeptSettingsUpdate::beginUpdate()
{
    emit stepStarted(Step::Update);
}

bool KeptSettingsUpdate::updateEnded(const Outcome &updated)
{
    return updated.succeeded() || fail(Step::Update, updated);
}

// After an update the device starts its new firmware, and its adapter may come back under
// another device name. A failed try's messages would repeat at every try: they are
// summed up once per ten.
bool KeptSettingsUpdate::waitForDevice(DeviceSteps &device)
{
    emit stepStarted(Step::Wait);
    // The monotonic clock: a wall clock set by the network meanwhile moves no deadline.
    const QDeadlineTimer deadline(std::chrono::seconds{m_bootWaitSeconds});
    device.holdMessages(true);
    const auto released = qScopeGuard([&] { device.holdMessages(false); });
    const auto stopped = [&] {
        return Outcome::of(Outcome::Operation::Read, Outcome::Result::Cancelled,
                           QStringLiteral("the wait was stopped"));
    };
    for (int tries = 1;; ++tries) {
        if (m_cancelled || device.isShuttingDown())
            return fail(Step::Wait, stopped());
        QElapsedTimer thisTry;
        thisTry.start();
        device.lookForPortsAgain();
        const Outcome read = device.readSettings();
        if (read.succeeded())
            return true;
        if (m_cancelled || device.isShuttingDown())
            return fail(Step::Wait, stopped());
        const QStringList lastMessages = device.takeHeldMessages();
        const bool timeUp = deadline.hasExpired();
        if (tries % triesPerSummary == 0 || timeUp)
            emit stillNoAnswer(tries, lastMessages, read);
        if (timeUp)
            return fail(Step::Wait, read);
        device.wait(int(
            std::clamp<qint64>(tryIntervalMs - thisTry.elapsed(), 0, deadline.remainingTime())));
    }
}

bool KeptSettingsUpdate::restore(DeviceSteps &device)
{
    emit stepStarted(Step::Restore);
    const Outcome loaded = device.loadSetupFile(m_keptFile);
    if (!loaded.succeeded())
        return fail(Step::Restore, loaded);
    const Outcome written = device.writeSettings();
    return written.succeeded() || fail(Step::Restore, written);
}

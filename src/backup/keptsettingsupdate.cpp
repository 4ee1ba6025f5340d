#include "backup/keptsettingsupdate.h"

#include "app/form1.h"
#include "backup/devicesteps.h"
#include "backup/settingsbackups.h"
#include "backup/settingscomparison.h"
#include "setupfile/setupfileformat.h"
#include "setupfile/setupfilestorage.h"
#include "setupfile/shownsettings.h"

#include <QCoreApplication>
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

void KeptSettingsUpdate::keepFile(const QString &path)
{
    emit stepStarted(Step::Keep);
    m_keptFile = path;
    emit kept(m_keptFile);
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
        return Outcome::of(
            Outcome::Operation::Read, Outcome::Result::Cancelled,
            QCoreApplication::translate("KeptSettingsUpdate", "the wait was stopped"));
    };
    for (int tries = 1;; ++tries) {
        if (m_cancelled || device.isShuttingDown())
            return fail(Step::Wait, stopped());
        QElapsedTimer thisTry;
        thisTry.start();
        device.lookForPortsAgain();
        const Outcome read = device.readSettings();
        // A read that lacks a setting has still been answered: the device is back.
        if (read.succeeded() || read.result == Outcome::Result::Incomplete)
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
    if (!written.succeeded())
        return fail(Step::Restore, written);

    // An acknowledged write is no proof that every value took: the device is read again.
    const Outcome readBack = device.readSettings();
    if (!readBack.succeeded() && readBack.result != Outcome::Result::Incomplete)
        return fail(Step::Restore, readBack);
    // Compared with the file as kept: a value the window's lists could not take in (a code
    // it has no item for) went out as something else, and is named here.
    QByteArray content;
    QString reason;
    if (!SetupFileStorage::read(m_keptFile, &content, &reason))
        return fail(Step::Restore,
                    Outcome::of(Outcome::Operation::LoadFile, Outcome::Result::FileError, reason));
    const QStringList differing = SettingsComparison::differingLabels(SettingsComparison::compare(
        SetupFileFormat::decode(content), device.form().receivedSettings.lines()));
    if (differing.isEmpty())
        return true;
    Outcome unlike =
        Outcome::of(Outcome::Operation::Write, Outcome::Result::Mismatch,
                    QCoreApplication::translate("KeptSettingsUpdate",
                                                "read back, the device holds other values for: %1")
                        .arg(differing.join(QStringLiteral(", "))));
    unlike.leftOut = differing;
    return fail(Step::Restore, unlike);
}

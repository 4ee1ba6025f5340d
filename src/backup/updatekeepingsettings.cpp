/*
 * Puts the window's "update" button in charge of keeping the device's settings through a firmware
 * update. The constructor installs updateGate and keptSettingsBackup on the window, and the
 * destructor clears them. A press reads the device through a HeadlessDevice, backs that read up,
 * asks which settings to keep and starts a KeptSettingsUpdate. operationFinished then sees the
 * update end and posts restore(), which waits for the device and writes the kept file back.
 * m_state goes Idle, Reading, Idle, Updating, Restoring, Idle, and a press during Reading or
 * Restoring stops that step instead of updating.
 */
#include "backup/updatekeepingsettings.h"

#include "app/form1.h"
#include "backup/headlessdevice.h"
#include "backup/readbackups.h"
#include "backup/settingscomparison.h"
#include "firmware/firmwareimage.h"
#include "firmware/firmwareupdate.h"
#include "platform/eventloop.h"
#include "platform/userdialogs.h"
#include "setupfile/setupfileformat.h"
#include "setupfile/shownsettings.h"

#include <QDir>

UpdateKeepingSettings::UpdateKeepingSettings(Form1 &window, const QString &dataFolder,
                                             QObject *parent)
    : QObject(parent), m_window(window), m_dataFolder(dataFolder), m_backups(dataFolder)
{
    connect(&window, &Form1::operationFinished, this, &UpdateKeepingSettings::operationFinished);
    // updatePressed returns true where the press should go on as usual and false where no update
    // is to start.
    window.updateGate = [this] { return updatePressed(); };
    window.keptSettingsBackup = [this] {
        // The kept file is offered only while the update or its restore is under way; at any other
        // time this gives an empty string.
        const bool kept = m_state == State::Updating || m_state == State::Restoring;
        return kept && m_sequence ? m_sequence->keptFile() : QString();
    };
}

UpdateKeepingSettings::~UpdateKeepingSettings()
{
    // Both hooks capture this object, so they are cleared before it goes.
    m_window.updateGate = nullptr;
    m_window.keptSettingsBackup = nullptr;
}

bool UpdateKeepingSettings::updatePressed()
{
    // A second press while reading or waiting stops that step and starts nothing.
    if (m_state == State::Restoring || m_state == State::Reading) {
        stopWaiting();
        return false;
    }
    // A press that cancels an update under way, or that has no image to send, goes on
    // as it always does.
    if (!m_holdsSettings || m_window.updateUnderWay() ||
        m_window.firmware().lRomLen() < FirmwareImage::minFileLength)
        return true;

    // The settings to keep are the device's own, read on the port the update will use:
    // the window may show another device's, a loaded file or edits not yet written.
    m_state = State::Reading;
    Outcome read;
    QStringList deviceLines;
    QString port;
    bool stopped = false;
    SettingsBackups::Kept backup;
    {
        // The device lives only for this block; m_device points to it so that stopWaiting can stop
        // the read, and it is cleared before the block ends.
        const std::unique_ptr<HeadlessDevice> device = std::make_unique<HeadlessDevice>(m_window);
        m_device = device.get();
        port = device->portName();
        report(tr("Reading the settings of the device on %1 to keep them through the update; "
                  "press \"update\" to stop.")
                   .arg(port));
        // Only a whole read is backed up.
        const ReadBackups backups(device->form(), m_dataFolder);
        backup.reason = tr("the device's settings were not read whole");
        connect(&backups, &ReadBackups::backedUp, this,
                [&backup](const SettingsBackups::Kept &kept) { backup = kept; });
        read = device->readSettings();
        deviceLines = device->form().receivedSettings.lines();
        // isStopped is taken while the device still exists, so a press during the read is still
        // known after it.
        stopped = device->isStopped();
        m_device = nullptr;
    }
    m_state = State::Idle;
    // A stopped read, or a window being unloaded, ends the press without asking.
    const Choice choice = stopped || m_window.isUnloading()
                              ? Choice::NoUpdate
                              : askWhatToKeep(read, deviceLines, backup, port);
    if (choice == Choice::NoUpdate) {
        report(tr("The update was not started."));
        return false;
    }
    // None lets the window's update run with nothing kept and no sequence.
    if (choice == Choice::None)
        return true;

    // A new sequence for each update, so its failure and cancel state start clear.
    m_sequence = std::make_unique<KeptSettingsUpdate>(bootWaitSeconds);
    connect(m_sequence.get(), &KeptSettingsUpdate::stillNoAnswer, this,
            [this](int tries, const QStringList &lastMessages, const Outcome &lastRead) {
                // The held messages say more than the read's outcome; the outcome's reason is used
                // only when the try left none.
                const QString lastSaid = lastMessages.isEmpty()
                                             ? lastRead.reason
                                             : lastMessages.join(QStringLiteral(" / "));
                report(tr("No answer from the device after %1 tries; the last said: %2")
                           .arg(tries)
                           .arg(lastSaid));
            });
    if (choice == Choice::DevicesOwn) {
        // The backup of the read just made becomes the kept file, so no second file is written.
        m_sequence->keepFile(backup.path);
    } else if (!m_sequence->keepFromWindow(m_window, m_backups)) {
        const QString reason = m_sequence->failure().reason;
        m_sequence.reset();
        report(tr("The settings could not be kept (%1); the update was not started.").arg(reason));
        emit finished(KeptSettingsUpdate::Step::Keep, QString());
        return false;
    }
    m_state = State::Updating;
    // Returning true lets the press go on as usual; the update's end arrives through
    // operationFinished.
    m_sequence->beginUpdate();
    return true;
}

UpdateKeepingSettings::Choice
UpdateKeepingSettings::askWhatToKeep(const Outcome &read, const QStringList &deviceLines,
                                     const SettingsBackups::Kept &backup, const QString &port)
{
    UserDialogs &dialogs = m_window.dialogs();
    // Either failure leads to the same question, with the read's reason when it has one and the
    // backup's otherwise. Answer 0 writes the window's settings, 1 updates without keeping any,
    // and any other answer starts nothing.
    if (!read.succeeded() || !backup.succeeded()) {
        const QString why =
            !read.succeeded() && !read.reason.isEmpty() ? read.reason : backup.reason;
        const int answer = dialogs.choose(
            tr("The settings of the device on %1 could not be kept: %2. Write the settings "
               "shown in the window to it after the update?")
                .arg(port, why),
            tr("The update erases the device's settings."),
            {tr("Write the window's settings"), tr("Update without keeping settings")});
        return answer == 0 ? Choice::WindowsOwn : answer == 1 ? Choice::None : Choice::NoUpdate;
    }

    const QString keptIn = tr("The device's own settings are kept in \"%1\".")
                               .arg(QDir::toNativeSeparators(backup.path));
    const QList<SettingsComparison::Row> rows =
        SettingsComparison::compare(SetupFileFormat::lines(shownSettings(m_window)), deviceLines);
    // Equal settings need only a yes or a no; a no updates without keeping.
    if (SettingsComparison::equal(rows)) {
        const bool keep = dialogs.confirmYesByDefault(
            tr("Keep the device's settings through the update?"),
            tr("The update erases the device's settings. They are written back once the "
               "device answers again.") +
                QLatin1Char('\n') + keptIn);
        return keep ? Choice::DevicesOwn : Choice::None;
    }
    QStringList differences;
    for (const SettingsComparison::Row &row : rows) {
        if (row.differs())
            differences << tr("%1: \"%2\" in the window, \"%3\" on the device")
                               .arg(row.label, SettingsComparison::shownText(row.left),
                                    SettingsComparison::shownText(row.right));
    }
    const int answer = dialogs.choose(
        tr("The window's settings differ from those of the device on %1 in: %2. Which settings "
           "go back on the device after the update?")
            .arg(port, SettingsComparison::differingLabels(rows).join(QStringLiteral(", "))),
        differences.join(QLatin1Char('\n')) + QLatin1Char('\n') + keptIn,
        {tr("The device's own"), tr("The window's")});
    return answer == 0 ? Choice::DevicesOwn : answer == 1 ? Choice::WindowsOwn : Choice::NoUpdate;
}

void UpdateKeepingSettings::operationFinished(const Outcome &outcome)
{
    using O = Outcome::Operation;
    // A failed read empties the fields; one that lacks a setting still fills the others.
    if (outcome.operation == O::Read && outcome.result != Outcome::Result::Refused)
        m_holdsSettings = outcome.succeeded() || outcome.result == Outcome::Result::Incomplete;
    if (outcome.operation == O::LoadFile && outcome.succeeded())
        m_holdsSettings = true;
    // Only an update that this object started, while still Updating, goes on to the restore.
    if (outcome.operation != O::Update || m_state != State::Updating)
        return;
    if (!m_sequence->updateEnded(outcome))
        return end(failureLine());
    // The state changes before the post, so a press before restore() runs cancels the sequence,
    // and the wait then fails at its first check.
    m_state = State::Restoring;
    report(tr("The settings are kept in \"%1\". Waiting up to %2 seconds for the device to "
              "answer; press \"update\" to stop waiting.")
               .arg(QDir::toNativeSeparators(m_sequence->keptFile()))
               .arg(bootWaitSeconds));
    // The update's own handler is still on the stack: the wait runs as an event of its own.
    m_window.loop().post([this] { restore(); });
}

void UpdateKeepingSettings::restore()
{
    // The posted call may run after the state has moved on, and then it does nothing.
    if (m_state != State::Restoring)
        return;
    auto *device = new HeadlessDevice(m_window, this);
    // m_device lets a press during the wait stop this device; it is cleared before the device is
    // released.
    m_device = device;
    const bool restored = m_sequence->waitForDevice(*device) && m_sequence->restore(*device);
    m_device = nullptr;
    device->deleteLater();
    if (restored)
        end(tr("The kept settings are back on the device (from \"%1\").")
                .arg(QDir::toNativeSeparators(m_sequence->keptFile())));
    else
        end(failureLine());
}

void UpdateKeepingSettings::stopWaiting()
{
    // While reading there is no sequence yet, so only the device is stopped.
    if (m_state == State::Reading) {
        if (m_device)
            m_device->stop();
        return;
    }
    if (m_state != State::Restoring || !m_sequence)
        return;
    // The cancel makes the wait fail as cancelled at its next check.
    m_sequence->cancel();
    if (m_device)
        m_device->stop();
}

QString UpdateKeepingSettings::failureLine() const
{
    using Step = KeptSettingsUpdate::Step;
    const Outcome &failure = m_sequence->failure();
    QString step;
    QString what = failure.reason;
    // Each step falls back to a wording of its own where the outcome has no reason; a failed wait
    // is always worded from isCancelled and bootWaitSeconds, not from the read's reason.
    switch (m_sequence->failedStep()) {
    case Step::Update:
        step = tr("the update");
        if (what.isEmpty())
            what = tr("it did not complete");
        break;
    case Step::Wait:
        step = tr("waiting for the device");
        what = m_sequence->isCancelled()
                   ? tr("the wait was stopped")
                   : tr("the device did not answer within %1 seconds").arg(bootWaitSeconds);
        break;
    case Step::Restore:
        // Any restore failure other than LoadFile, the read-back mismatch included, is worded as
        // writing back.
        step = failure.operation == Outcome::Operation::LoadFile ? tr("loading the kept settings")
                                                                 : tr("writing the settings back");
        if (failure.result == Outcome::Result::SettingsLeftOut)
            what = failure.leftOut.join(QStringLiteral("; "));
        if (what.isEmpty())
            what = tr("the device did not acknowledge them");
        break;
    default:
        step = tr("keeping the settings");
        break;
    }
    // The step number is the enum's value: Step::Wait gives "step 3 of 4".
    return tr("Keeping the settings: step %1 of %2 (%3) failed: %4. They are kept in \"%5\": "
              "load it with \"Load file\" and press \"Write data\" once the device answers.")
        .arg(int(m_sequence->failedStep()))
        .arg(KeptSettingsUpdate::stepCount)
        .arg(step, what, QDir::toNativeSeparators(m_sequence->keptFile()));
}

void UpdateKeepingSettings::end(const QString &line)
{
    report(line);
    // These are read before the reset, because both live in the sequence being destroyed.
    const KeptSettingsUpdate::Step failed = m_sequence->failedStep();
    const QString kept = m_sequence->keptFile();
    m_state = State::Idle;
    m_sequence.reset();
    // finished carries Step::None on success and carries the kept path either way.
    emit finished(failed, kept);
}

void UpdateKeepingSettings::report(const QString &line)
{
    m_window.Text29.appendLine(line);
}

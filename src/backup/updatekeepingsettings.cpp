#include "backup/updatekeepingsettings.h"

#include "app/form1.h"
#include "backup/headlessdevice.h"
#include "firmware/firmwareimage.h"
#include "firmware/firmwareupdate.h"
#include "platform/eventloop.h"
#include "platform/userdialogs.h"

#include <QDir>

UpdateKeepingSettings::UpdateKeepingSettings(Form1 &window, const QString &dataFolder,
                                             QObject *parent)
    : QObject(parent), m_window(window), m_backups(dataFolder)
{
    connect(&window, &Form1::operationFinished, this, &UpdateKeepingSettings::operationFinished);
    window.updateGate = [this] { return updatePressed(); };
}

UpdateKeepingSettings::~UpdateKeepingSettings()
{
    m_window.updateGate = nullptr;
}

bool UpdateKeepingSettings::updatePressed()
{
    if (m_state == State::Restoring) {
        stopWaiting();
        return false;
    }
    // A press that cancels an update under way, or that has no image to send, goes on
    // as it always does.
    if (!m_holdsSettings || m_window.updateUnderWay() ||
        m_window.firmware().lRomLen() < FirmwareImage::minFileLength)
        return true;
    const bool keep = m_window.dialogs().confirmYesByDefault(
        tr("Keep the settings shown in the window through the update?"),
        tr("The update erases the device's settings. Kept, they are saved as a backup first "
           "and written back once the device answers again."));
    if (!keep)
        return true;

    m_sequence = std::make_unique<KeptSettingsUpdate>(bootWaitSeconds);
    connect(m_sequence.get(), &KeptSettingsUpdate::stillNoAnswer, this,
            [this](int tries, const QStringList &lastMessages, const Outcome &lastRead) {
                const QString lastSaid = lastMessages.isEmpty()
                                             ? lastRead.reason
                                             : lastMessages.join(QStringLiteral(" / "));
                report(tr("No answer from the device after %1 tries; the last said: %2")
                           .arg(tries)
                           .arg(lastSaid));
            });
    if (!m_sequence->keepFromWindow(m_window, m_backups)) {
        const QString reason = m_sequence->failure().reason;
        m_sequence.reset();
        report(tr("The settings could not be kept (%1); the update was not started.").arg(reason));
        emit finished(KeptSettingsUpdate::Step::Keep, QString());
        return false;
    }
    m_state = State::Updating;
    m_sequence->beginUpdate();
    return true;
}

void UpdateKeepingSettings::operationFinished(const Outcome &outcome)
{
    using O = Outcome::Operation;
    if (outcome.operation == O::Read && outcome.result != Outcome::Result::Refused)
        m_holdsSettings = outcome.succeeded(); // a failed read empties the fields
    if (outcome.operation == O::LoadFile && outcome.succeeded())
        m_holdsSettings = true;
    if (outcome.operation != O::Update || m_state != State::Updating)
        return;
    if (!m_sequence->updateEnded(outcome))
        return end(failureLine());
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
    if (m_state != State::Restoring)
        return;
    auto *device = new HeadlessDevice(m_window, this);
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
    if (m_state != State::Restoring || !m_sequence)
        return;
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
        step = failure.operation == Outcome::Operation::LoadFile ? tr("loading the kept settings")
                                                                 : tr("writing the settings back");
        if (!failure.leftOut.isEmpty())
            what = failure.leftOut.join(QStringLiteral("; "));
        if (what.isEmpty())
            what = tr("the device did not acknowledge them");
        break;
    default:
        step = tr("keeping the settings");
        break;
    }
    return tr("Keeping the settings: step %1 of %2 (%3) failed: %4. They are kept in \"%5\": "
              "load it with \"Load file\" and press \"Write data\" once the device answers.")
        .arg(int(m_sequence->failedStep()))
        .arg(KeptSettingsUpdate::stepCount)
        .arg(step, what, QDir::toNativeSeparators(m_sequence->keptFile()));
}

void UpdateKeepingSettings::end(const QString &line)
{
    report(line);
    const KeptSettingsUpdate::Step failed = m_sequence->failedStep();
    const QString kept = m_sequence->keptFile();
    m_state = State::Idle;
    m_sequence.reset();
    emit finished(failed, kept);
}

void UpdateKeepingSettings::report(const QString &line)
{
    m_window.Text29.appendLine(line);
}

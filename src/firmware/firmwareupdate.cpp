// The firmware update's phases and every transition between them.

#include "firmware/firmwareupdate.h"

#include "app/form1.h"
#include "firmware/firmwareimage.h"
#include "platform/eventloop.h"
#include "platform/userdialogs.h"

namespace {

const QString lineSettings = QStringLiteral("115200,n,8,1");

// A later press of "update" has taken over: the run it interrupted ends quietly.
struct Superseded
{
};

} // namespace

const QByteArray FirmwareUpdate::probe = QByteArray::fromHex("5F0000F5");

FirmwareUpdate::FirmwareUpdate(Form1 &form) : QObject(&form), m_form(form) {}

void FirmwareUpdate::setImage(const QByteArray &file)
{
    m_lRomLen = std::int32_t(file.size());
    m_abRomFile = file;
    m_abRomImage = FirmwareImage::padded(file);
    m_lBlockNo = 0;
}

int FirmwareUpdate::blockCount() const
{
    return FirmwareImage::blockCount(m_lRomLen);
}

// ---- the press: reset, restart into the loader, and the loader wait ------------------

void FirmwareUpdate::press()
{
    Form1 &f = m_form;
    // Blocks are going out (or about to): a second update would take the port from it.
    // The press is refused, and the update goes on: its end is still to come, so the
    // refusal is no outcome of it.
    if (transferUnderWay() && !m_pressCancels) {
        f.dialogs().message(Form1::tr("An update is running: ") + Form1::portHeldByUpdate());
        return;
    }
    if (m_lRomLen < FirmwareImage::minFileLength) {
        f.Text29.setText(tr("Please choose fireware\r\n"));
        f.dialogs().message(tr("Please choose fireware"));
        emit finished(
            outcome(Outcome::Result::Refused, tr("no firmware image of at least %1 bytes is open")
                                                  .arg(FirmwareImage::minFileLength)));
        return;
    }
    f.Text29.setText(tr("Please wait auto update.\r\n") + FirmwareImage::signPlaced(m_lTryCount) +
                     QStringLiteral("/10"));

    // A press while the device is reset or the loader awaited cancels: the port closes.
    // A reset wait meets the closed port at its next step; a loader wait ticks on to its
    // end against it. Once the loader has the header, nothing is left to wait for.
    if (m_pressCancels) {
        m_cancelled = true;
        f.MSComm1.setPortOpen(false);
        setBusyCaption(false);
        if (transferUnderWay())
            end(outcome(Outcome::Result::Cancelled, tr("it was cancelled")));
        return;
    }
    // A cancelled loader wait still ticking, or a reset wait that showed its failure: this
    // press starts over, and the earlier attempt ends here.
    if (underWay())
        end(outcome(Outcome::Result::Cancelled, tr("a new update was started")));
    run();
}

void FirmwareUpdate::run()
{
    Form1 &f = m_form;
    const int thisRun = ++m_runs;
    const auto wait = [&](std::int32_t ms) {
        f.Delay(ms);
        if (thisRun != m_runs)
            throw Superseded{};
        if (!f.MSComm1.lostReason().isEmpty()) // no use waiting for a device that went away
            throw CommError(f.MSComm1.lostReason().toStdString());
    };
    const auto openPort = [&] {
        f.MSComm1.setSettings(lineSettings);
        f.MSComm1.setPortOpen(true);
    };

    m_cancelled = false;
    f.beginPortOperation();
    enter(Phase::Resetting);
    try {
        wait(100);
        openPort();
        setBusyCaption(true);

        f.MSComm1.Output(QStringLiteral("AT+RESET#\r\n"));
        f.bEeramReset = 0;
        bool eeramReset = false;
        for (std::int32_t k = 1; k <= 5 && !eeramReset; ++k) {
            wait(1000);
            if (f.bEeramReset == 1) {
                f.Text29.appendText(QStringLiteral("\r\n") + tr("reset eeram OK") +
                                    QStringLiteral("\r\n"));
                wait(1000);
                eeramReset = true;
            } else {
                f.Text29.setText(tr("Wait for reset eeram ") + FirmwareImage::signPlaced(k) +
                                 QStringLiteral("/5\r\n"));
            }
        }
        if (!eeramReset) {
            // The restart and the loader wait still follow.
            f.Text29.setText(tr("Reset eeram fail,Please try again.") + QStringLiteral("\r\n"));
            setBusyCaption(false);
        }

        f.MSComm1.Output(QStringLiteral("REBOOT#\r\n"));
        m_lTryCount = 0;
        m_bLoaderReady = 0;
        if (f.MSComm1.PortOpen())
            f.MSComm1.setPortOpen(false);
        wait(100);
        openPort();
        enter(Phase::WaitingForLoader);
        f.Timer1.setEnabled(true);
    } catch (const Superseded &) {
    } catch (const std::exception &error) {
        f.dialogs().message(tr("Port is use or no"), f.failureDetails(error));
        Outcome::Result result = Outcome::Result::SendFailed;
        std::optional<OpenFailure> openFailure;
        if (const auto *commError = dynamic_cast<const CommError *>(&error))
            openFailure = commError->openFailure();
        if (m_cancelled)
            result = Outcome::Result::Cancelled;
        else if (!f.MSComm1.lostReason().isEmpty())
            result = Outcome::Result::LineLost;
        else if (openFailure)
            result = Outcome::Result::PortNotOpened;
        Outcome ended = outcome(result, QString::fromStdString(error.what()));
        ended.openFailure = openFailure;
        end(ended);
    }
}

void FirmwareUpdate::probeTick()
{
    Form1 &f = m_form;
    ++m_lTryCount;
    const QString counter = FirmwareImage::signPlaced(m_lTryCount) + QStringLiteral("/10");
    f.Text29.setText(tr("Wait for update\r\n") + counter);
    emit loaderWaitTicked(m_lTryCount, lastLoaderTick);

    if (m_bLoaderReady == 1) {
        // The loader has its header; the replies carry the transfer on.
        f.Timer1.setEnabled(false);
        setBusyCaption(false);
        m_bLoaderReady = 0;
    } else if (m_lTryCount >= lastLoaderTick) {
        giveUpLoaderWait(m_cancelled ? Outcome::Result::Cancelled : Outcome::Result::NoAnswer,
                         tr("the loader did not answer"));
    } else {
        clearReplies();
        m_lBlockNo = 0;
        // A probe after a cancel meets a closed port and is skipped.
        skipOnFailure([&] { f.MSComm1.Output(probe); });
    }
}

// ---- the replies: header and blocks ----------------------------------------------------

void FirmwareUpdate::received(const QByteArray &bytes)
{
    if (!m_firstReply && !bytes.isEmpty())
        m_firstReply = std::uint8_t(bytes.front());
}

void FirmwareUpdate::replyTick()
{
    // At most one reply is answered per tick: each answer clears the record.
    if (m_firstReply) {
        const std::uint8_t reply = *m_firstReply;
        // The loader announces itself only in answer to a probe: a ready byte before the
        // first probe is one an adapter kept from an earlier update. A cancelled wait
        // answers nothing: the port is closed, and the wait is to end as cancelled.
        const bool expected =
            (m_phase == Phase::WaitingForLoader && reply == Ready && m_lTryCount > 0 &&
             !m_cancelled) ||
            (transferUnderWay() && (reply == Ready || reply == NextBlock || reply == BlockAgain));
        if (expected)
            answer(reply);
    }
    announceProgress();
    if (!transferUnderWay())
        return;
    if (m_form.loop().nowMs() - m_lastReplyMs >= loaderSilenceLimitMs) {
        failTransfer(Outcome::Result::Stalled, tr("the device did not answer for 10 seconds"));
        return;
    }
    if (m_lBlockNo >= blockCount()) {
        // The last block frame has been handed to the port; its reply is not awaited. It
        // must have left the port, the adapter's buffer included, before the update is
        // complete: a port closed early would cut it off.
        m_lTryCount = 0;
        if (!m_form.MSComm1.drainOutput()) {
            m_lBlockNo = blockCount() - 1; // the last block counts as not sent
            failTransfer(Outcome::Result::SendFailed, tr("the last block did not leave the port"));
            return;
        }
        end(outcome(Outcome::Result::Success));
    }
}

void FirmwareUpdate::answer(std::uint8_t reply)
{
    clearReplies();
    m_lastReplyMs = m_form.loop().nowMs();
    QString refusal;
    if (reply == Ready) {
        // Also in the middle of a transfer: the header again, the counter kept.
        if (!send(FirmwareImage::header(m_lRomLen), &refusal)) {
            failSending(tr("the header could not be sent (%1)").arg(refusal));
            return;
        }
        m_bLoaderReady = 1;
        if (m_phase == Phase::WaitingForLoader)
            enter(Phase::HeaderSent);
        return;
    }
    // The next block, or the block at the counter again; either is the block at the
    // counter, and only the next-block reply moves the counter on.
    m_abBlock = FirmwareImage::blockFrame(m_abRomImage, m_lBlockNo);
    if (!send(m_abBlock, &refusal)) {
        failSending(tr("block %1 could not be sent (%2)").arg(m_lBlockNo + 1).arg(refusal));
        return;
    }
    if (reply == NextBlock) {
        ++m_lBlockNo;
        if (m_phase == Phase::HeaderSent)
            enter(Phase::Transferring);
    }
}

bool FirmwareUpdate::send(const QByteArray &bytes, QString *reason)
{
    try {
        m_form.MSComm1.Output(bytes);
        return true;
    } catch (const CommError &error) {
        *reason = QString::fromStdString(error.what());
        return false;
    }
}

// What the port refused ends the update, so that no block is counted that the loader
// never got. When the device went away just before, its loss is the reason, told at once
// rather than when the loss is announced.
void FirmwareUpdate::failSending(const QString &why)
{
    if (!m_form.MSComm1.lostReason().isEmpty())
        failTransfer(Outcome::Result::LineLost, tr("the connection was lost"));
    else
        failTransfer(Outcome::Result::SendFailed, why);
}

void FirmwareUpdate::announceProgress()
{
    const int total = blockCount();
    if (m_lBlockNo == m_lastProgressSent && total == m_lastProgressTotal)
        return;
    m_lastProgressSent = m_lBlockNo;
    m_lastProgressTotal = total;
    emit progress(m_lBlockNo, total);
}

// ---- the ways out ---------------------------------------------------------------------

void FirmwareUpdate::lineLost()
{
    if (transferUnderWay())
        failTransfer(Outcome::Result::LineLost, tr("the connection was lost"));
    else if (m_phase == Phase::WaitingForLoader)
        giveUpLoaderWait(Outcome::Result::LineLost, m_form.MSComm1.lostReason());
    // A reset wait notices at the end of its current wait.
}

// A transfer that cannot go on: the loader fell silent, a frame could not be sent, or the
// cable was pulled.
void FirmwareUpdate::failTransfer(Outcome::Result result, const QString &why)
{
    const QString failure = tr("Update failed: %1. Press \"update\" to start again.").arg(why);
    m_form.Text29.appendLine(failure);
    Outcome failed = outcome(result, why);
    failed.blocksSent = m_lBlockNo;
    failed.blocksInAll = blockCount();
    m_lTryCount = 0;
    end(failed);
    // Everything is back before the message box, whose wait lets further ticks run.
    m_form.dialogs().message(failure);
}

// The loader wait gives up, as on its tenth tick.
void FirmwareUpdate::giveUpLoaderWait(Outcome::Result result, const QString &reason)
{
    m_form.Timer1.setEnabled(false);
    skipOnFailure([&] { m_form.MSComm1.setPortOpen(false); });
    m_form.Text29.appendText(QStringLiteral("\r\n") + tr("Connect fail, Please try again."));
    end(outcome(result, reason));
}

void FirmwareUpdate::end(Outcome ended)
{
    Form1 &f = m_form;
    setControlsEnabled(true);
    // Closing lets the last block frame drain to the line first.
    skipOnFailure([&] { f.MSComm1.setPortOpen(false); });
    setBusyCaption(false);
    f.Timer1.setEnabled(false);
    m_bLoaderReady = 0;
    m_lBlockNo = 0;
    m_cancelled = false;
    enter(Phase::Idle);
    announceProgress();
    emit finished(ended);
}

Outcome FirmwareUpdate::outcome(Outcome::Result result, const QString &reason) const
{
    Outcome ended;
    ended.operation = Outcome::Operation::Update;
    ended.result = result;
    ended.reason = reason;
    if (transferUnderWay() || result == Outcome::Result::Success) {
        ended.blocksSent = m_lBlockNo;
        ended.blocksInAll = blockCount();
    }
    return ended;
}

// ---- state helpers ------------------------------------------------------------------------

void FirmwareUpdate::enter(Phase phase)
{
    // What stood in the reply record before the phase began is no reply to it.
    m_firstReply.reset();
    if (phase == Phase::Transferring)
        setControlsEnabled(false);
    if (phase == m_phase)
        return;
    m_phase = phase;
    emit phaseChanged(phase);
}

// Two spaces in the visible record, trimmed away by the next received byte, which then
// stands first; the record of replies starts afresh.
void FirmwareUpdate::clearReplies()
{
    m_form.Text1.setText(QStringLiteral("  "));
    m_firstReply.reset();
}

void FirmwareUpdate::setBusyCaption(bool busy)
{
    m_pressCancels = busy;
    m_form.Command2.setCaption(busy ? Form1::tr("update...") : Form1::tr("update"));
}

// "Open ROM", "update", the port opener and the port choice: off while blocks go out.
void FirmwareUpdate::setControlsEnabled(bool enabled)
{
    for (Control *control : std::initializer_list<Control *>{&m_form.Command1, &m_form.Command2,
                                                             &m_form.Command3, &m_form.Combo1})
        control->setEnabled(enabled);
}

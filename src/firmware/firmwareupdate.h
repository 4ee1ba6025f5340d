#pragma once

#include "app/outcome.h"

#include <QByteArray>
#include <QObject>

#include <cstdint>
#include <optional>

class Form1;

// A firmware update from the press of "update" to its end: the device is reset and
// restarted into its loader, the loader is probed until it answers, then the header and
// the blocks go out, each in answer to the loader's one-byte reply. The update's state
// and every transition between its phases are here; the window's Command2_Click,
// Timer1_Timer, Timer2_Timer and receive event forward to it.
//
// A loader reply counts only in a phase that expects it, and only when it is the first
// byte received since the reply record was last cleared: by a probe, by an answered
// reply, or by the start of the phase. A byte that stood in the record before is void,
// so a reply an adapter kept from an earlier update is never answered.
class FirmwareUpdate : public QObject
{
    Q_OBJECT
public:
    enum class Phase
    {
        Idle,
        Resetting,        // "AT+RESET#", the wait for "eeram reset", "REBOOT#"
        WaitingForLoader, // Timer1 probes once a second, up to its tenth tick
        HeaderSent,       // the loader is ready and has the header; no block has gone out
        Transferring,     // blocks are going out; the controls that would disturb it are off
    };
    Q_ENUM(Phase)

    // The loader's replies, one byte each.
    enum LoaderReply : std::uint8_t
    {
        Ready = 0xE5,      // answered with the header
        NextBlock = 0xC5,  // answered with the next block frame
        BlockAgain = 0x55, // answered with the block at the counter, again
    };
    // Asks the loader whether it is there.
    static const QByteArray probe;
    // The loader wait gives up on this tick of Timer1.
    static constexpr std::int32_t lastLoaderTick = 10;
    // From the header on, a loader silent this long has stopped the update.
    static constexpr std::int64_t loaderSilenceLimitMs = 10000;

    explicit FirmwareUpdate(Form1 &form);

    // ---- the image ("Open ROM") ------------------------------------------------------
    // Takes a new image; the block counter starts again.
    void setImage(const QByteArray &file);
    std::int32_t lRomLen() const { return m_lRomLen; }
    const QByteArray &abRomFile() const { return m_abRomFile; }
    const QByteArray &abRomImage() const { return m_abRomImage; } // padded to whole blocks
    int blockCount() const;

    // ---- the state -----------------------------------------------------------------------
    Phase phase() const { return m_phase; }
    // From the press of "update" until it has ended, failed or given up.
    bool underWay() const { return m_phase != Phase::Idle; }
    // From the header on: the device holds part of an image.
    bool transferUnderWay() const
    {
        return m_phase == Phase::HeaderSent || m_phase == Phase::Transferring;
    }
    std::int32_t lBlockNo() const { return m_lBlockNo; }   // block frames counted so far
    std::int32_t lTryCount() const { return m_lTryCount; } // Timer1's ticks in the loader wait
    std::uint8_t bLoaderReady() const { return m_bLoaderReady; }
    const QByteArray &abBlock() const { return m_abBlock; } // the last block frame built

    // ---- events ----------------------------------------------------------------------------
    void press();     // "update"
    void probeTick(); // Timer1
    void replyTick(); // Timer2
    void received(const QByteArray &bytes);
    void lineLost();

signals:
    void phaseChanged(FirmwareUpdate::Phase phase);
    // Blocks counted so far, and blocks in the whole image; when no transfer runs, 0.
    void progress(int blocksSent, int blocksInAll);
    // A tick of the loader wait: " 3/10".
    void loaderWaitTicked(int tick, int lastTick);
    void finished(const Outcome &outcome);

private:
    void enter(Phase phase);
    void clearReplies();
    void run();
    void answer(std::uint8_t reply);
    bool send(const QByteArray &bytes, QString *reason);
    void failSending(const QString &why);
    void announceProgress();
    void setBusyCaption(bool busy);
    void setControlsEnabled(bool enabled);
    // Every end goes through here: every control back, the port closed, the counters
    // cleared, the phase idle, and the outcome announced.
    void end(Outcome outcome);
    void failTransfer(Outcome::Result result, const QString &why);
    void giveUpLoaderWait(Outcome::Result result, const QString &reason);
    Outcome outcome(Outcome::Result result, const QString &reason = QString()) const;

    Form1 &m_form;
    Phase m_phase = Phase::Idle;

    std::int32_t m_lRomLen = 0;
    QByteArray m_abRomFile;
    QByteArray m_abRomImage;

    std::int32_t m_lBlockNo = 0;
    std::int32_t m_lTryCount = 0;
    std::uint8_t m_bLoaderReady = 0;
    QByteArray m_abBlock = QByteArray(2049, '\0');
    std::int64_t m_lastReplyMs = 0;
    // The first byte received since the record was last cleared.
    std::optional<std::uint8_t> m_firstReply;
    int m_runs = 0; // presses that started a run; a run that is not the last one ends
    // "update..." is shown: a press now cancels the reset or the loader wait.
    bool m_pressCancels = false;
    bool m_cancelled = false;
    int m_lastProgressSent = -1;
    int m_lastProgressTotal = -1;
};

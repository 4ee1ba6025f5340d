#pragma once

#include "serial/outputdrain.h"
#include "serial/serialline.h"

#include <QElapsedTimer>
#include <QMutex>

#include <list>
#include <memory>

class QThread;

// The serial line on Windows, through the Win32 communications API.
//
// A reader thread keeps one overlapped ReadFile pending with short read timeouts and
// hands what arrives to the program's thread with a queued call; it blocks in the
// system between reads and stops at once when the line closes. Reading relies on the
// timeouts alone, not on comm events: those are unreliable on some drivers and under
// Wine. What a read's outcome means is WinLineReader's business. Writes are overlapped
// too, so the program's thread never waits for the line; the system's word on each
// arrives on the program's thread as it finishes, and a failed write loses the line at
// once, with the system's reason.
class WinSerialLine : public SerialLine
{
    Q_OBJECT
public:
    explicit WinSerialLine(QObject *parent = nullptr);
    ~WinSerialLine() override;

    // `systemName` is COMn (or \\.\COMn).
    bool open(const QString &systemName, const LineSettings &settings,
              OpenFailure *failure) override;
    void close() override;
    bool isOpen() const override { return m_port != nullptr; }
    bool write(const QByteArray &bytes) override;
    bool drain(int limitMs) override;
    QString errorString() const override { return m_writeError; }
    qint64 bytesAvailable() const override;
    QByteArray readAll() override;

private:
    struct PendingWrite;

    // Called on the program's thread through queued calls from the reader.
    void deliverReceived(quint64 session);
    void loseLine(quint64 session, const QString &reason);
    // Runs on the reader thread until the stop event is set or the device is gone.
    void readLoop(Qt::HANDLE port, Qt::HANDLE stop, quint64 session);

    // The system has finished this write: its bytes are handed over, or the line is lost.
    void writeFinished(PendingWrite *pending);
    // Stops the reader, cancels what is still under way and closes the handle.
    void shutDown();

    Qt::HANDLE m_port = nullptr;
    Qt::HANDLE m_stop = nullptr; // set to end the reader
    QThread *m_reader = nullptr;
    // Each open is a new session: calls queued by an earlier one are ignored.
    quint64 m_session = 0;
    std::list<std::unique_ptr<PendingWrite>> m_writes;
    LineSettings m_settings;
    OutputDrain m_drain;
    QElapsedTimer m_clock; // the drain's time
    QString m_writeError;

    mutable QMutex m_receivedLock; // guards the two below, shared with the reader
    QByteArray m_received;
    bool m_deliveryQueued = false;
};

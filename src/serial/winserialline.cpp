#include "serial/winserialline.h"

#include "serial/winlinereader.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QThread>
#include <QWinEventNotifier>

#include <algorithm>
#include <utility>

#include <windows.h>

namespace {

// A read returns once the bytes that came stop for this long, or after the reader's
// read wait with nothing: the reader thread then looks at its stop event and reads again.
const DWORD readIntervalMs = 10;

// 0 on success, otherwise the system's error.
DWORD configure(HANDLE port, const LineSettings &settings)
{
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!GetCommState(port, &dcb))
        return GetLastError();
    const DCB original = dcb;
    dcb.BaudRate = DWORD(settings.baudRate);
    dcb.ByteSize = BYTE(settings.dataBits);
    dcb.Parity = settings.parity == 'e'   ? EVENPARITY
                 : settings.parity == 'o' ? ODDPARITY
                 : settings.parity == 'm' ? MARKPARITY
                 : settings.parity == 's' ? SPACEPARITY
                                          : NOPARITY;
    dcb.fParity = dcb.Parity != NOPARITY;
    dcb.StopBits = settings.stopBits == 2 ? TWOSTOPBITS : ONESTOPBIT;
    dcb.fBinary = TRUE;
    // No flow control, and no byte is replaced or dropped.
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    dcb.fTXContinueOnXoff = TRUE;
    dcb.fErrorChar = FALSE;
    dcb.fNull = FALSE;
    dcb.fAbortOnError = FALSE;
    // DTR and RTS raised, as opening a port on Linux raises them.
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fRtsControl = RTS_CONTROL_ENABLE;
    if (!SetCommState(port, &dcb)) {
        // A port without modem lines may refuse to set them: that is no reason to fail,
        // so they stay as they were (but not as handshake lines).
        dcb.fDtrControl = original.fDtrControl == DTR_CONTROL_HANDSHAKE ? DTR_CONTROL_DISABLE
                                                                        : original.fDtrControl;
        dcb.fRtsControl = original.fRtsControl == RTS_CONTROL_HANDSHAKE ||
                                  original.fRtsControl == RTS_CONTROL_TOGGLE
                              ? RTS_CONTROL_DISABLE
                              : original.fRtsControl;
        if (!SetCommState(port, &dcb))
            return GetLastError();
    }

    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = readIntervalMs;
    timeouts.ReadTotalTimeoutConstant = WinLineReader::readWaitMs;
    if (!SetCommTimeouts(port, &timeouts))
        return GetLastError();
    // What waited from before the open is not for us; neither call matters if it fails.
    PurgeComm(port, PURGE_RXCLEAR | PURGE_TXCLEAR);
    DWORD lineErrors = 0;
    ClearCommError(port, &lineErrors, nullptr);
    return ERROR_SUCCESS;
}

// The reads of the line's reader thread: overlapped, each ended by the read timeouts or
// by the stop event.
class OverlappedReads : public WinLineReader::Port
{
public:
    OverlappedReads(HANDLE port, HANDLE stop) : m_port(port), m_stop(stop)
    {
        m_overlapped.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    }
    ~OverlappedReads() override
    {
        if (m_overlapped.hEvent)
            CloseHandle(m_overlapped.hEvent);
    }
    OverlappedReads(const OverlappedReads &) = delete;
    OverlappedReads &operator=(const OverlappedReads &) = delete;

    bool usable() const { return m_overlapped.hEvent != nullptr; }

    bool read(char *buffer, DWORD size, DWORD *got, DWORD *error, qint64 *tookMs) override
    {
        QElapsedTimer reading;
        reading.start();
        *got = 0;
        *error =
            ReadFile(m_port, buffer, size, nullptr, &m_overlapped) ? ERROR_SUCCESS : GetLastError();
        if (*error == ERROR_SUCCESS || *error == ERROR_IO_PENDING) {
            // Blocks until the read ends (within the read timeouts) or the line closes.
            const HANDLE events[] = {m_overlapped.hEvent, m_stop};
            if (WaitForMultipleObjects(2, events, FALSE, INFINITE) != WAIT_OBJECT_0) {
                CancelIoEx(m_port, &m_overlapped);
                GetOverlappedResult(m_port, &m_overlapped, got, TRUE);
                return false;
            }
            *error = GetOverlappedResult(m_port, &m_overlapped, got, FALSE) ? ERROR_SUCCESS
                                                                            : GetLastError();
        }
        *tookMs = reading.elapsed();
        // What was read is handed over even when the line is closing now: the close
        // drops it.
        return WaitForSingleObject(m_stop, 0) != WAIT_OBJECT_0 || *got > 0;
    }

    DWORD check() override
    {
        DWORD lineErrors = 0;
        COMSTAT status{};
        return ClearCommError(m_port, &lineErrors, &status) ? ERROR_SUCCESS : GetLastError();
    }

    bool pause(int ms) override { return WaitForSingleObject(m_stop, DWORD(ms)) == WAIT_TIMEOUT; }

private:
    HANDLE m_port;
    HANDLE m_stop;
    OVERLAPPED m_overlapped{};
};

} // namespace

// One overlapped write: its bytes and its OVERLAPPED stay put until the system is done,
// and its event tells the program's thread when that is.
struct WinSerialLine::PendingWrite
{
    explicit PendingWrite(const QByteArray &data) : bytes(data)
    {
        overlapped.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    }
    ~PendingWrite()
    {
        notifier.reset();
        if (overlapped.hEvent)
            CloseHandle(overlapped.hEvent);
    }
    PendingWrite(const PendingWrite &) = delete;
    PendingWrite &operator=(const PendingWrite &) = delete;

    QByteArray bytes;
    OVERLAPPED overlapped{};
    std::unique_ptr<QWinEventNotifier> notifier;
};

WinSerialLine::WinSerialLine(QObject *parent) : SerialLine(parent)
{
    m_clock.start();
}

WinSerialLine::~WinSerialLine()
{
    close();
}

bool WinSerialLine::open(const QString &systemName, const LineSettings &settings,
                         OpenFailure *failure)
{
    const auto fail = [failure](OpenFailure::Cause cause, const QString &reason) {
        if (failure) {
            failure->cause = cause;
            failure->reason = reason;
        }
        return false;
    };
    if (isOpen())
        return fail(OpenFailure::Cause::Busy, QStringLiteral("The port is already open"));

    QString path = systemName;
    if (!path.startsWith(QLatin1String("\\\\.\\")))
        path.prepend(QLatin1String("\\\\.\\")); // COM10 and above are reached only so
    HANDLE port =
        CreateFileW(reinterpret_cast<const wchar_t *>(path.utf16()), GENERIC_READ | GENERIC_WRITE,
                    0, nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    if (port == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return fail(OpenFailure::classifyWindowsError(error), WinLineReader::systemError(error));
    }
    if (const DWORD error = configure(port, settings)) {
        CloseHandle(port);
        return fail(OpenFailure::Cause::Other, WinLineReader::systemError(error));
    }
    HANDLE stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!stop) {
        const DWORD error = GetLastError();
        CloseHandle(port);
        return fail(OpenFailure::Cause::Other, WinLineReader::systemError(error));
    }

    m_port = port;
    m_stop = stop;
    m_settings = settings;
    m_drain = OutputDrain();
    m_writeError.clear();
    const quint64 session = m_session;
    m_reader = QThread::create([this, port, stop, session] { readLoop(port, stop, session); });
    m_reader->start();
    return true;
}

void WinSerialLine::close()
{
    if (!isOpen())
        return;
    // Output handed over just before the close (a last command, a last firmware block)
    // must reach the line: let it drain, but never hang on a stuck port. Nothing received
    // meanwhile is delivered: no event is handled while this waits.
    drain(OutputDrain::limitMs);
    shutDown();
}

bool WinSerialLine::drain(int limitMs)
{
    if (!isOpen())
        return false;
    const QDeadlineTimer deadline(limitMs);
    // First the writes the system has not finished; each hands its bytes over as it does.
    while (!m_writes.empty()) {
        PendingWrite *pending = m_writes.front().get();
        const DWORD waitMs = DWORD(qMax<qint64>(0, deadline.remainingTime()));
        if (WaitForSingleObject(pending->overlapped.hEvent, waitMs) != WAIT_OBJECT_0)
            return false;
        DWORD written = 0;
        if (!GetOverlappedResult(m_port, &pending->overlapped, &written, FALSE) ||
            written != DWORD(pending->bytes.size()))
            return false; // its notifier reports the failure
        m_drain.handedOver(written, m_clock.elapsed());
        m_writes.pop_front();
    }
    // Then the driver's queue, and the adapter's buffer.
    const HANDLE port = m_port;
    const OutputDrain::System system{[port]() -> qint64 {
                                         DWORD lineErrors = 0;
                                         COMSTAT status{};
                                         if (!ClearCommError(port, &lineErrors, &status))
                                             return -1;
                                         return status.cbOutQue;
                                     },
                                     [this] { return m_clock.elapsed(); },
                                     [](int ms) { QThread::msleep(ulong(ms)); }};
    return m_drain.wait(system, m_settings, int(qMax<qint64>(0, deadline.remainingTime())));
}

void WinSerialLine::shutDown()
{
    SetEvent(m_stop);
    CancelIoEx(m_port, nullptr); // the reader's read and every write still under way
    m_reader->wait();
    delete m_reader;
    m_reader = nullptr;
    for (auto &pending : m_writes) {
        pending->notifier.reset(); // a cancelled write is no failure to report
        // A cancelled write ends at once; one the driver will not give back keeps its
        // memory rather than freeing what the system may still write to.
        if (WaitForSingleObject(pending->overlapped.hEvent, 1000) != WAIT_OBJECT_0)
            (void)pending.release();
    }
    m_writes.clear();
    CloseHandle(m_port);
    CloseHandle(m_stop);
    m_port = nullptr;
    m_stop = nullptr;
    ++m_session;
    const QMutexLocker locker(&m_receivedLock);
    m_received.clear();
    m_deliveryQueued = false;
}

bool WinSerialLine::write(const QByteArray &bytes)
{
    if (!isOpen())
        return false;
    if (bytes.isEmpty())
        return true;
    auto pending = std::make_unique<PendingWrite>(bytes);
    if (!pending->overlapped.hEvent) {
        m_writeError = WinLineReader::systemError(GetLastError());
        return false;
    }
    if (WriteFile(m_port, pending->bytes.constData(), DWORD(pending->bytes.size()), nullptr,
                  &pending->overlapped)) {
        m_drain.handedOver(bytes.size(), m_clock.elapsed()); // done already
        return true;
    }
    if (const DWORD error = GetLastError(); error != ERROR_IO_PENDING) {
        m_writeError = WinLineReader::systemError(error);
        return false;
    }
    PendingWrite *const written = pending.get();
    pending->notifier = std::make_unique<QWinEventNotifier>(pending->overlapped.hEvent);
    connect(pending->notifier.get(), &QWinEventNotifier::activated, this,
            [this, written] { writeFinished(written); });
    m_writes.push_back(std::move(pending));
    return true;
}

void WinSerialLine::writeFinished(PendingWrite *pending)
{
    const auto it = std::find_if(m_writes.begin(), m_writes.end(),
                                 [pending](const auto &held) { return held.get() == pending; });
    if (it == m_writes.end())
        return; // a drain has taken it already
    DWORD written = 0;
    const bool done = GetOverlappedResult(m_port, &pending->overlapped, &written, FALSE);
    const DWORD error = done ? ERROR_SUCCESS : GetLastError();
    const qsizetype size = pending->bytes.size();
    // Freed later: this runs in its notifier's own signal.
    (*it)->notifier.release()->deleteLater();
    m_writes.erase(it);
    if (done && written == DWORD(size)) {
        m_drain.handedOver(written, m_clock.elapsed());
        return;
    }
    const QString reason =
        done ? QCoreApplication::translate("Form1", "the port sent %1 of %2 bytes")
                   .arg(written)
                   .arg(size)
             : QCoreApplication::translate("Form1", "the port could not send (%1)")
                   .arg(WinLineReader::systemError(error));
    m_writeError = reason;
    loseLine(m_session, reason);
}

qint64 WinSerialLine::bytesAvailable() const
{
    const QMutexLocker locker(&m_receivedLock);
    return m_received.size();
}

QByteArray WinSerialLine::readAll()
{
    const QMutexLocker locker(&m_receivedLock);
    return std::exchange(m_received, QByteArray());
}

void WinSerialLine::deliverReceived(quint64 session)
{
    if (session != m_session)
        return; // from a reader of an earlier open
    bool any = false;
    {
        const QMutexLocker locker(&m_receivedLock);
        m_deliveryQueued = false;
        any = !m_received.isEmpty();
    }
    if (any)
        emit readyRead();
}

void WinSerialLine::loseLine(quint64 session, const QString &reason)
{
    if (session != m_session || !isOpen())
        return;
    // At once and without draining: nothing reaches a lost device.
    shutDown();
    emit lineLost(reason);
}

void WinSerialLine::readLoop(Qt::HANDLE port, Qt::HANDLE stop, quint64 session)
{
    OverlappedReads reads(port, stop);
    QString lostReason;
    if (!reads.usable()) {
        lostReason = WinLineReader::removedReason(GetLastError());
    } else {
        lostReason = WinLineReader::run(reads, [this, session](const char *bytes, DWORD count) {
            const QMutexLocker locker(&m_receivedLock);
            m_received.append(bytes, int(count));
            if (!m_deliveryQueued) {
                m_deliveryQueued = true;
                QMetaObject::invokeMethod(
                    this, [this, session] { deliverReceived(session); }, Qt::QueuedConnection);
            }
        });
    }
    if (!lostReason.isEmpty()) {
        QMetaObject::invokeMethod(
            this, [this, session, lostReason] { loseLine(session, lostReason); },
            Qt::QueuedConnection);
    }
}

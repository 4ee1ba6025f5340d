#include "serial/winserialline.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QThread>

#include <utility>

#include <windows.h>

namespace {

// A read returns once the bytes that came stop for this long, or after readWaitMs with
// nothing: the reader thread then looks at its stop event and reads again.
const DWORD readIntervalMs = 10;
const DWORD readWaitMs = 200;
// A read that returns nothing well before readWaitMs, this many times in a row, reads a
// line that has ended (a hung-up pseudo-terminal under Wine, a driver that gave up).
const int quickEmptyReadsOfALostLine = 8;

QString systemError(DWORD error)
{
    return qt_error_string(int(error)).trimmed();
}

QString removedReason(DWORD error)
{
    return QStringLiteral("the device was removed (%1)").arg(systemError(error));
}

QString hungUpReason()
{
    return QStringLiteral("the device hung up");
}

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
    timeouts.ReadTotalTimeoutConstant = readWaitMs;
    if (!SetCommTimeouts(port, &timeouts))
        return GetLastError();
    // What waited from before the open is not for us; neither call matters if it fails.
    PurgeComm(port, PURGE_RXCLEAR | PURGE_TXCLEAR);
    DWORD lineErrors = 0;
    ClearCommError(port, &lineErrors, nullptr);
    return ERROR_SUCCESS;
}

} // namespace

// One overlapped write: its bytes and its OVERLAPPED stay put until the system is done.
struct WinSerialLine::PendingWrite
{
    explicit PendingWrite(const QByteArray &data) : bytes(data)
    {
        overlapped.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    }
    ~PendingWrite() { CloseHandle(overlapped.hEvent); }
    PendingWrite(const PendingWrite &) = delete;
    PendingWrite &operator=(const PendingWrite &) = delete;

    QByteArray bytes;
    OVERLAPPED overlapped{};
};

WinSerialLine::WinSerialLine(QObject *parent) : SerialLine(parent) {}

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
        return fail(OpenFailure::classifyWindowsError(error), systemError(error));
    }
    if (const DWORD error = configure(port, settings)) {
        CloseHandle(port);
        return fail(OpenFailure::Cause::Other, systemError(error));
    }
    HANDLE stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!stop) {
        const DWORD error = GetLastError();
        CloseHandle(port);
        return fail(OpenFailure::Cause::Other, systemError(error));
    }

    m_port = port;
    m_stop = stop;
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
    const QDeadlineTimer deadline(1000);
    for (const auto &pending : m_writes) {
        if (WaitForSingleObject(pending->overlapped.hEvent, DWORD(deadline.remainingTime())) !=
            WAIT_OBJECT_0)
            break;
    }
    shutDown();
}

void WinSerialLine::shutDown()
{
    SetEvent(m_stop);
    CancelIoEx(m_port, nullptr); // the reader's read and every write still under way
    m_reader->wait();
    delete m_reader;
    m_reader = nullptr;
    for (auto &pending : m_writes) {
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
    if (!isOpen() || !reapFinishedWrites())
        return false;
    if (bytes.isEmpty())
        return true;
    auto pending = std::make_unique<PendingWrite>(bytes);
    if (!pending->overlapped.hEvent)
        return false;
    if (WriteFile(m_port, pending->bytes.constData(), DWORD(pending->bytes.size()), nullptr,
                  &pending->overlapped))
        return true; // done already
    if (GetLastError() != ERROR_IO_PENDING)
        return false;
    m_writes.push_back(std::move(pending));
    return true;
}

bool WinSerialLine::reapFinishedWrites()
{
    bool allWritten = true;
    for (auto it = m_writes.begin(); it != m_writes.end();) {
        OVERLAPPED *overlapped = &(*it)->overlapped;
        if (!HasOverlappedIoCompleted(overlapped)) {
            ++it;
            continue;
        }
        DWORD written = 0;
        if (!GetOverlappedResult(m_port, overlapped, &written, FALSE) ||
            written != DWORD((*it)->bytes.size()))
            allWritten = false;
        it = m_writes.erase(it);
    }
    return allWritten;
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
    OVERLAPPED overlapped{};
    overlapped.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    QString lostReason;
    if (!overlapped.hEvent)
        lostReason = removedReason(GetLastError());
    char buffer[4096];
    int quickEmptyReads = 0;
    int abortsInARow = 0;
    while (lostReason.isEmpty()) {
        QElapsedTimer reading;
        reading.start();
        DWORD got = 0;
        DWORD error = ReadFile(port, buffer, sizeof buffer, nullptr, &overlapped) ? ERROR_SUCCESS
                                                                                  : GetLastError();
        if (error == ERROR_SUCCESS || error == ERROR_IO_PENDING) {
            // Blocks until the read ends (within the read timeouts) or the line closes.
            const HANDLE events[] = {overlapped.hEvent, stop};
            if (WaitForMultipleObjects(2, events, FALSE, INFINITE) != WAIT_OBJECT_0) {
                CancelIoEx(port, &overlapped);
                GetOverlappedResult(port, &overlapped, &got, TRUE);
                break;
            }
            error = GetOverlappedResult(port, &overlapped, &got, FALSE) ? ERROR_SUCCESS
                                                                        : GetLastError();
        }
        if (got > 0) {
            quickEmptyReads = 0;
            abortsInARow = 0;
            const QMutexLocker locker(&m_receivedLock);
            m_received.append(buffer, int(got));
            if (!m_deliveryQueued) {
                m_deliveryQueued = true;
                QMetaObject::invokeMethod(
                    this, [this, session] { deliverReceived(session); }, Qt::QueuedConnection);
            }
        }
        if (WaitForSingleObject(stop, 0) == WAIT_OBJECT_0)
            break;
        switch (error) {
        case ERROR_SUCCESS:
        case ERROR_TIMEOUT: // Wine ends an overlapped read that timed out so
            if (got == 0 && reading.elapsed() < qint64(readWaitMs / 2)) {
                if (++quickEmptyReads >= quickEmptyReadsOfALostLine)
                    lostReason = hungUpReason();
            } else if (got == 0) {
                quickEmptyReads = 0;
            }
            break;
        case ERROR_OPERATION_ABORTED:
            // Another program purged the port: read again, but a device that is going
            // away aborts every read.
            if (++abortsInARow >= 3)
                lostReason = removedReason(error);
            break;
        case ERROR_BROKEN_PIPE: // a pseudo-terminal whose far end hung up, under Wine
        case ERROR_HANDLE_EOF:
            lostReason = hungUpReason();
            break;
        default: // a removed USB adapter: access denied, device not connected, ...
            lostReason = removedReason(error);
            break;
        }
    }
    if (overlapped.hEvent)
        CloseHandle(overlapped.hEvent);
    if (!lostReason.isEmpty()) {
        QMetaObject::invokeMethod(
            this, [this, session, lostReason] { loseLine(session, lostReason); },
            Qt::QueuedConnection);
    }
}

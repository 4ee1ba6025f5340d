/*
 * Simulates a serial port on the test's virtual event loop: open() decides success from the public
 * port tables, writes are logged with their clock time, and injected bytes wait in a buffer until
 * a posted readyRead fires. An open is refused as Busy while the line is already open, then with a
 * cause from refusedPorts, then as Missing for any name not in openablePorts. state() and
 * restore() snapshot and reinstate the line's contents, while restore() also empties the records
 * of open attempts and drains and forgets any queued notification.
 */
#include "fakeserialline.h"

#include <optional>

namespace {

// What the system says for each cause.
QString systemReason(OpenFailure::Cause cause)
{
    // Other falls through to the generic input/output error after the switch.
    switch (cause) {
    case OpenFailure::Cause::Missing:
        return QStringLiteral("No such file or directory");
    case OpenFailure::Cause::PermissionDenied:
        return QStringLiteral("Permission denied");
    case OpenFailure::Cause::Busy:
        return QStringLiteral("Device or resource busy");
    case OpenFailure::Cause::Other:
        break;
    }
    return QStringLiteral("Input/output error");
}

} // namespace

bool FakeSerialLine::open(const QString &systemName, const LineSettings &settings,
                          OpenFailure *failure)
{
    m_openAttempts << systemName;
    // The clock moves on by the blocking time before the outcome is decided, whether the port then
    // opens or fails.
    if (const int blockMs = openBlocksMs.value(systemName); blockMs > 0)
        m_loop.runUntil(m_loop.nowMs() + blockMs); // the caller's thread waits this long
    std::optional<OpenFailure::Cause> refusal;
    // Busy comes first, so a second open fails even on a name that is openable.
    if (m_open)
        refusal = OpenFailure::Cause::Busy;
    else if (refusedPorts.contains(systemName))
        refusal = refusedPorts.value(systemName);
    else if (!openablePorts.contains(systemName))
        refusal = OpenFailure::Cause::Missing;
    if (refusal) {
        // The failure pointer may be null; the outcome is still given by the return value.
        if (failure)
            *failure = {*refusal, QString(), systemReason(*refusal)};
        return false;
    }
    m_open = true;
    m_broken = false;
    ++m_openCount;
    m_name = systemName;
    m_settings = settings;
    // Input left from an earlier session is dropped, so each open starts with an empty buffer.
    m_received.clear();
    return true;
}

void FakeSerialLine::close()
{
    m_open = false;
    m_received.clear();
}

FakeSerialLine::State FakeSerialLine::state() const
{
    return {m_open, m_broken, m_openCount, m_name, m_settings, m_received, m_writes};
}

void FakeSerialLine::restore(const State &state)
{
    m_open = state.open;
    m_broken = state.broken;
    m_openCount = state.openCount;
    m_name = state.name;
    m_settings = state.settings;
    m_received = state.received;
    m_writes = state.writes;
    m_openAttempts.clear();
    m_drains.clear();
    // Queued loop work is gone, so the flag must be cleared or every later delivery would skip
    // posting readyRead.
    m_readyReadQueued = false;
}

void FakeSerialLine::hangUp(const QString &reason)
{
    // A hang-up on a closed line is ignored, so lineLost is emitted at most once per open.
    if (!m_open)
        return;
    close();
    emit lineLost(reason);
}

bool FakeSerialLine::write(const QByteArray &bytes)
{
    // A broken line refuses writes while still reading open, and nothing is recorded.
    if (!m_open || m_broken)
        return false;
    m_writes.push_back({m_loop.nowMs(), bytes});
    emit hostWrote(bytes);
    return true;
}

bool FakeSerialLine::drain(int)
{
    // Recorded even on a closed line, with the number of writes so far, so a test can tell which
    // writes preceded each drain.
    m_drains.push_back({m_loop.nowMs(), int(m_writes.size())});
    return m_open && drainSucceeds;
}

QByteArray FakeSerialLine::readAll()
{
    QByteArray bytes;
    // Swapping hands over the buffered bytes and leaves the buffer empty in one step.
    bytes.swap(m_received);
    return bytes;
}

void FakeSerialLine::deliver(const QByteArray &bytes)
{
    if (!m_open)
        return; // nobody listens on a closed port
    m_received += bytes;
    // Several deliveries before the loop runs share one posted readyRead that sees all their
    // bytes.
    if (m_readyReadQueued)
        return;
    m_readyReadQueued = true;
    m_loop.post([this] {
        m_readyReadQueued = false;
        // The line may have closed or been read dry before the posted call runs; then no signal is
        // sent.
        if (m_open && !m_received.isEmpty())
            emit readyRead();
    });
}

void FakeSerialLine::deliverAfter(int delayMs, const QByteArray &bytes)
{
    // The bytes are captured by value; if the line is closed when the delay ends, deliver() drops
    // them.
    m_loop.post([this, bytes] { deliver(bytes); }, delayMs);
}

QByteArray FakeSerialLine::written() const
{
    QByteArray all;
    for (const Write &w : m_writes)
        all += w.bytes;
    return all;
}

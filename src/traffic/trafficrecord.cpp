/*
 * Builds the traffic record as bytes pass. addSent sorts what the program sends into probe,
 * header, block frame or text lines. addReceived cuts what the device sends at LF into a pending
 * line, which feedLine grows and endLine files as text or adds to a noise run. addReply, addEvent
 * and addSent each close the pending line before adding their own entry. push() keeps the deque
 * bounded, numbering entries and counting those dropped. A WiFi password taken from a sent command
 * is remembered in m_secret and replaced in later received lines.
 */
#include "traffic/trafficrecord.h"

#include "firmware/firmwareimage.h"
#include "firmware/firmwareupdate.h"

#include <algorithm>
#include <cstring>

namespace {

// Printable ASCII, CR, LF and TAB: what a line of text is made of.
bool isTextByte(unsigned char byte)
{
    return (byte >= 0x20 && byte < 0x7F) || byte == '\r' || byte == '\n' || byte == '\t';
}

std::int64_t oddBytes(const char *bytes, std::int64_t count)
{
    std::int64_t odd = 0;
    for (std::int64_t i = 0; i < count; ++i)
        odd += isTextByte(static_cast<unsigned char>(bytes[i])) ? 0 : 1;
    return odd;
}

bool isLoaderReply(std::uint8_t byte)
{
    return byte == FirmwareUpdate::Ready || byte == FirmwareUpdate::NextBlock ||
           byte == FirmwareUpdate::BlockAgain;
}

bool isHeader(const QByteArray &bytes)
{
    // Five bytes framed by 5E and E5, the layout of the loader header.
    return bytes.size() == 5 && std::uint8_t(bytes[0]) == 0x5E && std::uint8_t(bytes[4]) == 0xE5;
}

// A noise entry shows its first bytes only; it keeps no more than it shows.
constexpr int noiseKeptBytes = 16;

} // namespace

const QByteArray TrafficRecord::hidden = QByteArrayLiteral("<hidden>");

bool TrafficRecord::looksLikeText(std::int64_t length, std::int64_t odd, bool afterNoise)
{
    // Right after noise, a line has no odd bytes and at least four bytes or it is not text, so a
    // short clean scrap inside noise does not split the run.
    if (afterNoise)
        return odd == 0 && length >= 4;
    // Otherwise up to a quarter of the bytes may be odd: 20 bytes with 5 odd is text, with 6 it is
    // not.
    return odd * 4 <= length;
}

TrafficEntry &TrafficRecord::push(TrafficEntry entry)
{
    // At the bound the oldest entry goes and is counted in m_dropped. Numbers keep counting, so
    // the first kept entry's number is the dropped count plus one.
    if (m_entries.size() >= std::size_t(maxEntries)) {
        m_entries.pop_front();
        ++m_dropped;
    }
    entry.number = m_nextNumber++;
    m_entries.push_back(std::move(entry));
    return m_entries.back();
}

bool TrafficRecord::lastIsNoise() const
{
    return !m_entries.empty() && m_entries.back().kind == TrafficEntry::Kind::Noise;
}

// ---- what the program sends ------------------------------------------------------------

void TrafficRecord::addSent(std::int64_t timeMs, const QByteArray &bytes,
                            const BlockContext &context)
{
    if (bytes.isEmpty())
        return;
    // A send ends the line that was arriving, so what the device answers starts an entry of its
    // own.
    endLine();
    ++m_revision;
    TrafficEntry entry;
    entry.timeMs = timeMs;
    entry.direction = TrafficEntry::Direction::Sent;
    entry.length = bytes.size();
    if (bytes == FirmwareUpdate::probe) {
        entry.kind = TrafficEntry::Kind::LoaderProbe;
        entry.bytes = bytes;
    } else if (isHeader(bytes)) {
        entry.kind = TrafficEntry::Kind::LoaderHeader;
        entry.bytes = bytes;
    } else if (bytes.size() == FirmwareImage::blockSize + 1) {
        entry.kind = TrafficEntry::Kind::BlockFrame;
        entry.bytes = bytes.left(noiseKeptBytes) + bytes.right(1); // its start and checksum
        // Only the frame the update built last gets its block number; any other frame keeps 0 and
        // is described as a plain block frame.
        if (bytes == context.frame) {
            entry.block = context.block;
            entry.blocks = context.blocks;
        }
    } else {
        // Text commands, one entry a line.
        qsizetype start = 0;
        // Each piece up to and with an LF becomes its own entry, and the last may lack the LF:
        // "AT+A\r\nAT+B" gives "AT+A\r\n" and "AT+B".
        while (start < bytes.size()) {
            const qsizetype lf = bytes.indexOf('\n', start);
            const qsizetype end = lf < 0 ? bytes.size() : lf + 1;
            addSentPiece(timeMs, bytes.mid(start, end - start));
            start = end;
        }
        return;
    }
    push(std::move(entry));
}

// "AT+WIFI,<name>,<password>#": the device takes the name up to the first comma and the
// password from there to the closing "#", which may hold commas and "#" itself.
QByteArray TrafficRecord::withoutSecret(const QByteArray &piece)
{
    static const QByteArray wifi = QByteArrayLiteral("AT+WIFI,");
    if (!m_hidesSecrets || !piece.startsWith(wifi))
        return piece;
    const qsizetype comma = piece.indexOf(',', wifi.size());
    if (comma < 0)
        return piece;
    // The password runs to the last "#". With no "#" after the comma, it runs to the end less any
    // trailing CR and LF, which stay after the mark.
    qsizetype end = piece.lastIndexOf('#');
    if (end <= comma) {
        end = piece.size();
        while (end > comma + 1 && (piece[end - 1] == '\r' || piece[end - 1] == '\n'))
            --end;
    }
    const QByteArray secret = piece.mid(comma + 1, end - comma - 1);
    // A password under minEchoedSecret bytes is not remembered. It also clears any earlier one, so
    // no echo is looked for.
    m_secret = secret.size() >= minEchoedSecret ? secret : QByteArray();
    // "AT+WIFI,net,pa,ss#\r\n" becomes "AT+WIFI,net,<hidden>#\r\n".
    return piece.left(comma + 1) + hidden + piece.mid(end);
}

// The line arriving has grown from `from` on: a password it now holds whole is hidden.
void TrafficRecord::hideEchoedSecret(qsizetype from)
{
    if (!m_hidesSecrets || m_secret.isEmpty())
        return;
    QByteArray &bytes = m_pending.bytes;
    // The search starts the secret's length less one before the new bytes, so a password split
    // over two reads is still found. After each replacement it goes on past the inserted mark.
    // Only the kept bytes are searched.
    for (qsizetype at = bytes.indexOf(m_secret, std::max<qsizetype>(0, from - m_secret.size() + 1));
         at >= 0; at = bytes.indexOf(m_secret, at + hidden.size())) {
        bytes.replace(at, m_secret.size(), hidden);
        // length moves by the size difference, so it stays in step with the replaced bytes.
        m_pending.length += hidden.size() - m_secret.size();
    }
}

void TrafficRecord::addSentPiece(std::int64_t timeMs, const QByteArray &passed)
{
    const QByteArray piece = withoutSecret(passed);
    TrafficEntry entry;
    entry.timeMs = timeMs;
    entry.direction = TrafficEntry::Direction::Sent;
    entry.length = piece.size();
    // Sent pieces are judged by the plain quarter rule, never the after-noise one. Text keeps
    // keptBytes bytes, anything else only 16.
    const bool text = looksLikeText(piece.size(), oddBytes(piece.constData(), piece.size()), false);
    entry.kind = text ? TrafficEntry::Kind::Text : TrafficEntry::Kind::Bytes;
    entry.bytes = piece.left(text ? keptBytes : noiseKeptBytes);
    push(std::move(entry));
}

// ---- what the device sends ---------------------------------------------------------------

void TrafficRecord::addReceived(std::int64_t timeMs, const QByteArray &bytes, bool loaderListening)
{
    if (bytes.isEmpty())
        return;
    ++m_revision;
    const char *at = bytes.constData();
    const char *const end = at + bytes.size();
    // While the loader listens, its three reply bytes become replies even in mid-line, and
    // addReply ends the pending line first.
    if (loaderListening) {
        // Few bytes arrive while the loader is busy: one at a time is cheap enough.
        for (; at < end; ++at) {
            const auto byte = static_cast<std::uint8_t>(*at);
            if (isLoaderReply(byte)) {
                addReply(timeMs, byte);
            } else {
                feedLine(timeMs, at, 1);
                if (byte == '\n')
                    endLine();
            }
        }
        return;
    }
    while (at < end) {
        // Each piece up to and with an LF completes the line; a tail without LF stays pending for
        // the next read.
        const auto *lf = static_cast<const char *>(std::memchr(at, '\n', std::size_t(end - at)));
        const char *const pieceEnd = lf ? lf + 1 : end;
        feedLine(timeMs, at, pieceEnd - at);
        if (lf)
            endLine();
        at = pieceEnd;
    }
}

void TrafficRecord::feedLine(std::int64_t timeMs, const char *bytes, std::int64_t count)
{
    // A new pending line takes the time of its first byte; later pieces only add to it.
    if (!m_hasPending) {
        m_pending = TrafficEntry();
        m_pending.timeMs = timeMs;
        m_pending.direction = TrafficEntry::Direction::Received;
        m_pending.kind = TrafficEntry::Kind::Text;
        m_pendingOdd = 0;
        m_hasPending = true;
    }
    const qsizetype before = m_pending.bytes.size();
    // Only keptBytes bytes are stored, but length counts them all: a 300-byte line keeps 256 bytes
    // with length 300.
    const std::int64_t room = keptBytes - before;
    if (room > 0)
        m_pending.bytes.append(bytes, qsizetype(std::min(room, count)));
    m_pending.length += count;
    hideEchoedSecret(before);
    // Odd bytes are counted over everything passed, not just the kept bytes, so the test judges
    // the whole line.
    m_pendingOdd += oddBytes(bytes, count);
    // The verdict is taken again with each piece, so a growing line can turn from text to noise.
    // The stricter test applies when the last entry is noise that grew within noisePauseMs before
    // this line began.
    const bool afterNoise = lastIsNoise() && m_pending.timeMs - m_lastNoiseMs <= noisePauseMs;
    m_pending.kind = looksLikeText(m_pending.length, m_pendingOdd, afterNoise)
                         ? TrafficEntry::Kind::Text
                         : TrafficEntry::Kind::Noise;
    m_lastPendingMs = timeMs;
}

// The line that was arriving is complete, or cut short by a send, a reply or an event.
void TrafficRecord::endLine()
{
    if (!m_hasPending)
        return;
    m_hasPending = false;
    if (m_pending.kind == TrafficEntry::Kind::Text) {
        push(std::move(m_pending));
        return;
    }
    // Noise within noisePauseMs of the last noise joins that entry: the lengths add up and its
    // bytes fill up to 16. Otherwise a new noise entry keeps the first 16 bytes.
    if (lastIsNoise() && m_pending.timeMs - m_lastNoiseMs <= noisePauseMs) {
        TrafficEntry &run = m_entries.back();
        run.length += m_pending.length;
        if (run.bytes.size() < noiseKeptBytes)
            run.bytes.append(m_pending.bytes.left(noiseKeptBytes - run.bytes.size()));
    } else {
        m_pending.bytes.truncate(noiseKeptBytes);
        // Frees the rest of the buffer, which may have held up to keptBytes bytes.
        m_pending.bytes.squeeze();
        push(std::move(m_pending));
    }
    // Takes the time the pending line last grew, so the pause is measured from the end of the
    // noise to the start of the next line.
    m_lastNoiseMs = m_lastPendingMs;
}

void TrafficRecord::addReply(std::int64_t timeMs, std::uint8_t reply)
{
    endLine();
    if (!m_entries.empty()) {
        TrafficEntry &last = m_entries.back();
        // The same reply as the last entry is counted there instead of adding one: three C5 in a
        // row give one entry with repeats 3.
        if (last.kind == TrafficEntry::Kind::LoaderReply && std::uint8_t(last.bytes[0]) == reply) {
            ++last.repeats;
            ++last.length;
            return;
        }
    }
    TrafficEntry entry;
    entry.timeMs = timeMs;
    entry.direction = TrafficEntry::Direction::Received;
    entry.kind = TrafficEntry::Kind::LoaderReply;
    entry.bytes = QByteArray(1, char(reply));
    entry.length = 1;
    push(std::move(entry));
}

// ---- what happened -------------------------------------------------------------------------

void TrafficRecord::addEvent(std::int64_t timeMs, const QString &event)
{
    endLine();
    ++m_revision;
    TrafficEntry entry;
    entry.timeMs = timeMs;
    entry.kind = TrafficEntry::Kind::Event;
    // One entry, one line: a reason that holds a line break keeps its words.
    entry.event = event.simplified();
    push(std::move(entry));
}

#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <deque>

// One thing seen on the serial line: a line of text, a loader frame or reply, a run of
// noise, or what happened meanwhile (an operation's end, a lost line, the update's step).
struct TrafficEntry
{
    enum class Direction
    {
        Sent,     // from the program to the device
        Received, // from the device
        Event,    // no bytes: what happened
    };

    enum class Kind
    {
        Text,         // a line of text, up to and with its LF
        Bytes,        // sent bytes that are neither text nor a loader frame
        Noise,        // received bytes that are no text, runs of them in one entry
        LoaderProbe,  // 5F 00 00 F5: is the loader there?
        LoaderHeader, // 5E, the part block's length (high, low), the whole blocks, E5
        BlockFrame,   // a block of the image and its checksum
        LoaderReply,  // E5 ready, C5 next block, 55 again
        Event,
    };

    std::uint64_t number = 0; // counts from 1 in the order entries began
    std::int64_t timeMs = 0;  // when its first byte passed, since the recording began
    Direction direction = Direction::Event;
    Kind kind = Kind::Event;
    QByteArray bytes;        // its first bytes, at most TrafficRecord::keptBytes of them
    std::int64_t length = 0; // its bytes in all
    int block = 0;           // a block frame: its number from 1, or 0 when unknown
    int blocks = 0;          // a block frame: the blocks of the whole image
    int repeats = 1;         // a loader reply: how often it came in a row
    QString event;           // an event: what happened, in one line
};

// Which block a frame carries, as the update that sends it knows it.
struct BlockContext
{
    QByteArray frame; // the frame the update built last
    int block = 0;    // its number from 1
    int blocks = 0;
};

// The traffic of the serial line in both directions, made into entries as it passes and
// kept for a bounded time: at most maxEntries entries, each holding at most keptBytes
// of its bytes (longer lines and runs keep their first bytes and their length). The
// oldest entries go first. What a byte costs does not depend on what came before.
//
// Received bytes are cut into lines at LF. A line is text unless more than a quarter of
// its bytes are neither printable ASCII nor CR, LF or TAB; lines that are not text make
// one noise entry together, and once noise has begun only a clean line of at least four
// bytes ends it. While the loader is listening, its three reply bytes are replies
// wherever they stand. The line still arriving is kept apart (pending()) until its LF,
// a send or an event ends it.
//
// Only the last entry changes once made: a noise run grows, a reply repeats.
//
// Secrets stay out of it: the WiFi password of a sent "AT+WIFI,<name>,<password>#" is
// kept as `<hidden>`, as is that password wherever the device repeats it in a line of
// its own; the rest of each line stays. The APRS-IS passcode is no secret (anyone can
// compute it from the callsign) and stays.
class TrafficRecord
{
public:
    static constexpr int maxEntries = 2000;
    static constexpr int keptBytes = 256;
    // What stands in a line for a secret.
    static const QByteArray hidden;
    // A password shorter than this is hidden where it is sent, but not looked for in
    // the device's lines, where it would hide unrelated text.
    static constexpr int minEchoedSecret = 4;

    // On by default; off keeps the bytes as they passed (ks936-cli --trace-secrets).
    void setHidesSecrets(bool hides) { m_hidesSecrets = hides; }
    bool hidesSecrets() const { return m_hidesSecrets; }
    // Noise with a pause longer than this in between begins a new entry.
    static constexpr std::int64_t noisePauseMs = 1000;

    void addSent(std::int64_t timeMs, const QByteArray &bytes,
                 const BlockContext &context = BlockContext());
    // `loaderListening`: an update waits for the loader's replies.
    void addReceived(std::int64_t timeMs, const QByteArray &bytes, bool loaderListening);
    void addEvent(std::int64_t timeMs, const QString &event);

    const std::deque<TrafficEntry> &entries() const { return m_entries; }
    // The received line still arriving, or nullptr.
    const TrafficEntry *pending() const { return m_hasPending ? &m_pending : nullptr; }
    // Entries no longer kept, the oldest first.
    std::uint64_t dropped() const { return m_dropped; }
    // Changes with every change of the record.
    std::uint64_t revision() const { return m_revision; }
    bool isEmpty() const { return m_entries.empty() && !m_hasPending; }

    // Whether a line of `length` bytes, `odd` of them neither printable ASCII nor CR, LF
    // or TAB, is text; right after noise the test is stricter.
    static bool looksLikeText(std::int64_t length, std::int64_t odd, bool afterNoise);

private:
    void feedLine(std::int64_t timeMs, const char *bytes, std::int64_t count);
    void endLine();
    void addReply(std::int64_t timeMs, std::uint8_t reply);
    void addSentPiece(std::int64_t timeMs, const QByteArray &piece);
    QByteArray withoutSecret(const QByteArray &piece);
    void hideEchoedSecret(qsizetype from);
    TrafficEntry &push(TrafficEntry entry);
    bool lastIsNoise() const;

    std::deque<TrafficEntry> m_entries;
    std::uint64_t m_nextNumber = 1;
    std::uint64_t m_dropped = 0;
    std::uint64_t m_revision = 0;
    TrafficEntry m_pending;
    bool m_hasPending = false;
    std::int64_t m_pendingOdd = 0;
    std::int64_t m_lastPendingMs = 0; // when the pending line last grew
    std::int64_t m_lastNoiseMs = 0;   // when the last noise entry last grew
    bool m_hidesSecrets = true;
    QByteArray m_secret; // the password sent last, looked for in what the device sends
};

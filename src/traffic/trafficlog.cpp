/*
 * Turns traffic entries into readable log text. describe() picks a wording for each entry kind,
 * and line() puts the time and the direction arrow in front of it. lines() joins every kept entry
 * and then the pending one, and text() puts a header with the counts above them. count() and hex()
 * format numbers and bytes for all of these, and loader replies and headers are read through the
 * FirmwareUpdate and FirmwareImage constants.
 */
#include "traffic/trafficlog.h"

#include "firmware/firmwareimage.h"
#include "firmware/firmwareupdate.h"
#include "text/visibletext.h"

namespace TrafficLog {

namespace {

// Noise and frames show this many of their first bytes.
constexpr int shownBytes = 16;

QString moreBytes(std::int64_t more, const char *what)
{
    // The tail of a cut run: more = 3000 with "bytes of noise" gives " … 3 000 more bytes of
    // noise".
    return QStringLiteral(" … %1 more %2").arg(count(more), QLatin1String(what));
}

QString replyName(std::uint8_t reply)
{
    switch (reply) {
    case FirmwareUpdate::Ready:
        return QStringLiteral("ready");
    case FirmwareUpdate::NextBlock:
        return QStringLiteral("next block");
    case FirmwareUpdate::BlockAgain:
        return QStringLiteral("again");
    }
    return QStringLiteral("unknown");
}

QString headerText(const QByteArray &header)
{
    // Byte 1 is the high byte of the part block's length, byte 2 the low byte, and byte 3 the
    // count of whole blocks. The record makes entries of this kind only through isHeader(), which
    // requires five bytes, so these indexes stay in range.
    const int partBlock = std::uint8_t(header[1]) * 256 + std::uint8_t(header[2]);
    const int wholeBlocks = std::uint8_t(header[3]);
    const std::int64_t imageLength =
        std::int64_t(wholeBlocks) * FirmwareImage::blockSize + partBlock;
    return QStringLiteral("loader header: %1 (an image of %2 bytes: %3 blocks)")
        .arg(hex(header), count(imageLength))
        .arg(wholeBlocks + 1);
}

QString blockText(const TrafficEntry &entry)
{
    // block is above 0 only when the update's BlockContext matched the frame; any other frame is
    // named generically.
    const QString name = entry.block > 0
                             ? QStringLiteral("block %1 of %2").arg(entry.block).arg(entry.blocks)
                             : QStringLiteral("block frame");
    // A frame entry holds the frame's first 16 bytes followed by its checksum, so left(shownBytes)
    // is the start and right(1) the checksum.
    return QStringLiteral("%1: %2 bytes, %3 … checksum %4")
        .arg(name, count(entry.length), hex(entry.bytes.left(shownBytes)),
             hex(entry.bytes.right(1)));
}

QString hexRun(const TrafficEntry &entry, const char *what)
{
    const QByteArray shown = entry.bytes.left(shownBytes);
    QString text = hex(shown);
    // length counts all the bytes, but bytes holds only the kept ones: 3 016 bytes of noise show
    // 16 bytes and " … 3 000 more bytes of noise".
    if (entry.length > shown.size())
        text += moreBytes(entry.length - shown.size(), what);
    return text;
}

} // namespace

QString count(std::int64_t number)
{
    QString digits = QString::number(number < 0 ? -number : number);
    // The sign is taken off first so it is never grouped, and a space goes in every three digits
    // from the right: 1234567 gives "1 234 567", -4500 gives "-4 500".
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char(' '));
    return number < 0 ? QLatin1Char('-') + digits : digits;
}

QString hex(const QByteArray &bytes)
{
    // toHex(' ') spaces the pairs: bytes 5F 00 give "5F 00".
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

QString visibleText(const QByteArray &bytes)
{
    return VisibleText::ofBytes(bytes);
}

QString describe(const TrafficEntry &entry)
{
    using Kind = TrafficEntry::Kind;
    switch (entry.kind) {
    case Kind::Text: {
        QString text = visibleText(entry.bytes);
        // A text entry keeps at most keptBytes bytes; the rest is only counted.
        if (entry.length > entry.bytes.size())
            text += moreBytes(entry.length - entry.bytes.size(), "bytes");
        return text;
    }
    case Kind::Bytes:
        return QStringLiteral("bytes: ") + hexRun(entry, "bytes");
    case Kind::Noise:
        return QStringLiteral("noise: ") + hexRun(entry, "bytes of noise");
    case Kind::LoaderProbe:
        return QStringLiteral("loader probe: ") + hex(entry.bytes);
    case Kind::LoaderHeader:
        return headerText(entry.bytes);
    case Kind::BlockFrame:
        return blockText(entry);
    case Kind::LoaderReply: {
        // A reply entry holds its one byte; further equal replies only raise repeats.
        const auto reply = std::uint8_t(entry.bytes.at(0));
        QString text =
            QStringLiteral("loader reply %1: %2").arg(hex(entry.bytes), replyName(reply));
        if (entry.repeats > 1)
            text += QStringLiteral(" (%1 times in a row)").arg(count(entry.repeats));
        return text;
    }
    case Kind::Event:
        return entry.event;
    }
    // Reached only for a kind value outside the enumerators.
    return QString();
}

QString line(const TrafficEntry &entry)
{
    const char *direction = "--";
    if (entry.direction == TrafficEntry::Direction::Sent)
        direction = "->";
    else if (entry.direction == TrafficEntry::Direction::Received)
        direction = "<-";
    // timeMs 12005 gives "12.005": the milliseconds are padded to three digits.
    const QString time = QStringLiteral("%1.%2")
                             .arg(entry.timeMs / 1000)
                             .arg(entry.timeMs % 1000, 3, 10, QLatin1Char('0'));
    // The time is right-aligned in ten characters so the arrows line up from line to line.
    return QStringLiteral("%1 %2 %3").arg(time, 10).arg(QLatin1String(direction), describe(entry));
}

QString lines(const TrafficRecord &record)
{
    QString text;
    for (const TrafficEntry &entry : record.entries())
        text += line(entry) + QLatin1Char('\n');
    // The pending line goes last, because every add ends it before pushing its own entry, so it
    // began after all kept entries.
    if (const TrafficEntry *pending = record.pending())
        text += line(*pending) + QLatin1Char('\n');
    return text;
}

QString text(const TrafficRecord &record, const Header &header)
{
    // The pending line counts as kept, matching what lines() prints.
    const std::uint64_t kept = record.entries().size() + (record.pending() ? 1 : 0);
    QString text = QStringLiteral("KS936 Config traffic log\n");
    text += QStringLiteral("Program: %1\n").arg(header.program);
    text += QStringLiteral("Port: %1\n").arg(header.port);
    text += QStringLiteral("Recording began: %1\n")
                .arg(header.recordingBegan.toString(Qt::ISODateWithMs));
    text += QStringLiteral("Written: %1\n").arg(header.written.toString(Qt::ISODateWithMs));
    text += QStringLiteral("Entries: %1 kept, %2 earlier ones dropped (at most the last %3 are "
                           "kept, each with at most %4 of its bytes)\n")
                .arg(count(std::int64_t(kept)), count(std::int64_t(record.dropped())),
                     count(TrafficRecord::maxEntries), count(TrafficRecord::keptBytes));
    text += QStringLiteral("Times are seconds since the recording began. -> sent to the device, "
                           "<- received from it, -- what happened.\n\n");
    return text + lines(record);
}

} // namespace TrafficLog

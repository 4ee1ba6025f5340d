#pragma once

#include "traffic/trafficrecord.h"

#include <QDateTime>
#include <QString>

// The traffic record as plain text, one entry a line, for the traffic view and for a log
// a user attaches to a report. The log is never translated: it reads the same for
// everyone who is sent it.
//
//       12.345 -> AT+READ#<CR><LF>
//       12.401 <- CALLSIGN:NOCALL-10<CR><LF>
//       30.002 -> block 3 of 11: 2 049 bytes, 00 20 00 20 … checksum 3C
//       30.070 <- loader reply C5: next block
//       31.200 <- noise: 8F 12 00 … 3 000 more bytes of noise
namespace TrafficLog {

struct Header
{
    QString program; // "ks936-config 1.0"
    QString port;    // "COM16 (/dev/pts/3)"
    QDateTime recordingBegan;
    QDateTime written;
};

// An entry without its time and direction: text with its control characters shown as
// their names (<CR><LF>), frames and noise as hex.
QString describe(const TrafficEntry &entry);
// An entry's line: its time in seconds since the recording began, its direction (->
// sent, <- received, -- what happened) and what it was.
QString line(const TrafficEntry &entry);
// Every entry kept, and the line still arriving, one a line, each ended by LF.
QString lines(const TrafficRecord &record);
// The log: a header that says what, where and when, then the lines.
QString text(const TrafficRecord &record, const Header &header);

// Bytes of a line as text: printable characters as they are, control characters by
// their ASCII names (<CR>, <LF>, <TAB>, <NUL>, <ESC>, <DEL>, ...), the bytes 80 to A0,
// which have no character to show, in hex (<9F>).
QString visibleText(const QByteArray &bytes);
// "5F 00 00 F5".
QString hex(const QByteArray &bytes);
// A count with its thousands apart: "3 000".
QString count(std::int64_t number);

} // namespace TrafficLog

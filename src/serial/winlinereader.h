#pragma once

#include <QString>

#include <functional>

#include <windows.h>

// What the reader thread of the Windows serial line makes of each read: which outcomes
// end the line, and the pauses that keep a driver that ignores the read timeouts from
// burning a core. Only a device's errors end the line; an idle read's timeout, however
// the driver words it, does not.
class WinLineReader
{
public:
    // The reads and checks of one open port. The line's own blocks in the system; the
    // tests play a script.
    class Port
    {
    public:
        virtual ~Port() = default;
        // One read, ended by the read timeouts. False when the line is closing instead.
        // `error` is ERROR_SUCCESS or the system's error, `got` the bytes read and
        // `tookMs` how long the read took.
        virtual bool read(char *buffer, DWORD size, DWORD *got, DWORD *error, qint64 *tookMs) = 0;
        // ERROR_SUCCESS while the port works, else the error its state cannot be read
        // with (ClearCommError): a removed adapter's driver fails it.
        virtual DWORD check() = 0;
        // Waits `ms` unless the line closes meanwhile; false when it closes.
        virtual bool pause(int ms) = 0;
    };

    // How long a read waits when nothing arrives (the total read timeout).
    static constexpr int readWaitMs = 200;
    // How long to wait after a read that came back at once with nothing.
    static constexpr int quickEmptyReadPauseMs = 20;

    // Reads until the line closes (the result is empty) or is lost (the result is why),
    // handing what arrives to `deliver`.
    static QString run(Port &port,
                       const std::function<void(const char *bytes, DWORD count)> &deliver);

    // The system's words for a Windows error code, as the line's messages give it.
    static QString systemError(DWORD error);
    // Why the line was lost when the port's driver reports `error`: the adapter went.
    static QString removedReason(DWORD error);
};

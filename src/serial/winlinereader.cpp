#include "serial/winlinereader.h"

#include <QCoreApplication>

namespace {

// Under Wine, a pseudo-terminal whose far end hung up is not reported as an error: each
// read comes back at once with nothing. This many such reads in a row are taken for a
// hang-up there. Windows' drivers do not do this to a working line, but some ignore the
// read timeouts and come back at once when nothing has arrived: there such a read is
// followed by a pause, and ends the line only when the port's state cannot be read.
const int quickEmptyReadsOfAHungUpPtyUnderWine = 8;

QString systemError(DWORD error)
{
    return qt_error_string(int(error)).trimmed();
}

QString removedReason(DWORD error)
{
    return QCoreApplication::translate("Form1", "the device was removed (%1)")
        .arg(systemError(error));
}

QString hungUpReason()
{
    return QCoreApplication::translate("Form1", "the device hung up");
}

} // namespace

bool WinLineReader::runsUnderWine()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

QString WinLineReader::run(Port &port, bool underWine,
                           const std::function<void(const char *, DWORD)> &deliver)
{
    char buffer[4096];
    int quickEmptyReads = 0;
    int abortsInARow = 0;
    for (;;) {
        DWORD got = 0;
        DWORD error = ERROR_SUCCESS;
        qint64 tookMs = 0;
        if (!port.read(buffer, sizeof buffer, &got, &error, &tookMs))
            return QString(); // the line is closing
        if (got > 0) {
            quickEmptyReads = 0;
            abortsInARow = 0;
            deliver(buffer, got);
        }
        switch (error) {
        case ERROR_SUCCESS:
        case ERROR_TIMEOUT:     // Wine ends an overlapped read that timed out so
        case ERROR_SEM_TIMEOUT: // and some drivers so
            abortsInARow = 0;
            if (got > 0 || tookMs >= readWaitMs / 2) {
                quickEmptyReads = 0;
                break;
            }
            if (underWine) {
                if (++quickEmptyReads >= quickEmptyReadsOfAHungUpPtyUnderWine)
                    return hungUpReason();
                break;
            }
            if (const DWORD failure = port.check())
                return removedReason(failure);
            if (!port.pause(quickEmptyReadPauseMs))
                return QString();
            break;
        case ERROR_OPERATION_ABORTED:
            // Another program purged the port: read again. A device that is going away
            // aborts every read, or its state can no longer be read.
            if (++abortsInARow >= 3)
                return removedReason(error);
            if (const DWORD failure = port.check())
                return removedReason(failure);
            break;
        case ERROR_BROKEN_PIPE: // a pseudo-terminal whose far end hung up, under Wine
        case ERROR_HANDLE_EOF:
            return hungUpReason();
        default: // a removed USB adapter: access denied, device not connected, ...
            return removedReason(error);
        }
    }
}

#include "serial/winlinereader.h"

#include <QCoreApplication>

QString WinLineReader::systemError(DWORD error)
{
    return qt_error_string(int(error)).trimmed();
}

QString WinLineReader::removedReason(DWORD error)
{
    return QCoreApplication::translate("Form1", "the device was removed (%1)")
        .arg(systemError(error));
}

namespace {

QString hungUpReason()
{
    return QCoreApplication::translate("Form1", "the device hung up");
}

} // namespace

QString WinLineReader::run(Port &port, const std::function<void(const char *, DWORD)> &deliver)
{
    char buffer[4096];
    int abortsInARow = 0;
    for (;;) {
        DWORD got = 0;
        DWORD error = ERROR_SUCCESS;
        qint64 tookMs = 0;
        if (!port.read(buffer, sizeof buffer, &got, &error, &tookMs))
            return QString(); // the line is closing
        if (got > 0) {
            abortsInARow = 0;
            deliver(buffer, got);
        }
        switch (error) {
        case ERROR_SUCCESS:
        case ERROR_TIMEOUT:     // Wine ends an overlapped read that timed out so
        case ERROR_SEM_TIMEOUT: // and some drivers so
            abortsInARow = 0;
            if (got > 0 || tookMs >= readWaitMs / 2)
                break;
            // Back at once with nothing: some drivers ignore the read timeouts. The line
            // works as long as the port's state can be read; a pause keeps the next read
            // from spinning.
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
        case ERROR_BROKEN_PIPE: // a pseudo-terminal whose far end hung up, under Wine 8
        case ERROR_HANDLE_EOF:
            return hungUpReason();
        default: // a removed USB adapter: access denied, device not connected, ...
            return removedReason(error);
        }
    }
}

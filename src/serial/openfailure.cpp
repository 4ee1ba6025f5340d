/*
 * Maps platform open errors onto OpenFailure causes and turns a failure into the text shown to the
 * user. The Windows build classifies system error codes. Other builds classify QSerialPort errors,
 * checking access to the device to tell a denied permission from a busy port. describeOpenFailure
 * puts the device and reason first, ends them with a full stop, and adds a hint chosen by cause
 * and by whether ports use system COM names.
 */
#include "serial/openfailure.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cerrno>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <unistd.h>
#endif

#ifdef Q_OS_WIN
OpenFailure::Cause OpenFailure::classifyWindowsError(unsigned long error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    // A device that vanished is reported as Missing, like a name that never existed.
    case ERROR_DEV_NOT_EXIST:
    case ERROR_DEVICE_NOT_CONNECTED:
        return Cause::Missing;
    // On Windows a denied access counts as Busy, since no PermissionDenied case is returned here.
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_BUSY:
        return Cause::Busy;
    default:
        return Cause::Other;
    }
}
#else
OpenFailure::Cause OpenFailure::classify(QSerialPort::SerialPortError error, const QString &device)
{
    switch (error) {
    case QSerialPort::DeviceNotFoundError:
        return Cause::Missing;
    case QSerialPort::PermissionError:
        // Qt gives PermissionError for a denied open (EACCES), for a device opened
        // exclusively elsewhere (EBUSY) and for a lock file held by another program.
        if (::access(QFile::encodeName(device).constData(), R_OK | W_OK) != 0 && errno == EACCES)
            return Cause::PermissionDenied;
        // When the device is readable and writable, or access fails for another reason, another
        // holder is assumed.
        return Cause::Busy;
    case QSerialPort::OpenError: // already open through this very line
        return Cause::Busy;
    default:
        return Cause::Other;
    }
}
#endif

QString describeOpenFailure(const OpenFailure &failure, const QString &settingsFile,
                            PortMap::Numbering numbering)
{
    const bool systemComPorts = numbering == PortMap::Numbering::SystemComNames;
    // With a device of /dev/ttyUSB0 and a reason of Permission denied, this gives /dev/ttyUSB0:
    // Permission denied, and the next lines add the full stop.
    QString details = failure.device.isEmpty()
                          ? failure.reason
                          : QStringLiteral("%1: %2").arg(failure.device, failure.reason);
    if (!details.isEmpty() && !details.endsWith(QLatin1Char('.')))
        details += QLatin1Char('.');

    QString hint;
    switch (failure.cause) {
    case OpenFailure::Cause::PermissionDenied:
        hint = QCoreApplication::translate(
            "Form1",
            "Your user may not use this serial port. Serial ports usually belong to the group "
            "\"dialout\"; join it with this command, then log out and log in again:\n"
            "sudo usermod -aG dialout $USER");
        break;
    case OpenFailure::Cause::Busy:
        // With system COM names the hint names no Linux services.
        if (systemComPorts) {
            hint = QCoreApplication::translate(
                "Form1", "Another program holds the port, such as a terminal program or "
                               "another copy of this program. Close that program, then try "
                               "again.");
        } else {
            hint = QCoreApplication::translate(
                "Form1",
                "Another program holds the port, such as a terminal program, ModemManager or "
                "brltty. Close that program (or stop the service), then try again.");
        }
        break;
    case OpenFailure::Cause::Missing:
        // The [PortMap] file is mentioned only when port numbers are mapped through it.
        if (systemComPorts) {
            // COM n is the system's own: no [PortMap] section is read.
            hint = QCoreApplication::translate(
                "Form1", "The device is not there: the adapter may have been unplugged. "
                               "Plug it in, then open the port list to look for it again.");
        } else {
            hint = QCoreApplication::translate(
                       "Form1",
                       "The device is not there: the adapter may have been unplugged, or "
                       "the [PortMap] section of %1 names a device that does not exist. "
                       "Plug the adapter in, then open the port list to look for it again.")
                       .arg(QDir::toNativeSeparators(settingsFile));
        }
        break;
    case OpenFailure::Cause::Other:
        hint = QCoreApplication::translate("Form1",
                                           "Check the adapter and its cable, then try again.");
        break;
    }
    // With neither a device nor a reason, only the hint is returned. Otherwise a blank line
    // separates the two.
    return details.isEmpty() ? hint : details + QStringLiteral("\n\n") + hint;
}

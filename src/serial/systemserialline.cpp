/*
 * Picks the platform's SerialLine at compile time: the Win32 implementation on Windows,
 * QSerialPort elsewhere.
 */
#include "serial/systemserialline.h"

#ifdef Q_OS_WIN
#include "serial/winserialline.h"
#else
#include "serial/qtserialline.h"
#endif

std::unique_ptr<SerialLine> createSystemSerialLine(QObject *parent)
{
#ifdef Q_OS_WIN
    return std::make_unique<WinSerialLine>(parent);
#else
    return std::make_unique<QtSerialLine>(parent);
#endif
}

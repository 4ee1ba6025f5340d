#include "serial/qtserialline.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSignalBlocker>
#include <QThread>

#include <sys/ioctl.h>
#include <termios.h>

QtSerialLine::QtSerialLine(QObject *parent) : SerialLine(parent)
{
    m_clock.start();
    connect(&m_port, &QSerialPort::readyRead, this, &SerialLine::readyRead);
    connect(&m_port, &QSerialPort::errorOccurred, this, &QtSerialLine::onError);
}

void QtSerialLine::onError(QSerialPort::SerialPortError error)
{
    // A removed adapter reports a resource error; a pseudo-terminal whose far end hung up
    // reads at end of file, which surfaces as a read error, again at every notification.
    // Either way nothing more can pass on this port.
    if (!m_port.isOpen() || (error != QSerialPort::ResourceError &&
                             error != QSerialPort::ReadError && error != QSerialPort::WriteError))
        return;
    const QString reason = error == QSerialPort::ResourceError
                               ? QCoreApplication::translate("Form1", "the device was removed (%1)")
                                     .arg(m_port.errorString())
                               : QCoreApplication::translate("Form1", "the device hung up");
    m_port.close(); // at once and without draining: nothing reaches a lost device
    emit lineLost(reason);
}

QtSerialLine::~QtSerialLine()
{
    close();
}

bool QtSerialLine::open(const QString &systemName, const LineSettings &settings,
                        OpenFailure *failure)
{
    m_port.setPortName(systemName);
    const bool ok = m_port.open(QIODevice::ReadWrite);
    if (!ok) {
        if (failure) {
            failure->cause = OpenFailure::classify(m_port.error(), systemName);
            failure->reason = m_port.errorString();
        }
        return false;
    }
    const QSerialPort::Parity parity = settings.parity == 'e'   ? QSerialPort::EvenParity
                                       : settings.parity == 'o' ? QSerialPort::OddParity
                                       : settings.parity == 'm' ? QSerialPort::MarkParity
                                       : settings.parity == 's' ? QSerialPort::SpaceParity
                                                                : QSerialPort::NoParity;
    const bool configured =
        m_port.setBaudRate(settings.baudRate) &&
        m_port.setDataBits(QSerialPort::DataBits(settings.dataBits)) && m_port.setParity(parity) &&
        m_port.setStopBits(settings.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop) &&
        m_port.setFlowControl(QSerialPort::NoFlowControl);
    if (!configured) {
        if (failure) {
            failure->cause = OpenFailure::Cause::Other;
            failure->reason = m_port.errorString();
        }
        m_port.close();
        return false;
    }
    m_settings = settings;
    m_drain = OutputDrain();
    m_writeError.clear();
    return true;
}

void QtSerialLine::close()
{
    if (!m_port.isOpen())
        return;
    // Output handed over just before the close (a last command, a last firmware block)
    // must reach the line: let it drain, but never hang on a stuck port.
    drain(OutputDrain::limitMs);
    m_port.close();
}

bool QtSerialLine::drain(int limitMs)
{
    if (!m_port.isOpen())
        return false;
    // Nothing received meanwhile is delivered: the handler closing the port must not see
    // a receive event in the middle of its own work.
    const QSignalBlocker quiet(m_port);
    QDeadlineTimer deadline(limitMs);
    // What QSerialPort still buffers goes to the system first.
    while (m_port.bytesToWrite() > 0) {
        const qint64 remainingMs = deadline.remainingTime(); // read once: it only shrinks
        if (remainingMs <= 0 || !m_port.waitForBytesWritten(int(remainingMs)))
            return false;
        m_drain.handedOver(0, m_clock.elapsed());
    }
    const OutputDrain::System system{[this] { return systemQueuedBytes(); },
                                     [this] { return m_clock.elapsed(); },
                                     [](int ms) { QThread::msleep(ulong(ms)); }};
    return m_drain.wait(system, m_settings, int(qMax<qint64>(0, deadline.remainingTime())));
}

qint64 QtSerialLine::systemQueuedBytes() const
{
    // What the tty and its driver hold (a USB adapter's driver counts the bytes it has
    // not yet handed to the adapter), as tcdrain() would wait for, but without blocking
    // beyond the limit on a port whose output is stuck.
    int queued = 0;
    if (::ioctl(int(m_port.handle()), TIOCOUTQ, &queued) != 0)
        return -1;
    return queued;
}

bool QtSerialLine::write(const QByteArray &bytes)
{
    if (!m_port.isOpen())
        return false;
    if (m_port.write(bytes) != bytes.size()) {
        m_writeError = m_port.errorString();
        return false;
    }
    m_drain.handedOver(bytes.size(), m_clock.elapsed());
    return true;
}

#pragma once

#include "serial/openfailure.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <optional>

// Line settings in the form "115200,n,8,1": baud rate, parity, data bits, stop bits.
struct LineSettings
{
    int baudRate = 115200;
    char parity = 'n'; // n, e, o, m or s
    int dataBits = 8;
    int stopBits = 1;

    static std::optional<LineSettings> parse(const QString &text);
};

// One connection to a system serial port (a device node, a pseudo-terminal, COMn).
// QtSerialLine wraps QSerialPort; tests use a fake on the virtual clock.
class SerialLine : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // False when the port did not open; `failure` then says why (its cause and the
    // system's reason; the device is left for the caller to fill in).
    virtual bool open(const QString &systemName, const LineSettings &settings,
                      OpenFailure *failure) = 0;
    // Lets pending output drain first (drain(), bounded to a couple of seconds), then
    // closes.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // Queues the bytes for sending; false when the line refuses them (errorString() then
    // gives the system's reason, when it has one).
    virtual bool write(const QByteArray &bytes) = 0;
    // Waits, at most `limitMs`, until everything written has left: the program's and
    // the system's queues and the adapter's own buffer at the line rate (OutputDrain).
    // False when it did not (a stuck port, a port that failed).
    virtual bool drain(int limitMs) = 0;
    // The system's words for the last failure of write(); empty when it gave none.
    virtual QString errorString() const { return QString(); }
    virtual qint64 bytesAvailable() const = 0;
    virtual QByteArray readAll() = 0;

signals:
    // Received bytes are waiting. Emitted on the program's thread.
    void readyRead();
    // The device is gone (an adapter pulled out, the far end hung up, output the
    // system failed to send): the line has closed itself, since a notifier left on a
    // dead port would fire for ever.
    void lineLost(const QString &reason);
};

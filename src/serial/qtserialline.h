#pragma once

#include "serial/outputdrain.h"
#include "serial/serialline.h"

#include <QElapsedTimer>
#include <QSerialPort>

// The real serial line, through QSerialPort.
class QtSerialLine : public SerialLine
{
    Q_OBJECT
public:
    explicit QtSerialLine(QObject *parent = nullptr);
    ~QtSerialLine() override;

    bool open(const QString &systemName, const LineSettings &settings,
              OpenFailure *failure) override;
    void close() override;
    bool isOpen() const override { return m_port.isOpen(); }
    bool write(const QByteArray &bytes) override;
    bool drain(int limitMs) override;
    QString errorString() const override { return m_writeError; }
    qint64 bytesAvailable() const override { return m_port.bytesAvailable(); }
    QByteArray readAll() override { return m_port.readAll(); }

private:
    void onError(QSerialPort::SerialPortError error);
    // Bytes the system still holds for the port (its output queue), -1 when it fails.
    qint64 systemQueuedBytes() const;

    QSerialPort m_port;
    LineSettings m_settings;
    OutputDrain m_drain;
    QElapsedTimer m_clock; // the drain's time
    QString m_writeError;
};

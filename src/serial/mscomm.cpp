/*
 * Wraps a SerialLine behind a port-number-and-settings interface. setCommPort and setSettings only
 * validate and store values, and setPortOpen(true) resolves the number to a system name and opens
 * the line with the stored settings. Output and Input act only on an open line: output to a closed
 * port throws CommError, and input then returns nothing. A loss of the line is kept in
 * m_lostReason until the next opening clears it.
 */
#include "serial/mscomm.h"
#include "serial/outputdrain.h"

#include <QCoreApplication>

MSComm::MSComm(SerialLine &line, Resolver resolve, QObject *parent)
    : QObject(parent), m_line(line), m_resolve(std::move(resolve))
{
    // With the default RThreshold of 0, received bytes raise no OnComm.
    connect(&m_line, &SerialLine::readyRead, this, [this] {
        if (RThreshold > 0)
            emit OnComm();
    });
    connect(&m_line, &SerialLine::lineLost, this, [this](const QString &reason) {
        // Stored before the signal, so slots can already read it through lostReason().
        m_lostReason = reason;
        emit lineLost(reason);
    });
}

void MSComm::setCommPort(int portNumber)
{
    if (m_line.isOpen())
        throw CommError("Port already open");
    // Only numbers 1 to 255 are taken; the stored number is unchanged on a throw.
    if (portNumber < 1 || portNumber > 255)
        throw CommError("Invalid port number");
    m_commPort = portNumber;
}

void MSComm::setSettings(const QString &settings)
{
    // Only strings that parse are stored. Opening parses m_settings again and dereferences the
    // result.
    if (!LineSettings::parse(settings))
        throw CommError("Invalid port settings: " + settings.toStdString());
    m_settings = settings;
}

void MSComm::setPortOpen(bool open)
{
    // Closing a closed port does nothing and never throws.
    if (!open) {
        if (m_line.isOpen())
            m_line.close();
        return;
    }
    if (m_line.isOpen())
        throw CommError("Port already open");
    const QString name = systemName();
    // With no resolver or no device for the number, the open fails as Missing before the line is
    // touched.
    if (name.isEmpty()) {
        const QString reason =
            QCoreApplication::translate("Form1", "COM%1 stands for no serial device")
                .arg(m_commPort);
        throw CommError(reason.toStdString(), {OpenFailure::Cause::Missing, QString(), reason});
    }
    OpenFailure failure;
    // Cleared only once a device name is known, so a loss from the previous opening does not show
    // in this one.
    m_lostReason.clear();
    if (!m_line.open(name, *LineSettings::parse(m_settings), &failure)) {
        failure.device = name;
        throw CommError(QCoreApplication::translate("Form1", "Cannot open %1: %2")
                            .arg(name, failure.reason)
                            .toStdString(),
                        failure);
    }
    m_openedName = name;
    emit portOpened();
}

void MSComm::Output(const QString &text)
{
    Output(text.toLatin1());
}

void MSComm::Output(const QByteArray &bytes)
{
    if (!m_line.isOpen())
        throw CommError("Port not open");
    if (!m_line.write(bytes)) {
        const QString reason = m_line.errorString();
        throw CommError(reason.isEmpty() ? std::string("The port refused the output")
                                         : "The port refused the output: " + reason.toStdString());
    }
    emit sent(bytes);
}

bool MSComm::drainOutput()
{
    // As long as the close's own drain may take: the last 2 KiB block of an update takes
    // about 180 ms at 115200 baud.
    return m_line.isOpen() && m_line.drain(OutputDrain::limitMs);
}

int MSComm::InBufferCount() const
{
    // The count is capped at 32767; with a closed port it is 0.
    return m_line.isOpen() ? int(std::min<qint64>(m_line.bytesAvailable(), 32767)) : 0;
}

QByteArray MSComm::Input()
{
    return m_line.isOpen() ? m_line.readAll() : QByteArray();
}

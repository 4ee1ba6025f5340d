#pragma once

#include "platform/eventloop.h"
#include "serial/serialline.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVector>

// A serial line on the virtual clock. Tests say which system ports exist and can be
// opened, see every write with its virtual time, and inject received bytes.
class FakeSerialLine : public SerialLine
{
    Q_OBJECT
public:
    struct Write
    {
        std::int64_t timeMs;
        QByteArray bytes;
    };

    explicit FakeSerialLine(EventLoop &loop) : m_loop(loop) {}

    // Ports that open successfully; any other name fails like an absent device.
    QSet<QString> openablePorts;
    // Ports that fail to open for the given cause, with the system's usual words.
    QHash<QString, OpenFailure::Cause> refusedPorts;
    // Ports whose open blocks for so many milliseconds of the clock before it ends (a
    // Bluetooth port whose device is off), whether it then opens or fails.
    QHash<QString, int> openBlocksMs;

    bool open(const QString &systemName, const LineSettings &settings,
              OpenFailure *failure) override;
    void close() override;
    bool isOpen() const override { return m_open; }
    bool write(const QByteArray &bytes) override;
    bool drain(int limitMs) override;
    qint64 bytesAvailable() const override { return m_received.size(); }
    QByteArray readAll() override;

    // Bytes from the device: they wait in the input buffer and readyRead follows
    // through the event loop, as with a real port.
    void deliver(const QByteArray &bytes);
    // Like deliver(), but the bytes arrive after the given delay.
    void deliverAfter(int delayMs, const QByteArray &bytes);

    // The port refuses output from now on, though it still reads open.
    void breakLine() { m_broken = true; }
    // Whether drain() finds the output gone; false stands for a port whose output is
    // stuck.
    bool drainSucceeds = true;
    // Each drain() asked for, at its time on the clock, with the bytes written before it.
    struct Drain
    {
        std::int64_t timeMs;
        int writesBefore;
    };
    const QVector<Drain> &drains() const { return m_drains; }
    // The device went away (cable pulled): the line closes itself and says why.
    void hangUp(const QString &reason = QStringLiteral("the device hung up"));

    QString openedName() const { return m_name; }
    LineSettings openedSettings() const { return m_settings; }
    const QVector<Write> &writes() const { return m_writes; }
    // Forgets what was written so far: a test looks only at what comes next.
    void clearWrites() { m_writes.clear(); }
    QByteArray written() const;
    int openCount() const { return m_openCount; }
    // Every port an open was tried on, in order, whether it opened or not.
    const QStringList &openAttempts() const { return m_openAttempts; }

    // What the line holds, to put back later: for a model that is used again. The ports
    // that open or are refused are not part of it.
    struct State
    {
        bool open = false;
        bool broken = false;
        int openCount = 0;
        QString name;
        LineSettings settings;
        QByteArray received;
        QVector<Write> writes;
    };
    State state() const;
    // Puts the line back as it was; nothing is queued any more (its loop has dropped
    // what was), and the records of open attempts and drains start afresh.
    void restore(const State &state);

signals:
    // The program wrote these bytes (for an in-process device model).
    void hostWrote(const QByteArray &bytes);

private:
    EventLoop &m_loop;
    bool m_open = false;
    bool m_broken = false;
    bool m_readyReadQueued = false;
    int m_openCount = 0;
    QStringList m_openAttempts;
    QString m_name;
    LineSettings m_settings;
    QByteArray m_received;
    QVector<Write> m_writes;
    QVector<Drain> m_drains;
};

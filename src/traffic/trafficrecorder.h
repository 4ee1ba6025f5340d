#pragma once

#include "traffic/trafficlog.h"
#include "traffic/trafficrecord.h"

#include <QDateTime>
#include <QList>
#include <QMetaObject>
#include <QObject>

#include <cstdint>

class Form1;
struct Outcome;

// Records what a window model sends and receives on its serial line, whatever operation
// does it, on the model's own clock, and what happened meanwhile: how each operation
// ended, a lost line, the update's steps. Sends are seen where every output passes
// (MSComm::sent), receptions where the receive event hands its bytes on
// (Form1::bytesReceived). It keeps no widget; the traffic view and ks936-cli --trace
// read its record.
class TrafficRecorder : public QObject
{
    Q_OBJECT
public:
    explicit TrafficRecorder(QObject *parent = nullptr);
    // Records the form's traffic from now on.
    explicit TrafficRecorder(Form1 &form, QObject *parent = nullptr);
    ~TrafficRecorder() override;

    // Follows this form (and no other) from now on. The recording's clock begins at the
    // first form followed.
    void attach(Form1 &form);
    // Stops following the form; the record stays.
    void detach();

    const TrafficRecord &record() const { return m_record; }
    // The WiFi password is recorded as <hidden> unless this is turned off (see
    // TrafficRecord); it applies to what is recorded from then on.
    void setHidesSecrets(bool hides) { m_record.setHidesSecrets(hides); }
    // The log's header: this program, the port the form uses, the recording's start
    // and now.
    TrafficLog::Header header() const;
    // The whole log, header and entries.
    QString log() const;

signals:
    // The record has changed (once per send, receive event or event, never per byte).
    void changed();

private:
    std::int64_t now() const;
    void sent(const QByteArray &bytes);
    void received(const QByteArray &bytes);
    void finished(const Outcome &outcome);
    void note(const QString &event);

    Form1 *m_form = nullptr;
    QList<QMetaObject::Connection> m_connections;
    TrafficRecord m_record;
    bool m_began = false;
    std::int64_t m_beganMs = 0;
    QDateTime m_beganAt;
    QString m_lastPort; // the port of the form followed last
};

/*
 * Records one form's serial traffic, and what happens around it, into a TrafficRecord, with each
 * entry stamped in milliseconds since the first form was attached, on that form's event-loop
 * clock. attach() connects this object to the form's sends, receptions, finished operations, lost
 * connection, update phases and destruction, and keeps each connection so that detach() can cut
 * exactly those. Every handler adds one entry and emits changed() once. The port description is
 * kept whenever an operation ends and whenever the form is let go, so header() can still name a
 * port after the form has gone.
 */
#include "traffic/trafficrecorder.h"

#include "app/form1.h"
#include "firmware/firmwareupdate.h"
#include "platform/eventloop.h"

#include <QCoreApplication>

namespace {

// The operations by the captions of their buttons; those that use the line name its port.
struct OperationName
{
    Outcome::Operation operation;
    const char *caption;
    bool usesLine;
};

// Searched by finished(), which joins a caption with " on " and the port only where usesLine is
// set: Open ROM, Save file and Load file use no line, so they name no port.
const OperationName operationNames[] = {
    {Outcome::Operation::Read, "Read data", true},
    {Outcome::Operation::Write, "Write data", true},
    {Outcome::Operation::Wifi, "Apply", true},
    {Outcome::Operation::Restart, "restart", true},
    {Outcome::Operation::Update, "update", true},
    {Outcome::Operation::OpenImage, "Open ROM", false},
    {Outcome::Operation::SaveFile, "Save file", false},
    {Outcome::Operation::LoadFile, "Load file", false},
};

// The phrase follows "ended:" in finished(); a value outside the cases listed gives an empty
// phrase.
QString resultText(Outcome::Result result)
{
    using R = Outcome::Result;
    switch (result) {
    case R::Success:
        return QStringLiteral("succeeded");
    case R::Refused:
        return QStringLiteral("refused");
    case R::Cancelled:
        return QStringLiteral("cancelled");
    case R::PortNotOpened:
        return QStringLiteral("the port did not open");
    case R::NoAnswer:
        return QStringLiteral("no answer");
    case R::NotAcknowledged:
        return QStringLiteral("not acknowledged");
    case R::SettingsLeftOut:
        return QStringLiteral("settings left out");
    case R::Incomplete:
        return QStringLiteral("not every setting came");
    case R::Mismatch:
        return QStringLiteral("the settings read back differ");
    case R::LineLost:
        return QStringLiteral("the line was lost");
    case R::SendFailed:
        return QStringLiteral("sending failed");
    case R::Stalled:
        return QStringLiteral("the loader fell silent");
    case R::FileError:
        return QStringLiteral("file error");
    }
    return QString();
}

// Idle gives empty text, and the phaseChanged handler in attach() never notes it.
QString phaseText(FirmwareUpdate::Phase phase)
{
    using P = FirmwareUpdate::Phase;
    switch (phase) {
    case P::Resetting:
        return QStringLiteral("update: resetting the device");
    case P::WaitingForLoader:
        return QStringLiteral("update: restarted into the loader, probing it");
    case P::HeaderSent:
        return QStringLiteral("update: the loader has the header");
    case P::Transferring:
        return QStringLiteral("update: sending blocks");
    case P::Idle:
        break;
    }
    return QString();
}

// Handed to addReceived with every reception: true while the device is probed after its restart,
// and for the whole block transfer.
bool loaderListening(const FirmwareUpdate &update)
{
    return update.phase() == FirmwareUpdate::Phase::WaitingForLoader || update.transferUnderWay();
}

} // namespace

// The wall-clock start is set here too, so header() has one even if no form is ever attached; the
// first attach() replaces it.
TrafficRecorder::TrafficRecorder(QObject *parent)
    : QObject(parent), m_beganAt(QDateTime::currentDateTime())
{
}

TrafficRecorder::TrafficRecorder(Form1 &form, QObject *parent) : TrafficRecorder(parent)
{
    attach(form);
}

TrafficRecorder::~TrafficRecorder()
{
    detach();
}

void TrafficRecorder::attach(Form1 &form)
{
    // Cuts the previous form's connections, so bytes from two forms are never recorded at once.
    detach();
    m_form = &form;
    // Only the first form sets the clock's origin, so the times of later forms carry on from it.
    // Example: first attach at loop time 5000 ms, a send at 5250 ms is stamped 250.
    if (!m_began) {
        m_began = true;
        m_beganMs = form.loop().nowMs();
        m_beganAt = QDateTime::currentDateTime();
    }
    FirmwareUpdate *update = &form.firmware();
    m_connections = {
        connect(&form.MSComm1, &MSComm::sent, this, &TrafficRecorder::sent),
        connect(&form, &Form1::bytesReceived, this, &TrafficRecorder::received),
        connect(&form, &Form1::operationFinished, this, &TrafficRecorder::finished),
        connect(&form, &Form1::connectionLost, this,
                [this](const QString &reason) {
                    note(QStringLiteral("the connection was lost: %1").arg(reason));
                }),
        connect(update, &FirmwareUpdate::phaseChanged, this,
                [this](FirmwareUpdate::Phase phase) {
                    if (phase != FirmwareUpdate::Phase::Idle)
                        note(phaseText(phase));
                }),
        // A form that goes first leaves the recorder with its record (its members are
        // gone by now: nothing of it is asked).
        connect(&form, &QObject::destroyed, this,
                [this] {
                    // Cleared before detach(), which would otherwise ask this form for its port;
                    // the header then names the port kept last in m_lastPort.
                    m_form = nullptr;
                    detach();
                }),
    };
}

void TrafficRecorder::detach()
{
    // The port is kept before the connections go, so a log written after detaching still names it.
    if (m_form)
        m_lastPort = m_form->portDescription();
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_form = nullptr;
}

std::int64_t TrafficRecorder::now() const
{
    // Stamps are 0 while no form is followed.
    return m_form ? m_form->loop().nowMs() - m_beganMs : 0;
}

void TrafficRecorder::sent(const QByteArray &bytes)
{
    // The handlers are connected only while a form is followed, so m_form is set whenever they
    // run.
    const FirmwareUpdate &update = m_form->firmware();
    BlockContext context;
    if (update.transferUnderWay()) {
        context.frame = update.abBlock();
        // The block is numbered one above lBlockNo(): 0 is recorded as block 1 of blockCount().
        context.block = update.lBlockNo() + 1;
        context.blocks = update.blockCount();
    }
    // Outside a block transfer the context stays as constructed.
    m_record.addSent(now(), bytes, context);
    emit changed();
}

void TrafficRecorder::received(const QByteArray &bytes)
{
    m_record.addReceived(now(), bytes, loaderListening(m_form->firmware()));
    emit changed();
}

void TrafficRecorder::finished(const Outcome &outcome)
{
    // Kept at every end, so that a form destroyed later still leaves its last port for the header.
    m_lastPort = m_form->portDescription();
    QString operation;
    for (const OperationName &name : operationNames) {
        if (name.operation != outcome.operation)
            continue;
        operation = QLatin1String(name.caption);
        if (name.usesLine)
            operation += QStringLiteral(" on ") + m_lastPort;
    }
    // Example: an Update on COM3 that stalled with 12 of 40 blocks sent and no reason gives
    // "update on COM3 ended: the loader fell silent, 12 of 40 blocks sent".
    QString text = QStringLiteral("%1 ended: %2").arg(operation, resultText(outcome.result));
    if (!outcome.reason.isEmpty())
        text += QStringLiteral(" (%1)").arg(outcome.reason);
    // Only operations that report a block total get the count, so a Read or a file operation adds
    // nothing here.
    if (outcome.blocksInAll > 0)
        text += QStringLiteral(", %1 of %2 blocks sent")
                    .arg(outcome.blocksSent)
                    .arg(outcome.blocksInAll);
    note(text);
}

// Every text event goes through here: finished operations, a lost connection and update phases.
void TrafficRecorder::note(const QString &event)
{
    m_record.addEvent(now(), event);
    emit changed();
}

TrafficLog::Header TrafficRecorder::header() const
{
    TrafficLog::Header header;
    header.program = QStringLiteral("%1 %2").arg(QCoreApplication::applicationName(),
                                                 QCoreApplication::applicationVersion());
    // The form followed now wins over the port kept last; with neither, the header says "none".
    header.port = m_form ? m_form->portDescription() : m_lastPort;
    if (header.port.isEmpty())
        header.port = QStringLiteral("none");
    header.recordingBegan = m_beganAt;
    // Each call stamps the current time as the writing time, so two logs of one record differ in
    // this field.
    header.written = QDateTime::currentDateTime();
    return header;
}

QString TrafficRecorder::log() const
{
    return TrafficLog::text(m_record, header());
}

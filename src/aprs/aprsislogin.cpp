/*
 * Builds an APRS-IS login from the setup values and runs a login test as a state machine on the
 * event loop. loginRequestFor cleans and checks the settings, and readServer splits the server
 * text into host and port. AprsIsLogin::start resolves the host; connectNext then tries each
 * address in turn, each with its own timer under one overall deadline. readLines cuts the socket's
 * bytes into lines for handleLine, which sends the login after the banner and ends the test on the
 * logresp reply. Every ending goes through finish, which stops both timers, bumps m_run so a
 * pending look-up answer is ignored, drops the socket and emits finished.
 */
#include "aprs/aprsislogin.h"

#include "aprs/aprstext.h"
#include "protocol/devicecommands.h"
#include "traffic/trafficlog.h"

#include <QCoreApplication>
#include <QHostInfo>
#include <QTcpSocket>

#include <algorithm>
#include <utility>

namespace Aprs {

namespace {

// A line from the server longer than this is kept to this much: lines are short, and
// what a faulty server sends must not grow without bound.
constexpr int maxLineLength = 512;
// What is read from the socket at once; the socket's buffer holds no more.
constexpr int readChunk = 16384;

// The default resolver. An error and an empty address list both reach done with no address and the
// system's error text, so addressesFound only has to test the list.
void systemResolver(const QString &host, QObject *context, const AprsIsLogin::Addresses &done)
{
    // With a context object, Qt drops the answer if the context is destroyed before the look-up
    // ends.
    QHostInfo::lookupHost(host, context, [done](const QHostInfo &info) {
        if (info.error() != QHostInfo::NoError || info.addresses().isEmpty())
            done({}, info.errorString());
        else
            done(info.addresses(), QString());
    });
}

// A server's line as text that is safe to show: control characters by their names.
QString shown(const QByteArray &line)
{
    return TrafficLog::visibleText(line);
}

// ASCII only, unlike QChar::isLetterOrNumber, which also takes accented letters and other scripts.
bool isLetterOrDigit(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

} // namespace

QString LoginRequest::loginLine() const
{
    // Nothing may end the line early: the one line is all that is sent.
    using DeviceCommands::lineSafe;
    // Example: login N0CALL-9, passcode -1 and version 2.0 give "user N0CALL-9 pass -1 vers
    // ks936-config 2.0".
    QString line = QStringLiteral("user %1 pass %2 vers ks936-config %3")
                       .arg(lineSafe(login), lineSafe(passcode), lineSafe(version));
    // A filter of spaces only is left out entirely, so no bare " filter " is sent.
    if (!filter.trimmed().isEmpty())
        line += QStringLiteral(" filter ") + lineSafe(filter).trimmed();
    return line;
}

bool readServer(const QString &text, QString *host, quint16 *port)
{
    const QString server = text.trimmed();
    QString name = server;
    QString portText;
    // The bracketed form holds an IPv6 address, whose own colons must not be read as a port
    // separator.
    if (server.startsWith(QLatin1Char('['))) {
        const int close = int(server.indexOf(QLatin1Char(']')));
        if (close < 0)
            return false;
        // The name is what lies between the brackets: "[::1]:14580" gives "::1". "[]" gives an
        // empty name, which is refused below.
        name = server.mid(1, close - 1);
        const QString rest = server.mid(close + 1);
        // Anything after the closing bracket must be a colon and a port, so "[::1]x" is refused.
        if (!rest.isEmpty()) {
            if (!rest.startsWith(QLatin1Char(':')))
                return false;
            portText = rest.mid(1);
        }
    } else if (server.count(QLatin1Char(':')) == 1) {
        // Exactly one colon means host and port. A bare IPv6 address has several colons, so it
        // falls through whole as the name and keeps the default port.
        name = server.section(QLatin1Char(':'), 0, 0);
        portText = server.section(QLatin1Char(':'), 1);
    }
    if (name.isEmpty() || name.contains(QLatin1Char(' ')) || name.contains(QLatin1Char('/')))
        return false;
    quint16 number = filteredPort;
    // A null portText means no port was written, and the filtered port stays.
    if (!portText.isNull()) {
        bool ok = false;
        const uint value = portText.toUInt(&ok);
        // The digit test refuses whatever toUInt would take besides plain digits. 0 and anything
        // above 65535 are out of range.
        if (!ok || value < 1 || value > 65535 ||
            !std::all_of(portText.cbegin(), portText.cend(), [](QChar c) { return c.isDigit(); }))
            return false;
        number = quint16(value);
    }
    *host = name;
    *port = number;
    return true;
}

std::optional<LoginRequest> loginRequestFor(const SetupValues &values, QString *problem)
{
    // Every refusal fills problem, when one is given, and yields no request.
    const auto refuse = [problem](const QString &why) -> std::optional<LoginRequest> {
        if (problem)
            *problem = why;
        return std::nullopt;
    };
    // The texts as the device gets them: without control characters.
    using DeviceCommands::lineSafe;
    // Each text is cleaned the way the write cleans it, so the test logs in with what the device
    // would use.
    const QString server = lineSafe(values.server).trimmed();
    const QString callsign = lineSafe(values.callsign).trimmed().toUpper();
    const QString ssid = lineSafe(values.ssid).trimmed();
    const QString passcode = lineSafe(values.passcode).trimmed();
    const QString filter = lineSafe(values.filter).trimmed();
    for (const QString &value : {server, callsign, ssid, passcode, filter}) {
        // The check runs on the cleaned text, and the message quotes that cleaned text.
        if (!DeviceCommands::fitsTheLine(value))
            return refuse(tr("\"%1\" holds characters the serial line cannot carry: the device "
                             "would not get it")
                              .arg(value));
    }

    LoginRequest request;
    if (server.isEmpty())
        return refuse(tr("No server to log in to"));
    if (!readServer(server, &request.host, &request.port))
        return refuse(tr("\"%1\" is not a server's name or address").arg(server));
    if (callsign.isEmpty())
        return refuse(tr("No callsign to log in with"));
    // Only ASCII letters and digits, checked after upper-casing. The dash and SSID are joined only
    // afterwards.
    if (!std::all_of(callsign.cbegin(), callsign.cend(), isLetterOrDigit))
        return refuse(tr("\"%1\" is not a callsign to log in with").arg(callsign));
    // No SSID means 0, which a login leaves out.
    request.login = ssid.isEmpty() || ssid == QLatin1String("0")
                        ? callsign
                        : callsign + QLatin1Char('-') + ssid;
    // Apart from spaces the SSID is not checked here: callsign "ABC" with SSID "x" logs in as
    // "ABC-x".
    if (request.login.contains(QLatin1Char(' ')))
        return refuse(tr("\"%1\" is not a callsign to log in with").arg(request.login));
    // An empty passcode becomes -1, the receive-only login.
    request.passcode = passcode.isEmpty() ? QStringLiteral("-1") : passcode;
    if (request.passcode.contains(QLatin1Char(' ')))
        return refuse(tr("\"%1\" is not a passcode").arg(request.passcode));
    request.filter = filter;
    request.version = QStringLiteral(KS936_VERSION);
    return request;
}

QString LoginOutcome::connectedAddress() const
{
    // The current attempt also has an empty failure while its address is still being tried. The
    // answer names the connected address only once the test is past Connecting or has finished,
    // because finish fills in the failure of an attempt still pending.
    for (const Attempt &attempt : attempts) {
        if (attempt.failure.isEmpty())
            return attempt.address;
    }
    return QString();
}

// Both timers are single-shot. The deadline bounds the whole test and the attempt timer bounds one
// address. When the attempt timer fires, the current address fails as not refused.
AprsIsLogin::AprsIsLogin(QObject *parent) : QObject(parent), m_resolver(systemResolver)
{
    m_deadline.setSingleShot(true);
    m_attemptTimer.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, &AprsIsLogin::timeUp);
    connect(&m_attemptTimer, &QTimer::timeout, this,
            [this] { attemptFailed(Aprs::tr("no answer"), false); });
}

AprsIsLogin::~AprsIsLogin()
{
    // The socket's signals are disconnected before it goes, and a test still running ends without
    // a finished signal.
    dropSocket();
}

void AprsIsLogin::setTimeLimit(int milliseconds)
{
    // At least 1 ms. The attempt timer later takes a third of this, itself at least 1 ms.
    m_timeLimitMs = std::max(1, milliseconds);
}

void AprsIsLogin::setResolver(Resolver resolver)
{
    m_resolver = std::move(resolver);
}

QString AprsIsLogin::address() const
{
    // connectNext only appends attempts and stops once one connects, so the last attempt is the
    // one in progress or the one that answered.
    return m_outcome.attempts.isEmpty() ? QString() : m_outcome.attempts.last().address;
}

void AprsIsLogin::setState(State state)
{
    m_state = state;
    // Copies each working state into the outcome's stage, so after finish the outcome keeps the
    // last stage reached. Idle and Finished leave the stage unchanged.
    switch (state) {
    case State::LookingUp:
        m_outcome.stage = LoginOutcome::Stage::LookingUp;
        break;
    case State::Connecting:
        m_outcome.stage = LoginOutcome::Stage::Connecting;
        break;
    case State::AwaitingBanner:
        m_outcome.stage = LoginOutcome::Stage::AwaitingBanner;
        break;
    case State::AwaitingReply:
        m_outcome.stage = LoginOutcome::Stage::AwaitingReply;
        break;
    case State::Idle:
    case State::Finished:
        break;
    }
    emit stateChanged(state);
}

void AprsIsLogin::start(const LoginRequest &request)
{
    // A running test is torn down first and emits no finished signal. Bumping m_run below makes
    // its pending look-up answer stale.
    dropSocket();
    m_deadline.stop();
    m_attemptTimer.stop();
    const quint64 run = ++m_run;
    m_request = request;
    m_outcome = LoginOutcome();
    m_addresses.clear();
    m_nextAddress = 0;
    // The deadline starts before the look-up, so name resolution counts against the whole limit.
    m_deadline.start(m_timeLimitMs);
    setState(State::LookingUp);
    // run is captured by value. A callback from an earlier test, or one that arrives after finish
    // has bumped m_run, finds a different number and is ignored.
    m_resolver(request.host, this,
               [this, run](const QList<QHostAddress> &addresses, const QString &error) {
                   if (run == m_run && m_state == State::LookingUp)
                       addressesFound(addresses, error);
               });
}

void AprsIsLogin::cancel()
{
    // Cancelling an idle or finished test does nothing and emits nothing.
    if (isRunning())
        finish(LoginOutcome::Result::Cancelled);
}

void AprsIsLogin::addressesFound(const QList<QHostAddress> &addresses, const QString &error)
{
    // An empty list ends the test, with the resolver's error text as the reason.
    if (addresses.isEmpty())
        return finish(LoginOutcome::Result::NameNotFound, error);
    m_addresses = addresses;
    connectNext();
}

void AprsIsLogin::connectNext()
{
    // Each attempt gets a fresh socket. The previous one is closed and scheduled for deletion.
    dropSocket();
    // Every address has been tried. attempts cannot be empty here: addressesFound passes at least
    // one address, and each pass appends an attempt. The result is Refused only if every address
    // refused. One silent address makes it NoAnswer, and the last failure becomes the reason.
    if (m_nextAddress >= m_addresses.size()) {
        const bool everyOneRefused =
            std::all_of(m_outcome.attempts.cbegin(), m_outcome.attempts.cend(),
                        [](const LoginOutcome::Attempt &attempt) { return attempt.refused; });
        const QString reason = m_outcome.attempts.last().failure;
        return finish(everyOneRefused ? LoginOutcome::Result::Refused
                                      : LoginOutcome::Result::NoAnswer,
                      reason);
    }
    const QHostAddress address = m_addresses.at(m_nextAddress++);
    // The attempt is recorded before connecting, with an empty failure that attemptFailed,
    // socketError or finish fill in.
    m_outcome.attempts << LoginOutcome::Attempt{address.toString(), QString(), false};
    setState(State::Connecting);

    m_socket = new QTcpSocket(this);
    m_socket->setReadBufferSize(readChunk);
    connect(m_socket, &QTcpSocket::connected, this, &AprsIsLogin::connected);
    connect(m_socket, &QTcpSocket::readyRead, this, &AprsIsLogin::readLines);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &AprsIsLogin::socketError);
    // A disconnect is handled like an error. Before the connection it fails the attempt;
    // afterwards it ends the test as ClosedEarly.
    connect(m_socket, &QTcpSocket::disconnected, this, &AprsIsLogin::socketError);
    // An address that does not answer leaves time for the next.
    m_attemptTimer.start(std::min(m_deadline.remainingTime(), std::max(1, m_timeLimitMs / 3)));
    m_socket->connectToHost(address, m_request.port);
}

void AprsIsLogin::attemptFailed(const QString &failure, bool refused)
{
    // Ignored outside Connecting, so a late timer or error cannot move on to another address after
    // the connection or after the end.
    if (m_state != State::Connecting)
        return;
    m_attemptTimer.stop();
    m_outcome.attempts.last().failure = failure;
    m_outcome.attempts.last().refused = refused;
    connectNext();
}

void AprsIsLogin::connected()
{
    m_attemptTimer.stop();
    // A partial line from an earlier socket is cleared before the banner is awaited. The attempt's
    // empty failure now marks it as the connected one.
    m_line.clear();
    setState(State::AwaitingBanner);
}

void AprsIsLogin::socketError()
{
    // Nothing to do once the socket has been dropped.
    if (!m_socket)
        return;
    // A first error while connecting fails this address and moves on. The failure check keeps an
    // attempt that already failed from being failed a second time.
    if (m_state == State::Connecting && m_outcome.attempts.last().failure.isEmpty()) {
        const bool refused = m_socket->error() == QAbstractSocket::ConnectionRefusedError;
        return attemptFailed(m_socket->errorString(), refused);
    }
    // The server's last words before it closed may hold the answer.
    readLines();
    // readLines may already have finished the test with a logresp reply and dropped the socket, so
    // the state and the socket are checked again before ClosedEarly.
    if (isRunning())
        finish(LoginOutcome::Result::ClosedEarly, m_socket ? m_socket->errorString() : QString());
}

void AprsIsLogin::readLines()
{
    // The socket and the state are checked on every pass, because handleLine can finish the test
    // and drop the socket in the middle of a chunk.
    while (m_socket && isRunning() && m_socket->bytesAvailable() > 0) {
        const QByteArray chunk = m_socket->read(readChunk);
        for (const char c : chunk) {
            // A line ends at LF. CR is dropped wherever it appears, and bytes past maxLineLength
            // are discarded, so a line keeps only its first 512 bytes.
            if (c == '\n') {
                // The line is copied and cleared before it is handled, so the next line starts
                // empty whatever handleLine does.
                const QByteArray line = m_line;
                m_line.clear();
                handleLine(line);
                // Stops at once when the line ended the test. The rest of the chunk is never read,
                // and m_socket is already gone.
                if (!isRunning())
                    return;
            } else if (c != '\r' && m_line.size() < maxLineLength) {
                m_line += c;
            }
        }
    }
}

void AprsIsLogin::handleLine(const QByteArray &line)
{
    if (m_state == State::AwaitingBanner) {
        // The server speaks first, in "#" lines; anything before is skipped.
        if (!line.startsWith('#'))
            return;
        m_outcome.banner = shown(line);
        // The login goes out once, as Latin-1 followed by CR LF, and the test then waits for the
        // reply.
        m_socket->write(m_request.loginLine().toLatin1() + "\r\n");
        return setState(State::AwaitingReply);
    }
    // After the banner, only server comment lines beginning "# " with the space are read; every
    // other line is ignored.
    if (m_state != State::AwaitingReply || !line.startsWith("# "))
        return;
    // A refused term comes as "# Parse errors on filter ...: 'TERM'", quoted after the colon.
    if (line.startsWith("# Parse errors on filter")) {
        // Example: "# Parse errors on filter x/1: 'x/1'" gives 'x/1', then x/1 without its quotes.
        // In a line with no colon indexOf gives -1, so the whole line is taken.
        QByteArray term = line.mid(line.indexOf(':') + 1).trimmed();
        if (term.size() >= 2 && term.startsWith('\'') && term.endsWith('\''))
            term = term.mid(1, term.size() - 2);
        // A refused term is recorded, but the test keeps waiting for the logresp line.
        m_outcome.refusedTerms << shown(term);
        return;
    }
    if (line.startsWith("# No user-specified filters")) {
        m_outcome.filterNotTaken = true;
        return;
    }
    // "# logresp BG7ZDQ-10 verified, server T2TEST"
    const QList<QByteArray> words = line.simplified().split(' ');
    if (words.size() < 4 || words.at(1) != "logresp")
        return;
    QByteArray status = words.at(3);
    if (status.endsWith(','))
        status.chop(1);
    LoginOutcome::Result result;
    // Any status other than these two leaves the test waiting for another line.
    if (status == "verified")
        result = LoginOutcome::Result::Verified;
    else if (status == "unverified")
        result = LoginOutcome::Result::Unverified;
    else
        return;
    m_outcome.reply = shown(line);
    // The word after "server" names the server. A reply without it leaves serverName empty.
    const int server = int(words.indexOf("server"));
    if (server >= 0 && server + 1 < words.size())
        m_outcome.serverName = shown(words.at(server + 1));
    finish(result);
}

void AprsIsLogin::timeUp()
{
    // The whole limit has run out. A test that has already finished ignores it.
    if (isRunning())
        finish(LoginOutcome::Result::NoAnswer);
}

void AprsIsLogin::finish(LoginOutcome::Result result, const QString &reason)
{
    m_deadline.stop();
    m_attemptTimer.stop();
    ++m_run; // a look-up still under way is answered to nobody
    dropSocket();
    // Only an attempt still in progress gets a failure here. An attempt that connected keeps its
    // empty failure, so connectedAddress still finds it.
    if (m_state == State::Connecting && m_outcome.attempts.last().failure.isEmpty()) {
        // The address being tried never took the connection.
        m_outcome.attempts.last().failure = result == LoginOutcome::Result::Cancelled
                                                ? Aprs::tr("cancelled")
                                                : Aprs::tr("no answer");
    }
    m_outcome.result = result;
    m_outcome.reason = reason;
    setState(State::Finished);
    // Every caller checks the state or isRunning first, and setState Finished makes isRunning
    // false, so a test emits finished only once.
    emit finished(m_outcome);
}

void AprsIsLogin::dropSocket()
{
    if (!m_socket)
        return;
    QTcpSocket *socket = std::exchange(m_socket, nullptr);
    // Its signals are disconnected before close, because close can emit disconnected at once and
    // would re-enter socketError.
    disconnect(socket, nullptr, this, nullptr);
    // Nothing more is sent: the login line went out long before.
    socket->close();
    // deleteLater, not delete: this may run inside one of the socket's own signal handlers.
    socket->deleteLater();
}

} // namespace Aprs

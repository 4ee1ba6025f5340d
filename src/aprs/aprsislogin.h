#pragma once

#include "app/setupvalues.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <optional>

class QTcpSocket;

namespace Aprs {

// The port of APRS-IS for a client that sends its own filter, as the gateway does.
constexpr quint16 filteredPort = 14580;

// What a login test sends, and where to.
struct LoginRequest
{
    QString host;
    quint16 port = filteredPort;
    QString login;    // the callsign and SSID as the server sees them: "BG7ZDQ-10"
    QString passcode; // "17070", or "-1" for receive-only
    QString filter;   // empty: none is sent
    QString version;  // this program's

    // "user BG7ZDQ-10 pass 17070 vers ks936-config 1.0 filter m/50", without its line end.
    QString loginLine() const;
};

// The login the gateway makes with these settings: the Server (a port after a colon is
// taken too), the callsign and SSID, the passcode (-1 when there is none) and the
// filter, as the device gets them over the line. Nothing when the settings hold nothing
// to log in with; `problem` then says why.
std::optional<LoginRequest> loginRequestFor(const SetupValues &values, QString *problem = nullptr);

// "host", "host:port" or "[IPv6 address]:port"; false when the text is none of them.
bool readServer(const QString &text, QString *host, quint16 *port);

// How a login test ended.
struct LoginOutcome
{
    enum class Result
    {
        Verified,     // the server took the passcode
        Unverified,   // it answered, without taking the passcode (or it was -1)
        NameNotFound, // the server's name did not resolve
        Refused,      // every address refused the connection
        NoAnswer,     // no connection, no banner or no reply to the login in time
        ClosedEarly,  // the connection ended before the login was answered
        Cancelled,
    };
    // Where the test was when it ended.
    enum class Stage
    {
        LookingUp,
        Connecting,
        AwaitingBanner,
        AwaitingReply,
    };
    // One address tried: an empty failure means it took the connection.
    struct Attempt
    {
        QString address;
        QString failure;
        bool refused = false;
    };

    Result result = Result::Cancelled;
    Stage stage = Stage::LookingUp;
    QList<Attempt> attempts;
    QString banner;              // the server's first "#" line
    QString reply;               // the "# logresp" line
    QString serverName;          // from the reply
    QStringList refusedTerms;    // filter terms the server said it could not parse
    bool filterNotTaken = false; // the server said the port takes no filter
    QString reason;              // the system's words, for a failure

    bool loggedIn() const { return result == Result::Verified || result == Result::Unverified; }
    bool filterRefused() const { return !refusedTerms.isEmpty() || filterNotTaken; }
    // The address that took the connection, or empty.
    QString connectedAddress() const;
};

// The login test: looks the server up, connects to each address in turn until one takes
// the connection, reads the server's banner, sends the one login line and reads until
// the "# logresp" line. It sends nothing else, never a packet, and closes the
// connection as soon as it knows the answer, when the time runs out, or when cancelled:
// within 15 s in all cases. It runs on the caller's event loop and never blocks it.
class AprsIsLogin : public QObject
{
    Q_OBJECT
public:
    enum class State
    {
        Idle,
        LookingUp,
        Connecting,
        AwaitingBanner,
        AwaitingReply,
        Finished,
    };
    Q_ENUM(State)

    // Looks a name up and hands its addresses to `done`, or no address and why; a call
    // for a test that has ended meanwhile is ignored. The default asks the system
    // (QHostInfo).
    using Addresses =
        std::function<void(const QList<QHostAddress> &addresses, const QString &error)>;
    using Resolver = std::function<void(const QString &host, QObject *context, Addresses done)>;

    // The whole test, from the look-up to the close.
    static constexpr int defaultTimeLimitMs = 14000;

    explicit AprsIsLogin(QObject *parent = nullptr);
    ~AprsIsLogin() override;

    // A shorter limit, for tests; an address that does not answer is given a third of it
    // before the next is tried.
    void setTimeLimit(int milliseconds);
    void setResolver(Resolver resolver);

    // Starts a test; one still running is dropped without a word.
    void start(const LoginRequest &request);
    // Ends a running test with the result Cancelled.
    void cancel();

    State state() const { return m_state; }
    bool isRunning() const { return m_state != State::Idle && m_state != State::Finished; }
    const LoginRequest &request() const { return m_request; }
    const LoginOutcome &outcome() const { return m_outcome; }
    // The address being tried or answering; empty before the first.
    QString address() const;

signals:
    void stateChanged(Aprs::AprsIsLogin::State state);
    void finished(const Aprs::LoginOutcome &outcome);

private:
    void setState(State state);
    void addressesFound(const QList<QHostAddress> &addresses, const QString &error);
    void connectNext();
    void attemptFailed(const QString &failure, bool refused);
    void connected();
    void socketError();
    void readLines();
    void handleLine(const QByteArray &line);
    void timeUp();
    void finish(LoginOutcome::Result result, const QString &reason = QString());
    void dropSocket();

    Resolver m_resolver;
    int m_timeLimitMs = defaultTimeLimitMs;
    State m_state = State::Idle;
    quint64 m_run = 0; // which test a look-up belongs to
    LoginRequest m_request;
    LoginOutcome m_outcome;
    QList<QHostAddress> m_addresses;
    int m_nextAddress = 0;
    QTcpSocket *m_socket = nullptr;
    QByteArray m_line; // the line arriving, at most maxLineLength bytes of it
    QTimer m_deadline;
    QTimer m_attemptTimer;
};

} // namespace Aprs

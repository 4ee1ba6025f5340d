// The APRS-IS login test against a fake server on a loopback address, started here:
// what it sends (one line, nothing else), how it reads the server's answers, and how it
// ends when the server is missing, refuses, falls silent or closes. No test reaches the
// internet: names are resolved by the test, or are numeric addresses.

#include "aprs/aprsislogin.h"
#include "aprs/loginreport.h"
#include "fakeaprsisserver.h"

#include <QSignalSpy>
#include <QtTest>

using namespace Aprs;
using Result = LoginOutcome::Result;
using Stage = LoginOutcome::Stage;
using After = FakeAprsIsServer::After;

Q_DECLARE_METATYPE(FakeAprsIsServer::Script)

namespace {

// What a time limit can be in a test that must run out: long enough for a loopback
// connection, short enough to keep the test quick.
constexpr int shortLimitMs = 1000;

LoginRequest requestTo(const FakeAprsIsServer &server, const QString &passcode = "17070",
                       const QString &filter = "m/50")
{
    LoginRequest request;
    request.host = QStringLiteral("127.0.0.1");
    request.port = server.port();
    request.login = QStringLiteral("BG7ZDQ-10");
    request.passcode = passcode;
    request.filter = filter;
    request.version = QStringLiteral("1.0");
    return request;
}

// Runs the test to its end; false when it does not end within a generous real time.
bool runToEnd(AprsIsLogin &login, const LoginRequest &request)
{
    // The spy is created before start() because some resolvers here answer at once, inside
    // start(), and finished may already have been emitted when start() returns. wait() counts only
    // emissions after it is called, so the isEmpty check keeps a finish that has already happened
    // from being treated as a timeout.
    QSignalSpy finished(&login, &AprsIsLogin::finished);
    login.start(request);
    // 20000 ms is far beyond any time limit set in these tests (shortLimitMs is 1000), so false
    // means the login never ended, not that it was slow.
    return !finished.isEmpty() || finished.wait(20000);
}

// "Text5 note": the fields and severities of findings.
QStringList outline(const QList<Finding> &findings)
{
    // A finding for Text5 with a warning severity becomes "Text5 warning". The expected lists are
    // compared in order, so the order of the findings matters as well.
    QStringList lines;
    for (const Finding &finding : findings)
        lines << finding.field + QLatin1Char(' ') + severityName(finding.severity);
    return lines;
}

// A port on 127.0.0.1 that nothing listens on.
quint16 closedPort()
{
    // Port 0 lets the system pick a free port. The probe closes when it is destroyed at return, so
    // nothing listens on the port number it hands back.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace

// Qt Test runs each private slot as a test. A slot named X_data fills the rows that X reads with
// QFETCH, and X then runs once per row.
class TestAprsIsLogin : public QObject
{
    Q_OBJECT

private slots:
    void serverAnswers_data();
    void serverAnswers();
    void bannerThenSilence();
    void noBanner();
    void connectionRefused();
    void firstOfTwoAddressesRefuses();
    void nameNotFound();
    void lookUpNeverAnswers();
    void cancelWhileAwaitingTheReply();
    void loginRequestFromTheSettings_data();
    void loginRequestFromTheSettings();
    void serverText_data();
    void serverText();
};

// The summary column is matched with contains(), so a row only needs to give the part of the
// summary that matters. Findings are compared as whole outlines, in order.
void TestAprsIsLogin::serverAnswers_data()
{
    QTest::addColumn<FakeAprsIsServer::Script>("script");
    QTest::addColumn<QString>("passcode");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<Result>("result");
    QTest::addColumn<QStringList>("refusedTerms");
    QTest::addColumn<bool>("filterNotTaken");
    QTest::addColumn<QString>("summary");      // a part of it
    QTest::addColumn<QStringList>("findings"); // outline beside the fields

    // The rows built from this default Script differ only in passcode and filter. They expect
    // T2TEST to verify 17070 and not 12345, and to report its name either way.
    const FakeAprsIsServer::Script server;
    const QStringList none;
    QTest::newRow("verified") << server << "17070"
                              << "m/50" << Result::Verified << none << false << "Verified by T2TEST"
                              << QStringList{"Combo3 note", "Text5 note", "Text11 note"};
    QTest::newRow("unverified")
        << server << "12345"
        << "m/50" << Result::Unverified << none << false
        << "Unverified by T2TEST: it does not take passcode 12345 for BG7ZDQ-10"
        << QStringList{"Combo3 note", "Text5 warning", "Text11 note"};
    // With passcode -1 the filter is empty, so the login line has no filter part. In this row the
    // findings end at Text5, with no Text11 entry.
    QTest::newRow("passcode -1") << server << "-1"
                                 << "" << Result::Unverified << none << false
                                 << "as passcode -1 asks"
                                 << QStringList{"Combo3 note", "Text5 note"};

    // Before the real reply, this server sends lines in the wrong shape, a packet, an overlong
    // comment, raw bytes and an empty comment. The row still expects Verified by T2TEST, so the
    // login must read past each of these lines.
    FakeAprsIsServer::Script garbage;
    garbage.banner = {"junk before the banner\r\n", "\x1b[2J\r\n", "# test-server 1.0\r\n"};
    garbage.beforeReply = {"# logresp\r\n",
                           "# logresp BG7ZDQ-10 maybe, server T2FAKE\r\n",
                           "BG7ZDQ-10>APRS:a packet before the reply\r\n",
                           "#" + QByteArray(3000, 'x') + "\r\n",
                           QByteArray("\x00\xff\x80 bytes\n", 10),
                           "#\r\n"};
    QTest::newRow("garbage lines before the logresp")
        << garbage << "17070"
        << "m/50" << Result::Verified << none << false << "Verified by T2TEST"
        << QStringList{"Combo3 note", "Text5 note", "Text11 note"};

    // Refusing one term of a two-term filter leaves the result Verified. That term is listed in
    // refusedTerms, and Text11 turns from a note into a warning.
    FakeAprsIsServer::Script refusing;
    refusing.refusedTerms = {"r/116.4/39.9/100"};
    QTest::newRow("a filter it refuses")
        << refusing << "17070"
        << "m/50 r/116.4/39.9/100" << Result::Verified << QStringList{"r/116.4/39.9/100"} << false
        << "Verified by T2TEST" << QStringList{"Combo3 note", "Text5 note", "Text11 warning"};
    // With takesFilters off, the login sets filterNotTaken, and Text11 again becomes a warning
    // while the result stays Verified.
    FakeAprsIsServer::Script noFilters;
    noFilters.takesFilters = false;
    QTest::newRow("a port without filters")
        << noFilters << "17070"
        << "m/50" << Result::Verified << none << true << "Verified by T2TEST"
        << QStringList{"Combo3 note", "Text5 note", "Text11 warning"};

    // Closing after the reply has been sent still counts as Verified. Only a close before any
    // reply gives ClosedEarly, as in the next row.
    FakeAprsIsServer::Script closesAfterReply;
    closesAfterReply.after = After::Reply;
    QTest::newRow("closing right after the reply")
        << closesAfterReply << "17070"
        << "m/50" << Result::Verified << none << false << "Verified by T2TEST"
        << QStringList{"Combo3 note", "Text5 note", "Text11 note"};
    // After::Login closes as soon as the login line arrives. The outcome is ClosedEarly, the
    // summary names the address, and Combo3 warning is the only finding.
    FakeAprsIsServer::Script closesAfterLogin;
    closesAfterLogin.after = After::Login;
    QTest::newRow("closing after the login, without a reply")
        << closesAfterLogin << "17070"
        << "m/50" << Result::ClosedEarly << none << false
        << "127.0.0.1 closed the connection before it answered the login"
        << QStringList{"Combo3 warning"};
}

// Each row runs one full login against its scripted server. The test checks the outcome's fields,
// the text made from it, and exactly what the server received.
void TestAprsIsLogin::serverAnswers()
{
    QFETCH(FakeAprsIsServer::Script, script);
    QFETCH(QString, passcode);
    QFETCH(QString, filter);
    QFETCH(Result, result);
    QFETCH(QStringList, refusedTerms);
    QFETCH(bool, filterNotTaken);
    QFETCH(QString, summary);
    QFETCH(QStringList, findings);

    FakeAprsIsServer server(script);
    QVERIFY(server.listen());
    AprsIsLogin login;
    const LoginRequest request = requestTo(server, passcode, filter);
    QVERIFY(runToEnd(login, request));
    const LoginOutcome &outcome = login.outcome();
    QCOMPARE(outcome.result, result);
    QCOMPARE(outcome.refusedTerms, refusedTerms);
    QCOMPARE(outcome.filterNotTaken, filterNotTaken);
    QCOMPARE(outcome.connectedAddress(), QStringLiteral("127.0.0.1"));
    // The server name is checked only after a login; in the ClosedEarly row no reply ever named a
    // server.
    if (outcome.loggedIn())
        QCOMPARE(outcome.serverName, QStringLiteral("T2TEST"));
    // On failure, the whole summary is printed, so a change in its wording can be seen at once.
    QVERIFY2(loginSummary(request, outcome).contains(summary),
             qPrintable(loginSummary(request, outcome)));
    QCOMPARE(outline(loginFindings(request, outcome)), findings);

    // One line went out, the login, after the banner; nothing else, and the test closed
    // the connection itself unless the server had.
    const QByteArray line = "user BG7ZDQ-10 pass " + passcode.toLatin1() +
                            " vers ks936-config 1.0" +
                            (filter.isEmpty() ? QByteArray() : " filter " + filter.toLatin1());
    // The received list must hold exactly one element, so any second line sent would fail this
    // comparison.
    QCOMPARE(server.received(), QByteArrayList{line + "\r\n"});
    // When the script closes the connection itself, the client has nothing to close. QTRY_COMPARE
    // keeps the event loop running until the asynchronous close is seen or it times out.
    if (script.after == After::StaysOpen)
        QTRY_COMPARE(server.closedByClient(), 1);
}

// The server sends its banner and then nothing more. The login sends its line and runs out of time
// while waiting for the reply.
void TestAprsIsLogin::bannerThenSilence()
{
    FakeAprsIsServer::Script silent;
    silent.after = After::Banner;
    FakeAprsIsServer server(silent);
    QVERIFY(server.listen());
    AprsIsLogin login;
    login.setTimeLimit(shortLimitMs);
    const LoginRequest request = requestTo(server);
    QVERIFY(runToEnd(login, request));
    QCOMPARE(login.outcome().result, Result::NoAnswer);
    QCOMPARE(login.outcome().stage, Stage::AwaitingReply);
    QCOMPARE(loginSummary(request, login.outcome()),
             QStringLiteral("127.0.0.1 did not answer the login."));
    // One received line shows the login was sent before the silence, which matches the
    // AwaitingReply stage.
    QCOMPARE(server.received().size(), 1);
    QTRY_COMPARE(server.closedByClient(), 1); // the test closed it when its time ran out
}

// With the banner cleared, the fake server never speaks. The time limit ends the login at the
// AwaitingBanner stage.
void TestAprsIsLogin::noBanner()
{
    FakeAprsIsServer::Script mute;
    mute.banner.clear();
    FakeAprsIsServer server(mute);
    QVERIFY(server.listen());
    AprsIsLogin login;
    login.setTimeLimit(shortLimitMs);
    QVERIFY(runToEnd(login, requestTo(server)));
    QCOMPARE(login.outcome().result, Result::NoAnswer);
    QCOMPARE(login.outcome().stage, Stage::AwaitingBanner);
    // The login waits for the server to speak first: nothing was sent.
    QCOMPARE(server.received(), QByteArrayList{QByteArray()});
}

// This request is built by hand with no filter or version, aimed at a port nothing listens on. It
// ends as Refused after exactly one attempt, with no connected address.
void TestAprsIsLogin::connectionRefused()
{
    LoginRequest request;
    request.host = QStringLiteral("127.0.0.1");
    request.port = closedPort();
    request.login = QStringLiteral("BG7ZDQ-10");
    request.passcode = QStringLiteral("17070");
    AprsIsLogin login;
    QVERIFY(runToEnd(login, request));
    const LoginOutcome &outcome = login.outcome();
    QCOMPARE(outcome.result, Result::Refused);
    QCOMPARE(outcome.attempts.size(), 1);
    QVERIFY(outcome.attempts.first().refused);
    QVERIFY(outcome.connectedAddress().isEmpty());
    QCOMPARE(outline(loginFindings(request, outcome)), QStringList{"Combo3 warning"});
    // The detail line is matched against the attempt's own failure text, so the test needs no
    // fixed wording for the socket error.
    QVERIFY(loginDetails(request, outcome)
                .contains(QStringLiteral("127.0.0.1: ") + outcome.attempts.first().failure));
}

void TestAprsIsLogin::firstOfTwoAddressesRefuses()
{
    // The name has two addresses; nothing listens on the first (127.0.0.2, another
    // loopback address, on the fake server's port), the fake server on the second.
    FakeAprsIsServer server;
    QVERIFY(server.listen());
    AprsIsLogin login;
    QStringList looked;
    // The resolver is replaced by a lambda that answers at once with two addresses, in order. The
    // outcome records one attempt per address tried, in that same order.
    login.setResolver([&](const QString &host, QObject *, const AprsIsLogin::Addresses &done) {
        looked << host;
        // An empty error text goes with the addresses; nameNotFound shows the other case, where
        // the text is filled and the list is empty.
        done({QHostAddress(QStringLiteral("127.0.0.2")), QHostAddress::LocalHost}, QString());
    });
    LoginRequest request = requestTo(server);
    request.host = QStringLiteral("rotate.aprs2.test");
    QVERIFY(runToEnd(login, request));
    // The resolver is asked exactly once, with the name exactly as it was given.
    QCOMPARE(looked, QStringList{"rotate.aprs2.test"});
    const LoginOutcome &outcome = login.outcome();
    QCOMPARE(outcome.result, Result::Verified);
    QCOMPARE(outcome.attempts.size(), 2);
    QCOMPARE(outcome.attempts.at(0).address, QStringLiteral("127.0.0.2"));
    QVERIFY(outcome.attempts.at(0).refused);
    QCOMPARE(outcome.attempts.at(1).address, QStringLiteral("127.0.0.1"));
    QVERIFY(outcome.attempts.at(1).failure.isEmpty());
    const QStringList details = loginDetails(request, outcome);
    // Only the first three detail lines are checked: the server with its port, then one line for
    // each attempt.
    QCOMPARE(details.mid(0, 3),
             (QStringList{"Server: rotate.aprs2.test, port " + QString::number(server.port()),
                          "127.0.0.2: " + outcome.attempts.at(0).failure, "127.0.0.1: connected"}));
}

// The resolver returns no addresses and a message. The login ends as NameNotFound before any
// connection attempt, and the summary shows the message in parentheses.
void TestAprsIsLogin::nameNotFound()
{
    AprsIsLogin login;
    login.setResolver([](const QString &, QObject *, const AprsIsLogin::Addresses &done) {
        done({}, QStringLiteral("Host not found"));
    });
    LoginRequest request;
    request.host = QStringLiteral("asia.aprs2.nte");
    // The request has no port or login, which is enough because it ends at the lookup.
    QVERIFY(runToEnd(login, request));
    QCOMPARE(login.outcome().result, Result::NameNotFound);
    QVERIFY(login.outcome().attempts.isEmpty());
    QCOMPARE(loginSummary(request, login.outcome()),
             QStringLiteral("asia.aprs2.nte was not found. (Host not found)"));
}

// The resolver keeps its callback and never calls it, so the time limit ends the login while it is
// still at the LookingUp stage.
void TestAprsIsLogin::lookUpNeverAnswers()
{
    AprsIsLogin login;
    login.setTimeLimit(shortLimitMs);
    AprsIsLogin::Addresses late;
    login.setResolver(
        [&](const QString &, QObject *, const AprsIsLogin::Addresses &done) { late = done; });
    QVERIFY(runToEnd(login, LoginRequest()));
    QCOMPARE(login.outcome().result, Result::NoAnswer);
    QCOMPARE(login.outcome().stage, Stage::LookingUp);
    // An answer after the end changes nothing.
    late({QHostAddress::LocalHost}, QString());
    QCOMPARE(login.state(), AprsIsLogin::State::Finished);
    QVERIFY(login.outcome().attempts.isEmpty());
}

// No time limit is set here. The test polls until the login is waiting for its reply, then cancels
// it.
void TestAprsIsLogin::cancelWhileAwaitingTheReply()
{
    FakeAprsIsServer::Script silent;
    silent.after = After::Banner;
    FakeAprsIsServer server(silent);
    QVERIFY(server.listen());
    AprsIsLogin login;
    QSignalSpy finished(&login, &AprsIsLogin::finished);
    login.start(requestTo(server));
    QTRY_COMPARE(login.state(), AprsIsLogin::State::AwaitingReply);
    login.cancel();
    // finished has already been counted when cancel() returns, with no turn of the event loop, so
    // cancelling reports the end straight away.
    QCOMPARE(finished.size(), 1);
    QCOMPARE(login.outcome().result, Result::Cancelled);
    // A cancelled login gives no findings at all.
    QVERIFY(loginFindings(login.request(), login.outcome()).isEmpty());
    QTRY_COMPARE(server.closedByClient(), 1);
    login.cancel(); // nothing runs: nothing happens
    QCOMPARE(finished.size(), 1);
}

// The settings list follows the order given in the column comment. A failing row has an empty
// line, and where then holds a part of the problem text.
void TestAprsIsLogin::loginRequestFromTheSettings_data()
{
    QTest::addColumn<QStringList>("settings"); // server, callsign, SSID, passcode, filter
    QTest::addColumn<QString>("line");         // the login line, or empty
    QTest::addColumn<QString>("where");        // host:port, or the problem
    // When the server has no port, 14580 is used, and KS936_VERSION is joined to the literal at
    // compile time.
    QTest::newRow("a gateway") << QStringList{"asia.aprs2.net", "BG7ZDQ", "10", "17070", "m/50"}
                               << "user BG7ZDQ-10 pass 17070 vers ks936-config " KS936_VERSION
                                  " filter m/50"
                               << "asia.aprs2.net:14580";
    // "AB1C  " loses its trailing spaces, and SSID 0 adds no suffix, which gives "user AB1C".
    QTest::newRow("SSID 0 is left out, the device's fill too")
        << QStringList{"euro.aprs2.net", "AB1C  ", "0", "12345", ""}
        << "user AB1C pass 12345 vers ks936-config " KS936_VERSION << "euro.aprs2.net:14580";
    // An empty passcode becomes -1, and the lowercase k1a with SSID 7 is written as K1A-7.
    QTest::newRow("no passcode logs in as -1")
        << QStringList{"noam.aprs2.net", "k1a", "7", "", "b/K1A"}
        << "user K1A-7 pass -1 vers ks936-config " KS936_VERSION " filter b/K1A"
        << "noam.aprs2.net:14580";
    // The leading space is trimmed and the port is taken from the server text. CR, LF and tab are
    // removed from the filter, so "m/50\r\nuser X\t" becomes "m/50user X".
    QTest::newRow("a port after the server, control characters as the line drops them")
        << QStringList{" 192.168.1.10:10152", "BG7ZDQ", "10", "17070", "m/50\r\nuser X\t"}
        << "user BG7ZDQ-10 pass 17070 vers ks936-config " KS936_VERSION " filter m/50user X"
        << "192.168.1.10:10152";
    QTest::newRow("no server") << QStringList{" ", "BG7ZDQ", "10", "17070", ""} << ""
                               << "No server";
    QTest::newRow("a server with a path")
        << QStringList{"http://asia.aprs2.net/", "BG7ZDQ", "10", "17070", ""} << ""
        << "is not a server's name or address";
    QTest::newRow("no callsign") << QStringList{"asia.aprs2.net", "", "10", "17070", ""} << ""
                                 << "No callsign";
    QTest::newRow("a callsign with a space")
        << QStringList{"asia.aprs2.net", "BG 7ZD", "10", "17070", ""} << ""
        << "is not a callsign";
    // The filter holds characters the login line cannot carry, and the request is refused rather
    // than sent.
    QTest::newRow("a filter the line cannot carry")
        << QStringList{"asia.aprs2.net", "BG7ZDQ", "10", "17070",
                       QString::fromUtf8("b/\u6B66\u6C49")}
        << ""
        << "cannot carry";
}

// The request exists exactly when the row expects a login line. Otherwise the problem text must
// contain the row's where text.
void TestAprsIsLogin::loginRequestFromTheSettings()
{
    QFETCH(QStringList, settings);
    QFETCH(QString, line);
    QFETCH(QString, where);
    SetupValues values;
    values.server = settings.at(0);
    values.callsign = settings.at(1);
    values.ssid = settings.at(2);
    values.passcode = settings.at(3);
    values.filter = settings.at(4);
    QString problem;
    const std::optional<LoginRequest> request = loginRequestFor(values, &problem);
    QCOMPARE(request.has_value(), !line.isEmpty());
    if (request) {
        QCOMPARE(request->loginLine(), line);
        QCOMPARE(QStringLiteral("%1:%2").arg(request->host).arg(request->port), where);
    } else {
        QVERIFY2(problem.contains(where), qPrintable(problem));
    }
}

// A name alone gets port 14580. Brackets around an IPv6 address are removed, so "::1:14580" is
// just the host and the port joined with a colon.
void TestAprsIsLogin::serverText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("where"); // host:port, or empty when it is none
    QTest::newRow("name") << "rotate.aprs2.net"
                          << "rotate.aprs2.net:14580";
    QTest::newRow("name and port") << "localhost:24580"
                                   << "localhost:24580";
    QTest::newRow("IPv6 and port") << "[::1]:14580"
                                   << "::1:14580";
    // Port 0, 65536, a signed port, a space inside the name, and empty text are each rejected.
    QTest::newRow("port 0") << "localhost:0"
                            << "";
    QTest::newRow("port too big") << "localhost:65536"
                                  << "";
    QTest::newRow("port with a sign") << "localhost:+80"
                                      << "";
    QTest::newRow("space inside") << "asia .aprs2.net"
                                  << "";
    QTest::newRow("nothing") << ""
                             << "";
}

void TestAprsIsLogin::serverText()
{
    QFETCH(QString, text);
    QFETCH(QString, where);
    QString host;
    quint16 port = 0;
    const bool read = readServer(text, &host, &port);
    QCOMPARE(read, !where.isEmpty());
    // host and port are checked only when readServer succeeds, since the test expects nothing of
    // them after a rejection.
    if (read)
        QCOMPARE(QStringLiteral("%1:%2").arg(host).arg(port), where);
}

// The test runs with a QCoreApplication and no GUI, which is still enough event loop for
// QSignalSpy::wait and QTRY_COMPARE. The moc include that follows is needed because the Q_OBJECT
// class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestAprsIsLogin)
#include "tst_aprsislogin.moc"

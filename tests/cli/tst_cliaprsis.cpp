// ks936-cli aprsis, run as a script runs it, against a fake APRS-IS server on 127.0.0.1
// started by this test: the settings of a setup file or of the simulated device, what it
// prints and its exit status.

#include "clirun.h"
#include "fakeaprsisserver.h"
#include "simulatorprocess.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(FakeAprsIsServer::Script)

namespace {

// The club's setup file, with a callsign and passcode that belong together.
QByteArray gatewayFile(const QByteArray &passcode = "17070", const QByteArray &filter = "m/50")
{
    // QByteArray::replace changes the returned copy in place and returns it, so the three calls
    // chain. Each one needs the club file's exact text; where that text is absent nothing changes,
    // and the club's own value stays. The defaults, callsign BG7ZDQ-10 with 17070 and filter m/50,
    // give the login that the "verified" row expects.
    return clubSetupFile()
        .replace("CALLSIGN:AB1CDE-7", "CALLSIGN:BG7ZDQ-10")
        .replace("PASS:23456", "PASS:" + passcode)
        .replace("FILTER:r/51/0/50", "FILTER:" + filter);
}

// Runs ks936-cli while this test's event loop serves the fake server.
CliRun runServing(const QStringList &arguments)
{
    // QSignalSpy::wait spins this process's event loop while ks936-cli runs, so the
    // FakeAprsIsServer living here can accept the connection and answer the login; a call that
    // blocks without that loop would leave the server silent.
    QProcess process;
    QSignalSpy finished(&process, &QProcess::finished);
    CliRun::start(process, arguments);
    // Up to 60 s; ended is false if the program has not finished by then.
    const bool ended = finished.wait(60000);
    CliRun run = CliRun::finish(process, 1000);
    // The spy's verdict replaces whatever finish set, so a run that outlived the 60 s wait reports
    // finished as false and the test's QVERIFY(run.finished) fails.
    run.finished = ended;
    return run;
}

} // namespace

class TestCliAprsis : public QObject
{
    Q_OBJECT
private slots:
    void loginWithAFile_data();
    void loginWithAFile();
    void serverNotReached();
    void loginWithTheDevicesSettings();
    void nothingToLogInWith_data();
    void nothingToLogInWith();
};

void TestCliAprsis::loginWithAFile_data()
{
    // Each row gives the server's script, the passcode and filter written into the setup file, the
    // exit status expected, and the start of standard output.
    QTest::addColumn<FakeAprsIsServer::Script>("script");
    QTest::addColumn<QByteArray>("passcode");
    QTest::addColumn<QByteArray>("filter");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("firstLines"); // what it found, before the steps
    // A default Script answers both of the first two rows; only the passcode differs: 17070 is the
    // passcode the passcode test gives for bg7zdq-9, and 12345 is not.
    const FakeAprsIsServer::Script server;
    QTest::newRow("verified") << server << QByteArray("17070") << QByteArray("m/50") << 0
                              << QByteArray("Verified by T2TEST: the gateway logs in, and what it "
                                            "hears reaches APRS-IS.\n"
                                            "The server took the filter.\n");
    // An unverified login still connects and sends, but the status is 1.
    QTest::newRow("unverified") << server << QByteArray("12345") << QByteArray("m/50") << 1
                                << QByteArray("Unverified by T2TEST: it does not take passcode "
                                              "12345 for BG7ZDQ-10. The gateway may receive, but "
                                              "what it hears is not passed on.\n"
                                              "The server took the filter.\n");
    // refusedTerms names filter terms the fake server rejects; the login is verified, yet a
    // refused filter alone makes the status 1.
    FakeAprsIsServer::Script refusing;
    refusing.refusedTerms = {"r/116.4/39.9/100"};
    QTest::newRow("a filter it refuses")
        << refusing << QByteArray("17070") << QByteArray("r/116.4/39.9/100") << 1
        << QByteArray("Verified by T2TEST: the gateway logs in, and what it hears reaches "
                      "APRS-IS.\n"
                      "The server refused the filter: it cannot read \"r/116.4/39.9/100\".\n");
    FakeAprsIsServer::Script closing;
    // The server closes after reading the login line; a connection that ends without a reply gives
    // status 3, and this first line has no trailing newline in the expectation.
    closing.after = FakeAprsIsServer::After::Login;
    QTest::newRow("closed before the reply")
        << closing << QByteArray("17070") << QByteArray("m/50") << 3
        << QByteArray("127.0.0.1 closed the connection before it answered the login.");
}

void TestCliAprsis::loginWithAFile()
{
    QFETCH(FakeAprsIsServer::Script, script);
    QFETCH(QByteArray, passcode);
    QFETCH(QByteArray, filter);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, firstLines);
    FakeAprsIsServer server(script);
    QVERIFY(server.listen());
    QTemporaryDir folder;
    const QString file = folder.filePath("gateway.ini");
    QVERIFY(writeFile(file, gatewayFile(passcode, filter)));

    // --server points the login at the fake server instead of any address in the file.
    const CliRun run = runServing({"aprsis", file, "--server", server.hostAndPort()});
    QVERIFY(run.finished);
    QVERIFY2(run.exitCode == exitCode, run.err.constData());
    QVERIFY2(run.out.startsWith(firstLines), run.out.constData());
    // The exact login line: the version is pasted in by string-literal concatenation with the
    // KS936_VERSION macro.
    const QByteArray sent =
        "user BG7ZDQ-10 pass " + passcode + " vers ks936-config " KS936_VERSION " filter " + filter;
    // Both lines appear in every row, the refused and closed ones too, so connecting and sending
    // come before any verdict.
    QVERIFY2(run.out.contains("\n127.0.0.1: connected\n"), run.out.constData());
    QVERIFY2(run.out.contains("\nSent: " + sent + "\n"), run.out.constData());
    // The server saw exactly one line, ending in CR LF: nothing else is sent in any of these rows.
    QCOMPARE(server.received(), QByteArrayList{sent + "\r\n"});
    // The steps under way went to standard error.
    QVERIFY2(run.err.contains("aprsis: Logging in as BG7ZDQ-10"), run.err.constData());
}

void TestCliAprsis::serverNotReached()
{
    // Listening on port 0 lets the system pick a free port; closing it at once leaves a port that
    // refuses connections.
    QTcpServer probe; // a port on 127.0.0.1 that nothing listens on
    QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
    const QString closed = QStringLiteral("127.0.0.1:%1").arg(probe.serverPort());
    probe.close();
    QTemporaryDir folder;
    const QString file = folder.filePath("gateway.ini");
    QVERIFY(writeFile(file, gatewayFile()));
    const CliRun run = runServing({"aprsis", file, "--server", closed});
    // Status 3, as when the server closed before answering: failures at the connection level share
    // it.
    QCOMPARE(run.exitCode, 3);
    QVERIFY2(run.out.startsWith("127.0.0.1 refused the connection on port " +
                                closed.section(':', 1).toLatin1() + " at every address.\n"),
             run.out.constData());
}

void TestCliAprsis::loginWithTheDevicesSettings()
{
    // The simulated device's settings, read as "Read data" reads them: its callsign,
    // SSID, passcode and filter make the login; --server stands in for its Server.
    FakeAprsIsServer server;
    QVERIFY(server.listen());
    QTemporaryDir folder;
    // The device's login matches the club file's unchanged lines (AB1CDE-7, 23456, r/51/0/50), the
    // values gatewayFile replaces for the file-based tests.
    SimulatorProcess sim(folder);
    QVERIFY(writeFile(folder.filePath("settings.txt"), clubSettings()));
    QVERIFY(sim.start({"--settings", folder.filePath("settings.txt")}));
    const CliRun run =
        runServing({"aprsis", "--port", sim.ptyPath(), "--server", server.hostAndPort()});
    QVERIFY(run.finished);
    QVERIFY2(run.exitCode == 1, run.err.constData()); // 23456 is not AB1CDE's passcode
    // One login line, built entirely from what was read off the simulated device.
    QCOMPARE(server.received(),
             QByteArrayList{"user AB1CDE-7 pass 23456 vers ks936-config " KS936_VERSION
                            " filter r/51/0/50\r\n"});
    QVERIFY2(run.out.startsWith("Unverified by T2TEST"), run.out.constData());
}

void TestCliAprsis::nothingToLogInWith_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("says");
    // "CALLSIGN:-7" keeps the SSID but leaves the callsign empty.
    QTest::newRow("no callsign") << clubSetupFile().replace("CALLSIGN:AB1CDE-7", "CALLSIGN:-7")
                                 << QByteArray("aprsis: cannot test the login: No callsign");
    QTest::newRow("not a setup file")
        << QByteArray("hello\r\n") << QByteArray("it is not a setup file");
}

void TestCliAprsis::nothingToLogInWith()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, says);
    FakeAprsIsServer server;
    QVERIFY(server.listen());
    QTemporaryDir folder;
    QVERIFY(writeFile(folder.filePath("gateway.ini"), file));
    const CliRun run =
        runServing({"aprsis", folder.filePath("gateway.ini"), "--server", server.hostAndPort()});
    // Status 2 is for input that cannot be used, told apart from the 1 of an unverified login.
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(says), run.err.constData());
    QVERIFY(run.out.isEmpty());
    // The program gives up before opening any connection to the server.
    QCOMPARE(server.connections(), 0);
}

QTEST_GUILESS_MAIN(TestCliAprsis)
#include "tst_cliaprsis.moc"

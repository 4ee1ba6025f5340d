// The Win32 serial line against ks936-sim, run under Wine: scripts/test-windows.sh links
// COM ports to simulators on pseudo-terminals and names them in the environment
// (KS936_TEST_DEVICE_PORT: a device that answers; KS936_TEST_HANGUP_PORT: one that hangs
// up after the first command line). A port that is linked to nothing stands for an
// unplugged adapter.

#include "serial/openfailure.h"
#include "serial/winserialline.h"

#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <windows.h>

class TestWinSerialLine : public QObject
{
    Q_OBJECT

private slots:
    void openFailureCause_data();
    void openFailureCause();
    void missingPortDoesNotOpen();
    void answersArriveOnTheProgramsThread();
    void reopenedLineDeliversOnlyItsOwnBytes();
    void hangUpClosesTheLine();

private:
    static QString portFromEnvironment(const char *name)
    {
        const QString port = qEnvironmentVariable(name);
        if (port.isEmpty())
            qWarning("%s is not set: run the test through scripts/test-windows.sh", name);
        return port;
    }
    // Everything received until `expected` has come, or what came within `timeoutMs`.
    static QByteArray receiveUntil(SerialLine &line, const QByteArray &expected,
                                   int timeoutMs = 5000)
    {
        QByteArray received;
        QDeadlineTimer deadline(timeoutMs);
        while (!received.contains(expected) && !deadline.hasExpired()) {
            QSignalSpy ready(&line, &SerialLine::readyRead);
            ready.wait(int(qMax<qint64>(1, deadline.remainingTime())));
            received += line.readAll();
        }
        return received;
    }

    const LineSettings settings{};
};

void TestWinSerialLine::openFailureCause_data()
{
    QTest::addColumn<quint32>("error");
    QTest::addColumn<OpenFailure::Cause>("cause");
    QTest::newRow("no such port") << quint32(ERROR_FILE_NOT_FOUND) << OpenFailure::Cause::Missing;
    QTest::newRow("adapter gone") << quint32(ERROR_DEVICE_NOT_CONNECTED)
                                  << OpenFailure::Cause::Missing;
    QTest::newRow("held by another program")
        << quint32(ERROR_ACCESS_DENIED) << OpenFailure::Cause::Busy;
    QTest::newRow("shared elsewhere") << quint32(ERROR_SHARING_VIOLATION)
                                      << OpenFailure::Cause::Busy;
    QTest::newRow("anything else") << quint32(ERROR_GEN_FAILURE) << OpenFailure::Cause::Other;
}

void TestWinSerialLine::openFailureCause()
{
    QFETCH(quint32, error);
    QFETCH(OpenFailure::Cause, cause);
    QCOMPARE(OpenFailure::classifyWindowsError(error), cause);
}

void TestWinSerialLine::missingPortDoesNotOpen()
{
    WinSerialLine line;
    OpenFailure failure;
    QVERIFY(!line.open("COM99", settings, &failure));
    QVERIFY(!line.isOpen());
    QCOMPARE(failure.cause, OpenFailure::Cause::Missing);
    QVERIFY2(!failure.reason.isEmpty(), "the system's words are kept");
    QVERIFY(!line.write("SETUP#\r\n")); // a closed line refuses output
}

void TestWinSerialLine::answersArriveOnTheProgramsThread()
{
    const QString port = portFromEnvironment("KS936_TEST_DEVICE_PORT");
    QVERIFY(!port.isEmpty());
    WinSerialLine line;
    OpenFailure failure;
    QVERIFY2(line.open(port, settings, &failure), qPrintable(failure.reason));
    QThread *deliveredOn = nullptr;
    connect(&line, &SerialLine::readyRead, this,
            [&deliveredOn] { deliveredOn = QThread::currentThread(); });

    QVERIFY(line.write("SETUP#\r\n"));
    QVERIFY(receiveUntil(line, "CONNECT\r\n").contains("CONNECT\r\n"));
    QCOMPARE(deliveredOn, QThread::currentThread());

    // A whole settings answer, many lines in a row, arrives complete and in order.
    QVERIFY(line.write("AT+READ#\r\n"));
    const QByteArray answer = receiveUntil(line, "SERVER:");
    QVERIFY2(answer.startsWith("CALLSIGN:"), answer.constData());
    QVERIFY(answer.indexOf("PASS:") < answer.indexOf("SERVER:"));
    line.close();
    QVERIFY(!line.isOpen());
    QVERIFY(!line.write("SETUP#\r\n"));
}

// Bytes a closed line had received are gone, and a delivery queued by the earlier open's
// reader does not announce the new open's bytes twice or early.
void TestWinSerialLine::reopenedLineDeliversOnlyItsOwnBytes()
{
    const QString port = portFromEnvironment("KS936_TEST_DEVICE_PORT");
    QVERIFY(!port.isEmpty());
    WinSerialLine line;
    QVERIFY(line.open(port, settings, nullptr));
    QVERIFY(line.write("AT+READ#\r\n"));
    QTRY_VERIFY_WITH_TIMEOUT(line.bytesAvailable() > 0, 5000);
    line.close();
    QCOMPARE(line.bytesAvailable(), 0);

    QVERIFY(line.open(port, settings, nullptr));
    QTest::qWait(500); // the rest of the first answer, if any, is purged or read here
    line.readAll();
    QVERIFY(line.write("SETUP#\r\n"));
    const QByteArray answer = receiveUntil(line, "CONNECT\r\n");
    QVERIFY2(answer.endsWith("CONNECT\r\n"), answer.constData());
    line.close();
}

void TestWinSerialLine::hangUpClosesTheLine()
{
    const QString port = portFromEnvironment("KS936_TEST_HANGUP_PORT");
    QVERIFY(!port.isEmpty());
    WinSerialLine line;
    OpenFailure failure;
    QVERIFY2(line.open(port, settings, &failure), qPrintable(failure.reason));
    QSignalSpy lost(&line, &SerialLine::lineLost);
    QVERIFY(line.write("SETUP#\r\n")); // the simulator drops the line on it
    QVERIFY(lost.wait(5000));
    QCOMPARE(lost.count(), 1);
    QCOMPARE(lost.first().first().toString(), QStringLiteral("the device hung up"));
    QVERIFY(!line.isOpen());
    QVERIFY(!line.write("SETUP#\r\n"));
    QTest::qWait(300);
    QCOMPARE(lost.count(), 1); // said once, by a line that is closed
}

QTEST_GUILESS_MAIN(TestWinSerialLine)
#include "tst_winserialline.moc"

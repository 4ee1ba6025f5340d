// How read, write, Apply and restart end: the outcome each reports, a lost line that
// ends them at their next wait, and a loss that stays with the operation it happened in.

#include "devicelink.h"
#include "operationfixture.h"

#include <QtTest>

#include <optional>

namespace {

enum class Press
{
    Read,
    Write,
    Apply,
    Restart
};

CommandButton &button(Form1 &form, Press press)
{
    switch (press) {
    case Press::Read:
        return form.Command6;
    case Press::Write:
        return form.Command7;
    case Press::Apply:
        return form.Command8;
    case Press::Restart:
        break;
    }
    return form.Command9;
}

// The outcome of the next operation the window reports.
struct OutcomeRecord
{
    std::optional<Outcome> last;
    int count = 0;
    explicit OutcomeRecord(Form1 &form)
    {
        QObject::connect(&form, &Form1::operationFinished, &form, [this](const Outcome &outcome) {
            last = outcome;
            ++count;
        });
    }
};

enum class Device
{
    Answers, // the device model, which answers everything
    Silent,  // nothing on the far end
    Missing, // the port does not open
};

} // namespace

Q_DECLARE_METATYPE(Press)
Q_DECLARE_METATYPE(Device)

class TestOutcomes : public QObject
{
    Q_OBJECT

private slots:
    void eachOperationReportsHowItEnded_data();
    void eachOperationReportsHowItEnded();
    void lostLineEndsAtTheNextWait_data();
    void lostLineEndsAtTheNextWait();
    void lossBelongsToItsOperation();
};

void TestOutcomes::eachOperationReportsHowItEnded_data()
{
    using R = Outcome::Result;
    QTest::addColumn<Press>("press");
    QTest::addColumn<Device>("device");
    QTest::addColumn<QString>("comment"); // Text7, sent by the write
    QTest::addColumn<Outcome::Result>("result");
    QTest::addColumn<QStringList>("leftOut");

    const QString plain = QStringLiteral("club gate");
    QTest::newRow("read") << Press::Read << Device::Answers << plain << R::Success << QStringList();
    QTest::newRow("read, silent") << Press::Read << Device::Silent << plain << R::NoAnswer
                                  << QStringList();
    QTest::newRow("read, no port")
        << Press::Read << Device::Missing << plain << R::PortNotOpened << QStringList();
    QTest::newRow("write") << Press::Write << Device::Answers << plain << R::Success
                           << QStringList();
    QTest::newRow("write, silent")
        << Press::Write << Device::Silent << plain << R::NotAcknowledged << QStringList();
    QTest::newRow("write, no port")
        << Press::Write << Device::Missing << plain << R::PortNotOpened << QStringList();
    // Acknowledged, but the device keeps its old comment: that is no success.
    QTest::newRow("write, a value beyond Latin-1")
        << Press::Write << Device::Answers << QString::fromUtf8("club \u20AC1 gate")
        << R::SettingsLeftOut
        << QStringList{QString::fromUtf8(
               "Status: it holds \"\u20AC\", which the serial line cannot carry")};
    QTest::newRow("write, a character beyond the basic plane")
        << Press::Write << Device::Answers << QString::fromUtf8("club \U0001F4E1")
        << R::SettingsLeftOut
        << QStringList{QString::fromUtf8(
               "Status: it holds \"\U0001F4E1\", which the serial line cannot carry")};
    QTest::newRow("apply") << Press::Apply << Device::Answers << plain << R::Success
                           << QStringList();
    QTest::newRow("apply, silent")
        << Press::Apply << Device::Silent << plain << R::NotAcknowledged << QStringList();
    QTest::newRow("apply, no port")
        << Press::Apply << Device::Missing << plain << R::PortNotOpened << QStringList();
    QTest::newRow("restart") << Press::Restart << Device::Answers << plain << R::Success
                             << QStringList();
    QTest::newRow("restart, no port")
        << Press::Restart << Device::Missing << plain << R::PortNotOpened << QStringList();
}

void TestOutcomes::eachOperationReportsHowItEnded()
{
    QFETCH(Press, press);
    QFETCH(Device, device);
    QFETCH(QString, comment);
    QFETCH(Outcome::Result, result);
    QFETCH(QStringList, leftOut);
    OperationFixture fx;
    Form1 &form = *fx.form;
    std::optional<DeviceLink> link;
    if (device == Device::Answers)
        link.emplace(fx.loop, fx.line);
    if (device == Device::Missing)
        fx.removePort("/dev/ttyUSB0");
    form.Command0.click();
    form.Text7.setText(comment);
    form.Text34.setText("homenet");
    OutcomeRecord record(form);

    button(form, press).click();

    QCOMPARE(record.count, 1);
    QCOMPARE(record.last->result, result);
    QCOMPARE(record.last->leftOut, leftOut);
    if (result == Outcome::Result::PortNotOpened) {
        QVERIFY(record.last->openFailure);
        QCOMPARE(record.last->openFailure->cause, OpenFailure::Cause::Missing);
    }
    QVERIFY(!fx.line.isOpen());
}

void TestOutcomes::lostLineEndsAtTheNextWait_data()
{
    QTest::addColumn<Press>("press");
    QTest::addColumn<int>("lossAtMs");
    QTest::addColumn<int>("nextWaitEndsMs"); // the end of the wait that meets the loss
    QTest::addColumn<QString>("logEnd");
    const QString writeFail = QString::fromUtf8("Write fail\uFF0CPlease try again.\r\n");
    // Commands go out every 201 ms from 101 ms on, each followed by a 200 ms wait.
    QTest::newRow("write, among the commands")
        << Press::Write << 700 << 101 + 3 * 201 + 201 << "hung up.\r\n" + writeFail + writeFail;
    // The acknowledgement is polled every 800 ms after the credentials go out at 200 ms.
    QTest::newRow("apply, awaiting the acknowledgement")
        << Press::Apply << 1500 << 200 + 2 * 801
        << QStringLiteral("hung up.\r\nWIFI Write Fail\r\n");
    QTest::newRow("read, awaiting the connection")
        << Press::Read << 2500 << 100 + 3 * 1001 + 1001 << QStringLiteral("hung up.\r\n");
}

// A device that goes away ends the operation at its next wait, through the operation's
// own failure texts, instead of after every remaining attempt.
void TestOutcomes::lostLineEndsAtTheNextWait()
{
    QFETCH(Press, press);
    QFETCH(int, lossAtMs);
    QFETCH(int, nextWaitEndsMs);
    QFETCH(QString, logEnd);
    OperationFixture fx;
    Form1 &form = *fx.form;
    form.Command0.click();
    form.Text34.setText("homenet");
    OutcomeRecord record(form);
    fx.loop.at(lossAtMs, [&] { fx.line.hangUp(); });

    button(form, press).click();

    QVERIFY2(fx.loop.nowMs() <= nextWaitEndsMs + 200, qPrintable(QString::number(fx.loop.nowMs())));
    QCOMPARE(record.last->result, Outcome::Result::LineLost);
    QCOMPARE(record.last->reason, QStringLiteral("the device hung up"));
    QVERIFY2(form.Text29.text().endsWith(logEnd), qPrintable(form.Text29.text()));
}

// A loss is told during the operation it ended; a later operation that fails for
// another reason says nothing of it.
void TestOutcomes::lossBelongsToItsOperation()
{
    OperationFixture fx;
    Form1 &form = *fx.form;
    fx.loop.at(2500, [&] { fx.line.hangUp(); });
    form.Command6.click();
    const QString lossNote =
        QStringLiteral("The connection on COM1 (/dev/ttyUSB0) was lost: the device hung up.");
    QVERIFY(form.Text29.text().contains(lossNote));

    fx.removePort("/dev/ttyUSB0");
    fx.dialogs.messages.clear();
    fx.dialogs.details.clear();
    OutcomeRecord record(form);
    for (Press press : {Press::Read, Press::Restart}) {
        button(form, press).click();
        QCOMPARE(record.last->result, Outcome::Result::PortNotOpened);
        QVERIFY2(!form.Text29.text().contains(lossNote), qPrintable(form.Text29.text()));
        QVERIFY2(!fx.dialogs.details.join('|').contains("was lost"),
                 qPrintable(fx.dialogs.details.join('|')));
    }
}

QTEST_GUILESS_MAIN(TestOutcomes)
#include "tst_outcomes.moc"

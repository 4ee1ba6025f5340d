// "update" in the window keeping the settings it shows, end to end against ks936-sim:
// the real event loop and serial line for the window and for its second, headless model.

#include "app/form1.h"
#include "backup/updatekeepingsettings.h"
#include "clirun.h"
#include "cputime.h"
#include "fakedialogs.h"
#include "platform/qteventloop.h"
#include "serial/qtserialline.h"
#include "simulatorprocess.h"
#include "testbytes.h"
#include "ui/mainwindow.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

class TestKeptSettingsUpdate : public QObject
{
    Q_OBJECT
private slots:
    void settingsComeBackAfterTheUpdate();
    void aDeviceThatNeverComesBackNamesTheStepAndTheBackup();
    void pressingUpdateStopsTheWait();
    void declinedTheUpdateRunsAsAlways();
    void theDevicesOwnSettingsOrTheWindows_data();
    void theDevicesOwnSettingsOrTheWindows();
    void aValueTheDeviceDidNotTakeIsNamed();
    void closingTheWindowDuringTheWaitEndsTheProgram();
};

namespace {

// The window as main() builds it, on the simulator's pseudo-terminal, with dialogs the
// test answers and a data folder of the test's.
struct Window
{
    QtEventLoop loop;
    QtSerialLine line;
    FakeDialogs dialogs;
    QTemporaryDir data;
    std::unique_ptr<Form1> form;
    std::unique_ptr<UpdateKeepingSettings> keeping;

    Window(const QTemporaryDir &folder, const QString &devicePath)
    {
        form = std::make_unique<Form1>(Form1::Platform{loop,
                                                       line,
                                                       dialogs,
                                                       folder.path(),
                                                       [] { return QList<SystemPort>(); },
                                                       folder.filePath("PortSet.ini"),
                                                       devicePath,
                                                       {},
                                                       PortMap::Numbering::Devices,
                                                       data.path()});
        form->Form_Load();
        form->MSComm1.setCommPort(1);
        keeping = std::make_unique<UpdateKeepingSettings>(*form, data.path());
    }

    // "Load file" of a setup file, then "Open ROM" of an image: the window holds settings.
    void prepare(const QString &setupFile, const QString &image)
    {
        dialogs.fileAnswers << setupFile << image;
        form->Command4.click();
        form->Command1.click();
    }
};

QByteArray waitForImage(const SimulatorProcess &sim, int size)
{
    for (int i = 0; i < 250 && readFile(sim.path("image.bin")).size() < size; ++i)
        QTest::qWait(20);
    return readFile(sim.path("image.bin"));
}

} // namespace

void TestKeptSettingsUpdate::settingsComeBackAfterTheUpdate()
{
    QTemporaryDir folder;
    SimulatorProcess sim(folder);
    QVERIFY(writeFile(folder.filePath("device.txt"), clubSettings()));
    QVERIFY(sim.start({"--settings", folder.filePath("device.txt"), "--start-time", "1500"}));
    QVERIFY(writeFile(folder.filePath("club.ini"), clubSetupFile()));
    const QByteArray image = randomBytes(7000, 11);
    QVERIFY(writeFile(folder.filePath("new.bin"), image));

    Window window(folder, sim.ptyPath());
    window.prepare(folder.filePath("club.ini"), folder.filePath("new.bin"));
    QVERIFY(window.keeping->holdsSettings());
    window.dialogs.confirmAnswers << true;
    QSignalSpy finished(window.keeping.get(), &UpdateKeepingSettings::finished);
    window.form->Command2.click();
    QCOMPARE(window.dialogs.questions,
             QStringList{"Keep the device's settings through the update?"});
    QVERIFY(finished.wait(90000));

    QCOMPARE(finished[0][0].value<KeptSettingsUpdate::Step>(), KeptSettingsUpdate::Step::None);
    const QString backup = finished[0][1].toString();
    QVERIFY2(backup.startsWith(window.data.filePath("backups/AB1CDE-7/")), qPrintable(backup));
    QCOMPARE(readFile(backup), clubSetupFile());
    QCOMPARE(waitForImage(sim, image.size()), image);
    // The reset erased the settings; they are back, all but the WiFi credentials.
    QVERIFY(sim.log().contains("host> AT+RESET#"));
    QCOMPARE(withoutWifi(readFile(folder.filePath("device.txt"))), withoutWifi(clubSettings()));
    const QString log = window.form->Text29.text();
    QVERIFY2(log.contains("The settings are kept in \"" + QDir::toNativeSeparators(backup) +
                          "\". Waiting up to 60 seconds"),
             qPrintable(log));
    QVERIFY(log.contains("The kept settings are back on the device (from \"" +
                         QDir::toNativeSeparators(backup) + "\")."));
    QVERIFY(!window.keeping->isRunning());
    // The window's fields stayed as they were.
    QCOMPARE(window.form->Text4.text(), QString("AB1CDE"));
}

void TestKeptSettingsUpdate::aDeviceThatNeverComesBackNamesTheStepAndTheBackup()
{
    QTemporaryDir folder;
    SimulatorProcess sim(folder);
    QVERIFY(writeFile(folder.filePath("device.txt"), clubSettings()));
    // Reached through a link that goes with it: a pseudo-terminal's number is soon taken
    // by another program, which must not answer in its stead.
    const QString link = folder.filePath("device.tty");
    QVERIFY(sim.start({"--link", link, "--settings", folder.filePath("device.txt")}));
    QVERIFY(writeFile(folder.filePath("club.ini"), clubSetupFile()));
    QVERIFY(writeFile(folder.filePath("new.bin"), randomBytes(7000, 12)));

    Window window(folder, link);
    window.keeping->bootWaitSeconds = 3;
    window.prepare(folder.filePath("club.ini"), folder.filePath("new.bin"));
    window.dialogs.confirmAnswers << true;
    QSignalSpy finished(window.keeping.get(), &UpdateKeepingSettings::finished);
    // The device goes away for good once it has the image.
    connect(window.form.get(), &Form1::operationFinished, this, [&](const Outcome &outcome) {
        if (outcome.operation == Outcome::Operation::Update) {
            sim.process().kill();
            sim.process().waitForFinished(3000);
            QFile::remove(link);
        }
    });
    window.form->Command2.click();
    QVERIFY(finished.wait(90000));

    QCOMPARE(finished[0][0].value<KeptSettingsUpdate::Step>(), KeptSettingsUpdate::Step::Wait);
    const QString backup = finished[0][1].toString();
    QCOMPARE(readFile(backup), clubSetupFile());
    const QString log = window.form->Text29.text();
    QVERIFY2(log.contains("Keeping the settings: step 3 of 4 (waiting for the device) failed: the "
                          "device did not answer within 3 seconds. They are kept in \"" +
                          QDir::toNativeSeparators(backup) + "\""),
             qPrintable(log));
    QVERIFY(!window.keeping->isRunning());
    QVERIFY(!window.form->MSComm1.PortOpen());
}

void TestKeptSettingsUpdate::pressingUpdateStopsTheWait()
{
    QTemporaryDir folder;
    SimulatorProcess sim(folder);
    QVERIFY(writeFile(folder.filePath("device.txt"), clubSettings()));
    // Deaf for ten minutes once it has the image.
    QVERIFY(sim.start({"--settings", folder.filePath("device.txt"), "--start-time", "600000"}));
    QVERIFY(writeFile(folder.filePath("club.ini"), clubSetupFile()));
    QVERIFY(writeFile(folder.filePath("new.bin"), randomBytes(5000, 14)));

    Window window(folder, sim.ptyPath());
    window.prepare(folder.filePath("club.ini"), folder.filePath("new.bin"));
    window.dialogs.confirmAnswers << true;
    QSignalSpy finished(window.keeping.get(), &UpdateKeepingSettings::finished);
    // Once the wait has begun (a read of the deaf device under way), "update" is pressed:
    // an event inside the wait, as a click is.
    QElapsedTimer stopping;
    connect(&window.form->Text29, &Control::changed, this, [&] {
        if (!stopping.isValid() &&
            window.form->Text29.text().contains("press \"update\" to stop waiting")) {
            stopping.start();
            QTimer::singleShot(1500, this, [&] {
                stopping.restart();
                window.form->Command2.click();
            });
        }
    });
    window.form->Command2.click();
    QVERIFY(finished.wait(90000));
    QVERIFY(stopping.isValid());
    QVERIFY2(stopping.elapsed() < 5000, QByteArray::number(stopping.elapsed()));
    QCOMPARE(finished[0][0].value<KeptSettingsUpdate::Step>(), KeptSettingsUpdate::Step::Wait);
    QVERIFY2(window.form->Text29.text().contains("step 3 of 4 (waiting for the device) failed: "
                                                 "the wait was stopped."),
             qPrintable(window.form->Text29.text()));
    // Nothing was written to the device, and the press started no second update.
    QCOMPARE(sim.logCount("host> AT+RESET#"), 1);
    QVERIFY(!window.form->updateUnderWay());
    QVERIFY(!window.keeping->isRunning());
}

void TestKeptSettingsUpdate::declinedTheUpdateRunsAsAlways()
{
    QTemporaryDir folder;
    SimulatorProcess sim(folder);
    QVERIFY(writeFile(folder.filePath("device.txt"), clubSettings()));
    QVERIFY(sim.start({"--settings", folder.filePath("device.txt")}));
    QVERIFY(writeFile(folder.filePath("club.ini"), clubSetupFile()));
    const QByteArray image = randomBytes(5000, 13);
    QVERIFY(writeFile(folder.filePath("new.bin"), image));

    Window window(folder, sim.ptyPath());
    window.prepare(folder.filePath("club.ini"), folder.filePath("new.bin"));
    window.dialogs.confirmAnswers << false;
    QSignalSpy updated(window.form.get(), &Form1::operationFinished);
    window.form->Command2.click();
    QTRY_VERIFY_WITH_TIMEOUT(std::any_of(updated.cbegin(), updated.cend(),
                                         [](const QList<QVariant> &signal) {
                                             return signal[0].value<Outcome>().operation ==
                                                    Outcome::Operation::Update;
                                         }),
                             60000);
    QCOMPARE(window.dialogs.questions.size(), 1);
    QCOMPARE(waitForImage(sim, image.size()), image);
    QVERIFY(!window.keeping->isRunning());
    // The device was read (and that read kept, as every read is), but nothing goes back.
    QVERIFY(!window.form->Text29.text().contains("Waiting up to"));
    QCOMPARE(sim.logCount("host> AT+FREQ"), 0);
}

void TestKeptSettingsUpdate::theDevicesOwnSettingsOrTheWindows_data()
{
    QTest::addColumn<int>("choice");
    QTest::newRow("the device's own (the default)") << 0;
    QTest::newRow("the window's") << 1;
}

// The window holds another device's settings (a loaded file) when "update" is pressed: the
// device on the update's port is read first and its own settings kept; the question names
// the fields that differ, and the answer says which settings go back.
void TestKeptSettingsUpdate::theDevicesOwnSettingsOrTheWindows()
{
    QFETCH(int, choice);
    QTemporaryDir folder;
    SimulatorProcess sim(folder);
    QByteArray own = clubSettings();
    own.replace("callsign=AB1CDE", "callsign=BB2BBB").replace("passcode=23456", "passcode=11111");
    QVERIFY(writeFile(folder.filePath("device.txt"), own));
    QVERIFY(sim.start({"--settings", folder.filePath("device.txt"), "--start-time", "1500"}));
    QVERIFY(writeFile(folder.filePath("club.ini"), clubSetupFile()));
    QVERIFY(writeFile(folder.filePath("new.bin"), randomBytes(5000, 21)));

    Window window(folder, sim.ptyPath());
    window.prepare(folder.filePath("club.ini"), folder.filePath("new.bin"));
    window.dialogs.choiceAnswers << choice;
    QSignalSpy finished(window.keeping.get(), &UpdateKeepingSettings::finished);
    window.form->Command2.click();
    QVERIFY(finished.wait(90000));

    QCOMPARE(window.dialogs.questions.size(), 1);
    QVERIFY2(window.dialogs.questions[0].contains("differ from those of the device on") &&
                 window.dialogs.questions[0].contains("in: Callsign, Pass."),
             qPrintable(window.dialogs.questions[0]));
    QVERIFY2(window.dialogs.questionDetails[0].contains(
                 "Callsign: \"AB1CDE-7\" in the window, \"BB2BBB-7\" on the device"),
             qPrintable(window.dialogs.questionDetails[0]));
    // The device's own settings were backed up before the reset, whatever went back.
    const QString ownBackup = window.data.filePath("backups/BB2BBB-7");
    QCOMPARE(QDir(ownBackup).entryList(QDir::Files).size(), 1);
    QCOMPARE(finished[0][0].value<KeptSettingsUpdate::Step>(), KeptSettingsUpdate::Step::None);
    QCOMPARE(withoutWifi(readFile(folder.filePath("device.txt"))),
             withoutWifi(choice == 0 ? own : clubSettings()));
    QVERIFY(finished[0][1].toString().startsWith(
        window.data.filePath(choice == 0 ? "backups/BB2BBB-7/" : "backups/AB1CDE-7/")));
}

// The device acknowledges the write but does not take one value: the read after the
// write-back finds it, and the step names the field instead of saying all is back.
void TestKeptSettingsUpdate::aValueTheDeviceDidNotTakeIsNamed()
{
    QTemporaryDir folder;
    SimulatorProcess sim(folder);
    QVERIFY(writeFile(folder.filePath("device.txt"), clubSettings()));
    QVERIFY(sim.start({"--settings", folder.filePath("device.txt"), "--start-time", "1500",
                       "--ignore", "AT+PASS"}));
    QVERIFY(writeFile(folder.filePath("club.ini"), clubSetupFile()));
    QVERIFY(writeFile(folder.filePath("new.bin"), randomBytes(5000, 22)));

    Window window(folder, sim.ptyPath());
    window.prepare(folder.filePath("club.ini"), folder.filePath("new.bin"));
    window.dialogs.confirmAnswers << true;
    QSignalSpy finished(window.keeping.get(), &UpdateKeepingSettings::finished);
    window.form->Command2.click();
    QVERIFY(finished.wait(90000));

    QCOMPARE(finished[0][0].value<KeptSettingsUpdate::Step>(), KeptSettingsUpdate::Step::Restore);
    const QString log = window.form->Text29.text();
    QVERIFY2(log.contains("step 4 of 4 (writing the settings back) failed: read back, the "
                          "device holds other values for: Pass."),
             qPrintable(log));
    QVERIFY(!log.contains("The kept settings are back on the device"));
}

// The window is closed while the settings wait for a device that does not come back: the
// user is asked once, with the backup named; then the program ends within two seconds,
// without spinning through the waits that were under way.
void TestKeptSettingsUpdate::closingTheWindowDuringTheWaitEndsTheProgram()
{
    QTemporaryDir folder;
    SimulatorProcess sim(folder);
    QVERIFY(writeFile(folder.filePath("device.txt"), clubSettings()));
    // Deaf for ten minutes once it has the image.
    QVERIFY(sim.start({"--settings", folder.filePath("device.txt"), "--start-time", "600000"}));
    QVERIFY(writeFile(folder.filePath("club.ini"), clubSetupFile()));
    QVERIFY(writeFile(folder.filePath("new.bin"), randomBytes(5000, 23)));

    Window window(folder, sim.ptyPath());
    MainWindow view(*window.form);
    view.show();
    window.prepare(folder.filePath("club.ini"), folder.filePath("new.bin"));
    window.dialogs.confirmAnswers << true << true; // keep the settings; close and stop
    QGuiApplication::setQuitOnLastWindowClosed(true);

    QElapsedTimer closing;
    qint64 cpuAtClose = 0;
    bool closed = false;
    connect(&window.form->Text29, &Control::changed, this, [&] {
        if (closing.isValid() || !window.form->Text29.text().contains("Waiting up to"))
            return;
        closing.start();
        // A second into the wait (a read of the deaf device under way), the window closes.
        QTimer::singleShot(1000, this, [&] {
            closing.restart();
            cpuAtClose = cpuTimeMs();
            closed = view.close();
        });
    });
    QTimer::singleShot(0, this, [&] { window.form->Command2.click(); });
    // A watchdog: the program must end on its own long before this.
    QTimer::singleShot(120000, qApp, [] { QCoreApplication::exit(3); });
    const int status = QCoreApplication::exec();

    QCOMPARE(status, 0);
    QVERIFY(closed);
    const qint64 elapsed = closing.elapsed();
    const qint64 cpu = cpuTimeMs() - cpuAtClose;
    QVERIFY2(elapsed < 2000, QByteArray::number(elapsed));
    QVERIFY2(cpu * 20 < std::max<qint64>(elapsed, 200), QByteArray::number(cpu));
    QCOMPARE(window.dialogs.questions.size(), 2);
    QCOMPARE(window.dialogs.questions[1],
             QString("The kept settings are not back on the device yet. Close the window and "
                     "stop waiting for it?"));
    QVERIFY2(window.dialogs.questionDetails[1].contains("The settings are kept in \"" +
                                                        window.data.filePath("backups/AB1CDE-7/")),
             qPrintable(window.dialogs.questionDetails[1]));
}

QTEST_MAIN(TestKeptSettingsUpdate)
#include "tst_keptsettingsupdate.moc"

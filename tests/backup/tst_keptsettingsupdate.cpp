// "update" in the window keeping the settings it shows, end to end against ks936-sim:
// the real event loop and serial line for the window and for its second, headless model.

#include "app/form1.h"
#include "backup/updatekeepingsettings.h"
#include "clirun.h"
#include "fakedialogs.h"
#include "platform/qteventloop.h"
#include "serial/qtserialline.h"
#include "simulatorprocess.h"
#include "testbytes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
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
             QStringList{"Keep the settings shown in the window through the update?"});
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
    QVERIFY(sim.start());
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
    QVERIFY(!QDir(window.data.filePath("backups")).exists());
}

QTEST_GUILESS_MAIN(TestKeptSettingsUpdate)
#include "tst_keptsettingsupdate.moc"

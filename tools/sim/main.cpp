// ks936-sim: the KS936 device on a pseudo-terminal, for trying the configuration
// program without hardware and for its end-to-end tests.

#include "devicemodel.h"
#include "files/wholefile.h"
#include "platform/qteventloop.h"
#include "ptyport.h"
#include "serial/inifile.h"
#include "signalwatcher.h"
#include "simcommandline.h"
#include "trafficlogwriter.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

// Status the run ends with after the device model's hangUp, kept apart from 0 for a signal, 1 for
// a port or register failure and 2 for a bad command line or file.
constexpr int kExitHungUp = 3;

// Flushes at once because stdout to a pipe is block-buffered, so a parent reading the
// pseudo-terminal path line gets it immediately rather than at exit.
void printTo(FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

bool writeFile(const QString &path, const QByteArray &bytes, QString *error)
{
    return WholeFile::write(path, bytes, error);
}

// A missing file leaves *settings as it was and still succeeds. Only a failed open sets *error.
// Whatever the file holds is handed to DeviceSettings::fromText.
bool loadSettings(const QString &path, DeviceSettings *settings, QString *error)
{
    QFile file(path);
    if (!file.exists())
        return true; // starts from factory settings and creates the file on the first change
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    *settings = DeviceSettings::fromText(file.readAll());
    return true;
}

// A symlink left by an earlier run is replaced; anything else at the path is kept.
bool makeLink(const QString &target, const QString &linkPath, QString *error)
{
    // isSymLink() is tested before exists() because exists() follows the link and is false for a
    // dangling one. A stale link from an earlier run therefore gets removed rather than reported
    // as a clash.
    const QFileInfo existing(linkPath);
    if (existing.isSymLink())
        QFile::remove(linkPath);
    else if (existing.exists()) {
        *error = QStringLiteral("%1 exists and is not a symlink").arg(linkPath);
        return false;
    }
    if (!QFile::link(target, linkPath)) {
        *error = QStringLiteral("cannot create the symlink %1").arg(linkPath);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    // Done first, so a termination signal arriving during setup is held rather than acting before
    // the SignalWatcher below can report it.
    SignalWatcher::blockTerminationSignals();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ks936-sim"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0"));

    SimCommandLine commandLine;
    // Help and version end with status 0, a bad command line with 2, and only Run goes on to set
    // up the port.
    switch (commandLine.parse(QCoreApplication::arguments())) {
    case SimCommandLine::Outcome::ShowHelp:
        printTo(stdout, commandLine.helpText());
        return 0;
    case SimCommandLine::Outcome::ShowVersion:
        printTo(stdout, QStringLiteral("ks936-sim 1.0\n"));
        return 0;
    case SimCommandLine::Outcome::Error:
        printTo(
            stderr,
            QStringLiteral("ks936-sim: %1\nTry ks936-sim --help.\n").arg(commandLine.errorText()));
        return 2;
    case SimCommandLine::Outcome::Run:
        break;
    }
    SimConfig config = commandLine.config();

    QString error;
    // Without --settings the device keeps the settings already in config.device. With a path, only
    // an unreadable existing file stops the run.
    if (!config.settingsPath.isEmpty() &&
        !loadSettings(config.settingsPath, &config.device.settings, &error)) {
        printTo(stderr, QStringLiteral("ks936-sim: %1\n").arg(error));
        return 2;
    }
    TrafficLogWriter log;
    if (!config.quiet && !log.open(config.logPath, &error)) {
        printTo(stderr, QStringLiteral("ks936-sim: %1: %2\n").arg(config.logPath, error));
        return 2;
    }

    PtyPort port;
    if (!port.open(&error)) {
        printTo(stderr, QStringLiteral("ks936-sim: %1\n").arg(error));
        return 1;
    }
    if (!config.linkPath.isEmpty() && !makeLink(port.slavePath(), config.linkPath, &error)) {
        printTo(stderr, QStringLiteral("ks936-sim: %1\n").arg(error));
        return 1;
    }
    // For --register ports.ini:COM3 the name is "COM3", and [PortMap] gets COM3 mapped to the link
    // or pseudo-terminal path.
    if (!config.registerFile.isEmpty()) {
        // The link outlives this run's pseudo-terminal name, so it is the better entry.
        const QString device = config.linkPath.isEmpty()
                                   ? port.slavePath()
                                   : QFileInfo(config.linkPath).absoluteFilePath();
        const QString name = QStringLiteral("COM%1").arg(config.registerPort);
        // The && and || short-circuit: if the PortMap write fails, nothing else is tried. par5 is
        // written only when it is currently empty, so a starting port already named in the file is
        // kept. recorded is true when the map entry was written and par5 was either present or
        // written.
        const bool recorded =
            IniFile::write(QStringLiteral("PortMap"), name, device, config.registerFile) &&
            (!IniFile::read(QStringLiteral("PortSet"), QStringLiteral("par5"), config.registerFile)
                  .isEmpty() ||
             IniFile::write(QStringLiteral("PortSet"), QStringLiteral("par5"), name,
                            config.registerFile));
        if (!recorded) {
            printTo(stderr,
                    QStringLiteral("ks936-sim: cannot write %1\n").arg(config.registerFile));
            return 1;
        }
    }
    // Printed only after the link and registration succeed, so a reader of the first line can use
    // the path straight away.
    printTo(stdout, port.slavePath() + QLatin1Char('\n'));

    QtEventLoop loop;
    DeviceModel device(loop, config.device);
    // Entries from this file are stamped with the loop's clock, while the device's logged signal
    // supplies its own time.
    const auto note = [&](const QString &entry) { log.write(loop.nowMs(), entry); };

    QObject::connect(&device, &DeviceModel::logged, &app,
                     [&](qint64 timeMs, const QString &entry) { log.write(timeMs, entry); });
    QObject::connect(&port, &PtyPort::received, &device, &DeviceModel::receive);
    // Failed writes are not retried, only logged in hex. For example, bytes 0x0d 0x0a appear as
    // "0D 0A" after toHex(' ') and toUpper.
    QObject::connect(&device, &DeviceModel::transmit, &port, [&](const QByteArray &bytes) {
        if (!port.write(bytes))
            note(QStringLiteral("      port closed, lost: %1")
                     .arg(QString::fromLatin1(bytes.toHex(' ').toUpper())));
    });
    QObject::connect(&port, &PtyPort::clientOpened, &app,
                     [&] { note(QStringLiteral("port opened")); });
    QObject::connect(&port, &PtyPort::clientClosed, &app,
                     [&] { note(QStringLiteral("port closed")); });
    // Every change is saved straight away. A failed save is only logged and the run continues.
    QObject::connect(&device, &DeviceModel::settingsChanged, &app, [&] {
        QString saveError;
        if (!config.settingsPath.isEmpty() &&
            !writeFile(config.settingsPath, device.settings().toText(), &saveError))
            note(QStringLiteral("cannot save settings: %1").arg(saveError));
    });
    // Without --image-out, received images are dropped without a log entry.
    QObject::connect(&device, &DeviceModel::imageReceived, &app, [&](const QByteArray &image) {
        if (config.imageOutPath.isEmpty())
            return;
        QString saveError;
        if (writeFile(config.imageOutPath, image, &saveError))
            note(QStringLiteral("image written to %1").arg(config.imageOutPath));
        else
            note(QStringLiteral("cannot write the image: %1").arg(saveError));
    });
    QObject::connect(&device, &DeviceModel::hangUp, &app, [&] {
        port.close(); // the program's end of the line sees the hang-up at once
        note(QStringLiteral("pseudo-terminal closed, exiting"));
        // exec() returns this status, and the cleanup after it still runs.
        QCoreApplication::exit(kExitHungUp);
    });

    SignalWatcher signalWatcher;
    QObject::connect(&signalWatcher, &SignalWatcher::terminationRequested, &app, [&](int number) {
        note(QStringLiteral("signal %1, exiting").arg(number));
        // quit() makes exec() return 0.
        QCoreApplication::quit();
    });

    const int status = QCoreApplication::exec();
    // Reached on both the signal and the hang-up paths. The port may already be closed here, and
    // the --link symlink is removed either way.
    port.close();
    if (!config.linkPath.isEmpty())
        QFile::remove(config.linkPath);
    return status;
}

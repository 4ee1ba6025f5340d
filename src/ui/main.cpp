/*
 * Starts the configuration program. It answers --help and --version without a window, then creates
 * the application, chooses where PortSet.ini lives, installs the window's language, builds the
 * form model over the platform's serial line, dialogs and folders, and shows the main window. The
 * language is installed before the form is made, because the form's texts are translated as they
 * are set, and the serial ports are listed only after the window's first paint. Locals of main own
 * the event loop, serial line, dialogs, form and window for the whole run.
 */
#include "app/form1.h"
#include "app/settingslocation.h"
#include "backup/readbackups.h"
#include "backup/settingsbackups.h"
#include "backup/updatekeepingsettings.h"
#include "platform/qteventloop.h"
#include "serial/systemserialline.h"
#include "ui/fontengine.h"
#include "ui/language.h"
#include "ui/languagemenu.h"
#include "ui/mainwindow.h"
#include "ui/qtuserdialogs.h"
#include "ui/startingconsole.h"
#include "ui/toolsmenu.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>

#include <cstring>
#include <optional>

namespace {

// The last paragraph differs per platform: the #ifdef picks which string literals join the text at
// compile time.
const char helpText[] =
    "Usage: ks936-config [Qt options]\n"
    "\n"
    "Configures a KS936 APRS internet gateway and position tracker over a serial port:\n"
    "read its settings, edit them, write them back, save and load setup files, send\n"
    "WiFi credentials, restart it and upload new firmware.\n"
    "\n"
    "Options:\n"
    "  --lang LANG    The window's language: en (English), zh_CN (Simplified Chinese)\n"
    "                 or system. Without it, the language chosen in the window's Tools\n"
    "                 menu, else the system's.\n"
    "  -h, --help     Show this help and exit.\n"
    "  -v, --version  Show the program's version and exit.\n"
    "Qt's own options (-platform, -style, ...) are accepted too.\n"
    "\n"
    "The port last read from is kept in PortSet.ini: beside the program when its\n"
    "folder is writable and it is not an installed copy, otherwise in the user's\n"
#ifdef Q_OS_WIN
    "local application data (%LOCALAPPDATA%\\ks936-config\\PortSet.ini).\n"
    "ks936-cli.exe --help explains the command-line companion.\n";
#else
    "configuration folder (~/.config/ks936-config/PortSet.ini).\n"
    "See ks936-config(1) and ks936-sim(1).\n";
#endif

// --help and --version are answered before the window system is touched, so they work
// without a display. Returns the exit status when one of them was asked for.
std::optional<int> answerInformationRequest(int argc, char *argv[])
{
    // Every argument is scanned, Qt's options included, and the first help or version flag wins,
    // so "-v --help" prints the version. A flag counts wherever it stands, even as the value of
    // another option.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            StartingConsole::print(QString::fromUtf8(helpText));
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0 || std::strcmp(argv[i], "-v") == 0) {
            // KS936_VERSION is joined to the literal at compile time, so it must expand to a
            // string literal.
            StartingConsole::print(QStringLiteral("ks936-config " KS936_VERSION "\n"));
            return 0;
        }
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char *argv[])
{
    if (const std::optional<int> status = answerInformationRequest(argc, argv))
        return *status;

    // Called with the raw arguments before QApplication is constructed.
    FontEngine::choose(argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ks936-config"));
    QApplication::setApplicationVersion(QStringLiteral(KS936_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(KS936_APP_ID));

    QtEventLoop loop;
    const std::unique_ptr<SerialLine> line = createSystemSerialLine();
    QtUserDialogs dialogs;
    const QString programFolder = QApplication::applicationDirPath();
    const SettingsLocation::Choice settingsPlace = SettingsLocation::choose(
        programFolder, QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation),
        QStringLiteral(KS936_APP_ID ".desktop"));
    const QString settingsFile = settingsPlace.file;
    // Before the window model is made: its texts are translated as they are set.
    QString requested = Language::fromArguments(QCoreApplication::arguments());
    if (requested.isEmpty())
        requested = Language::remembered(settingsFile);
    // The Language object lives until main returns, so its translators stay installed for the
    // whole run.
    const Language language(Language::resolve(requested));
    const QString dataFolder = SettingsBackups::defaultDataFolder();
    // The file dialogs start beside a copy that keeps its files there; an installed copy's
    // folder (Program Files, /usr/bin) is no place for setup files.
    const QString dialogFolder =
        settingsPlace.besideProgram()
            ? programFolder
            : QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The form reaches the event loop, serial line, dialogs, folders and settings file through
    // this platform; all of them are locals that outlive the form.
    Form1::Platform platform{loop, *line, dialogs, dialogFolder, systemSerialPorts, settingsFile};
    platform.portNumbering = systemPortNumbering();
    platform.dataFolder = dataFolder;
    platform.portsListedAtLoad = false; // once the window has painted itself, below
    Form1 form(platform);
    form.Form_Load();
    // When the settings had to move away from an unwritable program folder, the status log says
    // where they went.
    if (settingsPlace.programFolderUnwritable)
        form.Text29.appendLine(
            QCoreApplication::translate("Form1", "The program's folder %1 takes no file: the port "
                                                 "settings are kept in %2.")
                .arg(QDir::toNativeSeparators(programFolder),
                     QDir::toNativeSeparators(settingsFile)));
    // Every read is kept, and "update" can keep the settings the window shows.
    ReadBackups readBackups(form, dataFolder);
    UpdateKeepingSettings keptThroughUpdate(form, dataFolder);

    MainWindow window(form);
    // The menu compares each choice's resolved language with this resolved code to decide whether
    // to announce a restart.
    addLanguageMenu(window.tools(), settingsFile, language.code());
    // From here on, the dialogs open over the main window.
    dialogs.setParentWidget(&window);
    QObject::connect(&window, &MainWindow::firstPainted, &form,
                     [&form] { form.listPortsAfterLoad(); });
    window.show();
    // The event loop's return value becomes the program's exit status.
    return app.exec();
}

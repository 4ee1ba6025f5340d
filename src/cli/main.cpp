// ks936-cli: the window's operations from a script, without a display.

#include "cli/commandline.h"
#include "cli/commands.h"
#include "cli/console.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    // Console::prepare runs before the application object is built and before any argument is
    // parsed.
    Console::prepare();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ks936-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KS936_VERSION));

    CliCommandLine commandLine;
    // Help and version are written as text and exit 0. A bad command line prints its error and a
    // hint to use --help, then exits with UsageError (2).
    switch (commandLine.parse(QCoreApplication::arguments())) {
    case CliCommandLine::Outcome::ShowHelp:
        Console::writeText(CliCommandLine::helpText());
        return int(ExitStatus::Success);
    case CliCommandLine::Outcome::ShowVersion:
        Console::writeText(CliCommandLine::versionText());
        return int(ExitStatus::Success);
    case CliCommandLine::Outcome::Error:
        Console::message(commandLine.errorText());
        Console::progress(QStringLiteral("Try ks936-cli --help.\n"));
        return int(ExitStatus::UsageError);
    case CliCommandLine::Outcome::Run:
        break;
    }
    // Only Outcome::Run reaches this line. The command's ExitStatus becomes the process exit code,
    // so statuses that share a value (1 or 3) look the same to a script.
    return int(runCommand(commandLine.request()));
}

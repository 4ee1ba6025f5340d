/*
 * Chooses the password by the request's source. None gives an empty password. An argument is taken
 * after a warning. A file gives its first line, and standard input is read as a secret line after
 * a prompt. Every failure prints a message that names the command and returns false.
 */
#include "cli/wifipassword.h"

#include "cli/console.h"

#include <QDir>
#include <QFile>

// The WiFi password from where the command line says, or false after saying why there
// is none.
bool wifiPassword(const CliRequest &request, const QString &command, QString *password)
{
    using Source = CliRequest::PasswordSource;
    switch (request.passwordSource) {
    case Source::None:
        // The output is cleared, so no earlier value remains in it.
        password->clear();
        return true;
    case Source::Argument:
        Console::message(QStringLiteral("%1: warning: a password given on the command line can be "
                                        "read by every user of this computer in the process "
                                        "list; --pass-file FILE keeps it private")
                             .arg(command));
        *password = request.password;
        return true;
    case Source::File: {
        QFile file(request.passwordFile);
        if (!file.open(QIODevice::ReadOnly)) {
            Console::message(QStringLiteral("%1: cannot read the password from \"%2\": %3")
                                 .arg(command, QDir::toNativeSeparators(request.passwordFile),
                                      file.errorString()));
            return false;
        }
        // The first line, without its line end.
        QByteArray line = file.read(4096);
        // Input with no newline keeps everything that was read.
        line.truncate(line.indexOf('\n') < 0 ? line.size() : line.indexOf('\n'));
        if (line.endsWith('\r'))
            line.chop(1);
        *password = QString::fromLocal8Bit(line);
        return true;
    }
    case Source::StandardInput: {
        QByteArray line;
        if (!Console::readSecretLine(QStringLiteral("WiFi password: "), &line)) {
            Console::message(QStringLiteral("%1: standard input ended without a password: give it "
                                            "there (one line), or with --pass-file FILE")
                                 .arg(command));
            return false;
        }
        *password = QString::fromLocal8Bit(line);
        return true;
    }
    }
    // Reached only for a source value outside the enum's listed cases.
    return false;
}

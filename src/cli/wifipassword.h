#pragma once

#include "cli/commandline.h"

#include <QString>

// The WiFi password from where the command line says (`command` names the command in
// messages), or false after saying why there is none. A password on the command line is
// taken with a warning: every local user can read it in the process list.
bool wifiPassword(const CliRequest &request, const QString &command, QString *password);

#pragma once

#include "cli/commandline.h"
#include "cli/exitstatus.h"

// check FILE: the APRS checks' findings on a setup file, one per line.
ExitStatus checkCommand(const CliRequest &request);
// write --strict: the APRS checks on a setup file as "Load file" reads it. Success when
// they find no warning; otherwise a message says why nothing is sent, the findings go to
// standard output as "check" prints them, and the status is Warnings (UsageError for a
// file that cannot be loaded).
ExitStatus strictCheck(const QString &file);
// aprsis FILE: the APRS-IS login test with the settings of a setup file as "Load file"
// reads it (UsageError for a file that is none).
ExitStatus aprsisWithFile(const CliRequest &request);
// passcode CALLSIGN: the APRS-IS passcode.
ExitStatus passcodeCommand(const CliRequest &request);

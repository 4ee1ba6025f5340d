#pragma once

#include "cli/commandline.h"
#include "cli/exitstatus.h"

// check FILE: the APRS checks' findings on a setup file, one per line.
ExitStatus checkCommand(const CliRequest &request);
// passcode CALLSIGN: the APRS-IS passcode.
ExitStatus passcodeCommand(const CliRequest &request);

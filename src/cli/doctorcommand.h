#pragma once

#include "cli/commandline.h"
#include "cli/exitstatus.h"

// "doctor": the port check's report on standard output. Success when every port checked
// looks usable, NoAnswer when it found a problem.
ExitStatus doctorCommand(const CliRequest &request);

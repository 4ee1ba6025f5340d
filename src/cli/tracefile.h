#pragma once

#include "cli/commandline.h"
#include "cli/exitstatus.h"

#include <functional>

// ks936-cli --trace FILE: runs the command with a traffic recorder for its session, then
// writes the log of the line's traffic to FILE, whatever the command's end. The file is
// made before the command starts, so that a trace that cannot be written stops the
// command before anything is sent; a trace that fails at the end makes a command that
// succeeded fail with the usage status.
ExitStatus runTraced(const CliRequest &request,
                     const std::function<ExitStatus(const CliRequest &)> &run);

#pragma once

#include "app/setupvalues.h"
#include "cli/commandline.h"
#include "cli/exitstatus.h"

// aprsis: the APRS-IS login the gateway would make with these settings (their Server, or
// --server), as the window's "Test APRS-IS login…" makes it. Prints the outcome on
// standard output, the steps under way on standard error. Success when the server
// verified the passcode and took the filter; Unverified when it did not verify it or
// refused the filter; NotReached when the server was not found, refused or did not
// answer; UsageError when the settings hold nothing to log in with.
ExitStatus loginTest(const CliRequest &request, const SetupValues &values);

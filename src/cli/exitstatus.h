#pragma once

// The command-line companion's exit status, as scripts test it.
enum class ExitStatus
{
    Success = 0,
    NoAnswer = 1,      // the device did not answer or did not acknowledge
    Warnings = 1,      // check: the settings have at least one warning
    Different = 1,     // diff: the settings differ
    Unverified = 1,    // aprsis: the server did not verify the passcode, or refused the filter
    UsageError = 2,    // a bad command line, or a file that cannot be read or written
    PortNotOpened = 3, // the port could not be opened
    NotReached = 3,    // aprsis: the server was not reached, or did not answer the login
};

#pragma once

#include <QString>
#include <QStringList>

class TrafficRecorder;

// What the command line asks for, checked against what each command takes.
struct CliRequest
{
    enum class Command
    {
        Ports,
        Read,
        Write,
        Wifi,
        Restart,
        Flash,
        Doctor,
        Check,
        Passcode,
        Diff,
        Setup,
        Aprsis
    };

    Command command = Command::Ports;
    QString port;        // COMn or a device path (doctor: empty for every device)
    QString file;        // write, check, aprsis: the setup file; flash: the firmware image
    QString callsign;    // passcode, setup
    QString otherFile;   // diff: the second setup file; empty: the device on `port`
    QString output;      // read, setup: where the setup file goes; empty or "-": standard output
    bool json = false;   // read: the fields as a JSON object instead of a setup file
    bool strict = false; // write: refuse a file whose settings have APRS warnings
    QString ssid;        // wifi; setup: --wifi-ssid
    // wifi: where the password comes from. On the command line (--pass) every local
    // user can read it in the process list; a file or standard input keeps it private.
    enum class PasswordSource
    {
        None,          // setup: no --wifi-pass or --pass-file; an open network
        StandardInput, // no --pass, or --pass -
        File,          // --pass-file
        Argument,      // --pass PASSWORD
    };
    PasswordSource passwordSource = PasswordSource::StandardInput;
    QString password;     // --pass PASSWORD; setup: --wifi-pass PASSWORD
    QString passwordFile; // --pass-file FILE
    QString role;         // setup: the station's role ("igate")
    QString latitude;     // setup: as typed
    QString longitude;
    QString frequency; // setup: MHz; empty: the usual channel where the station is
    bool keepSettings = false;
    QString settingsFile; // flash --keep-settings: where the settings are kept
    int bootWaitSeconds = 60;
    bool verbose = false;      // the window's status log goes to standard error too
    QString trace;             // any command: where the log of the line's traffic goes
    bool traceSecrets = false; // the trace keeps the WiFi password instead of <hidden>
    QString server;            // aprsis: HOST or HOST:PORT in place of the settings' Server
    // Where the command's session records the line's traffic while --trace runs it.
    TrafficRecorder *traffic = nullptr;
};

class CliCommandLine
{
public:
    enum class Outcome
    {
        Run,
        ShowHelp,
        ShowVersion,
        Error
    };

    // The arguments include the program name first, as QCoreApplication gives them.
    Outcome parse(const QStringList &arguments);

    const CliRequest &request() const { return m_request; }
    QString errorText() const { return m_error; }

    static QString helpText();
    static QString versionText();

private:
    Outcome fail(const QString &error);

    CliRequest m_request;
    QString m_error;
};

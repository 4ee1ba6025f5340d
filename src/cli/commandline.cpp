/*
 * Turns the command-line arguments into a CliRequest. QCommandLineParser reads every switch, and
 * the first positional argument picks a command from a table that says which positional argument
 * it takes and whether it needs a port. Each option is then checked against the commands it
 * belongs to and against the options it needs or excludes. parse returns ShowHelp or ShowVersion
 * before any command is looked at, Error with the first problem found, or Run. The help text takes
 * the port wording chosen when the program is built, one for Windows and one for other systems.
 */
#include "cli/commandline.h"

#include "aprs/aprsislogin.h"
#include "serial/portmap.h"

#include <QCommandLineParser>

#include <utility>

namespace {

// Every switch the parser knows, declared once so that parse can both register them and ask about
// each. A switch with a value name ("P", "FILE") takes a value; the others are flags. Their
// descriptions stay empty because helpText writes the whole help by hand.
struct Switches
{
    QCommandLineOption help{{"h", "help"}};
    QCommandLineOption version{"version"};
    // -p, -o, -v and -h are the only one-letter forms; every other switch exists only as a long
    // name.
    QCommandLineOption port{{"p", "port"}, QString(), "P"};
    QCommandLineOption output{{"o", "output"}, QString(), "FILE"};
    QCommandLineOption json{"json"};
    QCommandLineOption strict{"strict"};
    QCommandLineOption ssid{"ssid", QString(), "S"};
    QCommandLineOption password{"pass", QString(), "PASSWORD"};
    QCommandLineOption passwordFile{"pass-file", QString(), "FILE"};
    QCommandLineOption keepSettings{"keep-settings"};
    QCommandLineOption settingsFile{"settings-file", QString(), "FILE"};
    QCommandLineOption bootWait{"boot-wait", QString(), "SECONDS"};
    QCommandLineOption verbose{{"v", "verbose"}};
    QCommandLineOption trace{"trace", QString(), "FILE"};
    QCommandLineOption traceSecrets{"trace-secrets"};
    QCommandLineOption callsign{"callsign", QString(), "C"};
    QCommandLineOption role{"role", QString(), "ROLE"};
    QCommandLineOption latitude{"lat", QString(), "LATITUDE"};
    QCommandLineOption longitude{"lon", QString(), "LONGITUDE"};
    QCommandLineOption frequency{"freq", QString(), "MHZ"};
    QCommandLineOption wifiSsid{"wifi-ssid", QString(), "S"};
    QCommandLineOption wifiPassword{"wifi-pass", QString(), "PASSWORD"};
    QCommandLineOption server{"server", QString(), "HOST[:PORT]"};

    // The list handed to addOptions. A switch declared above but left out here would be refused by
    // the parser as an unknown option.
    QList<QCommandLineOption> all() const
    {
        return {help,      version,   port,         output,       json,         strict,
                ssid,      password,  passwordFile, keepSettings, settingsFile, bootWait,
                verbose,   trace,     traceSecrets, callsign,     role,         latitude,
                longitude, frequency, wifiSsid,     wifiPassword, server};
    }
};

// One row of the command table: the word typed, the command it stands for, the name of its
// required positional argument as the "needs" message quotes it, and whether --port is required.
struct CommandInfo
{
    const char *name;
    CliRequest::Command command;
    const char *fileName; // the positional argument it takes, or nullptr
    // When true, --port is mandatory; doctor, diff, setup and aprsis may still take a port, which
    // parse decides separately.
    bool needsPort;
};

// Matched against the typed word exactly and case-sensitively. The optional second file of diff
// and the optional file of aprsis are taken by parse outside this table, which is why aprsis has
// no file name here.
const CommandInfo commands[] = {
    {"ports", CliRequest::Command::Ports, nullptr, false},
    {"read", CliRequest::Command::Read, nullptr, true},
    {"write", CliRequest::Command::Write, "FILE", true},
    {"wifi", CliRequest::Command::Wifi, nullptr, true},
    {"restart", CliRequest::Command::Restart, nullptr, true},
    {"flash", CliRequest::Command::Flash, "IMAGE", true},
    {"doctor", CliRequest::Command::Doctor, nullptr, false},
    {"check", CliRequest::Command::Check, "FILE", false},
    {"passcode", CliRequest::Command::Passcode, "CALLSIGN", false},
    {"diff", CliRequest::Command::Diff, "FILE", false},
    {"setup", CliRequest::Command::Setup, nullptr, false},
    {"aprsis", CliRequest::Command::Aprsis, nullptr, false},
};

// A port name as the window takes it (COM1 to COM16 where the program numbers the
// devices; on Windows any COM n, in either case, given back as COMn), or a path to a
// serial device (/dev/ttyUSB0; on Windows \\.\COMn).
bool takePortName(QString *port)
{
    // With system COM names any COM1 to COM255 is taken in either case, so "com23" becomes
    // "COM23". Otherwise only COM1 to COM16 in upper case count, so "com3" is taken only if it
    // looks like a path, which it does not.
    const PortMap::Numbering numbering = systemPortNumbering();
    const bool systemNames = numbering == PortMap::Numbering::SystemComNames;
    const int n = PortMap::comNumber(*port, systemNames ? 255 : 16,
                                     systemNames ? Qt::CaseInsensitive : Qt::CaseSensitive);
    // A positive number means comNumber matched, and the name is written back in upper case with
    // that number, e.g. "com7" as "COM7".
    if (n > 0) {
        *port = QStringLiteral("COM%1").arg(n);
        return true;
    }
    // Anything else passes only as a device path: it contains a slash, or it starts with the
    // Windows device prefix \\.\; a bare "ttyUSB0" is refused.
    return port->contains(QLatin1Char('/')) || port->startsWith(QLatin1String("\\\\.\\"));
}

#ifdef Q_OS_WIN
// Windows texts: portNamesTaken goes into the --port error of parse, while portsHelp and portHelp
// fill the %1 and %2 of helpText.
const char portNamesTaken[] = "COM1 to COM255 or a device path such as \\\\.\\COM23";
const char portsHelp[] =
    "  ports                       List every COM port Windows has, in number order:\n"
    "                              each port name, the device and its description (the\n"
    "                              name Windows gives it, its USB ids and its driver's\n"
    "                              state).\n";
const char portHelp[] =
    "  -p, --port P                A COM port of the system, whatever its number\n"
    "                              (COM3, COM23), or its device path \\\\.\\COM23.\n";
#else
// The same three texts for the other systems.
const char portNamesTaken[] = "COM1 to COM16 or a device path such as /dev/ttyUSB0";
const char portsHelp[] =
    "  ports                       List COM1 to COM16 as the window maps them: each\n"
    "                              port name, the device it stands for and its\n"
    "                              description.\n";
const char portHelp[] =
    "  -p, --port P                COM1 to COM16, mapped as the window maps it (the\n"
    "                              [PortMap] section of PortSet.ini, else the n-th serial\n"
    "                              device of the system), or a device path such as\n"
    "                              /dev/ttyUSB0 or /dev/serial/by-id/....\n";
#endif

} // namespace

// Stores the message and yields Error, so each check in parse refuses with a single return; the
// request keeps whatever had been filled in before the failure.
CliCommandLine::Outcome CliCommandLine::fail(const QString &error)
{
    m_error = error;
    return Outcome::Error;
}

CliCommandLine::Outcome CliCommandLine::parse(const QStringList &arguments)
{
    // Both are cleared first, so a parser object used on several argument lists never carries a
    // command, file or error over from an earlier call.
    m_request = CliRequest();
    m_error.clear();
    Switches switches;
    QCommandLineParser parser;
    // With this mode a word after a single dash, as in -port, is read as the long option and not
    // as a run of one-letter switches.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions(switches.all());
    // Unknown switches and a switch missing its value are refused here, with the parser's own
    // message.
    if (!parser.parse(arguments))
        return fail(parser.errorText());
    // Help and version are answered before a command is required, so "--help" alone succeeds; when
    // both are given, help wins.
    if (parser.isSet(switches.help))
        return Outcome::ShowHelp;
    if (parser.isSet(switches.version))
        return Outcome::ShowVersion;

    QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        return fail(QStringLiteral("no command given"));
    // The first positional argument is the command word; the others are its arguments, taken off
    // the list in order below.
    const QString name = positional.takeFirst();
    const CommandInfo *info = nullptr;
    // The loop does not stop at a match; the names in the table are distinct, so at most one row
    // matches.
    for (const CommandInfo &candidate : commands) {
        if (name == QLatin1String(candidate.name))
            info = &candidate;
    }
    if (!info)
        return fail(QStringLiteral("unknown command \"%1\"").arg(name));

    CliRequest &request = m_request;
    request.command = info->command;
    // For write, flash, check, passcode and diff the next argument is required, e.g. "flash" alone
    // fails with "flash needs IMAGE".
    if (info->fileName) {
        if (positional.isEmpty())
            return fail(QStringLiteral("%1 needs %2").arg(name, QLatin1String(info->fileName)));
        request.file = positional.takeFirst();
    }
    // diff may take a second file and aprsis a single file; whether exactly one of a file and
    // --port was given is checked further down.
    if (info->command == CliRequest::Command::Diff && !positional.isEmpty())
        request.otherFile = positional.takeFirst();
    if (info->command == CliRequest::Command::Aprsis && !positional.isEmpty())
        request.file = positional.takeFirst();
    // Any argument still left over is refused, e.g. a third file after "diff a.ini b.ini".
    if (!positional.isEmpty())
        return fail(QStringLiteral("unexpected argument \"%1\"").arg(positional.constFirst()));
    // The table lookup put the passcode argument into file; it is moved into callsign and file is
    // left empty, so nothing later treats the callsign as a path.
    if (request.command == CliRequest::Command::Passcode)
        request.callsign = std::exchange(request.file, QString());

    // Each option belongs to the commands that use it.
    using C = CliRequest::Command;
    const bool setup = request.command == C::Setup;
    const bool aprsis = request.command == C::Aprsis;
    // The commands that may name a port: every command that needs one, plus doctor, diff, setup
    // and aprsis, where a port is optional.
    const bool mayNamePort = info->needsPort || request.command == C::Doctor ||
                             request.command == C::Diff || setup || aprsis;
    // Each switch paired with whether the chosen command accepts it. help, version, trace and
    // trace-secrets are not listed, so no command refuses them here.
    const struct
    {
        const QCommandLineOption &option;
        bool allowed;
    } belonging[] = {
        {switches.port, mayNamePort},
        {switches.output, request.command == C::Read || setup},
        {switches.json, request.command == C::Read},
        {switches.strict, request.command == C::Write},
        {switches.ssid, request.command == C::Wifi},
        {switches.password, request.command == C::Wifi},
        {switches.passwordFile, request.command == C::Wifi || setup},
        {switches.keepSettings, request.command == C::Flash},
        {switches.settingsFile, request.command == C::Flash},
        {switches.bootWait, request.command == C::Flash},
        {switches.verbose, info->needsPort || request.command == C::Diff || setup || aprsis},
        {switches.server, aprsis},
        {switches.callsign, setup},
        {switches.role, setup},
        {switches.latitude, setup},
        {switches.longitude, setup},
        {switches.frequency, setup},
        {switches.wifiSsid, setup},
        {switches.wifiPassword, setup},
    };
    // The first switch given to a command that does not accept it fails and is named by its long
    // form, e.g. "read takes no --ssid"; the last name of {"o", "output"} is "output".
    for (const auto &entry : belonging) {
        if (parser.isSet(entry.option) && !entry.allowed)
            return fail(
                QStringLiteral("%1 takes no --%2").arg(name, entry.option.names().constLast()));
    }

    // Exactly one of a second file and --port is required: the comparison holds when both are
    // missing or both are present, so "diff a.ini" fails and so does "diff a.ini b.ini --port
    // COM3".
    if (request.command == C::Diff && request.otherFile.isEmpty() == !parser.isSet(switches.port))
        return fail(QStringLiteral("diff compares FILE with a second file or with the device on "
                                   "--port: give one of them"));
    // The same rule for aprsis: exactly one of FILE and --port.
    if (request.command == C::Aprsis && request.file.isEmpty() == !parser.isSet(switches.port))
        return fail(QStringLiteral("aprsis logs in with the settings of FILE or of the device on "
                                   "--port: give one of them"));
    // Only the form of --server is checked here; the parsed host and port are dropped, and
    // loginTest reads request.server again.
    if (parser.isSet(switches.server)) {
        request.server = parser.value(switches.server);
        QString host;
        quint16 port = 0;
        if (!Aprs::readServer(request.server, &host, &port))
            return fail(
                QStringLiteral("--server takes HOST or HOST:PORT, not \"%1\"").arg(request.server));
    }
    // Entered when the command requires a port or when a command that accepts one was given one;
    // the inner test can fail only for the commands that require a port.
    if (mayNamePort && (info->needsPort || parser.isSet(switches.port))) {
        if (!parser.isSet(switches.port))
            return fail(QStringLiteral("%1 needs --port").arg(name));
        request.port = parser.value(switches.port);
        // The text as typed, quoted in the error message when takePortName refuses it.
        const QString given = request.port;
        if (!takePortName(&request.port))
            return fail(QStringLiteral("--port takes %1, not \"%2\"")
                            .arg(QLatin1String(portNamesTaken), given));
    }
    // The value of a switch that was not set comes back empty or false; the table above has
    // already kept each switch off the commands that do not take it.
    request.output = parser.value(switches.output);
    request.json = parser.isSet(switches.json);
    request.strict = parser.isSet(switches.strict);
    request.verbose = parser.isSet(switches.verbose);
    request.trace = parser.value(switches.trace);
    // An explicitly empty name, as in --trace="", is refused rather than read as no trace.
    if (parser.isSet(switches.trace) && request.trace.isEmpty())
        return fail(QStringLiteral("--trace needs a file name"));
    request.traceSecrets = parser.isSet(switches.traceSecrets);
    if (request.traceSecrets && !parser.isSet(switches.trace))
        return fail(QStringLiteral("--trace-secrets goes with --trace"));

    // wifi requires a network name and takes its password from at most one of --pass-file and
    // --pass.
    if (request.command == C::Wifi) {
        if (!parser.isSet(switches.ssid))
            return fail(QStringLiteral("wifi needs --ssid"));
        request.ssid = parser.value(switches.ssid);
        if (parser.isSet(switches.password) && parser.isSet(switches.passwordFile))
            return fail(QStringLiteral("wifi takes the password from --pass or from --pass-file, "
                                       "not from both"));
        using Source = CliRequest::PasswordSource;
        // --pass-file takes the password from the file and --pass with a value takes it from the
        // command line. "--pass -", or no password switch at all, leaves passwordSource as a fresh
        // CliRequest has it.
        if (parser.isSet(switches.passwordFile)) {
            request.passwordSource = Source::File;
            request.passwordFile = parser.value(switches.passwordFile);
        } else if (parser.isSet(switches.password) &&
                   parser.value(switches.password) != QLatin1String("-")) {
            request.passwordSource = Source::Argument;
            request.password = parser.value(switches.password);
        }
    }

    // setup requires all four of callsign, role, latitude and longitude. Its output goes either to
    // a file or to a device, not both, and the WiFi switches apply only with --port.
    if (setup) {
        for (const QCommandLineOption *needed :
             {&switches.callsign, &switches.role, &switches.latitude, &switches.longitude}) {
            if (!parser.isSet(*needed))
                return fail(QStringLiteral("setup needs --callsign, --role, --lat and --lon"));
        }
        if (parser.isSet(switches.output) && parser.isSet(switches.port))
            return fail(QStringLiteral("setup writes a setup file with -o or the device on "
                                       "--port: give one of them"));
        if (parser.isSet(switches.wifiSsid) && !parser.isSet(switches.port))
            return fail(QStringLiteral("--wifi-ssid goes with --port: a setup file holds no WiFi "
                                       "name"));
        if (parser.isSet(switches.wifiPassword) && parser.isSet(switches.passwordFile))
            return fail(QStringLiteral("setup takes the password from --wifi-pass or from "
                                       "--pass-file, not from both"));
        // A password without --wifi-ssid is refused; --wifi-ssid with no password is accepted,
        // which the help calls an open network.
        if ((parser.isSet(switches.wifiPassword) || parser.isSet(switches.passwordFile)) &&
            !parser.isSet(switches.wifiSsid))
            return fail(QStringLiteral("--wifi-pass and --pass-file go with --wifi-ssid"));
        request.callsign = parser.value(switches.callsign);
        request.role = parser.value(switches.role);
        request.latitude = parser.value(switches.latitude);
        request.longitude = parser.value(switches.longitude);
        request.frequency = parser.value(switches.frequency);
        request.ssid = parser.value(switches.wifiSsid);
        using Source = CliRequest::PasswordSource;
        // Argument for --wifi-pass, File for --pass-file, None when neither is given; unlike wifi,
        // a "-" here is taken as the password itself and not as standard input.
        request.passwordSource = parser.isSet(switches.wifiPassword)   ? Source::Argument
                                 : parser.isSet(switches.passwordFile) ? Source::File
                                                                       : Source::None;
        request.password = parser.value(switches.wifiPassword);
        request.passwordFile = parser.value(switches.passwordFile);
    }

    // The table above already limited --keep-settings to flash; here --settings-file and
    // --boot-wait are refused without it.
    request.keepSettings = parser.isSet(switches.keepSettings);
    if (!request.keepSettings &&
        (parser.isSet(switches.settingsFile) || parser.isSet(switches.bootWait)))
        return fail(QStringLiteral("--settings-file and --boot-wait go with --keep-settings"));
    request.settingsFile = parser.value(switches.settingsFile);
    // toInt fails on anything but a whole number, so "30" gives 30, while "30s", "1.5", "0" and
    // "3601" are refused. Without --boot-wait, bootWaitSeconds keeps the value a fresh CliRequest
    // has.
    if (parser.isSet(switches.bootWait)) {
        bool ok = false;
        request.bootWaitSeconds = parser.value(switches.bootWait).toInt(&ok);
        if (!ok || request.bootWaitSeconds < 1 || request.bootWaitSeconds > 3600)
            return fail(QStringLiteral("--boot-wait takes whole seconds from 1 to 3600, not \"%1\"")
                            .arg(parser.value(switches.bootWait)));
    }
    // Every switch has passed its checks, and m_request holds the command with its files, port and
    // values.
    return Outcome::Run;
}

QString CliCommandLine::versionText()
{
    // KS936_VERSION is joined to the neighbouring literals at compile time, so it has to be
    // defined as a string literal when this file is built.
    return QStringLiteral("ks936-cli " KS936_VERSION "\n");
}

QString CliCommandLine::helpText()
{
    // Written by hand. %1 and %2 are its only placeholders, filled with the ports entry and the
    // --port entry of this build; any new percent sign followed by a digit in the text would be
    // replaced as well.
    const QString text = QStringLiteral(
        "Usage: ks936-cli COMMAND [OPTIONS]\n"
        "\n"
        "Configures a KS936 APRS gateway and tracker from a script: the same operations, "
        "texts and timing as the window, without a display.\n"
        "\n"
        "Commands:\n"
        "%1"
        "  read --port P [-o FILE] [--json]\n"
        "                              \"Read data\", then the setup file \"Save file\" writes\n"
        "                              (the same 21 lines, the same bytes) to FILE, or to\n"
        "                              standard output when FILE is missing or \"-\".\n"
        "                              The settings are also kept as a backup, as the\n"
        "                              window keeps every read (see ks936-cli(1)).\n"
        "  write FILE --port P [--strict]\n"
        "                              \"Load file\" of FILE, then \"Write data\". Succeeds\n"
        "                              only when every setting was sent and the device\n"
        "                              acknowledges with \"freq save\". A value holding a\n"
        "                              character beyond Latin-1 cannot be sent: its field\n"
        "                              and the character are named, and the status is 1.\n"
        "  wifi --ssid S [--pass-file FILE | --pass PASSWORD|-] --port P\n"
        "                              \"Apply\": sends the WiFi name and password; the device\n"
        "                              restarts once it has acknowledged them. The password\n"
        "                              is the first line of standard input (asked for on a\n"
        "                              terminal, not shown as typed) or of FILE.\n"
        "  restart --port P            \"restart\": tells the device to restart. The device\n"
        "                              does not answer it: success means the commands went\n"
        "                              out.\n"
        "  flash IMAGE --port P [--keep-settings [--settings-file FILE] [--boot-wait SECONDS]]\n"
        "                              \"Open ROM\" of IMAGE, then \"update\": the device's\n"
        "                              settings are reset, it restarts into its loader and\n"
        "                              takes the image block by block.\n"
        "  doctor [--port P]           Check the port P, or every serial device when P is\n"
        "                              not given, without opening it: whether another\n"
        "                              program holds it (and which), whether this user may\n"
        "                              use it, the adapter's USB ids, chip and driver, or\n"
        "                              that no serial adapter is plugged in. Prints what it\n"
        "                              found and what to do.\n"
        "  check FILE                  Reads FILE as \"Load file\" does and prints what the\n"
        "                              APRS checks find in its settings, one finding per\n"
        "                              line: \"field: severity: text\", where the field is\n"
        "                              named as the window labels it and the severity is\n"
        "                              \"warning\" or \"note\". A value that would settle a\n"
        "                              finding ends its line as (suggested: \"VALUE\").\n"
        "                              Nothing is sent to a device.\n"
        "  passcode CALLSIGN           Prints the APRS-IS passcode of CALLSIGN; its -SSID\n"
        "                              and the case of its letters do not matter.\n"
        "  diff FILE --port P          Reads the device on P and compares its settings with\n"
        "  diff FILE1 FILE2            the setup file FILE, or compares two setup files,\n"
        "                              field by field. Prints each field that differs, one\n"
        "                              per line: the field as the window labels it, then\n"
        "                              both values in quotes, FILE's first, joined by\n"
        "                              \" -> \"; a field a file lacks shows as (missing).\n"
        "                              Exits with 0 when they are equal and 1 when they\n"
        "                              differ.\n"
        "  setup --callsign C --role ROLE --lat LATITUDE --lon LONGITUDE [--freq MHZ]\n"
        "        [-o FILE | --port P [--wifi-ssid S\n"
        "        [--pass-file FILE | --wifi-pass PASSWORD]]]\n"
        "                              Sets up a station as the window's \"Set up a\n"
        "                              station...\" does: ROLE (igate, igate-rx, car, foot,\n"
        "                              digipeater, weather) gives the SSID, the symbol, the\n"
        "                              path and DIGI; the callsign its passcode; the\n"
        "                              position (decimal degrees, degrees and minutes, or\n"
        "                              degrees, minutes and seconds; south and west negative\n"
        "                              or with S and W) the usual APRS frequency and the\n"
        "                              regional APRS-IS server. Every other field gets its\n"
        "                              default, as \"Default\" sets it. The setup file \"Save\n"
        "                              file\" writes goes to FILE, or to standard output when\n"
        "                              FILE is missing or \"-\"; with --port the settings are\n"
        "                              written to the device with \"Write data\" instead, then\n"
        "                              the WiFi name and password with \"Apply\" when\n"
        "                              --wifi-ssid is given. Where no usual channel is known\n"
        "                              --freq is needed.\n"
        "  aprsis FILE [--server HOST[:PORT]]\n"
        "  aprsis --port P [--server HOST[:PORT]]\n"
        "                              Tests the APRS-IS login the gateway would make with\n"
        "                              the settings of FILE (read as \"Load file\" reads it)\n"
        "                              or of the device on P (read as \"Read data\" reads\n"
        "                              them): connects to the Server on port 14580 (or to\n"
        "                              HOST and PORT), trying each address its name has,\n"
        "                              reads the banner, sends the one line\n"
        "                              \"user CALL-SSID pass PASSCODE vers ks936-config\n"
        "                              VERSION filter FILTER\" and reads the reply. Sends\n"
        "                              nothing else, no packet, and closes within 15 s.\n"
        "                              Prints whether the server was reached (and at which\n"
        "                              address), whether it verified the passcode, and what\n"
        "                              it made of the filter. Exits with 0 when verified, 1\n"
        "                              when unverified or the filter was refused, and 3\n"
        "                              when the server was not reached.\n"
        "\n"
        "Options:\n"
        "%2"
        "  -o, --output FILE           read, setup: write to FILE instead of standard\n"
        "                              output. An existing FILE is replaced whole once the\n"
        "                              new one is on the disk, or left as it was; a device or\n"
        "                              FIFO is written into. A symbolic link that another user\n"
        "                              left in a shared folder such as /tmp is not followed.\n"
        "  --json                      read: print the fields as a JSON object instead of a\n"
        "                              setup file, with a member \"findings\": what the APRS\n"
        "                              checks find, each an object with \"field\" (the\n"
        "                              window's designer name, \"Text5\"), \"caption\" (its\n"
        "                              label, \"Pass\"), \"severity\", \"text\" and\n"
        "                              \"suggestion\" (null when there is none) and\n"
        "                              \"alongside\" (other fields the suggestion fills\n"
        "                              with it: \"field\", \"caption\", \"value\").\n"
        "  --strict                    write: refuse a file in which the APRS checks find a\n"
        "                              warning (\"check\" shows them): nothing is sent, the\n"
        "                              findings are printed as \"check\" prints them, and\n"
        "                              the status is 1. Notes do not stop the write.\n"
        "  --ssid S                    wifi: the network name (at most 20 characters, no\n"
        "                              comma).\n"
        "  --pass-file FILE            wifi, setup: the network password (at most 20\n"
        "                              characters) is the first line of FILE.\n"
        "  --pass PASSWORD             wifi: the network password on the command line, where\n"
        "                              every user of this computer can read it in the process\n"
        "                              list (a warning says so). \"--pass -\": standard input.\n"
        "  --callsign C                setup: the callsign, without SSID.\n"
        "  --role ROLE                 setup: igate (an internet gateway, two-way), igate-rx\n"
        "                              (receive only), car, foot (trackers), digipeater or\n"
        "                              weather.\n"
        "  --lat LATITUDE, --lon LONGITUDE\n"
        "                              setup: where the station stands: 39.9042, 39 54.25 N,\n"
        "                              39 54 15 N; --lon=-104.99 or 104 59.4 W.\n"
        "  --freq MHZ                  setup: the frequency, instead of the usual channel.\n"
        "  --wifi-ssid S, --wifi-pass PASSWORD\n"
        "                              setup --port: the WiFi network, as \"wifi\" sends it;\n"
        "                              the password from --wifi-pass (shown in the process\n"
        "                              list, with a warning) or --pass-file FILE, none for\n"
        "                              an open network.\n"
        "  --keep-settings             flash: the update's reset erases the device's settings.\n"
        "                              With this option the settings are read into a setup\n"
        "                              file first (kept, and its path printed), the image is\n"
        "                              flashed, and once the device answers again the\n"
        "                              settings are written back. The WiFi name and password\n"
        "                              are not part of a setup file: set them again with\n"
        "                              \"wifi\".\n"
        "  --settings-file FILE        flash --keep-settings: keep the settings in FILE\n"
        "                              (default: ks936-settings-DATE-TIME.ini in the current\n"
        "                              folder).\n"
        "  --boot-wait SECONDS         flash --keep-settings: how long to wait for the device\n"
        "                              to answer after the update (default 60). It is tried\n"
        "                              once a second (a try that gets no answer is a \"Read\n"
        "                              data\" of up to about 40 seconds), a COM name looked\n"
        "                              up again each time.\n"
        "  --server HOST[:PORT]        aprsis: log in to HOST (on PORT, 14580 if none is\n"
        "                              given) instead of the settings' Server.\n"
        "  -v, --verbose               Copy the window's status log to standard error.\n"
        "  --trace FILE                Any command: write a log of every byte sent to the\n"
        "                              device and received from it to FILE when the command\n"
        "                              ends (text lines as text with control characters\n"
        "                              shown, loader frames as hex with their block number,\n"
        "                              noise collapsed), with a header naming the program,\n"
        "                              the port and the time. The WiFi password shows as\n"
        "                              <hidden>; the APRS-IS passcode stays. An existing FILE\n"
        "                              is replaced whole once the log is written, a device or\n"
        "                              FIFO written into.\n"
        "  --trace-secrets             With --trace: keep the WiFi password in the log.\n"
        "  -h, --help                  Show this help and exit.\n"
        "  --version                   Show the version and exit.\n"
        "\n"
        "Data goes to standard output; messages, the window's message boxes and progress go\n"
        "to standard error. Progress is a bar on a terminal and plain lines otherwise. Text\n"
        "from a device or a file shows its control characters by name (<ESC>).\n"
        "\n"
        "Exit status:\n"
        "  0  success\n"
        "  1  the device did not answer or did not acknowledge (or the update failed);\n"
        "     check: at least one warning (notes alone give 0); diff: the settings differ;\n"
        "     write --strict: the file has a warning, and nothing was sent;\n"
        "     aprsis: unverified, or the filter refused\n"
        "  2  usage error, or a file that cannot be read or written\n"
        "  3  the port could not be opened; aprsis: the server was not reached\n"
        "\n"
        "doctor exits with 0 when every port it checked looks usable and 1 when it found a\n"
        "problem.\n");
    // Both texts are put in with one arg call, so nothing inserted for %1 is scanned again for %2.
    return text.arg(QLatin1String(portsHelp), QLatin1String(portHelp));
}

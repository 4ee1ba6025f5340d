#pragma once

#include "app/setupvalues.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

class Form1;

// The set-up assistant's choices, without widgets: from what a new owner knows (what the
// station is for, the callsign, where it stands, the network) to every settings value, as
// the window shows them. The assistant's pages only ask and show; the command line's
// "setup" asks its options; both get their values here.
namespace Aprs {

enum class StationRole
{
    Gateway,            // an internet gateway that gates both ways
    ReceiveOnlyGateway, // an internet gateway that only passes what it hears to the internet
    CarTracker,
    FootTracker,
    Digipeater,
    WeatherStation,
};

// What a role decides. One row per role: the assistant's list, its summary and the
// command line's --role all read it.
struct RoleChoice
{
    StationRole role;
    const char *key;         // the command line's name: "igate"
    const char *name;        // English; roleName() gives it translated
    const char *description; // English; roleDescription() gives it translated
    int ssid;
    QChar symbolTable; // as a report writes it: an overlay in place of '\\' ("I&")
    QChar symbolCode;
    const char *path;   // an item of the "Path" list
    bool digi;          // "DIGI" ticked: the station repeats what it hears
    const char *alias;  // an item of the "Alias" list, or nullptr: left as it is
    const char *filter; // the APRS-IS filter, or nullptr: left as it is
};

const QList<RoleChoice> &stationRoles();
const RoleChoice &roleChoice(StationRole role);
// The role with this command-line name, or nullptr.
const RoleChoice *roleByKey(const QString &key);
QString roleName(const RoleChoice &choice);
QString roleDescription(const RoleChoice &choice);

// A part of the world as the assistant picks its APRS channel and server: the usual
// channel where one is known, and the regional APRS-IS server.
struct StationRegion
{
    const char *name;     // English; regionName() gives it translated
    int channelKilohertz; // 0: no usual channel is known there
    const char *server;   // "asia.aprs2.net", or "rotate.aprs2.net"
};

const QList<StationRegion> &stationRegions();
QString regionName(const StationRegion &region);
// The index in stationRegions() of the region a point lies in (decimal degrees, north and
// east positive); the last region, "Elsewhere", for a point outside all of them. Borders
// are drawn as boxes: good enough for a first guess that the user can change.
int regionAt(double latitude, double longitude);

// What the user answered.
struct StationAnswers
{
    StationRole role = StationRole::Gateway;
    QString callsign; // without SSID; written in capitals
    double latitude = 0;
    double longitude = 0;
    int ambiguity = 0; // 0 to 4 rightmost digits blanked
    // The region, an index in stationRegions(); -1: the one the position lies in.
    int region = -1;
    // "144.3900"; empty: the region's usual channel (a region without one needs it).
    QString frequency;
    // The APRS-IS server; empty: the region's.
    QString server;
    bool staticAddress = false;
    // With a static address: four each of address, mask, gateway, name server.
    std::array<QString, 16> addressOctets;
    // Sent with "Apply" only when the name is given.
    QString wifiName;
    QString wifiPassword;
};

// Every settings value once the answers are in.
struct StationSetup
{
    SetupValues values;
    QString wifiName; // empty: the WiFi boxes are left as they are
    QString wifiPassword;
    // The designer names of the controls the answers decide ("Text4", "Combo5", ...,
    // "Text34" when a WiFi name is given), in the window's order.
    QStringList decided;
};

// The settings of a station: the answers decide the callsign, SSID, passcode, position,
// server, frequency, path, DIGI, the address mode and, with some roles, the alias and the
// filter; every other field keeps what `current` holds, or gets its default when it is
// blank there (a window that has not read a device yet). A callsign of letters and digits
// gets its own passcode.
StationSetup setUpStation(const StationAnswers &answers, const SetupValues &current);

// What "Default" puts into the settings fields.
SetupValues defaultSettings();

// The region's usual channel as the "Tx/Rx" field writes it ("144.3900"), or empty.
QString regionFrequency(const StationRegion &region);
// The position report of the answers' place and role: "!3954.25NI11624.44E&".
QString stationPosition(const StationAnswers &answers);

// A callsign a device has from the factory: "NOCALL", "N0CALL", or none at all.
bool isFactoryCallsign(const QString &callsign);

// What the name and password of a WiFi network cannot hold: the device splits the name
// at a comma, and the line carries one byte per character. Empty when both can go.
QString wifiProblem(const QString &name, const QString &password, int maxLength);

// One settings field as the assistant changes it, for its summary: the field as the
// window labels it, its value now and after, and whether the answers decide it.
struct SetupChange
{
    QStringList controls; // designer names: one, or the four boxes of an address row
    QString caption;
    QString now;
    QString after;
    bool decided = false;

    bool changes() const { return now != after; }
};

// The fields the assistant decides or changes, in the window's order; an address row is
// one entry with its four boxes joined by dots, and the WiFi boxes follow when a name is
// given.
QList<SetupChange> setupChanges(const Form1 &form, const StationSetup &setup);

// Puts the settings into the window's fields as the user would type and pick them (see
// SettingsTable::enter), the WiFi name and password too when given, and enables "Write
// data", as "Default" and "Load file" do: the window holds a whole configuration.
// Nothing is sent.
void enterStation(Form1 &form, const StationSetup &setup);

} // namespace Aprs

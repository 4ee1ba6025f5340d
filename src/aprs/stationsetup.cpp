/*
 * Turns the answers of a station setup into a whole set of settings. The role table supplies the
 * SSID, symbol, path, digipeating, alias and filter. The region, taken from the answers or found
 * from the position through the area boxes, supplies the server and the usual frequency.
 * setUpStation starts from the current values, fills blank fields with each control's default,
 * writes what the answers decide and lists the decided controls in window order. setupChanges then
 * compares those values with what the form shows, and enterStation writes the differing ones into
 * the form. wifiProblem checks a WiFi name and password before they are sent.
 */
#include "aprs/stationsetup.h"

#include "aprs/aprstext.h"

#include "app/form1.h"
#include "app/settingsfields.h"
#include "app/settingstable.h"
#include "aprs/fieldhelpers.h"
#include "aprs/passcode.h"
#include "aprs/position.h"
#include "protocol/devicecommands.h"

#include <QCoreApplication>

#include <algorithm>
#include <utility>

namespace Aprs {

namespace {

using R = StationRole;

// The SSIDs, symbols and paths are the usual ones on the air: 10 and an overlaid "&" for
// a gateway, 9 and a car for a car, 7 and a walker for a handheld, 13 and "_" for weather.
// A digipeater takes 1, the usual SSID of a station's second fixed station, and answers
// WIDE1-1 only, as a fill-in digipeater does: a wide-area one, on a hill, also answers
// WIDE2. A fixed station asks for two hops, a mobile one for one; a gateway that only
// receives sends nothing on the air, so it asks for none. A two-way gateway's filter
// takes what the internet has from stations within 50 km of its own position.
const QList<RoleChoice> &roleTable()
{
    // Each row holds the role, its key, name, description, SSID, symbol table, symbol code, path,
    // digipeating flag, alias and filter. The gateways' 'I' and 'R' are overlays written in the
    // table's place. The table is built once, and the functions below return references into it.
    static const QList<RoleChoice> roles = {
        {R::Gateway, "igate", QT_TRANSLATE_NOOP("StationRoles", "Internet gateway, two-way"),
         QT_TRANSLATE_NOOP("StationRoles",
                           "Passes what it hears on the air to the internet, and messages "
                           "from the internet to stations nearby."),
         10, QLatin1Char('I'), QLatin1Char('&'), "WIDE1-1WIDE2-1", false, nullptr, "m/50"},
        {R::ReceiveOnlyGateway, "igate-rx",
         QT_TRANSLATE_NOOP("StationRoles", "Internet gateway, receive only"),
         QT_TRANSLATE_NOOP("StationRoles",
                           "Passes what it hears on the air to the internet; sends nothing "
                           "from the internet on the air."),
         10, QLatin1Char('R'), QLatin1Char('&'), "None", false, nullptr, nullptr},
        {R::CarTracker, "car", QT_TRANSLATE_NOOP("StationRoles", "Tracker in a car"),
         QT_TRANSLATE_NOOP("StationRoles", "Sends its position from a vehicle."), 9,
         QLatin1Char('/'), QLatin1Char('>'), "WIDE1-1", false, nullptr, nullptr},
        {R::FootTracker, "foot", QT_TRANSLATE_NOOP("StationRoles", "Tracker on foot"),
         QT_TRANSLATE_NOOP("StationRoles", "Sends its position while you walk or hike."), 7,
         QLatin1Char('/'), QLatin1Char('['), "WIDE1-1", false, nullptr, nullptr},
        {R::Digipeater, "digipeater", QT_TRANSLATE_NOOP("StationRoles", "Digipeater"),
         QT_TRANSLATE_NOOP("StationRoles",
                           "Repeats what it hears once, for stations nearby that no other "
                           "station hears (it answers WIDE1-1)."),
         1, QLatin1Char('/'), QLatin1Char('#'), "WIDE1-1WIDE2-1", true, "WIDE1", nullptr},
        {R::WeatherStation, "weather", QT_TRANSLATE_NOOP("StationRoles", "Weather station"),
         QT_TRANSLATE_NOOP("StationRoles", "A fixed station that sends weather reports."), 13,
         QLatin1Char('/'), QLatin1Char('_'), "WIDE1-1WIDE2-1", false, nullptr, nullptr},
    };
    return roles;
}

// These values are positions in stationRegions(), so both lists must keep the same order.
enum RegionIndex
{
    NorthAmerica,
    Brazil,
    SouthAmerica,
    EuropeAfrica,
    China,
    Japan,
    Asia,
    Australia,
    NewZealand,
    Elsewhere,
};

// A box of latitudes and longitudes in a region. Boxes are tried in order and the first
// that holds the point wins, so a small box goes before the larger one it cuts out of.
struct Area
{
    // Bounds are in degrees, with south and west negative, and regionAt treats all four as
    // inclusive.
    double south;
    double north;
    double west;
    double east;
    RegionIndex region;
};

// Order decides overlaps. A point at 40N 127E lies in both the Korea box and China's northeast
// box, and is Asia because Korea comes first. At 10.5S 130E, Australia comes before the last Asia
// box that also holds it.
const Area areas[] = {
    {-48, -34, 165, 180, NewZealand},
    {-44, -10, 112, 155, Australia},
    // Japan's islands, leaving Korea and the Russian coast out.
    {30, 41.6, 129.5, 142.1, Japan},
    {41.3, 45.6, 139.3, 146, Japan},
    {24, 30, 122.9, 131.5, Japan},
    // Korea and Mongolia, cut out of China's boxes.
    {33, 43, 124.2, 130.7, Asia},
    {41.5, 50.2, 87.7, 119.9, Asia},
    // China: the east, the northeast, Xinjiang, Tibet and Hainan.
    {21.5, 42, 97.5, 122.5, China},
    {38, 53.6, 115, 131.3, China},
    {35.5, 45, 79, 97.5, China},
    {28.2, 35.5, 79, 97.5, China},
    {18, 21.5, 108, 111.5, China},
    // Europe, Africa, the Middle East, Russia and Central Asia.
    {34, 72, -32, 45, EuropeAfrica},
    {41, 78, 45, 180, EuropeAfrica},
    {-35, 37.5, -26, 32, EuropeAfrica},
    {22, 31.7, 25, 34.9, EuropeAfrica},
    {12, 22, 32, 38.6, EuropeAfrica},
    {-35, 12, 32, 52, EuropeAfrica},
    {12, 42, 34, 63, EuropeAfrica},
    // North and Central America, the Caribbean and Hawaii.
    {14, 84, -170, -50, NorthAmerica},
    {7, 14, -92, -77, NorthAmerica},
    // Brazil, then the rest of South America.
    {-33.8, 5.3, -57.5, -34.7, Brazil},
    {-10, 2.3, -70, -57.5, Brazil},
    {-56, 13, -82, -34, SouthAmerica},
    {-11, 55, 60, 150, Asia},
};

QString defaultOf(const SettingsTable::FieldControl &control)
{
    // A control whose default is its first list item takes that item; any other control takes its
    // default text, or an empty string when it has none.
    if (control.defaultIsFirstItem)
        return control.items().at(0);
    return control.defaultValue ? QString::fromLatin1(control.defaultValue) : QString();
}

QString boxName(int octet)
{
    // Octet 0 is "Text13" and octet 15 is "Text28", so the sixteen boxes are numbered
    // consecutively.
    return QStringLiteral("Text%1").arg(13 + octet);
}

} // namespace

const QList<RoleChoice> &stationRoles()
{
    return roleTable();
}

const RoleChoice &roleChoice(StationRole role)
{
    for (const RoleChoice &choice : roleTable()) {
        if (choice.role == role)
            return choice;
    }
    // An unknown role falls back to the first row, the two-way gateway, so a caller always gets a
    // row.
    return roleTable().constFirst();
}

const RoleChoice *roleByKey(const QString &key)
{
    for (const RoleChoice &choice : roleTable()) {
        // Keys are compared exactly, with case; an unknown key gives null.
        if (key == QLatin1String(choice.key))
            return &choice;
    }
    return nullptr;
}

QString roleName(const RoleChoice &choice)
{
    // The table keeps untranslated strings marked with QT_TRANSLATE_NOOP, so translation happens
    // on each call in the matching context.
    return QCoreApplication::translate("StationRoles", choice.name);
}

QString roleDescription(const RoleChoice &choice)
{
    return QCoreApplication::translate("StationRoles", choice.description);
}

const QList<StationRegion> &stationRegions()
{
    // In RegionIndex order. The channels are the usual ones (see usualChannels()).
    static const QList<StationRegion> regions = {
        {QT_TRANSLATE_NOOP("StationRegions", "North America"), 144390, "noam.aprs2.net"},
        {QT_TRANSLATE_NOOP("StationRegions", "Brazil"), 145570, "soam.aprs2.net"},
        {QT_TRANSLATE_NOOP("StationRegions", "South America, elsewhere"), 0, "soam.aprs2.net"},
        {QT_TRANSLATE_NOOP("StationRegions", "Europe, Africa, the Middle East and Russia"), 144800,
         "euro.aprs2.net"},
        {QT_TRANSLATE_NOOP("StationRegions", "China"), 144640, "asia.aprs2.net"},
        {QT_TRANSLATE_NOOP("StationRegions", "Japan"), 144660, "asia.aprs2.net"},
        {QT_TRANSLATE_NOOP("StationRegions", "Asia, elsewhere"), 0, "asia.aprs2.net"},
        {QT_TRANSLATE_NOOP("StationRegions", "Australia"), 145175, "aunz.aprs2.net"},
        {QT_TRANSLATE_NOOP("StationRegions", "New Zealand"), 144575, "aunz.aprs2.net"},
        {QT_TRANSLATE_NOOP("StationRegions", "Elsewhere"), 0, "rotate.aprs2.net"},
    };
    return regions;
}

QString regionName(const StationRegion &region)
{
    return QCoreApplication::translate("StationRegions", region.name);
}

int regionAt(double latitude, double longitude)
{
    // The first box holding the point decides, for example 40S 174E gives NewZealand and 0, 0
    // gives EuropeAfrica. A point in no box is Elsewhere.
    for (const Area &area : areas) {
        if (latitude >= area.south && latitude <= area.north && longitude >= area.west &&
            longitude <= area.east)
            return area.region;
    }
    return Elsewhere;
}

QString regionFrequency(const StationRegion &region)
{
    if (region.channelKilohertz == 0)
        return QString();
    // The channel is written through channelFieldText under the region's untranslated name.
    return channelFieldText(Channel{region.channelKilohertz, region.name});
}

QString stationPosition(const StationAnswers &answers)
{
    // The report is built only from the position, the role's symbol and the ambiguity: data type
    // '!', no extension and no comment.
    const RoleChoice &role = roleChoice(answers.role);
    PositionReport report;
    report.dataType = QLatin1Char('!');
    report.latitude = reportAngle(answers.latitude, Axis::Latitude);
    report.longitude = reportAngle(answers.longitude, Axis::Longitude);
    report.symbolTable = role.symbolTable;
    report.symbolCode = role.symbolCode;
    // Ambiguity is limited to 0 to 4, as buildPosition does.
    report.ambiguity = std::clamp(answers.ambiguity, 0, 4);
    return positionText(report);
}

SetupValues defaultSettings()
{
    SetupValues values;
    for (const SettingsTable::SettingsField &field : SettingsTable::fields()) {
        for (const SettingsTable::FieldControl &control : field.controls) {
            // Controls without a store function take no part in the defaults.
            if (control.store)
                control.store(values, defaultOf(control));
        }
    }
    return values;
}

StationSetup setUpStation(const StationAnswers &answers, const SetupValues &current)
{
    StationSetup setup;
    SetupValues &values = setup.values;
    // Starting from the current values keeps every field the answers do not decide.
    values = current;
    // A blank field gets its default: a window that has read nothing yet still makes a
    // whole configuration.
    const SetupValues defaults = defaultSettings();
    for (const SettingsTable::SettingsField &field : SettingsTable::fields()) {
        for (const SettingsTable::FieldControl &control : field.controls) {
            // Only a field that is blank after trimming is filled; any other value, even a wrong
            // one, is kept.
            if (control.store && control.stored(values).trimmed().isEmpty())
                control.store(values, control.stored(defaults));
        }
    }

    const RoleChoice &role = roleChoice(answers.role);
    // A valid region index from the answers wins; an out-of-range one, such as -1, means the
    // region is found from the position.
    const int regionIndex = answers.region >= 0 && answers.region < stationRegions().size()
                                ? answers.region
                                : regionAt(answers.latitude, answers.longitude);
    const StationRegion &region = stationRegions().at(regionIndex);
    const QStringList addressModes = SettingsFields::addressModeItems();

    // The callsign is trimmed and upper-cased before the passcode is computed from it, so the
    // passcode matches the callsign as written.
    values.callsign = answers.callsign.trimmed().toUpper();
    values.ssid = QString::number(role.ssid);
    values.passcode = QString::number(passcode(values.callsign));
    // Item 1 of the address modes is taken for a static address and item 0 otherwise.
    values.addressMode = addressModes.at(answers.staticAddress ? 1 : 0);
    // Without a static address the current octets stay as they were.
    if (answers.staticAddress)
        values.addressOctets = answers.addressOctets;
    values.position = stationPosition(answers);
    values.server = answers.server.isEmpty() ? QString::fromLatin1(region.server) : answers.server;
    // Roles without a filter, and likewise without an alias or a frequency, leave the current
    // value in place.
    if (role.filter)
        values.filter = QString::fromLatin1(role.filter);
    const QString frequency =
        answers.frequency.isEmpty() ? regionFrequency(region) : answers.frequency;
    if (!frequency.isEmpty())
        values.frequency = frequency;
    values.digi = role.digi ? 1 : 0;
    values.path = QString::fromLatin1(role.path);
    if (role.alias)
        values.alias = QString::fromLatin1(role.alias);

    // In the window's order.
    setup.decided = QStringList{QStringLiteral("Text4"), QStringLiteral("Combo5"),
                                QStringLiteral("Text5"), QStringLiteral("Combo2")};
    // The sixteen octet boxes, Text13 to Text28, are decided only with a static address, matching
    // the octets written above.
    if (answers.staticAddress) {
        for (int octet = 0; octet < 16; ++octet)
            setup.decided << boxName(octet);
    }
    setup.decided << QStringLiteral("Text8") << QStringLiteral("Combo3");
    // Each conditional name here follows the same test as the matching value write above, so
    // `decided` names exactly the controls the answers set.
    if (role.filter)
        setup.decided << QStringLiteral("Text11");
    if (!frequency.isEmpty())
        setup.decided << QStringLiteral("Text31");
    setup.decided << QStringLiteral("Check1") << QStringLiteral("Combo7");
    if (role.alias)
        setup.decided << QStringLiteral("Combo8");
    // WiFi settings are kept outside `values`, and only when a name is given; the password goes
    // with it even if it is empty.
    if (!answers.wifiName.isEmpty()) {
        setup.wifiName = answers.wifiName;
        setup.wifiPassword = answers.wifiPassword;
        setup.decided << QStringLiteral("Text34") << QStringLiteral("Text33");
    }
    return setup;
}

bool isFactoryCallsign(const QString &callsign)
{
    const QString text = callsign.trimmed().toUpper();
    // Case and surrounding spaces are ignored, so " nocall " counts, and so does an empty
    // callsign.
    return text.isEmpty() || text == QLatin1String("NOCALL") || text == QLatin1String("N0CALL");
}

QString wifiProblem(const QString &name, const QString &password, int maxLength)
{
    // The comma is checked before the lengths, so it is the reported problem even when the name is
    // also too long.
    if (name.contains(QLatin1Char(',')))
        return tr("The WiFi name cannot hold a comma: the device would cut the name there");
    // The name is checked before the password, each first for length and then character by
    // character, and the first problem found is returned. A maxLength of 0 or less means no length
    // limit.
    const struct
    {
        const QString &text;
        const char *tooLong;
    } values[] = {
        {name, QT_TRANSLATE_NOOP("Aprs", "The WiFi name takes at most %1 characters")},
        {password, QT_TRANSLATE_NOOP("Aprs", "The WiFi password takes at most %1 characters")}};
    for (const auto &value : values) {
        if (maxLength > 0 && value.text.size() > maxLength)
            return tr(value.tooLong).arg(maxLength);
        for (const QChar c : value.text) {
            // The message names the first character that fails.
            if (!DeviceCommands::isCarriedAsIs(c.unicode()))
                return tr("\"%1\" cannot go over the serial line").arg(c);
        }
    }
    return QString();
}

QList<SetupChange> setupChanges(const Form1 &form, const StationSetup &setup)
{
    QList<SetupChange> changes;
    for (const SettingsTable::SettingsField &field : SettingsTable::fields()) {
        if (field.octets) {
            SetupChange row;
            QStringList now;
            QStringList after;
            for (const SettingsTable::FieldControl &control : field.controls) {
                row.controls << control.control(form).name();
                now << control.shown(form);
                after << control.stored(setup.values);
                row.decided = row.decided || setup.decided.contains(row.controls.constLast());
            }
            row.caption = SettingsTable::caption(form, field);
            row.now = now.join(QLatin1Char('.'));
            row.after = after.join(QLatin1Char('.'));
            // A row is listed when the setup decided it, even if unchanged, or when its values
            // differ.
            if (row.decided || row.changes())
                changes << row;
            continue;
        }
        for (const SettingsTable::FieldControl &control : field.controls) {
            // Controls without a stored value cannot be compared and are skipped.
            if (!control.stored)
                continue;
            const QString name = control.control(form).name();
            const SetupChange row{{name},
                                  SettingsTable::controlCaption(form, name),
                                  control.shown(form),
                                  control.stored(setup.values),
                                  setup.decided.contains(name)};
            if (row.decided || row.changes())
                changes << row;
        }
    }
    // The WiFi rows come last and are always decided; they compare the boxes' text with the
    // setup's values.
    if (!setup.wifiName.isEmpty()) {
        changes << SetupChange{{form.Text34.name()},
                               form.LabelSsid.caption(),
                               form.Text34.text(),
                               setup.wifiName,
                               true};
        changes << SetupChange{{form.Text33.name()},
                               form.LabelWifiPass.caption(),
                               form.Text33.text(),
                               setup.wifiPassword,
                               true};
    }
    return changes;
}

void enterStation(Form1 &form, const StationSetup &setup)
{
    for (const SettingsTable::SettingsField &field : SettingsTable::fields()) {
        for (const SettingsTable::FieldControl &control : field.controls) {
            if (!control.stored)
                continue;
            const QString value = control.stored(setup.values);
            // Only values that differ from what the form shows are entered.
            if (value != control.shown(form))
                SettingsTable::enter(form, control.control(form).name(), value);
        }
    }
    if (!setup.wifiName.isEmpty()) {
        for (const auto &[box, value] :
             {std::pair{&form.Text34, setup.wifiName}, std::pair{&form.Text33, setup.wifiPassword}})
            box->setText(box->maxLength() > 0 ? value.left(box->maxLength()) : value);
    }
    form.Command7.setEnabled(true);
}

} // namespace Aprs

/*
 * Turns the setup command's options into the assistant's answers, checking them in turn: role,
 * callsign, latitude and longitude, frequency, then the WiFi password. The first option that fails
 * prints one message of the form setup: option "value": reason and yields nothing, so later
 * options go unchecked. setupDescription formats one line from the setup's values and the
 * lower-cased role name.
 */
#include "cli/setupcommand.h"

#include "aprs/checks.h"
#include "aprs/coordinates.h"
#include "cli/console.h"
#include "cli/wifipassword.h"

#include <QStringList>

namespace {

// The first warning the checks find, or nothing.
std::optional<QString> firstWarning(const QList<Aprs::Finding> &findings)
{
    // Findings that are not warnings are passed over, and only the text of the first warning is
    // reported.
    for (const Aprs::Finding &finding : findings) {
        if (finding.severity == Aprs::Finding::Severity::Warning)
            return finding.text;
    }
    return std::nullopt;
}

bool refuse(const QString &option, const QString &value, const QString &why)
{
    Console::message(QStringLiteral("setup: %1 \"%2\": %3").arg(option, value, why));
    return false;
}

} // namespace

std::optional<Aprs::StationAnswers> setupAnswers(const CliRequest &request)
{
    Aprs::StationAnswers answers;
    const Aprs::RoleChoice *role = Aprs::roleByKey(request.role);
    if (!role) {
        // An unknown role key lists every valid key, in stationRoles order, in the message.
        QStringList keys;
        for (const Aprs::RoleChoice &choice : Aprs::stationRoles())
            keys << QLatin1String(choice.key);
        refuse(QStringLiteral("--role"), request.role,
               QStringLiteral("not a role; the roles are %1").arg(keys.join(QStringLiteral(", "))));
        return std::nullopt;
    }
    answers.role = role->role;

    // Trimmed and upper-cased before the check, so " bg7zdq " is checked as "BG7ZDQ". The message
    // still quotes the value as it was given.
    answers.callsign = request.callsign.trimmed().toUpper();
    if (const std::optional<QString> problem =
            firstWarning(Aprs::checkCallsign(answers.callsign))) {
        refuse(QStringLiteral("--callsign"), request.callsign, *problem);
        return std::nullopt;
    }

    // References bind each option's text and its answer field, so one loop parses both axes and
    // writes straight into answers.
    const struct
    {
        const char *option;
        const QString &text;
        Aprs::Axis axis;
        double &degrees;
    } angles[] = {{"--lat", request.latitude, Aprs::Axis::Latitude, answers.latitude},
                  {"--lon", request.longitude, Aprs::Axis::Longitude, answers.longitude}};
    // Latitude is parsed before longitude; the first one that fails stops the loop with
    // parseAngle's own reason.
    for (const auto &angle : angles) {
        QString problem;
        const std::optional<double> degrees = Aprs::parseAngle(angle.text, angle.axis, &problem);
        if (!degrees) {
            refuse(QLatin1String(angle.option), angle.text, problem);
            return std::nullopt;
        }
        angle.degrees = *degrees;
    }

    answers.frequency = request.frequency.trimmed();
    // A given frequency must pass the checks. An empty one stays empty here, and the parsed
    // position only has to fall in a region with a known channel.
    if (!answers.frequency.isEmpty()) {
        if (const std::optional<QString> problem =
                firstWarning(Aprs::checkFrequency(answers.frequency))) {
            refuse(QStringLiteral("--freq"), request.frequency, *problem);
            return std::nullopt;
        }
    } else {
        const Aprs::StationRegion &region =
            Aprs::stationRegions().at(Aprs::regionAt(answers.latitude, answers.longitude));
        // A region whose channelKilohertz is 0 knows no channel, so the user must pass --freq.
        if (region.channelKilohertz == 0) {
            Console::message(QStringLiteral("setup: no usual APRS channel is known at %1, %2 "
                                            "(%3): give the one used there with --freq MHz")
                                 .arg(answers.latitude)
                                 .arg(answers.longitude)
                                 .arg(QLatin1String(region.name)));
            return std::nullopt;
        }
    }

    answers.wifiName = request.ssid;
    // The password is sought only when an SSID is given. Otherwise wifiPassword is left as
    // default-constructed.
    if (!request.ssid.isEmpty() &&
        !wifiPassword(request, QStringLiteral("setup"), &answers.wifiPassword))
        return std::nullopt;
    return answers;
}

QString setupDescription(const Aprs::StationSetup &setup, const Aprs::StationAnswers &answers)
{
    const SetupValues &values = setup.values;
    return QStringLiteral("setup: %1-%2, %3, at %4, %5 MHz, %6")
        .arg(values.callsign, values.ssid,
             QString::fromLatin1(Aprs::roleChoice(answers.role).name).toLower(), values.position,
             values.frequency, values.server);
}

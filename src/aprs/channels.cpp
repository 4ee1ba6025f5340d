/*
 * Holds a fixed table of usual 2 m APRS channels, each in kilohertz with an English region name
 * marked for translation. Turns an entry into a megahertz text, a translated region, or both;
 * channelAt maps a frequency in MHz back to an entry.
 */
#include "aprs/channels.h"

#include <QCoreApplication>

#include <cmath>

namespace Aprs {

const QList<Channel> &usualChannels()
{
    static const QList<Channel> channels = {
        {144390, QT_TRANSLATE_NOOP("AprsChannels", "North America")},
        {144800, QT_TRANSLATE_NOOP("AprsChannels", "Europe, Africa and Russia")},
        {144640, QT_TRANSLATE_NOOP("AprsChannels", "China")},
        {144660, QT_TRANSLATE_NOOP("AprsChannels", "Japan")},
        {145175, QT_TRANSLATE_NOOP("AprsChannels", "Australia")},
        {144575, QT_TRANSLATE_NOOP("AprsChannels", "New Zealand")},
        {145570, QT_TRANSLATE_NOOP("AprsChannels", "Brazil")},
    };
    return channels;
}

QString channelRegion(const Channel &channel)
{
    return QCoreApplication::translate("AprsChannels", channel.region);
}

QString channelMegahertz(const Channel &channel)
{
    // Three decimals keep every kilohertz: 145175 kHz gives "145.175".
    return QString::number(channel.kilohertz / 1000.0, 'f', 3);
}

QString channelDescription(const Channel &channel)
{
    return QCoreApplication::translate("AprsChannels", "%1 %2")
        .arg(channelMegahertz(channel), channelRegion(channel));
}

std::optional<Channel> channelAt(double megahertz)
{
    for (const Channel &channel : usualChannels()) {
        // Compared in kilohertz, so the half-kilohertz window absorbs rounding. 144.3904 matches
        // 144390 and 144.391 does not.
        if (std::fabs(megahertz * 1000.0 - channel.kilohertz) < 0.5)
            return channel;
    }
    return std::nullopt;
}

} // namespace Aprs

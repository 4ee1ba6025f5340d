/*
 * Relays a firmware update's progress to the console. The constructor connects the form's
 * FirmwareUpdate loader-wait and progress signals to private slots, which build a line and pass it
 * to show. In bar mode each line is redrawn over the last one, and a kept line is ended so that
 * the next starts below it. Otherwise each line is written whole, and block progress is thinned to
 * one line per tenth. The destructor ends any progress line still open.
 */
#include "cli/flashprogress.h"

#include "app/form1.h"
#include "cli/console.h"
#include "firmware/firmwareimage.h"
#include "firmware/firmwareupdate.h"

namespace {

// Characters in the drawn bar, split between '#' for blocks sent and '-' for blocks left.
constexpr int barWidth = 30;

} // namespace

FlashProgress::FlashProgress(Form1 &form, bool drawBar, QObject *parent)
    : QObject(parent), m_drawBar(drawBar)
{
    connect(&form.firmware(), &FirmwareUpdate::loaderWaitTicked, this,
            &FlashProgress::loaderWaitTicked);
    connect(&form.firmware(), &FirmwareUpdate::progress, this, &FlashProgress::blocksSent);
    // Kept, so the loader wait's redrawn counter starts on a line of its own instead of over this
    // one.
    show(QStringLiteral("resetting the device and restarting it into its loader"), true);
}

FlashProgress::~FlashProgress()
{
    Console::endProgressLine();
}

void FlashProgress::loaderWaitTicked(int tick, int lastTick)
{
    // In bar mode the ticks redraw one line; in plain mode each tick stays as its own line.
    show(QStringLiteral("waiting for the loader %1/%2").arg(tick).arg(lastTick), !m_drawBar);
}

void FlashProgress::blocksSent(int sent, int total)
{
    if (sent <= 0 || total <= 0)
        return; // no transfer runs
    const int percent = FirmwareImage::progressPercent(sent, total);
    if (m_drawBar) {
        // Integer share of the bar: with 7 of 28 blocks sent, 7*30/28 = 7 characters are filled
        // and 23 are left as '-'.
        const int filled = sent * barWidth / total;
        show(QStringLiteral("[%1%2] %3% %4/%5 blocks")
                 .arg(QString(filled, QLatin1Char('#')),
                      QString(barWidth - filled, QLatin1Char('-')))
                 .arg(percent, 3)
                 .arg(sent)
                 .arg(total),
             false);
        return;
    }
    // m_lastTenth starts at -1, so the first call prints even at 0%, and after that a line appears
    // only when percent crosses into a new tenth (9% to 10%, and so on).
    const int tenth = percent / 10;
    if (tenth == m_lastTenth)
        return;
    m_lastTenth = tenth;
    show(QStringLiteral("%1% %2/%3 blocks").arg(percent).arg(sent).arg(total), true);
}

void FlashProgress::show(const QString &text, bool keep)
{
    const QString line = QStringLiteral("flash: ") + text;
    if (m_drawBar) {
        // Over the line drawn before, clearing what a longer earlier text left.
        Console::redrawProgress(line);
        if (keep)
            Console::endProgressLine();
        return;
    }
    Console::progress(line + QLatin1Char('\n'));
}

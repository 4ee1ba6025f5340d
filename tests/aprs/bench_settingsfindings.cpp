// Not a test: what the window pays per pass in which a settings field changed, checking
// the settings it shows again (the fields read through the settings table, then the
// checks), and what the table costs the save and the dispatcher.

#include "aprs/settingsfindings.h"
#include "formfixture.h"
#include "setupfile/setupfileformat.h"
#include "setupfile/shownsettings.h"

#include <QElapsedTimer>

#include <cstdio>
#include <functional>

namespace {

void measure(const char *name, int calls, const std::function<void(int)> &call)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < calls; ++i)
        call(i);
    std::printf("%-46s %8.2f us per call\n", name, timer.nsecsElapsed() / 1000.0 / calls);
}

} // namespace

int main()
{
    FormFixture fx;
    Form1 &form = fx.create();
    form.Command0.click();
    Aprs::SettingsFindings findings(form);
    constexpr int calls = 20000;

    measure("shownSettings() through the table", calls,
            [&](int) { (void)shownSettings(form).callsign.size(); });
    measure("setup-file lines of the shown settings", calls,
            [&](int) { (void)SetupFileFormat::lines(shownSettings(form)).size(); });
    measure("findings checked again after a keystroke", calls, [&](int i) {
        form.Text4.setText(i % 2 ? QStringLiteral("BG7ZDQ") : QStringLiteral("NOCALL"));
        fx.loop.advanceBy(0);
    });
    measure("a device line through the dispatcher", calls, [&](int i) {
        form.sRxLine = i % 2 ? QStringLiteral("POSITION:!3035.00N/11417.00ErPHG1010")
                             : QStringLiteral("MASK:255,255,255,0");
        form.peizhi();
    });
    return findings.findings().isEmpty() ? 1 : 0;
}

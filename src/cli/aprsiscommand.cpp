/*
 * Runs the APRS-IS login test for the command line. It builds the login from the settings and
 * points it at --server when one was given. A local event loop runs the test while every
 * stateChanged prints its step to standard error. Afterwards it prints the summary, the filter
 * line when there is one, and the details, then maps the outcome to an exit status.
 */
#include "cli/aprsiscommand.h"

#include "aprs/aprsislogin.h"
#include "aprs/loginreport.h"
#include "cli/console.h"

#include <QEventLoop>

ExitStatus loginTest(const CliRequest &request, const SetupValues &values)
{
    QString problem;
    std::optional<Aprs::LoginRequest> login = Aprs::loginRequestFor(values, &problem);
    if (!login) {
        Console::message(QStringLiteral("aprsis: cannot test the login: %1").arg(problem));
        return ExitStatus::UsageError;
    }
    // The result of readServer is not looked at here, because CliCommandLine::parse has already
    // refused a --server that readServer cannot read.
    if (!request.server.isEmpty())
        Aprs::readServer(request.server, &login->host, &login->port);

    Aprs::AprsIsLogin test;
    QObject::connect(&test, &Aprs::AprsIsLogin::stateChanged, [&](Aprs::AprsIsLogin::State state) {
        const QString step = Aprs::loginStateText(state, test.request(), test.address());
        if (!step.isEmpty())
            Console::progress(QStringLiteral("aprsis: %1\n").arg(step));
    });
    // The test ends by itself within its time limit, whatever the server does.
    QEventLoop loop;
    QObject::connect(&test, &Aprs::AprsIsLogin::finished, &loop, &QEventLoop::quit);
    test.start(*login);
    // The loop runs only while the test is still running after start, so a test that ended at
    // once, with finished already emitted, cannot leave exec waiting.
    if (test.isRunning())
        loop.exec();

    const Aprs::LoginOutcome &outcome = test.outcome();
    QStringList lines{Aprs::loginSummary(*login, outcome)};
    const QString filter = Aprs::filterSummary(*login, outcome);
    if (!filter.isEmpty())
        lines << filter;
    lines << Aprs::loginDetails(*login, outcome);
    if (!Console::writeText(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'))) {
        Console::message(QStringLiteral("aprsis: cannot write to standard output"));
        return ExitStatus::UsageError;
    }
    using Result = Aprs::LoginOutcome::Result;
    // A verified passcode still gives Unverified when the server refused the filter; every result
    // other than Verified and Unverified gives NotReached.
    switch (outcome.result) {
    case Result::Verified:
        return outcome.filterRefused() ? ExitStatus::Unverified : ExitStatus::Success;
    case Result::Unverified:
        return ExitStatus::Unverified;
    default:
        return ExitStatus::NotReached;
    }
}

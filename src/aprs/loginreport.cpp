/*
 * Puts a login test into words and findings. loginStateText describes the stage under way,
 * loginSummary gives one sentence chosen by the result, and for a failure to answer also by the
 * stage it stopped in. filterSummary speaks only once logged in, and loginDetails lists each step
 * as a line. loginFindings reuses the summary and the filter text, attaching them to the server,
 * passcode and filter fields.
 */
#include "aprs/loginreport.h"

#include "aprs/aprstext.h"

#include <QCoreApplication>

namespace Aprs {

namespace {

using Result = LoginOutcome::Result;
using Stage = LoginOutcome::Stage;

// Who answered: the server's own name, else the name it was reached by.
QString answeredBy(const LoginRequest &request, const LoginOutcome &outcome)
{
    return outcome.serverName.isEmpty() ? request.host : outcome.serverName;
}

QString withReason(const QString &text, const QString &reason)
{
    // An empty reason leaves the text as it is; otherwise it follows in brackets: "x was not
    // found. (reason)".
    return reason.isEmpty() ? text : tr("%1 (%2)").arg(text, reason);
}

} // namespace

QString loginStateText(AprsIsLogin::State state, const LoginRequest &request,
                       const QString &address)
{
    // While connecting and waiting for the banner, the address being tried is shown; the host name
    // is used only while looking it up. Idle and Finished fall through to an empty string.
    switch (state) {
    case AprsIsLogin::State::LookingUp:
        return tr("Looking up %1…").arg(request.host);
    case AprsIsLogin::State::Connecting:
        return tr("Connecting to %1, port %2…").arg(address).arg(request.port);
    case AprsIsLogin::State::AwaitingBanner:
        return tr("Connected to %1; waiting for the server to speak…").arg(address);
    case AprsIsLogin::State::AwaitingReply:
        return tr("Logging in as %1…").arg(request.login);
    case AprsIsLogin::State::Idle:
    case AprsIsLogin::State::Finished:
        break;
    }
    return QString();
}

QString loginSummary(const LoginRequest &request, const LoginOutcome &outcome)
{
    switch (outcome.result) {
    case Result::Verified:
        return tr("Verified by %1: the gateway logs in, and what it hears reaches APRS-IS.")
            .arg(answeredBy(request, outcome));
    case Result::Unverified:
        // The passcode is compared as text, so only a request that holds exactly "-1" gets the
        // receive-only wording.
        if (request.passcode == QLatin1String("-1"))
            return tr("Unverified by %1, as passcode -1 asks: the gateway may receive, but "
                      "sends nothing to APRS-IS.")
                .arg(answeredBy(request, outcome));
        return tr("Unverified by %1: it does not take passcode %2 for %3. The gateway may "
                  "receive, but what it hears is not passed on.")
            .arg(answeredBy(request, outcome), request.passcode, request.login);
    case Result::NameNotFound:
        return withReason(tr("%1 was not found.").arg(request.host), outcome.reason);
    case Result::Refused:
        return tr("%1 refused the connection on port %2 at every address.")
            .arg(request.host)
            .arg(request.port);
    case Result::NoAnswer:
        // A failure to answer is told apart by the stage reached; should none match, the break
        // leads to the empty string at the end.
        switch (outcome.stage) {
        case Stage::LookingUp:
            return tr("No answer when looking up %1.").arg(request.host);
        case Stage::Connecting:
            return tr("%1 did not answer on port %2.").arg(request.host).arg(request.port);
        case Stage::AwaitingBanner:
            return tr("%1 took the connection, but said nothing.").arg(request.host);
        case Stage::AwaitingReply:
            return tr("%1 did not answer the login.").arg(request.host);
        }
        break;
    case Result::ClosedEarly:
        return withReason(
            tr("%1 closed the connection before it answered the login.").arg(request.host),
            outcome.reason);
    case Result::Cancelled:
        return tr("The login test was cancelled.");
    }
    return QString();
}

QString filterSummary(const LoginRequest &request, const LoginOutcome &outcome)
{
    // The order matters: no filter sent, then a port that takes none, then refused terms, else the
    // filter was taken.
    if (!outcome.loggedIn())
        return QString();
    if (request.filter.isEmpty())
        return tr("No filter was sent.");
    if (outcome.filterNotTaken)
        return tr("This port takes no filter: the server ignores it.");
    if (!outcome.refusedTerms.isEmpty()) {
        QStringList terms;
        for (const QString &term : outcome.refusedTerms)
            terms << QStringLiteral("\"%1\"").arg(term);
        return tr("The server refused the filter: it cannot read %1.")
            .arg(terms.join(QStringLiteral(", ")));
    }
    return tr("The server took the filter.");
}

QStringList loginDetails(const LoginRequest &request, const LoginOutcome &outcome)
{
    QStringList lines{tr("Server: %1, port %2").arg(request.host).arg(request.port)};
    // One line for each address tried; an empty failure means that address connected.
    for (const LoginOutcome::Attempt &attempt : outcome.attempts) {
        lines << (attempt.failure.isEmpty() ? tr("%1: connected").arg(attempt.address)
                                            : tr("%1: %2").arg(attempt.address, attempt.failure));
    }
    if (!outcome.banner.isEmpty())
        lines << tr("Banner: %1").arg(outcome.banner);
    // The login line is listed only when the outcome got as far as awaiting the reply.
    if (outcome.stage == Stage::AwaitingReply)
        lines << tr("Sent: %1").arg(request.loginLine());
    for (const QString &term : outcome.refusedTerms)
        lines << tr("Filter refused: %1").arg(term);
    if (!outcome.reply.isEmpty())
        lines << tr("Reply: %1").arg(outcome.reply);
    return lines;
}

QList<Finding> loginFindings(const LoginRequest &request, const LoginOutcome &outcome)
{
    // Each finding's text starts with "Login test:" and has nothing alongside it.
    const auto found = [](const char *field, Finding::Severity severity, const QString &text,
                          const QString &suggestion = QString()) {
        return Finding{
            QLatin1String(field), severity, tr("Login test: %1").arg(text), suggestion, {}};
    };
    using S = Finding::Severity;
    QList<Finding> findings;
    const QString summary = loginSummary(request, outcome);
    // Cancelled gives no findings. Each failure to reach the server gives a single warning on
    // Combo3 and returns, so the passcode and filter fields get nothing. Verified gives notes on
    // both Combo3 and Text5. Unverified is a warning on Text5 unless the passcode was -1.
    switch (outcome.result) {
    case Result::Cancelled:
        return findings;
    case Result::NameNotFound:
    case Result::Refused:
    case Result::NoAnswer:
    case Result::ClosedEarly:
        findings << found("Combo3", S::Warning, summary);
        return findings;
    case Result::Verified:
        findings << found(
            "Combo3", S::Note,
            tr("%1 answered at %2").arg(answeredBy(request, outcome), outcome.connectedAddress()));
        findings << found("Text5", S::Note, summary);
        break;
    case Result::Unverified: {
        findings << found(
            "Combo3", S::Note,
            tr("%1 answered at %2").arg(answeredBy(request, outcome), outcome.connectedAddress()));
        // The checks offer the callsign's own passcode beside it.
        const bool receiveOnly = request.passcode == QLatin1String("-1");
        findings << found("Text5", receiveOnly ? S::Note : S::Warning, summary);
        break;
    }
    }
    const QString filter = filterSummary(request, outcome);
    // A filter finding is added only when a filter was sent; it is a warning when the outcome says
    // the filter was refused.
    if (!request.filter.isEmpty())
        findings << found("Text11", outcome.filterRefused() ? S::Warning : S::Note, filter);
    return findings;
}

} // namespace Aprs

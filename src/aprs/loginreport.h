#pragma once

#include "aprs/aprsislogin.h"
#include "aprs/checks.h"

#include <QList>
#include <QString>
#include <QStringList>

// A login test's outcome in words, the same for the window (translated) and for
// ks936-cli, and as findings beside the fields it concerns.
namespace Aprs {

// What the test is doing: "Connecting to 203.0.113.5, port 14580…".
QString loginStateText(AprsIsLogin::State state, const LoginRequest &request,
                       const QString &address);

// One sentence: reached or not, verified or not, and by which server.
QString loginSummary(const LoginRequest &request, const LoginOutcome &outcome);
// What the server made of the filter, once logged in; empty otherwise.
QString filterSummary(const LoginRequest &request, const LoginOutcome &outcome);
// The steps: the server, each address tried and how it went, the banner, the line sent
// and the reply.
QStringList loginDetails(const LoginRequest &request, const LoginOutcome &outcome);

// The outcome beside the fields it concerns: the Server (reached or not), the passcode
// (verified or not) and the filter (taken or refused). Notes where all is well.
QList<Finding> loginFindings(const LoginRequest &request, const LoginOutcome &outcome);

} // namespace Aprs

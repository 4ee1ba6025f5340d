/*
 * Wraps a command run with a traffic recorder. It first checks that the trace file may be written,
 * then runs the command on a copy of the request that points at the recorder, then writes the
 * recorder's log with its header to the file.
 */
#include "cli/tracefile.h"

#include "cli/console.h"
#include "files/wholefile.h"
#include "traffic/trafficrecorder.h"

#include <QDir>

namespace {

QString cannotWrite(const QString &path, const QString &reason)
{
    return QStringLiteral("--trace: cannot write \"%1\": %2")
        .arg(QDir::toNativeSeparators(path), reason);
}

} // namespace

ExitStatus runTraced(const CliRequest &request,
                     const std::function<ExitStatus(const CliRequest &)> &run)
{
    QString reason;
    if (!WholeFile::mayWrite(request.trace, &reason)) {
        Console::message(cannotWrite(request.trace, reason));
        return ExitStatus::UsageError;
    }
    TrafficRecorder traffic;
    // Secrets are hidden in the log unless the request's traceSecrets is set.
    traffic.setHidesSecrets(!request.traceSecrets);
    // The caller's request is left untouched. Only the copy carries a pointer to the local
    // recorder, which stays alive until run returns.
    CliRequest traced = request;
    traced.traffic = &traffic;
    const ExitStatus status = run(traced);

    TrafficLog::Header header = traffic.header();
    // A device path is the port as the user gave it, not the COM1 it stands as.
    if (!request.port.isEmpty() && !request.port.startsWith(QLatin1String("COM")))
        header.port = request.port;
    const QByteArray log = TrafficLog::text(traffic.record(), header).toUtf8();
    if (!WholeFile::write(request.trace, log, &reason)) {
        Console::message(cannotWrite(request.trace, reason));
        // A failed write turns only a success into UsageError; a command that had already failed
        // keeps its own status.
        return status == ExitStatus::Success ? ExitStatus::UsageError : status;
    }
    return status;
}

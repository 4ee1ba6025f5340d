/*
 * Turns port-check findings into plain text and decides whether a device or a whole report counts
 * as usable. A finding's problem flag drives everything: usable means no finding is a problem.
 * problemText and PortReportText::finding produce the terse form used after a failed open.
 * PortCheckReport::text produces the full listing: a block per device with a verdict line and
 * indented findings, then an unheaded block of machine-wide findings.
 */
#include "diagnostics/portreport.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// The labels are translated under the "PortCheck" context. A Kind value outside the enum falls
// through to an empty label.
QString kindLabel(PortFinding::Kind kind)
{
    switch (kind) {
    case PortFinding::Kind::Busy:
        return QCoreApplication::translate("PortCheck", "in use");
    case PortFinding::Kind::Permission:
        return QCoreApplication::translate("PortCheck", "permission");
    case PortFinding::Kind::Adapter:
        return QCoreApplication::translate("PortCheck", "adapter");
    case PortFinding::Kind::Driver:
        return QCoreApplication::translate("PortCheck", "driver");
    case PortFinding::Kind::Missing:
        return QCoreApplication::translate("PortCheck", "missing");
    case PortFinding::Kind::NoAdapter:
        return QCoreApplication::translate("PortCheck", "no adapter");
    }
    return QString();
}

bool isProblem(const PortFinding &finding)
{
    return finding.problem;
}

} // namespace

QString PortReportText::finding(const PortFinding &finding, const QString &indent, bool markProblem)
{
    QString text =
        indent + (finding.problem && markProblem ? QStringLiteral("PROBLEM ") : QString()) +
        kindLabel(finding.kind) + QStringLiteral(": ") + finding.text + QLatin1Char('\n');
    // Each advice line gets the indent plus four spaces. An empty line stays a bare newline, so
    // blank lines in advice carry no trailing spaces.
    if (!finding.advice.isEmpty()) {
        for (const QString &line : finding.advice.split(QLatin1Char('\n')))
            text += line.isEmpty() ? QStringLiteral("\n")
                                   : indent + QStringLiteral("    ") + line + QLatin1Char('\n');
    }
    return text;
}

bool DevicePortReport::usable() const
{
    return std::none_of(findings.cbegin(), findings.cend(), isProblem);
}

QString DevicePortReport::problemText() const
{
    QString text;
    for (const PortFinding &finding : findings) {
        if (finding.problem)
            text += PortReportText::finding(finding);
    }
    return text.trimmed();
}

// A report with no devices is never all usable, even when nothing is wrong. Machine-wide problems
// also count against it.
bool PortCheckReport::allUsable() const
{
    return !devices.isEmpty() &&
           std::all_of(devices.cbegin(), devices.cend(),
                       [](const DevicePortReport &device) { return device.usable(); }) &&
           std::none_of(general.cbegin(), general.cend(), isProblem);
}

QString PortCheckReport::text() const
{
    QStringList blocks;
    for (const DevicePortReport &device : devices) {
        // Device findings are indented two spaces, so with the advice's four extra a command sits
        // six spaces in.
        QString block =
            device.device + QStringLiteral(": ") +
            (device.usable() ? QCoreApplication::translate("PortCheck", "looks usable")
                             : QCoreApplication::translate("PortCheck", "a problem was found")) +
            QLatin1Char('\n');
        for (const PortFinding &finding : device.findings)
            block += PortReportText::finding(finding, QStringLiteral("  "), true);
        blocks << block;
    }
    if (!general.isEmpty()) {
        QString block;
        for (const PortFinding &finding : general)
            block += PortReportText::finding(finding, QString(), true);
        blocks << block;
    }
    // Every block ends with a newline, so joining on a newline leaves one blank line between
    // blocks.
    return blocks.join(QLatin1Char('\n'));
}

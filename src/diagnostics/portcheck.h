#pragma once

#include "diagnostics/portreport.h"
#include "diagnostics/systemview.h"

#include <QString>

// Looks at serial ports from the outside and says what keeps one from opening: another
// program holding it, the user's groups, the adapter and its driver, or no adapter at
// all. It only reads (the process table, the kernel's device descriptions, the device
// nodes and the group file) and needs no privileges; it never opens a port.
class PortCheck
{
public:
    explicit PortCheck(SystemRoots roots = SystemRoots(),
                       UserIdentity user = UserIdentity::current());

    // One device: `device` is its path (a link such as /dev/serial/by-id/... will do);
    // `label` names it in the report, the path when empty. A device that is not there
    // is reported with what is plugged in instead.
    PortCheckReport checkDevice(const QString &device, const QString &label = QString()) const;
    // Every serial device of the system; that there is none is a finding of its own.
    PortCheckReport checkAll() const;

    // What the check adds to the details of a port that did not open: its problems
    // for `device` (or, with no device, what is plugged in), or an empty text.
    QString explainOpenFailure(const QString &device) const;

private:
    DevicePortReport deviceReport(const QString &node, const QString &label) const;
    QList<PortFinding> presenceFindings(bool listBuiltInOnly) const;

    SystemRoots m_roots;
    UserIdentity m_user;
};

#pragma once

#include "aprs/checks.h"

#include <QList>
#include <QObject>
#include <QPointer>

class Form1;

namespace Aprs {

// The findings on the settings the window shows, kept up to date for a view. Every change
// of a settings field, typed, read or loaded, marks them stale; they are checked again
// once per pass of the event loop, however many changes the pass brought (a line from
// the device changes a field once per byte). While every checked field is blank (a new
// window, a read that has just begun) there is nothing to judge and there are no
// findings. The checks only advise: nothing here changes a field.
class SettingsFindings : public QObject
{
    Q_OBJECT
public:
    explicit SettingsFindings(const Form1 &form, QObject *parent = nullptr);

    const QList<Finding> &findings() const { return m_findings; }
    QList<Finding> findingsOf(const QString &field) const;

    // Checks again at once instead of at the next pass.
    void refresh();

    // Findings from elsewhere than the checks, such as a login test's, shown after the
    // checks' own for as long as each field of `basis` holds the value given with it
    // (the values they were found on); a change of one of them drops them.
    void setOutsideFindings(const QList<Finding> &findings, const QList<FieldValue> &basis);

signals:
    // The findings differ from what they were.
    void changed();

private:
    void markStale();
    bool allBlank() const;

    bool holds(const QList<FieldValue> &values) const;

    const Form1 &m_form;
    QList<Finding> m_findings;
    QList<Finding> m_outside;
    QList<FieldValue> m_outsideBasis;
    bool m_queued = false;
};

} // namespace Aprs

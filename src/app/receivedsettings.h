#pragma once

#include "app/settingstable.h"

#include <QList>
#include <QString>
#include <QStringList>

// The settings lines a read has brought, each whole (its line end seen) and as the device
// wrote it. The fields cannot tell this: a code the window has no list item for leaves
// its list as it was, and a line that never came leaves its field empty, so a comparison
// with the device and the check that every setting came look here instead.
class ReceivedSettings
{
public:
    // A read begins: nothing has come yet.
    void clear() { m_lineOf.clear(); }

    // A line has ended on the receive path. `applied` is false when the dispatcher could
    // not apply it whole (a callsign line without "-", an address line short of commas);
    // such a line brought no setting. A setting that comes again replaces what came
    // before, as it does in the field, so a chatty device cannot make this grow.
    void lineEnded(const QString &line, bool applied);

    // Each setting that came, as a setup file holds it ("COMMENT TEXT:..."), in the
    // file's order.
    QStringList lines() const;

    // The fields a setup file holds whose line has not come, in the file's order.
    QList<const SettingsTable::SettingsField *> missingFields() const;

private:
    // By the field's place among the fields a setup file holds; a null string for a
    // field whose line has not come.
    QStringList m_lineOf;
};

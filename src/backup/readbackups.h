#pragma once

#include "backup/settingsbackups.h"

#include <QDateTime>
#include <QObject>

#include <functional>

class Form1;
struct Outcome;

// Keeps the settings of every successful "Read data" of a window model as a backup.
// Writing one never fails the read: a backup that cannot be written is one line in the
// status log.
class ReadBackups : public QObject
{
    Q_OBJECT
public:
    ReadBackups(Form1 &form, const QString &dataFolder, QObject *parent = nullptr);

    const SettingsBackups &backups() const { return m_backups; }
    // The time a backup is named after; the wall clock unless a test sets another.
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };

signals:
    void backedUp(const SettingsBackups::Kept &kept);

private:
    void readFinished(const Outcome &outcome);

    Form1 &m_form;
    SettingsBackups m_backups;
};

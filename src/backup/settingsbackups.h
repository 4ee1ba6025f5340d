#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// The settings of every successful read, kept as setup files: one folder per station
// (callsign and SSID) under `<data folder>/backups`, one file per read, named by the
// time it was kept. A read identical to the station's newest file adds none, and the
// oldest files go once a station has more than `maxPerStation`. A file counts only once
// it reads back as written, so a full disk never leaves an empty backup that would
// push out a real one. Names follow the order of writing: a clock set back behind the
// newest file's time names the new file after it.
class SettingsBackups
{
public:
    static constexpr int maxPerStation = 200;

    // `dataFolder` is the program's data folder; the backups live in its "backups".
    explicit SettingsBackups(const QString &dataFolder);

    // ~/.local/share/ks936-config on Linux (QStandardPaths' data location): the window's
    // and ks936-cli's alike, whatever the program's own name.
    static QString defaultDataFolder();

    QString folder() const { return m_folder; }

    struct Kept
    {
        enum class Result
        {
            Written,   // a new file
            Unchanged, // the station's newest file holds the same bytes: `path` is that file
            Failed,    // `reason` says why
        };
        Result result = Result::Failed;
        QString path;
        QString reason;
        bool succeeded() const { return result != Result::Failed; }
    };

    // Keeps setup-file lines ("CALLSIGN:AB1CDE-7", ...) as a file of the station their
    // CALLSIGN line names, with the time `now` in its name.
    Kept keep(const QStringList &lines, const QDateTime &now = QDateTime::currentDateTime()) const;

    // The station folder's name for the CALLSIGN line's value ("AB1CDE-7"): letters and
    // digits, upper case, anything else "_"; no callsign at all gives "no-callsign". A
    // name Windows keeps for a device gets a "_" before it ("_CON"), and one longer than
    // 64 characters is cut and ends in a mark of the whole ("~1A2B3C4D").
    static QString stationName(const QString &callsignValue);

    struct Entry
    {
        QString station;
        QString path;
        QDateTime time; // from the file's name
    };
    // The station folders that hold backups, in name order.
    QStringList stations() const;
    // A station's backups, newest first.
    QList<Entry> backupsOf(const QString &station) const;

private:
    QString m_folder;
};

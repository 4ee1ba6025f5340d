#include "backup/settingsbackups.h"

#include "files/wholefile.h"
#include "setupfile/setupfileformat.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>

namespace {

const QString timeFormat = QStringLiteral("yyyyMMdd-HHmmss");

// "20240512-093000.ini", or "20240512-093000_2.ini" for a second read within that second.
const QRegularExpression &backupName()
{
    static const QRegularExpression name(QStringLiteral("^(\\d{8}-\\d{6})(?:_(\\d+))?\\.ini$"));
    return name;
}

struct NamedFile
{
    QString path;
    QDateTime time;
    int counter = 1;
};

// A station's files, oldest first.
QList<NamedFile> filesIn(const QString &stationFolder)
{
    QList<NamedFile> files;
    const QStringList names =
        QDir(stationFolder).entryList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name);
    for (const QString &name : names) {
        const QRegularExpressionMatch match = backupName().match(name);
        if (!match.hasMatch())
            continue;
        NamedFile file;
        file.path = QDir(stationFolder).filePath(name);
        // An empty file holds no settings (an earlier version could leave one on a full
        // disk): it is no backup, and counts as none against the cap.
        if (QFileInfo(file.path).size() == 0)
            continue;
        file.time = QDateTime::fromString(match.captured(1), timeFormat);
        file.counter = match.captured(2).isEmpty() ? 1 : match.captured(2).toInt();
        files << file;
    }
    std::sort(files.begin(), files.end(), [](const NamedFile &a, const NamedFile &b) {
        return a.time != b.time ? a.time < b.time : a.counter < b.counter;
    });
    return files;
}

// A folder name that every system can make: not one of the names Windows keeps for its
// devices (CON, NUL, COM1, LPT1, ..., whatever follows a dot), not ending in a dot or a
// space, and at most maxFolderName characters.
QString safeFolderName(QString name)
{
    constexpr int maxFolderName = 64;
    static const QRegularExpression reserved(
        QStringLiteral("^(CON|PRN|AUX|NUL|COM[0-9]|LPT[0-9])(\\..*)?$"),
        QRegularExpression::CaseInsensitiveOption);
    if (reserved.match(name).hasMatch())
        name.prepend(QLatin1Char('_'));
    while (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')))
        name[name.size() - 1] = QLatin1Char('_');
    if (name.size() > maxFolderName) {
        // Cut, with a mark of the whole name so that two long names stay apart.
        const QByteArray mark = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1)
                                    .toHex()
                                    .left(8)
                                    .toUpper();
        name = name.left(maxFolderName - mark.size() - 1) + QLatin1Char('~') +
               QString::fromLatin1(mark);
    }
    return name;
}

QString callsignValue(const QStringList &lines)
{
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String("CALLSIGN:")))
            return line.mid(int(qstrlen("CALLSIGN:")));
    }
    return QString();
}

} // namespace

SettingsBackups::SettingsBackups(const QString &dataFolder)
    : m_folder(QDir(dataFolder).filePath(QStringLiteral("backups")))
{
}

QString SettingsBackups::defaultDataFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("ks936-config"));
}

QString SettingsBackups::stationName(const QString &callsignValue)
{
    // The window pads the callsign with spaces to six places: "AB1C  -7".
    const int dash = callsignValue.lastIndexOf(QLatin1Char('-'));
    const QString callsign = (dash < 0 ? callsignValue : callsignValue.left(dash)).trimmed();
    const QString ssid = dash < 0 ? QString() : callsignValue.mid(dash + 1).trimmed();
    const auto safe = [](const QString &text) {
        QString name;
        for (const QChar c : text.toUpper())
            name += (c.unicode() < 0x80 && c.isLetterOrNumber()) ? c : QLatin1Char('_');
        return name;
    };
    const QString station = callsign.isEmpty() ? QStringLiteral("no-callsign") : safe(callsign);
    return safeFolderName(ssid.isEmpty() ? station : station + QLatin1Char('-') + safe(ssid));
}

SettingsBackups::Kept SettingsBackups::keep(const QStringList &lines, const QDateTime &now) const
{
    Kept kept;
    const QString station = stationName(callsignValue(lines));
    const QString stationFolder = QDir(m_folder).filePath(station);
    const QByteArray content = SetupFileFormat::encode(lines);

    const QList<NamedFile> existing = filesIn(stationFolder);
    if (!existing.isEmpty()) {
        QFile newest(existing.constLast().path);
        if (newest.open(QIODevice::ReadOnly) && newest.readAll() == content) {
            kept.result = Kept::Result::Unchanged;
            kept.path = newest.fileName();
            return kept;
        }
    }

    if (!QDir().mkpath(stationFolder)) {
        kept.reason =
            QCoreApplication::translate("SettingsBackups", "cannot make the folder \"%1\"")
                .arg(QDir::toNativeSeparators(stationFolder));
        return kept;
    }
    // Names keep the order in which the files were written: with a clock set back behind
    // the newest file, the new one takes the newest's time and follows it.
    QDateTime named = now;
    if (!existing.isEmpty() && existing.constLast().time > named)
        named = existing.constLast().time;
    const QString stem = named.toString(timeFormat);
    QString path = QDir(stationFolder).filePath(stem + QStringLiteral(".ini"));
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = QDir(stationFolder).filePath(QStringLiteral("%1_%2.ini").arg(stem).arg(n));

    // A backup counts only once it reads back as it was meant.
    WholeFile::Options options;
    options.readBack = true;
    QString reason;
    if (!WholeFile::write(path, content, &reason, options)) {
        kept.reason = QCoreApplication::translate("SettingsBackups", "cannot write \"%1\": %2")
                          .arg(QDir::toNativeSeparators(path), reason);
        return kept;
    }
    kept.result = Kept::Result::Written;
    kept.path = path;

    // The oldest beyond the cap go; the file just written is the newest, and stays.
    const QList<NamedFile> all = filesIn(stationFolder);
    for (int i = 0; i + maxPerStation < all.size(); ++i) {
        if (all[i].path != path)
            QFile::remove(all[i].path);
    }
    return kept;
}

QStringList SettingsBackups::stations() const
{
    QStringList found;
    const QStringList folders =
        QDir(m_folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : folders) {
        if (!filesIn(QDir(m_folder).filePath(name)).isEmpty())
            found << name;
    }
    return found;
}

QList<SettingsBackups::Entry> SettingsBackups::backupsOf(const QString &station) const
{
    QList<Entry> entries;
    const QList<NamedFile> files = filesIn(QDir(m_folder).filePath(station));
    for (auto file = files.crbegin(); file != files.crend(); ++file)
        entries << Entry{station, file->path, file->time};
    return entries;
}

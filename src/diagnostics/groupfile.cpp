/*
 * Reads a group file into a list of groups, each with its name, number and members, and answers
 * lookups by number from that list. read turns a file it cannot open into one with no groups, so
 * name then falls back to the number and lists returns false.
 */
#include "diagnostics/groupfile.h"

#include <QFile>

GroupFile GroupFile::read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return GroupFile();
    return parse(file.readAll());
}

// name:password:gid:member,member
GroupFile GroupFile::parse(const QByteArray &content)
{
    GroupFile file;
    for (const QByteArray &line : content.split('\n')) {
        const QList<QByteArray> fields = line.trimmed().split(':');
        // Skips lines with fewer than four colon-separated fields, an empty name or a leading '#',
        // and also those whose gid is not an unsigned number.
        if (fields.size() < 4 || fields[0].isEmpty() || fields[0].startsWith('#'))
            continue;
        bool ok = false;
        Group group;
        group.gid = fields[2].toUInt(&ok);
        if (!ok)
            continue;
        group.name = QString::fromLocal8Bit(fields[0]);
        // Empty items are dropped, so "a,,b" gives members a and b, and an empty field gives none.
        for (const QByteArray &member : fields[3].split(',')) {
            if (!member.trimmed().isEmpty())
                group.members << QString::fromLocal8Bit(member.trimmed());
        }
        file.m_groups << group;
    }
    return file;
}

QString GroupFile::name(uint gid) const
{
    // The first group with that number wins. A gid of 20 that no line names returns "20".
    for (const Group &group : m_groups) {
        if (group.gid == gid)
            return group.name;
    }
    return QString::number(gid);
}

bool GroupFile::lists(uint gid, const QString &user) const
{
    for (const Group &group : m_groups) {
        // Only members listed in the fourth field count, in any group that carries that number.
        if (group.gid == gid && group.members.contains(user))
            return true;
    }
    return false;
}

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The system's group file (/etc/group): each group's name, number and listed members.
class GroupFile
{
public:
    // A missing or unreadable file reads as one without groups.
    static GroupFile read(const QString &path);
    static GroupFile parse(const QByteArray &content);

    // The group's name, or its number when the file does not name it.
    QString name(uint gid) const;
    // Whether the file lists `user` as a member of group `gid`.
    bool lists(uint gid, const QString &user) const;

private:
    struct Group
    {
        QString name;
        uint gid = 0;
        QStringList members;
    };
    QList<Group> m_groups;
};

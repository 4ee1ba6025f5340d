#pragma once

#include <QList>
#include <QString>

// Where the port check reads the system: the real folders by default, a fixture tree in
// the tests.
struct SystemRoots
{
    QString proc = QStringLiteral("/proc");
    QString sys = QStringLiteral("/sys");
    QString dev = QStringLiteral("/dev");
    QString groupFile = QStringLiteral("/etc/group");
};

// Who is asking: the user and the groups this process runs with. A group the user
// joined after logging in is listed in the group file but missing here.
struct UserIdentity
{
    uint uid = 0;
    QString name;
    uint primaryGroup = 0;
    QList<uint> groups; // effective and supplementary

    static UserIdentity current();
};

/*
 * Builds a UserIdentity from the running process on Unix. It takes the effective uid and gid, the
 * user's name and login group from the password database, and the effective and supplementary
 * groups with no duplicates.
 */
#include "diagnostics/systemview.h"

#ifdef Q_OS_UNIX
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <vector>
#endif

UserIdentity UserIdentity::current()
{
    UserIdentity identity;
#ifdef Q_OS_UNIX
    identity.uid = ::geteuid();
    identity.primaryGroup = ::getegid();
    if (const passwd *user = ::getpwuid(identity.uid)) {
        identity.name = QString::fromLocal8Bit(user->pw_name);
        // When the user is found, the password entry's group replaces the effective gid.
        identity.primaryGroup = user->pw_gid;
    }
    identity.groups << ::getegid();
    // Called with size zero, getgroups returns only the count; if the second call fails, only the
    // effective gid is listed.
    const int count = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(size_t(count > 0 ? count : 0));
    if (count > 0 && ::getgroups(count, groups.data()) == count) {
        for (const gid_t group : groups) {
            if (!identity.groups.contains(group))
                identity.groups << group;
        }
    }
#endif
    return identity;
}

#include "platform/caller.h"

#include <QDir>
#include <QFile>

#include <grp.h>
#include <pwd.h>
#include <sys/fsuid.h>
#include <unistd.h>

#include <atomic>
#include <vector>

namespace {

constexpr quint32 NoGroup = 65534; // "nogroup": the group of no one in particular

// The id in Text: decimal digits only, within the range of ids (-1 is none).
bool ParseId(const QByteArray &Text, quint32 &Id) {
    if (Text.isEmpty() || Text.size() > 10)
        return false;
    quint64 value = 0;
    for (const char c : Text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + quint64(c - '0');
    }
    if (value >= 0xFFFFFFFFu)
        return false;
    Id = quint32(value);
    return true;
}

QString DataHomeFrom(const QString &Home) {
    const QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (QDir::isAbsolutePath(data))
        return QDir::cleanPath(data);
    if (QDir::isAbsolutePath(Home))
        return QDir::cleanPath(Home + QStringLiteral("/.local/share"));
    return {};
}

// The one thread that may switch (caller.h says why), 0 until one has; and its current
// switch: how deep scopes nest and for whom.
std::atomic<pid_t> gSwitchingThread{0};
int gDepth = 0;
quint32 gUid = 0;

// Whether the calling thread is the one that switches, making it that one when none is.
bool IsSwitchingThread() {
    const pid_t self = gettid();
    pid_t first = 0;
    return gSwitchingThread.compare_exchange_strong(first, self) || first == self;
}

} // namespace

TOVCaller TOVCaller::Self() {
    TOVCaller caller;
    caller.FUid = geteuid();
    caller.FGid = getegid();
    caller.FDataHome = DataHomeFrom(qEnvironmentVariable("HOME"));
    return caller;
}

TOVCaller TOVCaller::OfThisProcess() {
    if (geteuid() != 0 || !qEnvironmentVariableIsSet("PKEXEC_UID"))
        return Self();
    TOVCaller caller;
    caller.FElevated = true;
    if (!ParseId(qgetenv("PKEXEC_UID"), caller.FUid)) {
        caller.FValid = false;
        return caller;
    }
    passwd entry{};
    passwd *found = nullptr;
    std::vector<char> buffer(16384);
    QString home;
    if (getpwuid_r(uid_t(caller.FUid), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found) {
        caller.FGid = found->pw_gid;
        home = QFile::decodeName(found->pw_dir);
        int count = 64;
        std::vector<gid_t> groups(static_cast<size_t>(count));
        if (getgrouplist(found->pw_name, found->pw_gid, groups.data(), &count) < 0) {
            groups.resize(size_t(count));
            if (getgrouplist(found->pw_name, found->pw_gid, groups.data(), &count) < 0)
                count = 0;
        }
        for (int i = 0; i < count; ++i)
            caller.FGroups << groups[size_t(i)];
    } else {
        caller.FGid = NoGroup;
    }
    if (caller.FGroups.isEmpty())
        caller.FGroups << caller.FGid;
    caller.FDataHome = DataHomeFrom(home);
    return caller;
}

TOVCallerRights::TOVCallerRights(const TOVCaller *Caller) {
    if (!Caller || !Caller->IsElevated())
        return;
    if (!Caller->IsValid() || !IsSwitchingThread()) {
        FOk = false;
        return;
    }
    if (gDepth > 0) {
        // Already acting for someone: for the same user there is nothing to do.
        FOk = gUid == Caller->Uid();
        if (FOk)
            ++gDepth;
        FSwitched = FOk;
        return;
    }
    const int own = getgroups(0, nullptr);
    std::vector<gid_t> ownGroups(size_t(qMax(own, 0)));
    if (own < 0 || getgroups(own, ownGroups.data()) != own) {
        FOk = false;
        return;
    }
    for (const gid_t g : ownGroups)
        FOwnGroups << g;
    std::vector<gid_t> groups;
    for (const quint32 g : Caller->Groups())
        groups.push_back(gid_t(g));
    if (setgroups(groups.size(), groups.data()) != 0) {
        FOk = false;
        return;
    }
    setfsgid(gid_t(Caller->Gid()));
    setfsuid(uid_t(Caller->Uid()));
    // setfsuid and setfsgid report nothing; asking again with an invalid id tells the
    // identity now in force.
    if (quint32(setfsuid(uid_t(-1))) != Caller->Uid() ||
        quint32(setfsgid(gid_t(-1))) != Caller->Gid()) {
        setfsuid(geteuid());
        setfsgid(getegid());
        setgroups(ownGroups.size(), ownGroups.data());
        FOk = false;
        return;
    }
    FSwitched = true;
    gDepth = 1;
    gUid = Caller->Uid();
}

TOVCallerRights::~TOVCallerRights() {
    if (!FSwitched)
        return;
    if (--gDepth > 0)
        return;
    setfsuid(geteuid());
    setfsgid(getegid());
    std::vector<gid_t> groups;
    for (const quint32 g : std::as_const(FOwnGroups))
        groups.push_back(gid_t(g));
    setgroups(groups.size(), groups.data());
}

#pragma once
// Whom a helper program works for, and acting with that user's rights.
//
// A plain run works for the user it runs as. An elevated run (this process is root and
// was started through pkexec, PKEXEC_UID naming the user who asked) works for that
// user: whatever it opens, makes, moves or removes on a path the caller named, it does
// with the caller's own rights, so that it can do there only what the caller could, and
// what it makes there belongs to the caller.

#include <QList>
#include <QString>

class TOVCaller {
public:
    // This process's own user: a plain run.
    static TOVCaller Self();
    // The caller of this process: elevated when the process is root and PKEXEC_UID is
    // set; then invalid unless PKEXEC_UID is a decimal user id. Self() otherwise.
    static TOVCaller OfThisProcess();

    bool IsValid() const { return FValid; }
    bool IsElevated() const { return FElevated; }
    // The user the job's files are for, its group and its supplementary groups. A user
    // id without an entry in the user database gets the group "nogroup" (65534) and no
    // others: it gets no group's rights it may not have.
    quint32 Uid() const { return FUid; }
    quint32 Gid() const { return FGid; }
    const QList<quint32> &Groups() const { return FGroups; }
    // The caller's data folder, where its trash lies: $XDG_DATA_HOME when absolute,
    // else ~/.local/share (for an elevated caller the home of its user entry, since
    // pkexec gives the process root's HOME). Empty when there is none.
    QString DataHome() const { return FDataHome; }

private:
    bool FValid = true;
    bool FElevated = false;
    quint32 FUid = 0;
    quint32 FGid = 0;
    QList<quint32> FGroups;
    QString FDataHome;
};

// While it lives, this thread opens, makes, moves and removes files with the caller's
// file-system identity (user, group and supplementary groups); afterwards with its own
// again. For a caller that is not elevated (or none) it changes nothing. Scopes for one
// caller may nest; the outermost switches.
//
// One thread of the process switches, the first that does; a switch asked on any other
// thread fails. The file-system user and group are the calling thread's own, but
// setgroups changes the supplementary groups of every thread of the process (glibc
// applies it to all of them): two threads switching for two callers would mix one's user
// with the other's groups. While a switch lasts, the other threads keep this process's
// user and group and carry the caller's groups.
class TOVCallerRights {
public:
    explicit TOVCallerRights(const TOVCaller *Caller);
    ~TOVCallerRights();
    TOVCallerRights(const TOVCallerRights &) = delete;
    TOVCallerRights &operator=(const TOVCallerRights &) = delete;

    // False when the identity could not be switched: then nothing may be done.
    bool Ok() const { return FOk; }

private:
    bool FSwitched = false;
    bool FOk = true;
    QList<quint32> FOwnGroups;
};

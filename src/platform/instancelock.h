#pragma once
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "core/services.h"

namespace vostrel {

// One running game per records file, so that one copy's older record never
// overwrites another's newer one. The locks are the kernel's (flock): they go
// with their process however that ends, so a copy that was killed leaves
// nothing behind that blocks the next start.
//
// The records are locked where they really are: a config folder whose
// Marvet.ini, or whose Marvet folder, is a symlink to another's locks the
// other's, since a save writes through the link.
//
// A copy takes every lock it can: the lock file beside the records, the
// records folder itself, and a lock file outside the records folder, named
// after that folder's device and inode. The folder is there whenever there
// are records, and flock asks no write access of either, so a lock file that
// cannot be made (a folder in its place, another user's file, a read-only
// folder) still leaves something both copies meet. Where the records folder
// lets a copy lock nothing there (it may be entered, not read), the outside
// lock still does. That one is taken always, not only when the others fail:
// a copy that locked the records folder and one that cannot would otherwise
// not meet.
class InstanceLock {
public:
    enum class State {
        Held,           // this copy keeps the records
        HeldElsewhere,  // another copy runs on them
        Unavailable,    // nothing here takes a lock: the records are unguarded
    };
    // outsideFolders: where the outside lock may go, the first that keeps one
    // is used (see outsideFolders()).
    InstanceLock(const QString& recordsFile, const QStringList& outsideFolders);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    State state() const { return state_; }
    // The lock file beside the records, where they really are.
    static QString lockFileFor(const QString& recordsFile);
    // The outside lock for these records in outsideFolder; empty while the
    // records folder is not there. Keyed by the real records folder's device
    // and inode and the records file's name: a save puts a new file in the
    // old one's place, so the file's own inode changes at every save, and a
    // new player has no file yet; the folder stays.
    static QString outsideLockFileFor(const QString& recordsFile, const QString& outsideFolder);
    // $XDG_RUNTIME_DIR (the user's own, that no one else can plant a name in),
    // then /tmp, which every user shares, for when it is unset or takes no lock.
    static QStringList outsideFolders();

private:
    std::vector<int> held_;  // one descriptor per lock taken
    State state_ = State::Unavailable;
};

// What the player is told about the lock this copy met, and whether it goes
// on to the table: not when another copy runs on the records; with a word
// that they are unguarded when nothing could be locked.
bool mayOpenTheTable(InstanceLock::State state, const std::string& recordsFile, MessageBox& messages);

}  // namespace vostrel

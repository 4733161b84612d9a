#pragma once
#include <QString>
#include <string>
#include <vector>

#include "platform/services.h"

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
// A copy takes every lock it can: the lock file beside the records and the
// records folder itself. The folder is there whenever there are records, and
// flock asks no write access of either, so a lock file that cannot be made
// (a folder in its place, another user's file, a read-only folder) still
// leaves something both copies meet. Two copies that meet different things
// (one made the lock file, the next may not open it) still share the folder.
class InstanceLock {
public:
    enum class State {
        Held,           // this copy keeps the records
        HeldElsewhere,  // another copy runs on them
        Unavailable,    // nothing here takes a lock: the records are unguarded
    };
    explicit InstanceLock(const QString& recordsFile);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    State state() const { return state_; }
    // The lock file beside the records, where they really are.
    static QString lockFileFor(const QString& recordsFile);

private:
    std::vector<int> held_;  // one descriptor per lock taken
    State state_ = State::Unavailable;
};

// What the player is told about the lock this copy met, and whether it goes
// on to the table: not when another copy runs on the records; with a word
// that they are unguarded when nothing could be locked.
bool mayOpenTheTable(InstanceLock::State state, const std::string& recordsFile, MessageBox& messages);

}  // namespace vostrel

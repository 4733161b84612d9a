#pragma once
#include <QString>

namespace vostrel {

// One running game per records file, so that one copy's older record never
// overwrites another's newer one. The lock is the kernel's (flock) on a file
// beside the records: it goes with its process however that ends, so a copy
// that was killed leaves nothing behind that blocks the next start.
class InstanceLock {
public:
    enum class State {
        Held,           // this copy keeps the records
        HeldElsewhere,  // another copy runs on them
        Unavailable,    // the folder takes no lock file; it takes no records either
    };
    explicit InstanceLock(const QString& recordsFile);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    State state() const { return state_; }
    static QString lockFileFor(const QString& recordsFile);

private:
    int fd_ = -1;
    State state_ = State::Unavailable;
};

}  // namespace vostrel

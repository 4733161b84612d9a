#include "platform/instancelock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace vostrel {

namespace {

// Close-on-exec throughout: a browser started from the about box must not
// inherit a lock and hold it after the game has ended. Non-blocking opens: a
// FIFO someone left in place of the lock file would otherwise hold the start up.
constexpr int kOpenFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;

int openLockFile(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | kOpenFlags, 0644);
    if (fd >= 0) return fd;
    // Not ours to make or write: reading is all flock needs, and it works on
    // a folder that stands in the file's place as well.
    return ::open(path.constData(), O_RDONLY | kOpenFlags);
}

int openFolder(const QByteArray& path) { return ::open(path.constData(), O_RDONLY | O_DIRECTORY | kOpenFlags); }

}  // namespace

QString InstanceLock::lockFileFor(const QString& recordsFile) { return recordsFile + QStringLiteral(".running"); }

InstanceLock::InstanceLock(const QString& recordsFile) {
    const QString path = lockFileFor(recordsFile);
    const QString folder = QFileInfo(path).absolutePath();
    QDir().mkpath(folder);
    // Every copy tries them in the same order and stops at the first one held
    // elsewhere: of two copies starting together one may give up, never both.
    const int candidates[] = {openLockFile(QFile::encodeName(path)), openFolder(QFile::encodeName(folder))};
    for (const int fd : candidates) {
        if (fd < 0) continue;
        if (state_ == State::HeldElsewhere) {
            ::close(fd);
            continue;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            held_.push_back(fd);
            continue;
        }
        if (errno == EWOULDBLOCK) state_ = State::HeldElsewhere;
        ::close(fd);  // else a filesystem without flock: this one guards nothing
    }
    if (state_ == State::HeldElsewhere) {
        for (const int fd : held_) ::close(fd);  // the other copy keeps the records
        held_.clear();
    } else if (!held_.empty()) {
        state_ = State::Held;
    }
}

InstanceLock::~InstanceLock() {
    for (const int fd : held_) ::close(fd);  // and the locks with them
}

bool mayOpenTheTable(InstanceLock::State state, const std::string& recordsFile, MessageBox& messages) {
    switch (state) {
    case InstanceLock::State::Held:
        return true;
    case InstanceLock::State::HeldElsewhere:
        messages.show(std::string(kGameTitle) + " is already running.", MessageIcon::Information, kGameTitle);
        return false;
    case InstanceLock::State::Unavailable:
        // Refusing to start would lock the player out of a game that may
        // well save; this copy is most likely the only one.
        messages.show("The player records in\r" + recordsFile +
                          "\rcould not be locked for this copy of the game.\rThe game goes on, but "
                          "another copy started now could overwrite them.",
                      MessageIcon::Information, kGameTitle);
        return true;
    }
    return true;
}

}  // namespace vostrel

#include "platform/instancelock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <climits>
#include <cstdlib>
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

// Of an absolute path.
QByteArray folderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    return slash == 0 ? QByteArray("/") : path.left(slash);
}
QByteArray nameOf(const QByteArray& path) { return path.mid(path.lastIndexOf('/') + 1); }

// The records file as the kernel reaches it: the folders on the way by their
// real paths, and a symlinked file followed to its target, made or not yet (a
// save writes through the link). The kernel's own resolution, not Qt's
// cleaned paths: "x/../y" after a symlinked x is not "y".
QByteArray realRecordsFile(const QString& recordsFile) {
    QByteArray path = QFile::encodeName(recordsFile);
    if (!path.startsWith('/')) path = QFile::encodeName(QDir::currentPath()) + '/' + path;
    for (int hops = 0;; ++hops) {
        QByteArray folder = folderOf(path);
        const QByteArray name = nameOf(path);
        if (char real[PATH_MAX]; ::realpath(folder.constData(), real)) folder = real;
        path = (folder == "/" ? QByteArray() : folder) + '/' + name;
        char target[PATH_MAX];
        // As many links as the kernel follows before it gives up (ELOOP).
        const ssize_t length = hops < 40 ? ::readlink(path.constData(), target, sizeof target) : -1;
        if (length <= 0 || length == ssize_t(sizeof target)) return path;
        const QByteArray link(target, length);
        path = link.startsWith('/') ? link : folder + '/' + link;
    }
}

}  // namespace

QString InstanceLock::lockFileFor(const QString& recordsFile) {
    return QFile::decodeName(realRecordsFile(recordsFile)) + QStringLiteral(".running");
}

InstanceLock::InstanceLock(const QString& recordsFile) {
    QDir().mkpath(QFileInfo(recordsFile).absolutePath());  // where a save would make it
    const QByteArray lockFile = QFile::encodeName(lockFileFor(recordsFile));
    // Every copy tries them in the same order and stops at the first one held
    // elsewhere: of two copies starting together one may give up, never both.
    const int candidates[] = {openLockFile(lockFile), openFolder(folderOf(lockFile))};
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

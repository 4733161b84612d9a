#include "platform/instancelock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/gametitle.h"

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

// The outside lock may lie in /tmp, where anyone may have put something under
// its name first: a symlink is never followed, and only a regular file is
// kept. It is opened for reading only, never truncated or written, and made
// readable by all whatever the umask, so that another user's copy on the same
// records can lock it too.
int openOutsideLockFile(const QByteArray& path) {
    int fd = ::open(path.constData(), O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW | kOpenFlags, 0444);
    if (fd >= 0) {
        ::fchmod(fd, 0444);
        return fd;
    }
    if (errno != EEXIST) return -1;
    fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | kOpenFlags);
    struct stat st {};
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Of an absolute path.
QByteArray folderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    return slash == 0 ? QByteArray("/") : path.left(slash);
}
QByteArray nameOf(const QByteArray& path) { return path.mid(path.lastIndexOf('/') + 1); }

enum class Taken { Yes, HeldElsewhere, Nothing };

// Locks fd when it is open and its filesystem takes locks, and keeps it in held then.
Taken take(int fd, std::vector<int>& held) {
    if (fd < 0) return Taken::Nothing;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        held.push_back(fd);
        return Taken::Yes;
    }
    const Taken taken = errno == EWOULDBLOCK ? Taken::HeldElsewhere : Taken::Nothing;
    ::close(fd);  // else a filesystem without flock: this one guards nothing
    return taken;
}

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

QString InstanceLock::outsideLockFileFor(const QString& recordsFile, const QString& outsideFolder) {
    const QByteArray records = realRecordsFile(recordsFile);
    const QByteArray folder = folderOf(records);
    struct stat st {};
    if (::stat(folder.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
    return outsideFolder + QStringLiteral("/slot_vostrel-") + QString::number(qulonglong(st.st_dev)) +
           QLatin1Char('-') + QString::number(qulonglong(st.st_ino)) + QLatin1Char('-') +
           QFile::decodeName(nameOf(records)) + QStringLiteral(".running");
}

QStringList InstanceLock::outsideFolders() {
    QStringList folders;
    // A relative runtime folder is no folder at all, as the desktop's rules have it.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.startsWith(QLatin1Char('/'))) folders << runtime;
    return folders << QStringLiteral("/tmp");
}

InstanceLock::InstanceLock(const QString& recordsFile, const QStringList& outsideFolders) {
    QDir().mkpath(QFileInfo(recordsFile).absolutePath());  // where a save would make it
    const QByteArray lockFile = QFile::encodeName(lockFileFor(recordsFile));
    // Every copy tries them in the same order and stops at the first one held
    // elsewhere: of two copies starting together one may give up, never both.
    Taken last = take(openLockFile(lockFile), held_);
    if (last != Taken::HeldElsewhere) last = take(openFolder(folderOf(lockFile)), held_);
    for (const QString& outside : outsideFolders) {
        if (last == Taken::HeldElsewhere) break;
        const QString path = outsideLockFileFor(recordsFile, outside);
        if (path.isEmpty()) break;  // no records folder: nothing to name it after
        last = take(openOutsideLockFile(QFile::encodeName(path)), held_);
        if (last == Taken::Yes) break;  // the first folder that keeps the lock is the one
    }
    if (last == Taken::HeldElsewhere) {
        state_ = State::HeldElsewhere;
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

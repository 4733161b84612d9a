#include "platform/instancelock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace vostrel {

QString InstanceLock::lockFileFor(const QString& recordsFile) { return recordsFile + QStringLiteral(".running"); }

InstanceLock::InstanceLock(const QString& recordsFile) {
    const QString path = lockFileFor(recordsFile);
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Close-on-exec: a browser started from the about box must not inherit
    // the lock and hold it after the game has ended.
    fd_ = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) return;
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        state_ = State::Held;
        return;
    }
    state_ = errno == EWOULDBLOCK ? State::HeldElsewhere : State::Unavailable;
    ::close(fd_);
    fd_ = -1;
}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0) ::close(fd_);  // and the lock with it
}

}  // namespace vostrel

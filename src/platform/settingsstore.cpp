#include "platform/settingsstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vostrel {

namespace {
QString qstr(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
QString keyPath(std::string_view section, std::string_view key) {
    return qstr(section) + QLatin1Char('/') + qstr(key);
}
std::string refusal(int error) { return std::strerror(error); }
}  // namespace

std::string whyNotWritable(const QString& file) {
    // Tries what a save needs, in the order the save needs it.
    const QFileInfo info(file);
    if (info.isDir()) return refusal(EISDIR);
    const QByteArray path = QFile::encodeName(info.absoluteFilePath());
    if (info.exists()) {
        const int fd = ::open(path.constData(), O_WRONLY | O_CLOEXEC);  // no O_TRUNC: nothing changes
        if (fd < 0) return refusal(errno);
        ::close(fd);
    }
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    if (!info.dir().exists()) {
        if (::mkdir(folder.constData(), 0777) != 0) return refusal(errno);
        ::rmdir(folder.constData());
        return {};
    }
    // A save writes a new file beside the old one and puts it in its place.
    QByteArray probe = folder + "/.vostrel-probe-XXXXXX";
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) return refusal(errno);
    const std::vector<char> bytes(static_cast<std::size_t>(std::max<qint64>(info.size(), 0)) + 4096, '\n');
    int error = 0;
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) error = errno;
    else if (static_cast<std::size_t>(written) < bytes.size()) error = ENOSPC;
    else if (::fsync(fd) != 0) error = errno;
    ::close(fd);
    ::unlink(probe.constData());
    return error ? refusal(error) : std::string{};
}

QtSettingsStore::QtSettingsStore(QString directory) : directory_(std::move(directory)) {}

QSettings& QtSettingsStore::settingsFor(std::string_view app) {
    auto it = files_.find(app);
    if (it == files_.end()) {
        std::unique_ptr<QSettings> s;
        if (directory_.isEmpty())
            s = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                            QStringLiteral("Marvet"), qstr(app));
        else
            s = std::make_unique<QSettings>(directory_ + QStringLiteral("/Marvet/") + qstr(app) +
                                                QStringLiteral(".ini"),
                                            QSettings::IniFormat);
        it = files_.emplace(std::string(app), std::move(s)).first;
    }
    return *it->second;
}

QString QtSettingsStore::fileName(std::string_view app) { return settingsFor(app).fileName(); }

std::optional<std::string> QtSettingsStore::read(std::string_view app, std::string_view section,
                                                 std::string_view key) {
    if (auto file = unsaved_.find(app); file != unsaved_.end())
        if (auto it = file->second.find(keyPath(section, key)); it != file->second.end())
            return it->second.toStdString();
    QSettings& s = settingsFor(app);
    const QVariant v = s.value(keyPath(section, key));
    if (!v.isValid()) return std::nullopt;
    // A hand-edited file may hold an unquoted list; keep its text rather than lose it.
    if (v.typeId() == QMetaType::QStringList) return v.toStringList().join(QLatin1Char(',')).toStdString();
    return v.toString().toStdString();
}

void QtSettingsStore::write(std::string_view app, std::string_view section, std::string_view key,
                            std::string_view value) {
    unsaved_[std::string(app)][keyPath(section, key)] = qstr(value);
}

std::optional<StoreFailure> QtSettingsStore::flush() {
    std::optional<StoreFailure> failure;
    for (auto& [app, values] : unsaved_) {
        if (values.empty()) continue;
        const QString file = fileName(app);
        // A QSettings keeps the first error it met for good, so each flush asks
        // one of its own. Objects on the same file share what was set on them.
        QSettings disk(file, QSettings::IniFormat);
        for (const auto& [key, value] : values) disk.setValue(key, value);
        disk.sync();
        if (disk.status() != QSettings::AccessError) {
            values.clear();
            continue;
        }
        if (!failure) {
            std::string reason = whyNotWritable(file);
            if (reason.empty()) reason = "it could not be written";
            failure = StoreFailure{file.toStdString(), std::move(reason)};
        }
    }
    return failure;
}

}  // namespace vostrel

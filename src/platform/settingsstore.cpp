#include "platform/settingsstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace vostrel {

namespace {
QString qstr(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
QString keyPath(std::string_view section, std::string_view key) {
    return qstr(section) + QLatin1Char('/') + qstr(key);
}
std::string refusal(int error) { return std::strerror(error); }

// A value as the store reads it. A hand-edited file may hold an unquoted list;
// keep its text rather than lose it.
QString textOf(const QVariant& v) {
    if (v.typeId() == QMetaType::QStringList) return v.toStringList().join(QLatin1Char(','));
    return v.toString();
}

// Every value of `s` by its "section/key", as the store reads it.
std::map<QString, QString> valuesOf(const QSettings& s) {
    std::map<QString, QString> values;
    for (const QString& key : s.allKeys()) values.emplace(key, textOf(s.value(key)));
    return values;
}

// The lines of an INI text that a save must write back: what is left when
// blank lines, line ends, blanks around a line, around its '=' and inside a
// section's brackets, byte order marks (the reader drops some of them itself)
// and the order of the sections and of the lines in them are taken away. Each
// line is told apart by the section it stands in; a section's heading counts
// once for each time it is written.
std::vector<QByteArray> linesToKeep(QByteArray text) {
    text.replace("\xEF\xBB\xBF", "");
    text.replace('\r', '\n');
    std::vector<QByteArray> lines;
    QByteArray section;
    for (const QByteArray& raw : text.split('\n')) {
        QByteArray line = raw.trimmed();
        if (line.isEmpty()) continue;
        if (line.startsWith('[') && line.endsWith(']') && line.size() > 1) {
            section = '[' + line.mid(1, line.size() - 2).trimmed() + ']';
            lines.push_back(section);
            continue;
        }
        if (const qsizetype eq = line.indexOf('='); eq >= 0)
            line = line.left(eq).trimmed() + '=' + line.mid(eq + 1).trimmed();
        lines.push_back(section + '\n' + line);
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Whether `rule` reads the value at "section/key" `path`.
bool reads(EntryRule rule, const QString& path, const QString& text) {
    const qsizetype slash = path.indexOf(QLatin1Char('/'));  // none: outside every section
    const QString section = slash < 0 ? QString() : path.left(slash);
    return rule(section.toStdString(), path.mid(slash + 1).toStdString(), text.toStdString());
}

enum class Health { Sound, Damaged, Unknown };

// Whether a save of `file` would keep everything it holds, and everything in
// it is what `rule` reads. A save writes back what the reader found, so the
// check writes that in a scratch folder beside the file, reads it back and
// holds it against the file. Unknown when the scratch folder cannot be
// written: a save could not write there either.
Health checkFile(const QString& file, EntryRule rule) {
    const QFileInfo info(file);
    // A folder in its place refuses every save by itself.
    if (!info.exists() || !info.isFile()) return Health::Sound;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) return Health::Damaged;  // nothing of it could be read
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError) return Health::Damaged;
    const QSettings found(file, QSettings::IniFormat);
    if (found.status() != QSettings::NoError) return Health::Damaged;
    const std::map<QString, QString> values = valuesOf(found);
    for (const auto& [path, text] : values)
        if (!reads(rule, path, text)) return Health::Damaged;
    const std::vector<QByteArray> lines = linesToKeep(bytes);
    if (values.empty()) return lines.empty() ? Health::Sound : Health::Damaged;

    const QTemporaryDir scratch(QFileInfo(info.canonicalFilePath()).absolutePath() +
                                QStringLiteral("/.vostrel-check-XXXXXX"));
    if (!scratch.isValid()) return Health::Unknown;
    const QString written = scratch.filePath(QStringLiteral("written.ini"));
    {
        QSettings save(written, QSettings::IniFormat);
        for (const auto& [path, text] : values) save.setValue(path, text);
        save.sync();
        if (save.status() != QSettings::NoError) return Health::Unknown;
    }
    // Read back under a name never read before, from the disk: a QSettings on
    // the same name would answer from what it remembers writing.
    const QString reread = scratch.filePath(QStringLiteral("reread.ini"));
    QFile back(written);
    if (!back.rename(reread) || !back.open(QIODevice::ReadOnly)) return Health::Unknown;
    const QByteArray saved = back.readAll();
    const QSettings again(reread, QSettings::IniFormat);
    return linesToKeep(saved) == lines && valuesOf(again) == values ? Health::Sound : Health::Damaged;
}

struct Keeping {
    QString copy;        // the copy made
    std::string reason;  // why none could be made; both empty: nothing to keep
};

// Copies the bytes of `file` into a new file beside the one a save writes (a
// link's target), named after it with ".damaged", "-2", "-3" and on: made
// exclusively, never over an older copy, and on the disk before this returns.
Keeping keepCopy(const QString& file) {
    const QString real = QFileInfo(file).canonicalFilePath();
    if (real.isEmpty()) return {};  // gone: nothing left to lose
    const QByteArray path = QFile::encodeName(real);
    const int in = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return {{}, refusal(errno)};
    struct stat st {};
    std::string bytes;
    int error = ::fstat(in, &st) == 0 ? 0 : errno;
    for (char chunk[65536]; error == 0;) {
        const ssize_t n = ::read(in, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error = errno;
        if (n <= 0) break;
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(in);
    if (error) return {{}, refusal(error)};

    // The player can always read the copy; others as they could the file.
    const mode_t mode = S_IRUSR | S_IWUSR | (st.st_mode & (S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH));
    for (int n = 1; n <= 999; ++n) {
        const QByteArray name = path + ".damaged" + (n > 1 ? "-" + QByteArray::number(n) : QByteArray());
        const int out = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (out < 0 && errno == EEXIST) continue;
        if (out < 0) return {{}, refusal(errno)};
        for (std::size_t done = 0; error == 0 && done < bytes.size();) {
            const ssize_t w = ::write(out, bytes.data() + done, bytes.size() - done);
            if (w < 0 && errno == EINTR) continue;
            if (w < 0) error = errno;
            else done += static_cast<std::size_t>(w);
        }
        if (error == 0 && ::fsync(out) != 0) error = errno;
        if (::close(out) != 0 && error == 0) error = errno;
        if (error) {
            ::unlink(name.constData());  // ours: made just now
            return {{}, refusal(error)};
        }
        // Its name on the disk too, before the file it keeps is written over.
        const QByteArray folder = QFile::encodeName(QFileInfo(real).absolutePath());
        if (const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
        return {QFile::decodeName(name), {}};
    }
    return {{}, refusal(EEXIST)};
}

// What a save of a damaged file, once kept, writes: every value that `rule`
// reads, as the store reads it, and nothing else. The file is written afresh:
// a key that the reader lists but that names another (a section "[a/]" gives
// "a//key", which reads and is removed as "a/key") would stay otherwise.
void writeOnlyWhatIsRead(QSettings& disk, EntryRule rule) {
    std::map<QString, QString> keep;
    for (const QString& listed : disk.allKeys()) {
        const QString path = listed.split(QLatin1Char('/'), Qt::SkipEmptyParts).join(QLatin1Char('/'));
        const QVariant v = disk.value(path);
        if (v.isValid() && reads(rule, path, textOf(v))) keep[path] = textOf(v);
    }
    disk.clear();
    for (const auto& [path, text] : keep) disk.setValue(path, text);
}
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

void QtSettingsStore::keepDamaged(std::string_view app, EntryRule rule) {
    Guard g;
    g.rule = rule;
    guards_.insert_or_assign(std::string(app), std::move(g));
}

void QtSettingsStore::guard(std::string_view app) {
    const auto it = guards_.find(app);
    if (it == guards_.end()) return;
    Guard& g = it->second;
    const QString file = fileName(app);
    if (g.state == Guard::State::Unchecked) {
        const Health health = checkFile(file, g.rule);
        if (health == Health::Unknown) return;
        g.state = health == Health::Sound ? Guard::State::Sound : Guard::State::Damaged;
    }
    if (g.state != Guard::State::Damaged) return;
    const Keeping kept = keepCopy(file);
    g.whyNotKept = kept.reason;
    if (!kept.reason.empty()) return;
    if (kept.copy.isEmpty()) {
        g.state = Guard::State::Sound;  // the file went: nothing of it is left to lose
        return;
    }
    g.state = Guard::State::Kept;
    kept_.push_back({file.toStdString(), kept.copy.toStdString()});
}

std::vector<KeptCopy> QtSettingsStore::takeKeptCopies() { return std::exchange(kept_, {}); }

std::optional<std::string> QtSettingsStore::read(std::string_view app, std::string_view section,
                                                 std::string_view key) {
    // Checked at the first read, as the game starts; after that only saves try again.
    if (auto g = guards_.find(app); g != guards_.end() && !std::exchange(g->second.triedOnRead, true))
        guard(app);
    if (auto file = unsaved_.find(app); file != unsaved_.end())
        if (auto it = file->second.find(keyPath(section, key)); it != file->second.end())
            return it->second.toStdString();
    QSettings& s = settingsFor(app);
    const QVariant v = s.value(keyPath(section, key));
    if (!v.isValid()) return std::nullopt;
    return textOf(v).toStdString();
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
        guard(app);
        const auto g = guards_.find(app);
        const auto state = g == guards_.end() ? Guard::State::Sound : g->second.state;
        std::string reason;
        if (state == Guard::State::Damaged) {
            reason = "it holds what cannot be read, and no copy of it could be kept: " + g->second.whyNotKept;
        } else if (state != Guard::State::Unchecked) {
            // A QSettings keeps the first error it met for good, so each flush
            // asks one of its own. Objects on the same file share what was set on them.
            QSettings disk(file, QSettings::IniFormat);
            if (state == Guard::State::Kept) writeOnlyWhatIsRead(disk, g->second.rule);
            for (const auto& [key, value] : values) disk.setValue(key, value);
            disk.sync();
            if (disk.status() != QSettings::AccessError) {
                values.clear();
                if (state == Guard::State::Kept) g->second.state = Guard::State::Sound;
                continue;
            }
        }
        if (!failure) {
            // Unchecked: the check found no room for its scratch file, nor would a save.
            if (reason.empty()) reason = whyNotWritable(file);
            if (reason.empty()) reason = "it could not be written";
            failure = StoreFailure{file.toStdString(), std::move(reason)};
        }
    }
    return failure;
}

}  // namespace vostrel

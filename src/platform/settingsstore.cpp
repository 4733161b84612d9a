#include "platform/settingsstore.h"

#include <QStringList>

namespace vostrel {

namespace {
QString qstr(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
QString keyPath(std::string_view section, std::string_view key) {
    return qstr(section) + QLatin1Char('/') + qstr(key);
}
}  // namespace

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
    QSettings& s = settingsFor(app);
    const QVariant v = s.value(keyPath(section, key));
    if (!v.isValid()) return std::nullopt;
    // A hand-edited file may hold an unquoted list; keep its text rather than lose it.
    if (v.typeId() == QMetaType::QStringList) return v.toStringList().join(QLatin1Char(',')).toStdString();
    return v.toString().toStdString();
}

bool QtSettingsStore::write(std::string_view app, std::string_view section, std::string_view key,
                            std::string_view value) {
    QSettings& s = settingsFor(app);
    if (!s.isWritable()) return false;
    s.setValue(keyPath(section, key), qstr(value));
    return true;
}

void QtSettingsStore::flush() {
    for (auto& [app, s] : files_) s->sync();
}

}  // namespace vostrel

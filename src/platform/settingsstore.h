#pragma once
#include <QSettings>
#include <QString>
#include <map>
#include <memory>

#include "platform/services.h"

namespace vostrel {

// INI files under the organisation "Marvet" in the user's config directory
// (or under `directory` when one is given, as tests do).
//
// What is written stays readable for the rest of the run even when the disk
// refuses it, and each flush tries the disk again: a refused save never brings
// back older figures.
class QtSettingsStore final : public SettingsStore {
public:
    explicit QtSettingsStore(QString directory = {});
    std::optional<std::string> read(std::string_view app, std::string_view section,
                                     std::string_view key) override;
    void write(std::string_view app, std::string_view section, std::string_view key,
               std::string_view value) override;
    std::optional<StoreFailure> flush() override;

    QString fileName(std::string_view app);

private:
    QSettings& settingsFor(std::string_view app);
    QString directory_;
    std::map<std::string, std::unique_ptr<QSettings>, std::less<>> files_;
    // Per application, "section/key" -> value written since the last flush
    // that reached the disk.
    std::map<std::string, std::map<QString, QString>, std::less<>> unsaved_;
};

// Why `file` cannot be saved, as the system says it ("Permission denied",
// "No space left on device"); empty when nothing refuses it now. Changes
// nothing on disk that it does not put back.
std::string whyNotWritable(const QString& file);

}  // namespace vostrel

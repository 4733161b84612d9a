#pragma once
#include <QSettings>
#include <QString>
#include <map>
#include <memory>

#include "platform/services.h"

namespace vostrel {

// INI files under the organisation "Marvet" in the user's config directory
// (or under `directory` when one is given, as tests do).
class QtSettingsStore final : public SettingsStore {
public:
    explicit QtSettingsStore(QString directory = {});
    std::optional<std::string> read(std::string_view app, std::string_view section,
                                    std::string_view key) override;
    bool write(std::string_view app, std::string_view section, std::string_view key,
               std::string_view value) override;
    void flush() override;

    QString fileName(std::string_view app);

private:
    QSettings& settingsFor(std::string_view app);
    QString directory_;
    std::map<std::string, std::unique_ptr<QSettings>, std::less<>> files_;
};

}  // namespace vostrel

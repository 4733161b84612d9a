#pragma once
#include <QSettings>
#include <QString>
#include <map>
#include <memory>
#include <vector>

#include "core/services.h"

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

    // From the first read or flush of `app` on, its file is checked whole. One
    // that holds anything `rule` refuses, or anything a save would not write
    // back (a line that does not parse, a quote left open, a comment, a key
    // twice), is copied byte for byte into a new file beside the one a save
    // writes, before anything is written over it; takeKeptCopies names the
    // copy. Until a copy is kept every flush of `app` is refused, and each
    // tries to keep it again. The first save after it writes only what `rule`
    // takes, as it was read, so that the file reads whole from then on.
    void keepDamaged(std::string_view app, EntryRule rule);

    std::optional<std::string> read(std::string_view app, std::string_view section,
                                     std::string_view key) override;
    void write(std::string_view app, std::string_view section, std::string_view key,
               std::string_view value) override;
    std::optional<StoreFailure> flush() override;
    std::vector<KeptCopy> takeKeptCopies() override;

    QString fileName(std::string_view app);

private:
    struct Guard {
        EntryRule rule;
        // Unchecked until the check could be made: it writes a scratch file
        // beside the file, as a save would.
        enum class State { Unchecked, Sound, Damaged, Kept } state = State::Unchecked;
        std::string whyNotKept;  // while Damaged
        bool triedOnRead = false;
    };
    QSettings& settingsFor(std::string_view app);
    // Checks the file of a guarded `app` until the check could be made, and
    // tries to keep its copy while it is damaged.
    void guard(std::string_view app);
    QString directory_;
    std::map<std::string, std::unique_ptr<QSettings>, std::less<>> files_;
    // Per application, "section/key" -> value written since the last flush
    // that reached the disk.
    std::map<std::string, std::map<QString, QString>, std::less<>> unsaved_;
    std::map<std::string, Guard, std::less<>> guards_;
    std::vector<KeptCopy> kept_;
};

// Why `file` cannot be saved, as the system says it ("Permission denied",
// "No space left on device"); empty when nothing refuses it now. Changes
// nothing on disk that it does not put back.
std::string whyNotWritable(const QString& file);

}  // namespace vostrel

#pragma once
// Stand-ins for the desktop services: they never wait, never touch the
// desktop, and remember what they were asked.
#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/records.h"
#include "core/services.h"

namespace vostrel {

class RecordingSoundPlayer final : public SoundPlayer {
public:
    struct Call {
        const SoundImage* image;  // nullptr for stop()
        bool loop;
    };
    void play(const SoundImage& image, bool loop) override {
        if (image.empty()) return;
        calls.push_back({&image, loop});
        if (onPlay) onPlay();
    }
    void stop() override { calls.push_back({nullptr, false}); }
    std::vector<Call> calls;
    std::function<void()> onPlay;  // sees the game's state as each sound starts
};

class MemorySettingsStore final : public SettingsStore {
public:
    using Key = std::tuple<std::string, std::string, std::string>;
    std::optional<std::string> read(std::string_view app, std::string_view section,
                                    std::string_view key) override {
        auto it = values.find(Key{app, section, key});
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    void write(std::string_view app, std::string_view section, std::string_view key,
               std::string_view value) override {
        writes.push_back(std::string(key));
        values[Key{app, section, key}] = std::string(value);
    }
    std::optional<StoreFailure> flush() override {
        ++flushes;
        return failure;
    }
    std::vector<KeptCopy> takeKeptCopies() override { return std::exchange(kept, {}); }

    void put(std::string_view section, std::string_view key, std::string_view value) {
        values[Key{"Marvet", section, key}] = std::string(value);
    }
    std::optional<std::string> get(std::string_view section, std::string_view key) {
        return read("Marvet", section, key);
    }

    std::map<Key, std::string> values;
    std::optional<StoreFailure> failure;  // what every flush answers; values stay readable
    std::vector<KeptCopy> kept;           // handed out by the next takeKeptCopies
    std::vector<std::string> writes; // keys in the order they were written
    int flushes = 0;
};

// Returns the given values in turn, over and over.
class ScriptedRandom final : public RandomSource {
public:
    explicit ScriptedRandom(std::vector<double> script) : script_(std::move(script)) {}
    double next() override {
        ++draws;
        if (script_.empty()) return 0.0;
        const double v = script_[pos_];
        pos_ = (pos_ + 1) % script_.size();
        return v;
    }
    void reseed() override { ++reseeds; }
    int draws = 0;
    int reseeds = 0;

private:
    std::vector<double> script_;
    std::size_t pos_ = 0;
};

// The values that make the pre-draw draw the flutes asked for: `wanted[f]`
// lists the first numbers of flute f+1 in falling order (positions 21..23 are
// its extra balls), and the rest are filled with the highest numbers not yet
// used (80, 79, ...), never the WILD ball. A flute that holds the WILD is kept
// only once the throttle has thrown back seven such draws, so as many are
// fed to it first, counting on from `wildRejects`, the throttle as it stands.
// The pool is simulated as the pre-draw runs it.
inline std::vector<double> scriptDraw(std::vector<std::vector<int>> wanted, int wildRejects = 0) {
    constexpr int kNumbers = 81, kPerFlute = 23, kWild = 81, kWildKeptAt = 8;
    wanted.resize(10);
    std::vector<double> script;
    auto attempt = [&script](const std::vector<int>& flute) {
        int pool[kNumbers + 1];
        for (int n = 1; n <= kNumbers; ++n) pool[n] = n;
        for (int i = 1; i <= kPerFlute; ++i) {
            const int k = kNumbers + 1 - i;
            int r = 1;
            while (pool[r] != flute[static_cast<std::size_t>(i - 1)]) ++r;
            script.push_back((r - 0.5) / k);
            pool[r] = pool[k];
        }
    };
    for (auto& flute : wanted) {
        for (int n = 80; flute.size() < kPerFlute; --n)
            if (std::find(flute.begin(), flute.end(), n) == flute.end()) flute.push_back(n);
        if (std::find(flute.begin(), flute.end(), kWild) != flute.end()) {
            for (; wildRejects + 1 < kWildKeptAt; ++wildRejects) attempt(flute);  // thrown back
            wildRejects = 0;
        }
        attempt(flute);
    }
    return script;
}

class RecordingPacer final : public Pacer {
public:
    enum class Kind { Yield, Pause, Step, Hold };
    struct Call {
        Kind kind;
        int amount;  // ms of a pause, microseconds of a step or a hold
        Frame frame = Frame::WhenDue;  // of a step or a hold
        bool paint = false;            // what a hold answered
    };
    void yield() override {
        calls.push_back({Kind::Yield, 0});
        ++yields;
        if (onYield) onYield();
    }
    void pause(int ms) override {
        calls.push_back({Kind::Pause, ms});
        pausedMs += ms;
    }
    // A step yields like yield(): the event loop gets its turn.
    void step(int microseconds, Frame frame) override {
        calls.push_back({Kind::Step, microseconds, frame});
        ++yields;
        if (onYield) onYield();
    }
    // A held step asks for a paint at `Now` and once the steps held since the
    // last paint add up to a frame: the real pacer's rule for a fall that is
    // never behind, as none is where no time passes.
    bool hold(int microseconds, Frame frame) override {
        heldSincePaint_ += microseconds;
        const bool paint = frame == Frame::Now || heldSincePaint_ >= kFrameMicros;
        if (paint) heldSincePaint_ = 0;
        calls.push_back({Kind::Hold, microseconds, frame, paint});
        if (onHold) onHold();
        return paint;
    }
    int count(Kind k) const {
        int n = 0;
        for (const Call& c : calls) n += c.kind == k;
        return n;
    }
    std::vector<Call> calls;
    int yields = 0;
    long long pausedMs = 0;
    std::function<void()> onYield;  // lets a test act "while the handler yields"
    std::function<void()> onHold;   // sees each held step, which runs no events

private:
    long long heldSincePaint_ = 0;
};

class RecordingMessageBox final : public MessageBox {
public:
    struct Box {
        std::string text;
        MessageIcon icon;
        std::string title;
    };
    void show(std::string_view text, MessageIcon icon, std::string_view title) override {
        boxes.push_back({std::string(text), icon, std::string(title)});
        if (onShow) onShow();
    }
    std::vector<Box> boxes;
    // Runs while the box is up, as the player's answer would.
    std::function<void()> onShow;
};

class RecordingLinkOpener final : public LinkOpener {
public:
    LinkResult open(std::string_view link) override {
        links.emplace_back(link);
        return answer;
    }
    std::vector<std::string> links;
    LinkResult answer{42, 0};
};

struct ProgramEnded : std::runtime_error {
    ProgramEnded() : std::runtime_error("program ended") {}
};

// Unwinds the handler that asked, as the real end would stop it.
class ThrowingProgramEnd final : public ProgramEnd {
public:
    [[noreturn]] void endNow() override {
        ++ends;
        throw ProgramEnded{};
    }
    int ends = 0;
};

// What the six slots hold as the game reads them, slot 1 first.
inline std::vector<PlayerRecord> allSlots(SettingsStore& store) {
    std::vector<PlayerRecord> records;
    for (int n = 1; n <= kSlotCount; ++n) {
        MODvostrel mod;
        loadslot(mod, store, n);
        records.push_back(mod.record);
    }
    return records;
}

}  // namespace vostrel

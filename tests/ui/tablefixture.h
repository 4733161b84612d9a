#pragma once
// A keno table wired to service doubles: nothing waits, nothing sounds, and
// the store is a map the test fills and reads.
#include <QApplication>
#include <algorithm>
#include <memory>

#include "table/vostrel.h"
#include "testdoubles.h"
#include "widgets/controls.h"

namespace vostrel::test {

inline std::vector<int> upTo(int n) {
    std::vector<int> v;
    for (int i = 1; i <= n; ++i) v.push_back(i);
    return v;
}
// Flute numbers in falling order: these main-draw numbers, padded to 20 with
// misses, then the three extra balls.
inline std::vector<int> flute(std::vector<int> main, std::vector<int> extra) {
    for (int n = 80; main.size() < 20; --n) main.push_back(n);
    main.insert(main.end(), extra.begin(), extra.end());
    return main;
}

struct Table {
    RecordingSoundPlayer sound;
    MemorySettingsStore store;
    ScriptedRandom random{{0.5}};
    RecordingPacer pacer;
    RecordingMessageBox messages;
    RecordingLinkOpener links;
    ThrowingProgramEnd end;
    MODvostrel mod;
    std::unique_ptr<vostrel> w;

    // Builds the window; `load` runs its start-up as the program does.
    explicit Table(bool load = true) {
        installFontSubstitutes();
        w = std::make_unique<vostrel>(mod, Services{sound, store, random, pacer, messages, links, end});
        if (load) w->Form_Load();
    }

    // 101..111 for a recorded play, 0 for a stop, -1 for an unknown image
    int soundId(std::size_t call) const {
        const auto& c = sound.calls.at(call);
        if (!c.image) return 0;
        for (int id = 101; id <= 111; ++id)
            if (c.image == &mod.sounds[Sound(id)]) return id;
        return -1;
    }
    // Marks the spots with credit enough, then clears what marking recorded.
    void mark(const std::vector<int>& numbers, int bank = 1000) {
        mod.record.bank = bank;
        for (int n : numbers) w->a_Click(n);
        sound.calls.clear();
        forgetPacing();
        messages.boxes.clear();
    }
    void forgetPacing() {
        pacer.calls.clear();
        pacer.pausedMs = 0;
        pacer.yields = 0;
    }
    // The next PLAY draws these flutes, a WILD among them kept by feeding the throttle.
    void drawNext(std::vector<std::vector<int>> flutes) {
        random = ScriptedRandom(scriptDraw(std::move(flutes), w->engine.wildRejects()));
    }

    std::vector<int> soundIds() const {
        std::vector<int> ids;
        for (std::size_t i = 0; i < sound.calls.size(); ++i) ids.push_back(soundId(i));
        return ids;
    }
};

}  // namespace vostrel::test

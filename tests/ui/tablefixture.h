#pragma once
// A keno table wired to service doubles: nothing waits, nothing sounds, and
// the store is a map the test fills and reads.
#include <QApplication>
#include <memory>

#include "platform/controls.h"
#include "platform/testdoubles.h"
#include "table/vostrel.h"

namespace vostrel::test {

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
            if (c.image == &mod.sounds.byId(id)) return id;
        return -1;
    }
    std::vector<int> soundIds() const {
        std::vector<int> ids;
        for (std::size_t i = 0; i < sound.calls.size(); ++i) ids.push_back(soundId(i));
        return ids;
    }
};

}  // namespace vostrel::test

#pragma once
// The real window as the benchmarks play it, on the pacer each brings: no
// sound, records in memory, and a random source whose seed each play can set,
// so that every run plays the same draws.
#include <QApplication>

#include "artwork/fonts.h"
#include "core/random.h"
#include "core/services.h"
#include "scratchdirs.h"
#include "table/vostrel.h"
#include "testdoubles.h"

namespace vostrel::bench {

// How a benchmark that plays the window starts: a folder of its own for the
// settings and run-time files (made first, gone last), the application, and
// the fonts the game's designs name.
class BenchApplication {
public:
    BenchApplication(int& argc, char** argv) : app_(argc, argv) { installFontSubstitutes(); }

private:
    ScratchDirs scratch_;
    QApplication app_;
};

class SilentSound final : public SoundPlayer {
public:
    void play(const SoundImage&, bool) override {}
    void stop() override {}
};

// Swap in a fresh seeded generator (`engine = SeededRandom(seed)`) before a play.
class ReseedableRandom final : public RandomSource {
public:
    double next() override { return engine.next(); }
    void reseed() override { engine.reseed(); }
    SeededRandom engine{0};
};

// Built and loaded, as the game starts.
struct SeededTable {
    explicit SeededTable(Pacer& pacer) : w(mod, {sound, store, random, pacer, messages, links, end}) { w.Form_Load(); }
    SilentSound sound;
    MemorySettingsStore store;
    ReseedableRandom random;
    RecordingMessageBox messages;
    RecordingLinkOpener links;
    ThrowingProgramEnd end;
    MODvostrel mod;
    vostrel w;  // last: it is built on all of the above
};

}  // namespace vostrel::bench

#pragma once
// What the benchmarks that play the real window give it besides a pacer: no
// sound, and a random source whose seed each play can set, so that every run
// plays the same draws.
#include "platform/random.h"
#include "platform/services.h"

namespace vostrel::bench {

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

}  // namespace vostrel::bench

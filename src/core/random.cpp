/*
 * Two RandomSource generators over a 64-bit Mersenne twister, both seeded through splitmix and
 * both drawing reals from the top 53 bits of an output. A reseed folds the engine's next output
 * and a reseed count into the new seed, with the clock for ClockRandom and the fixed seed for
 * SeededRandom.
 */
#include "core/random.h"

#include <chrono>

namespace vostrel {

std::uint64_t splitmix(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

namespace {
std::uint64_t clockTicks() {
    return static_cast<std::uint64_t>(
        std::chrono::steady_clock::now().time_since_epoch().count()) ^
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

// 53 random bits: exactly representable, always below 1
double unitReal(std::mt19937_64& engine) { return static_cast<double>(engine() >> 11) * 0x1.0p-53; }
}  // namespace

ClockRandom::ClockRandom() : engine_(splitmix(clockTicks())) {}

double ClockRandom::next() { return unitReal(engine_); }

void ClockRandom::reseed() {
    // Drawing from the old sequence carries its state into the new seed, so a reseed continues the
    // sequence rather than restarting it.
    const std::uint64_t carried = engine_();
    engine_.seed(splitmix(clockTicks() ^ splitmix(carried + ++reseeds_)));
}

SeededRandom::SeededRandom(std::uint64_t seed) : seed_(seed), engine_(splitmix(seed)) {}

double SeededRandom::next() { return unitReal(engine_); }

void SeededRandom::reseed() {
    const std::uint64_t carried = engine_();
    ++reseeds_;
    engine_.seed(splitmix(splitmix(seed_ + reseeds_) ^ splitmix(carried + reseeds_)));
}

}  // namespace vostrel

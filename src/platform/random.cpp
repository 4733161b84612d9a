/*
 * Produces doubles in [0, 1) from an engine seeded by passing the XOR of the steady and system
 * clock counts through splitmix; reseed also mixes in a draw from the engine and a reseed counter.
 */
#include "platform/random.h"

#include <chrono>

namespace vostrel {

namespace {
std::uint64_t splitmix(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

std::uint64_t clockTicks() {
    return static_cast<std::uint64_t>(
        std::chrono::steady_clock::now().time_since_epoch().count()) ^
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}
}  // namespace

ClockRandom::ClockRandom() : engine_(splitmix(clockTicks())) {}

double ClockRandom::next() {
    // 53 random bits: exactly representable, always below 1
    return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

void ClockRandom::reseed() {
    // Drawn before seeding, so the old state still feeds the new seed.
    const std::uint64_t carried = engine_();
    engine_.seed(splitmix(clockTicks() ^ splitmix(carried + ++reseeds_)));
}

}  // namespace vostrel

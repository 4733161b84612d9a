#pragma once
#include <cstdint>
#include <random>

#include "core/services.h"

namespace vostrel {

// A 64-bit Mersenne twister. A reseed mixes the clock and the generator's own
// next output into the new seed, so two reseeds within one clock tick still
// lead to different numbers and the sequence never starts over.
class ClockRandom final : public RandomSource {
public:
    ClockRandom();
    double next() override;
    void reseed() override;

private:
    std::mt19937_64 engine_;
    std::uint64_t reseeds_ = 0;
};

// The same generator with the clock replaced by a count of reseeds, so a seed
// gives the same numbers on every run and every machine: for measurements
// that must repeat.
class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(std::uint64_t seed);
    double next() override;
    void reseed() override;

private:
    std::uint64_t seed_;
    std::mt19937_64 engine_;
    std::uint64_t reseeds_ = 0;
};

std::uint64_t splitmix(std::uint64_t x);

}  // namespace vostrel

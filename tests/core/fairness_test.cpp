// The draw is fair: numbers 1..80 uniform, the WILD ball at its rate and kept
// once in eight, and the hits of a marked set hypergeometric. A skewed source
// must fail the same checks, or they would prove nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core/random.h"
#include "fairness.h"

using namespace vostrel;
using namespace vostrel::fairness;

namespace {

constexpr std::uint64_t kSeed = 0x6b656e6f2d38;

Tally playEverySpotCount(RandomSource& random, std::int64_t playsPerSpotCount) {
    Tally t;
    for (int s = kMinSpots; s <= kMaxSpots; ++s) playPlays(s, kFlutes, playsPerSpotCount, random, t);
    return t;
}

struct Verdict {
    std::string check;
    double p;
};

// The chance of each statistic under a fair draw; the WILD counter's own
// arithmetic holds whatever the source, so it is asserted here.
std::vector<Verdict> verdicts(const Tally& t) {
    const WildCheck wild = wildCheck(t);
    EXPECT_TRUE(wild.counterExact) << wild.discarded << " attempts drawn again for " << wild.kept
                                   << " kept WILD flutes";
    std::vector<Verdict> v{{"numbers 1..80 uniform", numbersUniform(t).p}, {"WILD in 23/81 attempts", wild.p}};
    for (int s = kMinSpots; s <= kMaxSpots; ++s)
        v.push_back({"hits of " + std::to_string(s) + " spots", hitsFit(t, s).p});
    return v;
}

TEST(Fairness, SeededGeneratorPassesEveryCheck) {
    SeededRandom random(kSeed);
    for (const Verdict& v : verdicts(playEverySpotCount(random, 5000)))
        EXPECT_GT(v.p, kSignificance) << v.check;
}

// What players get: reseeded from the clock, so every run differs; a fair draw
// still fails a check only once in about 10^8 runs.
TEST(Fairness, ClockGeneratorPassesEveryCheck) {
    ClockRandom random;
    for (const Verdict& v : verdicts(playEverySpotCount(random, 1500)))
        EXPECT_GT(v.p, kSignificance) << v.check;
}

// A generator whose reseed starts its sequence over, as seeding from a coarse
// clock would within one tick.
class RestartingRandom final : public RandomSource {
public:
    double next() override { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }
    void reseed() override { engine_.seed(kSeed); }

private:
    std::mt19937_64 engine_{kSeed};
};

TEST(Fairness, BrokenSourcesFailEveryCheck) {
    SeededRandom seeded(kSeed);
    SquaredRandom skewed(seeded);
    RestartingRandom restarting;
    const struct {
        const char* name;
        RandomSource& source;
    } broken[] = {{"u squared", skewed}, {"reseed starts over", restarting}};
    for (const auto& b : broken) {
        SCOPED_TRACE(b.name);
        for (const Verdict& v : verdicts(playEverySpotCount(b.source, 500)))
            EXPECT_LT(v.p, kSignificance) << v.check;
    }
}

TEST(Fairness, StatisticsMatchKnownValues) {
    // Chi-square tails: 3.841 is the 5% point for 1 degree of freedom, 18.307 for 10.
    EXPECT_NEAR(chiSquareTail(3.841459, 1), 0.05, 1e-6);
    EXPECT_NEAR(chiSquareTail(18.307038, 10), 0.05, 1e-6);
    EXPECT_NEAR(chiSquareTail(2.0, 2), std::exp(-1.0), 1e-12);
    // Hits of 3 spots: C(3,h) C(77,20-h) / C(80,20).
    EXPECT_NEAR(hypergeometric(80, 20, 3, 3), 20.0 * 19 * 18 / (80.0 * 79 * 78), 1e-12);
    double sum = 0;
    for (int h = 0; h <= 10; ++h) sum += hypergeometric(80, 20, 10, h);
    EXPECT_NEAR(sum, 1.0, 1e-12);
}

}  // namespace

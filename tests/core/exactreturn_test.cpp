// The return to player three ways: worked out from combinatorics with the pay
// table typed out again (exactreturn.h), worked out by settling every case
// through the play engine (expectedFigures), and measured on flutes the engine
// draws and plays. The first two must agree to rounding, the third within
// sampling error; the first knows nothing of the engine, so a slip in the
// engine's prize rules cannot hide by moving the others with it.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "core/random.h"
#include "exactreturn.h"
#include "fairness.h"

using namespace vostrel;
using namespace vostrel::fairness;

namespace {

constexpr std::uint64_t kSeed = 0x6b656e6f2d38;

TEST(ExactReturn, EngineSettlingEveryCaseGivesTheCombinatorialFigures) {
    const struct {
        const char* name;
        double Expected::*engine;
        double exact::Figures::*combinatorial;
    } kFigures[] = {
        {"return to player", &Expected::rtp, &exact::Figures::rtp},
        {"hit rate", &Expected::hitRate, &exact::Figures::hitRate},
        {"settled after the extra balls", &Expected::extraPhase, &exact::Figures::extraPhase},
        {"added by the extra balls' hits", &Expected::byExtraHits, &exact::Figures::byExtraHits},
    };
    for (int s = exact::kFewestSpots; s <= exact::kMostSpots; ++s) {
        const Expected engine = expectedFigures(s);
        const exact::Figures combinatorial = exact::figures(s);
        for (const auto& f : kFigures)
            EXPECT_TRUE(exact::agree(engine.*f.engine, combinatorial.*f.combinatorial))
                << s << " spots, " << f.name << ": engine " << engine.*f.engine << ", combinatorics "
                << combinatorial.*f.combinatorial;
    }
}

// The WILD share again, by another road: the throttle's count at the start of
// a flute is a Markov chain on 0..7. From count c the flute is kept with the
// WILD when the next 8 - c WILD attempts come before a plain one, chance
// p^(8 - c), and the count goes back to 0; otherwise j WILD attempts are thrown
// away before a plain one is kept (chance p^j (1 - p)), and the count is c + j.
// The long-run share is that chance averaged over the chain's steady state.
TEST(ExactReturn, WildShareIsTheThrottlesSteadyState) {
    constexpr int kCounts = exact::kWildKeptAt;
    const double p = double(exact::kBallsPerFlute) / exact::kUrn;
    std::array<std::array<double, kCounts>, kCounts> step{};
    std::array<double, kCounts> keptWithWild{};
    for (int c = 0; c < kCounts; ++c) {
        for (int j = 0; c + j < kCounts; ++j) step[c][c + j] += std::pow(p, j) * (1 - p);
        keptWithWild[c] = std::pow(p, kCounts - c);
        step[c][0] += keptWithWild[c];
    }
    std::array<double, kCounts> law{};
    law[0] = 1;  // as when the game starts
    for (int n = 0; n < 2000; ++n) {
        std::array<double, kCounts> next{};
        for (int a = 0; a < kCounts; ++a)
            for (int b = 0; b < kCounts; ++b) next[b] += law[a] * step[a][b];
        law = next;
    }
    double share = 0;
    for (int c = 0; c < kCounts; ++c) share += law[c] * keptWithWild[c];
    EXPECT_NEAR(share, exact::wildShare(), 1e-12);
}

// Flutes drawn and played by the engine from a fixed seed, against the exact
// figures: each measured mean within 4 standard errors of the exact one. The
// errors come from the exact spreads, so a measurement cannot widen its own
// allowance. Flutes of one play share their spots and the WILD throttle, but
// the spots do not change the chances and the throttle only makes the WILD
// flutes more regular than chance, so the errors err on the wide side.
// PLAY 1, 3 and 5 as well as 10: the flutes a play leaves out cost nothing and
// pay nothing, and a played flute pays as often whatever the play. Their few
// thousand flutes rarely hold a top prize, and one doubled top prize moves a
// mean by several errors, so the money's figures are held to PLAY 10's 60 000.
TEST(ExactReturn, PlayedFlutesLandWithinSamplingErrorOfTheExactFigures) {
    const struct {
        int flutesPlayed;
        std::int64_t plays;
    } kPlays[] = {{kFlutes, 6000}, {1, 2000}, {3, 2000}, {5, 2000}};
    constexpr double kErrors = 4;
    SeededRandom random(kSeed);
    for (const auto& play : kPlays) {
        for (int s = exact::kFewestSpots; s <= exact::kMostSpots; ++s) {
            SCOPED_TRACE("PLAY " + std::to_string(play.flutesPlayed) + ", " + std::to_string(s) + " spots");
            Tally t;
            playPlays(s, play.flutesPlayed, play.plays, random, t);
            const Money& m = t.money[static_cast<std::size_t>(s)];
            ASSERT_EQ(m.flutes, play.flutesPlayed * play.plays);
            EXPECT_EQ(m.wonUnplayed, 0);
            EXPECT_EQ(m.playsMissettled, 0);
            const exact::Figures x = exact::figures(s);
            // Money and hits over the flutes played, the WILD over every flute drawn.
            const double n = double(m.flutes), drawn = double(t.flutes), w = exact::wildShare();
            const struct {
                const char* name;
                double measured, exact, meanSquare, over;
                bool money;
            } kChecks[] = {
                {"return to player", double(m.won) / n, x.rtp, x.rtpSquared, n, true},
                {"hit rate", double(m.paying) / n, x.hitRate, x.hitRate, n, false},
                {"settled after the extra balls", double(m.wonInExtraPhase) / n, x.extraPhase,
                 x.extraPhaseSquared, n, true},
                {"added by the extra balls' hits", double(m.wonByExtraHits) / n, x.byExtraHits,
                 x.byExtraHitsSquared, n, true},
                {"flutes holding the WILD", double(t.wildFlutes) / drawn, w, w, drawn, false},
            };
            for (const auto& c : kChecks) {
                if (c.money && play.flutesPlayed != kFlutes) continue;
                const double error = std::sqrt((c.meanSquare - c.exact * c.exact) / c.over);
                EXPECT_LE(std::fabs(c.measured - c.exact), kErrors * error)
                    << c.name << ": measured " << c.measured << ", exact " << c.exact << ", standard error "
                    << error;
            }
            // The tool's own error, from the sample's spread, comes out as the
            // exact spread gives it where a sample this small holds the prizes
            // that make the spread: up to 5 spots.
            if (play.flutesPlayed == kFlutes && s <= 5) {
                const double exactError = std::sqrt((x.rtpSquared - x.rtp * x.rtp) / n);
                EXPECT_NEAR(measuredReturn(m).error / exactError, 1, 0.2);
            }
        }
    }
}

// The tool fails a measured return further than 5 of its standard errors from
// the exact one, either way.
TEST(ExactReturn, ReturnFurtherThanFiveErrorsFails) {
    const struct {
        double errorsOut;
        bool within;
    } kCases[] = {{0, true}, {4.9, true}, {-4.9, true}, {5.1, false}, {-5.1, false}, {30, false}, {-30, false}};
    constexpr double kExact = 0.874, kError = 0.001;
    for (const auto& c : kCases)
        EXPECT_EQ(returnWithinErrors({kExact + c.errorsOut * kError, kError}, kExact), c.within) << c.errorsOut;
}

}  // namespace

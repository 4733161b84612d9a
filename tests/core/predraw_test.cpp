/*
 * Tests of picknums, which fills flutes 1 to kFlutes of a drawn table with kDrawnPerFlute numbers
 * each, taken from a random source. It throws back any draw that holds the WILD ball until the
 * eighth such draw in a row, and it carries that count in wildRejects from play to play. A
 * scripted source feeds exact values. Each value picks a pool position, and the last number in the
 * pool refills the position taken, so every ball can be traced. The checks cover distinct,
 * in-range numbers under any input, untouched table borders, attempt counts of one reseed and
 * kDrawnPerFlute draws each, and the count handed back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/predraw.h"
#include "testdoubles.h"

using namespace vostrel;

namespace {

// Marks the cells picknums must leave alone; no ball number is negative, so any write into them
// shows.
constexpr std::int16_t kUntouched = -1;

struct Predraw : ::testing::Test {
    // Row 0 and columns 0 and 24 lie outside the flutes and must still hold kUntouched after a
    // draw.
    std::int16_t drawn[11][25];

    // Also called by hand inside the loops below, so each play starts from a table of kUntouched.
    void SetUp() override {
        for (auto& row : drawn)
            for (auto& n : row) n = kUntouched;
    }

    // Copies positions 1 to kDrawnPerFlute of flute f, leaving out the border columns.
    std::vector<int> flute(int f) const {
        return std::vector<int>(drawn[f] + 1, drawn[f] + 1 + kDrawnPerFlute);
    }
};

// The value that makes the draw take pool position r when k numbers are left.
double valueFor(int r, int k) { return (r - 0.5) / k; }

// Scripted attempts, 23 values each:
//   N takes position k-1 every time: 80, 79, ..., 58 and never the WILD;
//   W does the same for 21 balls and then takes the WILD: 80..60, 81, 59.
std::vector<double> attempts(const std::string& letters) {
    std::vector<double> script;
    for (char letter : letters) {
        for (int i = 1; i <= kDrawnPerFlute; ++i) {
            // The i-th ball is taken from k = 82 - i numbers still in the pool: 81 for the first
            // ball, 59 for the 23rd.
            const int k = 82 - i;
            // N's first pick takes 80 and moves the WILD into position 80, and each later pick
            // moves it down one place. So W's 22nd ball, taking position 60 of 60, gets the WILD,
            // and its 23rd, taking position 59, still finds 59 there.
            const bool last = letter == 'W' && i >= 22;
            script.push_back(valueFor(last ? k : k - 1, k));
        }
    }
    return script;
}

// The 23 numbers that one attempt with this letter draws, in draw order.
std::vector<int> numbersOf(char letter) {
    std::vector<int> numbers;
    for (int n = 80; n >= 60; --n) numbers.push_back(n);
    if (letter == 'W') {
        numbers.push_back(81);
        numbers.push_back(59);
    } else {
        numbers.push_back(59);
        numbers.push_back(58);
    }
    return numbers;
}

// accepted holds one letter per flute, flute 1 first.
void expectFlutes(const Predraw& t, const std::string& accepted) {
    for (int f = 1; f <= kFlutes; ++f)
        EXPECT_EQ(t.flute(f), numbersOf(accepted[f - 1])) << "flute " << f;
}

}  // namespace

TEST_F(Predraw, AlwaysTwentyThreeDistinctNumbersWhateverTheSource) {
    std::mt19937_64 engine(20240607);
    std::vector<double> stream(4099);  // not a multiple of 23: attempts never line up
    // The top 53 bits of each 64-bit output, scaled by 2^-53, give a double in [0, 1).
    for (auto& u : stream) u = static_cast<double>(engine() >> 11) * 0x1.0p-53;
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* name;
        std::vector<double> script;
    } sources[] = {
        {"always 0", {0.0}},
        {"always 0.999999", {0.999999}},
        {"alternating", {0.0, 0.999999}},
        {"seeded stream", stream},
        {"outside [0, 1)", {-0.5, 1.0, 1.5, std::nan(""), inf, -inf, 0.9999999999999999, -0.0}},
    };
    for (const auto& source : sources) {
        SCOPED_TRACE(source.name);
        ScriptedRandom random(source.script);
        // One count serves all 20 plays of a source, so it must stay in range as it carries over.
        std::int16_t wildRejects = 0;
        for (int play = 0; play < 20; ++play) {
            SetUp();
            picknums(drawn, wildRejects, random);
            for (int f = 1; f <= kFlutes; ++f) {
                const auto numbers = flute(f);
                const std::set<int> distinct(numbers.begin(), numbers.end());
                ASSERT_EQ(distinct.size(), numbers.size()) << "flute " << f;
                ASSERT_GE(*distinct.begin(), 1) << "flute " << f;
                ASSERT_LE(*distinct.rbegin(), kWildBall) << "flute " << f;
            }
            // Row 0 and the border columns 0 and 24 of every row must keep kUntouched.
            for (int f = 0; f <= kFlutes; ++f) {
                ASSERT_EQ(drawn[f][0], kUntouched);
                ASSERT_EQ(drawn[f][24], kUntouched);
            }
            for (int i = 1; i <= kDrawnPerFlute; ++i) ASSERT_EQ(drawn[0][i], kUntouched);
            // The eighth WILD draw is kept and resets the count, so it never leaves 0 to 7.
            ASSERT_GE(wildRejects, 0);
            ASSERT_LT(wildRejects, 8);
        }
    }
}

// u = 0 always takes pool position 1, which the last number refills:
// 1, 81, 80, 79, ... The WILD at position 2 sends each flute back seven times.
TEST_F(Predraw, AlwaysZeroSourceDrawsEachFluteEightTimes) {
    ScriptedRandom random({0.0});
    std::int16_t wildRejects = 0;
    picknums(drawn, wildRejects, random);

    std::vector<int> expected = {1};
    for (int n = 81; n >= 60; --n) expected.push_back(n);
    for (int f = 1; f <= kFlutes; ++f) EXPECT_EQ(flute(f), expected) << "flute " << f;
    // Ten flutes, each thrown back seven times and kept at the eighth attempt, give 10 × 8
    // attempts with one reseed each.
    EXPECT_EQ(random.reseeds, 80);
    EXPECT_EQ(random.draws, 80 * kDrawnPerFlute);
    EXPECT_EQ(wildRejects, 0);
}

TEST_F(Predraw, WildDrawsAreCountedAndTheEighthIsKept) {
    struct Case {
        const char* why;
        std::int16_t rejectsBefore;
        std::string attempts;  // N: no WILD, W: WILD at position 22; repeated as needed
        int reseeds;
        std::int16_t rejectsAfter;
        std::string accepted;  // the attempt each flute keeps
    };
    // Tracing the fourth case: the count stands at 6, flute 5 draws a W and is thrown back at 7,
    // its next W is the eighth and is kept, and the count returns to 0, for 11 attempts in all.
    const Case cases[] = {
        {"a draw without the WILD is kept at once", 0, "N", 10, 0, "NNNNNNNNNN"},
        {"a WILD draw is drawn again and counted", 0, "WNNNNNNNNNN", 11, 1, "NNNNNNNNNN"},
        {"the last flute counts like the first", 3, "NNNNNNNNNWN", 11, 4, "NNNNNNNNNN"},
        {"the 8th is kept and the count starts again", 6, "NNNNWWNNNNN", 11, 0, "NNNNWNNNNN"},
        {"with nothing else on offer every flute takes eight", 0, "W", 80, 0, "WWWWWWWWWW"},
        {"a count of 8 or more handed in starts again", 12, "N", 10, 0, "NNNNNNNNNN"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        SetUp();
        // ScriptedRandom repeats its script, so "N" alone serves every attempt.
        ScriptedRandom random(attempts(c.attempts));
        std::int16_t wildRejects = c.rejectsBefore;
        picknums(drawn, wildRejects, random);
        EXPECT_EQ(random.reseeds, c.reseeds);
        // Each attempt uses exactly 23 values, so the letters of the script line up with the
        // attempts.
        EXPECT_EQ(random.draws, c.reseeds * kDrawnPerFlute);
        EXPECT_EQ(wildRejects, c.rejectsAfter);
        expectFlutes(*this, c.accepted);
    }
}

TEST_F(Predraw, CountCarriesOverFromPlayToPlay) {
    std::int16_t wildRejects = 0;
    for (int play = 1; play <= 8; ++play) {
        SCOPED_TRACE("play " + std::to_string(play));
        SetUp();
        ScriptedRandom random(attempts("WNNNNNNNNNN"));
        picknums(drawn, wildRejects, random);
        // In plays 1 to 7 flute 1 is thrown back once and the count rises by one. In play 8 the
        // count stands at 7, so flute 1's W is the eighth and is kept, and only 10 attempts are
        // made.
        if (play < 8) {
            EXPECT_EQ(random.reseeds, 11);
            EXPECT_EQ(wildRejects, play);
            expectFlutes(*this, "NNNNNNNNNN");
        } else {
            EXPECT_EQ(random.reseeds, 10);
            EXPECT_EQ(wildRejects, 0);
            expectFlutes(*this, "WNNNNNNNNN");
        }
    }
}

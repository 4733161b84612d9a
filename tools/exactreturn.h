#pragma once
// The return to player worked out from combinatorics alone: how many spots a
// flute's balls hold is hypergeometric, how often a flute holds the WILD ball
// follows from the pre-draw's throttle, and the prizes come from the pay table
// typed out again below with the prize rules written out on their own.
//
// Nothing of the play engine, the pay table code or the pre-draw code is used
// here, on purpose: `expectedFigures` in fairness.h settles every case by
// playing it through the engine, so a slip in the engine's prize rules would
// move its figure and the measured one together. Set against this one, the
// same slip shows. Plain C++, no game headers, no Qt.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace vostrel::fairness::exact {

// ---- the draw ----------------------------------------------------------------------

inline constexpr int kBoard = 80;             // numbers 1..80
inline constexpr int kUrn = kBoard + 1;       // and the WILD ball, 81, in the same urn
inline constexpr int kMainBalls = 20;         // the balls of the main draw
inline constexpr int kExtraBalls = 3;         // held back for the extra-ball phase
inline constexpr int kBallsPerFlute = kMainBalls + kExtraBalls;
inline constexpr int kWildKeptAt = 8;         // the 8th attempt holding the WILD is kept
inline constexpr int kFewestSpots = 3;
inline constexpr int kMostSpots = 10;

// C(n, k) exactly, for n up to 80 and k up to 20: the largest, C(80, 20), is
// about 3.5e18, inside 64 bits, and so is every sum on the way to it.
inline constexpr int kMostTaken = kMainBalls;
inline constexpr auto kBinomials = [] {
    std::array<std::array<std::uint64_t, kMostTaken + 1>, kBoard + 1> c{};
    for (int n = 0; n <= kBoard; ++n) {
        c[n][0] = 1;
        for (int k = 1; k <= std::min(n, kMostTaken); ++k) c[n][k] = c[n - 1][k - 1] + c[n - 1][k];
    }
    return c;
}();

inline constexpr std::uint64_t choose(int n, int k) {
    if (n < 0 || k < 0 || k > n) return 0;
    return kBinomials[static_cast<std::size_t>(n)][static_cast<std::size_t>(k)];
}

// The chance that `taken` balls drawn from `pool` numbers hold exactly `hits`
// of `marked` of them: C(marked, hits) C(pool - marked, taken - hits) / C(pool, taken).
inline double hitChance(int pool, int taken, int marked, int hits) {
    const std::uint64_t ways = choose(marked, hits), rest = choose(pool - marked, taken - hits);
    if (ways == 0 || rest == 0) return 0;
    return static_cast<double>(ways) * static_cast<double>(rest) / static_cast<double>(choose(pool, taken));
}

// How often a kept flute holds the WILD ball, in the long run.
//
// An attempt draws 23 distinct balls of the 81, so it holds the WILD with
// p = 23/81. An attempt without it is kept at once. Attempts with it are
// counted, across flutes and plays, and only the one that brings the count to
// 8 is kept; the count then starts again. Every attempt is an independent draw
// whatever the count says, so take a long stretch of attempts holding n WILD
// attempts: it holds n (1 - p) / p attempts without the WILD on average, all
// kept, and n / 8 kept flutes with it. The share of kept flutes with the WILD is
//     (n / 8) / (n / 8 + n (1 - p) / p) = p / (p + 8 (1 - p)) = 23 / (23 + 8 * 58) = 23 / 487.
inline constexpr std::int64_t kWildShareOf = kBallsPerFlute;
inline constexpr std::int64_t kWildShareIn = kBallsPerFlute + std::int64_t{kWildKeptAt} * (kUrn - kBallsPerFlute);
static_assert(kWildShareOf == 23 && kWildShareIn == 487);

inline constexpr double wildShare() { return static_cast<double>(kWildShareOf) / static_cast<double>(kWildShareIn); }

// A kept attempt is a draw in which every order of the 23 balls is equally
// likely; keeping it asks only whether the WILD is there, not where. So the
// WILD is at any of the 23 places alike: among the main balls 20 times in 23,
// among the extra balls 3 times in 23.

// ---- the pay table --------------------------------------------------------------------

// Coins per coin of bet: one row per spot count from 3 to 10, one column per
// hit count from 2 to 10; 0 where a count pays nothing. Typed out again here
// rather than read from the game, so that a slip in either copy shows.
inline constexpr int kFewestHitsListed = 2;
inline constexpr std::array<std::array<std::int64_t, 9>, kMostSpots - kFewestSpots + 1> kPays{{
    //  2   3   4    5    6    7     8     9     10  hits
    {{3, 15, 0, 0, 0, 0, 0, 0, 0}},            //  3 spots
    {{0, 8, 68, 0, 0, 0, 0, 0, 0}},            //  4
    {{0, 3, 18, 100, 0, 0, 0, 0, 0}},          //  5
    {{0, 0, 12, 50, 300, 0, 0, 0, 0}},         //  6
    {{0, 0, 5, 20, 75, 750, 0, 0, 0}},         //  7
    {{0, 0, 0, 15, 60, 300, 3000, 0, 0}},      //  8
    {{0, 0, 0, 8, 30, 100, 500, 5000, 0}},     //  9
    {{0, 0, 0, 5, 12, 48, 150, 1200, 10000}},  // 10
}};

// The multiplier of `hits` of `spots`; 0 where the table has none, which
// includes every count above the spots.
inline constexpr std::int64_t pays(int spots, int hits) {
    if (spots < kFewestSpots || spots > kMostSpots || hits < kFewestHitsListed || hits > spots) return 0;
    return kPays[static_cast<std::size_t>(spots - kFewestSpots)][static_cast<std::size_t>(hits - kFewestHitsListed)];
}

// The rules read off the table: every count from the lowest paying one up to
// all the spots pays; the counts strictly between the two are the band that is
// offered extra balls instead of being paid by the main draw.
inline constexpr int lowestPayingCount(int spots) {
    for (int h = 0; h <= spots; ++h)
        if (pays(spots, h) != 0) return h;
    return 0;
}

inline constexpr bool inBand(int spots, int hits) { return hits > lowestPayingCount(spots) && hits < spots; }

inline constexpr std::int64_t topPrize(int spots) { return pays(spots, spots); }

// ---- the prize of one flute, at a bet of 1 -------------------------------------------

// The WILD ball counts as a hit and doubles the prize of a flute it is in.
// Every spot and the WILD together is one hit more than the table goes: the
// flute has hit every spot, so it wins the top prize, and the WILD took part,
// so it doubles it, once. The game decides that count so in both phases.
inline constexpr std::int64_t prizeFor(int spots, int hits, bool wild) {
    if (hits == spots + 1) return 2 * topPrize(spots);  // only ever with the WILD
    return pays(spots, hits) * (wild ? 2 : 1);
}

struct Flute {
    std::int64_t prize = 0;
    bool extraPhase = false;         // settled after its extra balls
    std::int64_t byExtraHits = 0;    // what the extra balls' hits (and WILD) added
};

// A flute whose 20 main balls hold `mainSpots` spots, and the WILD if
// `mainWild`, and whose three extra balls hold `extraSpots` more, and the WILD
// if `extraWild`.
//  - The main draw pays the lowest paying count and every spot (or every spot
//    and the WILD); a count below pays nothing and is done with.
//  - A count in the band is paid nothing yet: the extra balls fall, and the
//    flute is paid for the count it ends with, which is in the band or all
//    the spots (and the WILD), since extra balls only add hits. A WILD among
//    the extra balls doubles that prize like one in the main draw.
inline constexpr Flute settle(int spots, int mainSpots, bool mainWild, int extraSpots, bool extraWild) {
    const int atMain = mainSpots + (mainWild ? 1 : 0);
    Flute f;
    if (inBand(spots, atMain)) {
        const int atEnd = atMain + extraSpots + (extraWild ? 1 : 0);
        f.prize = prizeFor(spots, atEnd, mainWild || extraWild);
        f.extraPhase = true;
        f.byExtraHits = f.prize - prizeFor(spots, atMain, mainWild);
    } else if (atMain == lowestPayingCount(spots) || atMain >= spots) {
        f.prize = prizeFor(spots, atMain, mainWild);
    }
    return f;
}

// ---- the long run --------------------------------------------------------------------

// What one coin staked on a flute brings back on average, the same four
// figures as `Expected` in fairness.h, and the means of their squares for the
// standard errors of a measurement.
struct Figures {
    double rtp = 0;          // prize per coin staked
    double hitRate = 0;      // share of flutes that pay
    double extraPhase = 0;   // prize per coin settled after the extra balls
    double byExtraHits = 0;  // prize per coin that the extra balls' hits added
    double rtpSquared = 0, extraPhaseSquared = 0, byExtraHitsSquared = 0;
};

inline Figures figures(int spots) {
    const double wild = wildShare();
    // Where the WILD is decides how many of a flute's balls are numbers: with
    // it among the main balls, 19 numbers fall there and the extra balls are
    // 3 of the 61 numbers left; with it among the extra balls, 20 numbers fall
    // and the extra balls hold 2 of the 60 left.
    const struct {
        double weight;
        int mainNumbers;
        bool mainWild;
        int extraNumbers;
        bool extraWild;
    } places[] = {
        {1 - wild, kMainBalls, false, kExtraBalls, false},
        {wild * kMainBalls / kBallsPerFlute, kMainBalls - 1, true, kExtraBalls, false},
        {wild * kExtraBalls / kBallsPerFlute, kMainBalls, false, kExtraBalls - 1, true},
    };
    Figures x;
    for (const auto& place : places) {
        const int left = kBoard - place.mainNumbers;
        for (int m = 0; m <= spots; ++m) {
            const double pm = hitChance(kBoard, place.mainNumbers, spots, m);
            for (int e = 0; e <= spots - m; ++e) {
                const double w = place.weight * pm * hitChance(left, place.extraNumbers, spots - m, e);
                if (w == 0) continue;
                const Flute f = settle(spots, m, place.mainWild, e, place.extraWild);
                const double prize = static_cast<double>(f.prize);
                x.rtp += w * prize;
                x.rtpSquared += w * prize * prize;
                if (f.prize > 0) x.hitRate += w;
                if (f.extraPhase) {
                    const double added = static_cast<double>(f.byExtraHits);
                    x.extraPhase += w * prize;
                    x.extraPhaseSquared += w * prize * prize;
                    x.byExtraHits += w * added;
                    x.byExtraHitsSquared += w * added * added;
                }
            }
        }
    }
    return x;
}

// Two ways to the same figure that sum the same few hundred terms in doubles
// differ by rounding only, far below this; any slip in a rule moves a figure
// by far more.
inline constexpr double kAgreement = 1e-12;

inline bool agree(double a, double b) {
    return std::fabs(a - b) <= kAgreement * std::max(std::fabs(a), std::fabs(b));
}

}  // namespace vostrel::fairness::exact

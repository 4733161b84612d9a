/*
 * Holds the only multiplier table and derives the rest from it: lowestPaying takes the first
 * nonzero entry of a row, the line lies one below it, and the extra-ball band lies between it and
 * a full house. prizeFor, mainDrawOutcome and paysInExtraPhase apply these figures, and an unknown
 * spot count yields 0, Nothing or false.
 */
#include "core/paytable.h"

#include <array>
#include <limits>

namespace vostrel {

namespace {

// Coins per coin of bet, row = spots 3..10, column = hits 0..10; 0 pays nothing.
// This is the only place the prizes are written down.
constexpr std::array<std::array<std::int32_t, kMaxSpots + 1>, kMaxSpots - kMinSpots + 1> kPays{{
    //  0  1  2   3   4    5    6    7     8     9     10  hits
    {{0, 0, 3, 15, 0, 0, 0, 0, 0, 0, 0}},                  //  3 spots
    {{0, 0, 0, 8, 68, 0, 0, 0, 0, 0, 0}},                  //  4
    {{0, 0, 0, 3, 18, 100, 0, 0, 0, 0, 0}},                //  5
    {{0, 0, 0, 0, 12, 50, 300, 0, 0, 0, 0}},               //  6
    {{0, 0, 0, 0, 5, 20, 75, 750, 0, 0, 0}},               //  7
    {{0, 0, 0, 0, 0, 15, 60, 300, 3000, 0, 0}},            //  8
    {{0, 0, 0, 0, 0, 8, 30, 100, 500, 5000, 0}},           //  9
    {{0, 0, 0, 0, 0, 5, 12, 48, 150, 1200, 10000}},        // 10
}};

constexpr bool knownSpots(int spots) { return spots >= kMinSpots && spots <= kMaxSpots; }

// 0 when the table has nothing for that count.
constexpr std::int32_t pay(int spots, int hits) {
    // Hits above the spot count fall outside the row, so spots + 1 (every spot and the WILD) reads
    // 0 here and is handled in prizeFor.
    if (!knownSpots(spots) || hits < 0 || hits > spots) return 0;
    return kPays[static_cast<std::size_t>(spots - kMinSpots)][static_cast<std::size_t>(hits)];
}

constexpr int lowestPaying(int spots) {
    if (!knownSpots(spots)) return 0;
    // Row 6 reads 0, 0, 0, 0, 12, so the scan stops at 4 and six spots pay from four hits.
    for (int h = 0; h <= spots; ++h)
        if (pay(spots, h) != 0) return h;
    return 0;
}

}  // namespace

std::optional<std::int32_t> multiplier(int spots, int hits) {
    const std::int32_t m = pay(spots, hits);
    if (m == 0) return std::nullopt;
    return m;
}

int lowestPayingCount(int spots) { return lowestPaying(spots); }

int lineOf(int spots) { return knownSpots(spots) ? lowestPaying(spots) - 1 : 0; }

bool inExtraBallBand(int spots, int hits) {
    // For 6 spots the band is 5 hits alone, though the table pays 50 there; for 3 and 4 spots it
    // is empty, so they are never offered extra balls.
    return knownSpots(spots) && hits > lowestPaying(spots) && hits < spots;
}

int stopLineOf(int spots) { return knownSpots(spots) ? lineOf(spots) + 1 : 0; }

bool isWinningCount(int spots, int hits) {
    return knownSpots(spots) && (pay(spots, hits) != 0 || hits == spots + 1);
}

std::int32_t prizeFor(int spots, int hits, bool wild, int betPerFlute) {
    if (!knownSpots(spots) || betPerFlute <= 0) return 0;
    std::int64_t coins = pay(spots, hits);
    bool doubled = wild;
    if (coins == 0) {
        if (hits != spots + 1) return 0;
        // every spot and the WILD: the WILD is the extra hit, so it doubles once
        coins = pay(spots, spots);
        doubled = true;
    }
    // at most 2^31 * 10000 * 2, far inside 64 bits
    std::int64_t prize = coins * betPerFlute * (doubled ? 2 : 1);
    constexpr std::int64_t cap = std::numeric_limits<std::int32_t>::max();
    if (prize > cap) prize = cap;
    return static_cast<std::int32_t>(prize);
}

MainDrawOutcome mainDrawOutcome(int spots, int hits) {
    if (!knownSpots(spots)) return MainDrawOutcome::Nothing;
    // Band counts are left out here even where the table has a multiplier, so the main draw offers
    // extra balls for them instead of paying.
    if (hits == lowestPaying(spots) || hits == spots || hits == spots + 1)
        return MainDrawOutcome::Pay;
    if (inExtraBallBand(spots, hits)) return MainDrawOutcome::OfferExtraBalls;
    return MainDrawOutcome::Nothing;
}

bool paysInExtraPhase(int spots, int hits) {
    return knownSpots(spots) &&
           (inExtraBallBand(spots, hits) || hits == spots || hits == spots + 1);
}

}  // namespace vostrel

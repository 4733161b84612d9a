/*
 * Checks the pay table functions against figures typed out here instead of derived from the code
 * under test: every multiplier cell, each spot count's lowest paying count, line, stop line, top
 * prize and extra-ball band, and the per-hit decisions of the main and extra draws. Each test
 * walks every spot count and every hit count a flute can reach, and also probes negative,
 * too-large and extreme inputs, where everything must pay nothing. prizeFor is also checked for
 * doubling by the WILD and for clamping at 32 bits when the bet is huge.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/paytable.h"

using namespace vostrel;

namespace {

// Expected figures for one spot count; top is the full-house prize at a bet of 1 without the WILD,
// and band lists the hit counts that offer the extra balls.
struct Derived {
    int spots;
    int lowest;
    int line;
    std::vector<int> band;
    std::int32_t top;
    int stopLine;
};

// These agree with kPayRows: lowest is the first paying cell, line is one below it, stopLine
// equals lowest, and the band runs from lowest + 1 to spots - 1. For 5 spots that gives {4}; for 3
// and 4 spots it is empty.
const std::vector<Derived> kDerived = {
    {3, 2, 1, {}, 15, 2},
    {4, 3, 2, {}, 68, 3},
    {5, 3, 2, {4}, 100, 3},
    {6, 4, 3, {5}, 300, 4},
    {7, 4, 3, {5, 6}, 750, 4},
    {8, 5, 4, {6, 7}, 3000, 5},
    {9, 5, 4, {6, 7, 8}, 5000, 5},
    {10, 5, 4, {6, 7, 8, 9}, 10000, 5},
};

// The whole pay table, typed cell by cell: one row per spot count, one column
// per hit count from 2 to 10, 0 where the count pays nothing.
struct PayRow {
    int spots;
    // Indexed by hits - 2, so 7 spots with 5 hits reads byHits[3], which is 20.
    std::array<std::int32_t, 9> byHits;  // 2, 3, ..., 10 hits
};

const PayRow kPayRows[] = {
    //      2   3   4    5    6    7     8     9     10  hits
    {3, {{3, 15, 0, 0, 0, 0, 0, 0, 0}}},
    {4, {{0, 8, 68, 0, 0, 0, 0, 0, 0}}},
    {5, {{0, 3, 18, 100, 0, 0, 0, 0, 0}}},
    {6, {{0, 0, 12, 50, 300, 0, 0, 0, 0}}},
    {7, {{0, 0, 5, 20, 75, 750, 0, 0, 0}}},
    {8, {{0, 0, 0, 15, 60, 300, 3000, 0, 0}}},
    {9, {{0, 0, 0, 8, 30, 100, 500, 5000, 0}}},
    {10, {{0, 0, 0, 5, 12, 48, 150, 1200, 10000}}},
};

// Gives 0 outside 2..10, so callers may pass 0 or 1 hits without reading out of range.
std::int32_t typedPay(const PayRow& row, int hits) {
    if (hits < 2 || hits > 10) return 0;
    return row.byHits[static_cast<std::size_t>(hits - 2)];
}

}  // namespace

// Every cell of the table, for every hit count a flute can reach: none to every
// spot, and every spot with the WILD on top, which has no cell of its own.
TEST(PayTable, EveryCell) {
    for (const auto& row : kPayRows) {
        const int s = row.spots;
        // h = s + 1 stands for every spot plus the WILD.
        for (int h = 0; h <= s + 1; ++h) {
            SCOPED_TRACE(std::to_string(s) + " spots, " + std::to_string(h) + " hits");
            // Counts past the spots have no cell, so multiplier must give nothing there even
            // though prizeFor pays them.
            const std::int32_t m = h <= s ? typedPay(row, h) : 0;
            if (m == 0)
                EXPECT_FALSE(multiplier(s, h)) << "pays " << multiplier(s, h).value_or(0);
            else
                EXPECT_EQ(multiplier(s, h), std::optional<std::int32_t>(m));
            if (h <= s) {
                EXPECT_EQ(prizeFor(s, h, false, 1), m);
                // The WILD doubles the cell, for example 3 spots, 2 hits, 3 becomes 6.
                EXPECT_EQ(prizeFor(s, h, true, 1), 2 * m);
            } else {
                // every spot and the WILD: the full house, doubled once
                EXPECT_EQ(prizeFor(s, h, false, 1), 2 * typedPay(row, s));
                EXPECT_EQ(prizeFor(s, h, true, 1), 2 * typedPay(row, s));
            }
        }
    }
}

TEST(PayTable, DerivedFiguresPerSpotCount) {
    for (const auto& d : kDerived) {
        SCOPED_TRACE("spots " + std::to_string(d.spots));
        EXPECT_EQ(lowestPayingCount(d.spots), d.lowest);
        EXPECT_EQ(lineOf(d.spots), d.line);
        EXPECT_EQ(prizeFor(d.spots, d.spots, false, 1), d.top);
        EXPECT_EQ(stopLineOf(d.spots), d.stopLine);
        std::vector<int> band;
        // Scanning one past each end checks that the band stops on both sides.
        for (int h = -1; h <= d.spots + 2; ++h)
            if (inExtraBallBand(d.spots, h)) band.push_back(h);
        EXPECT_EQ(band, d.band);
    }
}

TEST(PayTable, EveryRowPaysAnUnbrokenRisingRunUpToAFullHouse) {
    for (int s = kMinSpots; s <= kMaxSpots; ++s) {
        SCOPED_TRACE("spots " + std::to_string(s));
        const int lowest = lowestPayingCount(s);
        ASSERT_GE(lowest, 1);
        ASSERT_LE(lowest, s);
        for (int h : {INT_MIN, -1}) EXPECT_FALSE(multiplier(s, h));
        for (int h = 0; h < lowest; ++h) EXPECT_FALSE(multiplier(s, h)) << "hits " << h;
        std::int32_t previous = 0;
        for (int h = lowest; h <= s; ++h) {
            const auto m = multiplier(s, h);
            ASSERT_TRUE(m) << "hits " << h;
            EXPECT_GT(*m, previous) << "hits " << h;
            previous = *m;
        }
        // s + 1 has no multiplier of its own; only prizeFor turns it into the doubled full house.
        for (int h : {s + 1, s + 2, 20, INT_MAX}) EXPECT_FALSE(multiplier(s, h)) << "hits " << h;
    }
}

TEST(PayTable, UnknownSpotCountsPayNothingAndAreSafe) {
    // Spot counts outside the table's 3..10, including the int limits, must give zeros and Nothing
    // for every hit count.
    for (int s : {INT_MIN, -1, 0, 1, 2, 11, 12, INT_MAX}) {
        SCOPED_TRACE("spots " + std::to_string(s));
        EXPECT_EQ(lowestPayingCount(s), 0);
        EXPECT_EQ(lineOf(s), 0);
        EXPECT_EQ(stopLineOf(s), 0);
        for (int h : {INT_MIN, 0, 2, 5, 10, 11, INT_MAX}) {
            EXPECT_FALSE(multiplier(s, h));
            EXPECT_FALSE(inExtraBallBand(s, h));
            EXPECT_FALSE(isWinningCount(s, h));
            EXPECT_FALSE(paysInExtraPhase(s, h));
            EXPECT_EQ(mainDrawOutcome(s, h), MainDrawOutcome::Nothing);
            EXPECT_EQ(prizeFor(s, h, true, 10), 0);
        }
    }
}

TEST(PayTable, PrizeFor) {
    struct Case {
        const char* why;
        int spots, hits;
        bool wild;
        int bet;
        std::int32_t prize;
    };
    // Prize is multiplier × bet, doubled with the WILD, and 0 for a bet of zero or less. At 10
    // spots and 11 hits, 107374 × 10000 × 2 = 2147480000 still fits; 107375 would give 2147500000,
    // past INT32_MAX, so the prize is held at INT32_MAX.
    const Case cases[] = {
        {"full house", 10, 10, false, 10, 100000},
        {"full house with the WILD", 8, 8, true, 10, 60000},
        {"small full house with the WILD", 4, 4, true, 5, 680},
        {"lowest count with the WILD", 3, 2, true, 2, 12},
        {"lowest count", 10, 5, false, 2, 10},
        {"lowest count with the WILD", 10, 5, true, 2, 20},
        {"every spot and the WILD: doubled once", 10, 11, true, 10, 200000},
        {"every spot and the WILD, 3 spots", 3, 4, true, 1, 30},
        {"every spot and the WILD, flag not passed", 10, 11, false, 10, 200000},
        {"full house, 9 spots", 9, 9, false, 10, 50000},
        {"band count", 10, 7, false, 2, 96},
        {"band count with the WILD", 7, 6, true, 5, 750},
        {"below the table", 10, 4, true, 10, 0},
        {"no hits", 3, 0, false, 10, 0},
        {"more than spots + 1", 6, 8, true, 10, 0},
        {"no bet", 10, 10, false, 0, 0},
        {"negative bet", 10, 11, true, -10, 0},
        {"most negative bet", 10, 10, true, INT_MIN, 0},
        {"largest bet that fits", 10, 11, true, 107374, 2147480000},
        {"just past 32 bits", 10, 11, true, 107375, INT32_MAX},
        {"largest bet", 10, 11, true, INT_MAX, INT32_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(prizeFor(c.spots, c.hits, c.wild, c.bet), c.prize)
            << c.spots << " spots, " << c.hits << " hits, bet " << c.bet;
    }
}

// One character per hit count 0..spots+1.
//   main:    P pays, O offers the extra balls, . nothing
//   extra:   y pays after the extra balls
//   winning: y counts as a win
TEST(PayTable, DecisionsPerHitCount) {
    struct Row {
        int spots;
        std::string main, extra, winning;
    };
    const Row rows[] = {
        {3, "..PPP", "...yy", "..yyy"},
        {4, "...PPP", "....yy", "...yyy"},
        {5, "...POPP", "....yyy", "...yyyy"},
        {6, "....POPP", ".....yyy", "....yyyy"},
        {7, "....POOPP", ".....yyyy", "....yyyyy"},
        {8, ".....POOPP", "......yyyy", ".....yyyyy"},
        {9, ".....POOOPP", "......yyyyy", ".....yyyyyy"},
        {10, ".....POOOOPP", "......yyyyyy", ".....yyyyyyy"},
    };
    // Nothing breaks out of the switch to '.', so every enumerator gets a letter.
    const auto letter = [](MainDrawOutcome o) {
        switch (o) {
        case MainDrawOutcome::Pay: return 'P';
        case MainDrawOutcome::OfferExtraBalls: return 'O';
        case MainDrawOutcome::Nothing: break;
        }
        return '.';
    };
    for (const auto& row : rows) {
        SCOPED_TRACE("spots " + std::to_string(row.spots));
        std::string main, extra, winning;
        // Each string has spots + 2 letters, for hits 0 through spots + 1. For 5 spots, "...POPP"
        // means 3 hits pay, 4 hits offer the extra balls, and 5 hits or every spot with the WILD
        // pay.
        for (int h = 0; h <= row.spots + 1; ++h) {
            main += letter(mainDrawOutcome(row.spots, h));
            extra += paysInExtraPhase(row.spots, h) ? 'y' : '.';
            winning += isWinningCount(row.spots, h) ? 'y' : '.';
        }
        EXPECT_EQ(main, row.main);
        EXPECT_EQ(extra, row.extra);
        EXPECT_EQ(winning, row.winning);
        // Hit counts outside 0..spots + 1, the int limits among them, must neither pay, offer nor
        // count as a win.
        for (int h : {INT_MIN, -1, row.spots + 2, INT_MAX}) {
            EXPECT_EQ(mainDrawOutcome(row.spots, h), MainDrawOutcome::Nothing) << "hits " << h;
            EXPECT_FALSE(paysInExtraPhase(row.spots, h)) << "hits " << h;
            EXPECT_FALSE(isWinningCount(row.spots, h)) << "hits " << h;
        }
    }
}

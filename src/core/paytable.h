#pragma once
// The pay table and the prize rule. One table of multipliers; every other
// figure (the line, the extra-ball band, the top prize the prize rule doubles
// for every spot and the WILD) is worked out from it, so none can disagree.
//
// Spot counts outside 3..10 and any hit count are accepted everywhere: a count
// the table does not know simply pays nothing.
#include <cstdint>
#include <optional>

namespace vostrel {

inline constexpr int kMinSpots = 3;
inline constexpr int kMaxSpots = 10;

// Coins per coin of bet for `hits` of `spots`; none when that count pays nothing.
std::optional<std::int32_t> multiplier(int spots, int hits);

// Fewest hits that pay (3 spots: 2, 4-5: 3, 6-7: 4, 8-10: 5); 0 for an unknown spot count.
int lowestPayingCount(int spots);

// The most hits that still pay nothing (the suspense line); 0 for an unknown spot count.
int lineOf(int spots);

// Counts strictly between the lowest paying count and a full house: the main
// draw pays nothing for them but offers the three extra balls.
bool inExtraBallBand(int spots, int hits);

// Which of the four stop lines (2..5) marks the line; 0 for an unknown spot count.
int stopLineOf(int spots);

// A count the table pays, or every spot plus the WILD ball.
bool isWinningCount(int spots, int hits);

// The prize rule shared by the main draw, the extra balls and the win flash.
//  - a count with a multiplier: bet * multiplier, doubled when the WILD took part;
//  - spots + 1 hits (every spot and the WILD ball): the top prize doubled once;
//    that count exists only with the WILD, so it is doubled whatever `wild` says;
//  - anything else: 0.
// Worked in 64 bits. A bet of 0 or below wins nothing (a prize never takes coins
// away), and a prize beyond 32 bits is held at INT32_MAX.
std::int32_t prizeFor(int spots, int hits, bool wild, int betPerFlute);

enum class MainDrawOutcome { Nothing, Pay, OfferExtraBalls };

// After the 20 main balls: pay at the lowest paying count and at a full house
// (with or without the WILD); offer extra balls inside the band.
MainDrawOutcome mainDrawOutcome(int spots, int hits);

// After the extra balls: the band and a full house pay.
bool paysInExtraPhase(int spots, int hits);

}  // namespace vostrel

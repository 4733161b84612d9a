#pragma once
// The pre-draw: before any ball falls, every flute's balls are already chosen.
#include <cstdint>

#include "core/services.h"

namespace vostrel {

inline constexpr int kFlutes = 10;
inline constexpr int kMainBalls = 20;   // positions 1..20, in falling order
inline constexpr int kExtraBalls = 3;   // positions 21..23
inline constexpr int kDrawnPerFlute = kMainBalls + kExtraBalls;
inline constexpr int kBoardNumbers = 80;  // the numbered balls of the board, 1..80
inline constexpr std::int16_t kWildBall = kBoardNumbers + 1;

// Fills drawn[f][1..23] for f = 1..10 with distinct numbers from 1..81; row 0
// and columns 0 and 24 are left alone. Each flute is drawn afresh (reseeding
// `random` first) until it is acceptable: a draw without the WILD ball is taken
// at once, a draw holding it only when it is the 8th such draw counted in
// `wildRejects`, which then starts again from 0. The caller keeps the count
// between plays.
void picknums(std::int16_t (&drawn)[11][25], std::int16_t& wildRejects, RandomSource& random);

// AUTO SELECT's draw of `count` distinct numbers from 1..80 into
// spotNumbers(1..count), in drawn order: from a pool of k live numbers it takes
// position r = whole part of (u * k + 1), and the last live number moves into
// the place of the one taken. Positions above `count` are left as they are.
void drawSpots(int count, RandomSource& random, std::int16_t (&spotNumbers)[11]);

}  // namespace vostrel

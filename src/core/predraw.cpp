#include "core/predraw.h"

#include <array>

#include "core/paytable.h"

namespace vostrel {

namespace {
constexpr int kWildAcceptedAt = 8;

// A position 1..k from u in [0, 1). A source that strays outside [0, 1)
// (or hands back a NaN) still gives a position inside the pool.
inline int positionFor(double u, int k) {
    const double x = u * k + 1.0;
    if (!(x >= 1.0)) return 1;
    if (x >= k) return k;
    return static_cast<int>(x);
}
}  // namespace

void picknums(std::int16_t (&drawn)[11][25], std::int16_t& wildRejects, RandomSource& random) {
    // Counted in an int so that any value the caller hands in moves on without wrapping.
    int rejects = wildRejects;
    std::array<std::int16_t, kWildBall + 1> pool{};
    for (int f = 1; f <= kFlutes; ++f) {
        std::int16_t* const flute = drawn[f];
        for (;;) {
            random.reseed();
            for (int n = 1; n <= kWildBall; ++n) pool[n] = static_cast<std::int16_t>(n);
            // Take from the pool and close the gap with its last number.
            for (int i = 1; i <= kDrawnPerFlute; ++i) {
                const int k = kWildBall + 1 - i;
                const int r = positionFor(random.next(), k);
                flute[i] = pool[r];
                pool[r] = pool[k];
            }
            bool again = false;
            for (int i = 1; i <= kDrawnPerFlute; ++i) {
                if (flute[i] == kWildBall) {
                    ++rejects;
                    again = rejects < kWildAcceptedAt;
                    break;  // the pool hands the WILD out once at most
                }
            }
            if (!again) break;
        }
        if (rejects >= kWildAcceptedAt) rejects = 0;
    }
    wildRejects = static_cast<std::int16_t>(rejects);
}

void drawSpots(int count, RandomSource& random, std::int16_t (&spotNumbers)[11]) {
    if (count < 1) return;
    if (count > kMaxSpots) count = kMaxSpots;
    random.reseed();
    std::int16_t pool[kBoardNumbers + 1];
    for (int i = 1; i <= kBoardNumbers; ++i) pool[i] = static_cast<std::int16_t>(i);
    for (int i = 1; i <= count; ++i) {
        const int k = kBoardNumbers + 1 - i;
        const int r = positionFor(random.next(), k);
        spotNumbers[i] = pool[r];
        pool[r] = pool[k];
    }
}

}  // namespace vostrel

#include <gtest/gtest.h>

#include <set>

#include "core/random.h"

using namespace vostrel;

TEST(ClockRandom, ReseedsNeverRestartTheSequence) {
    ClockRandom r;
    // Many reseeds in a row fall within one clock tick; each must still lead on.
    std::set<double> firsts;
    for (int i = 0; i < 200; ++i) {
        r.reseed();
        firsts.insert(r.next());
    }
    EXPECT_EQ(firsts.size(), 200u);
}

TEST(ClockRandom, StaysInTheUnitInterval) {
    ClockRandom r;
    double lo = 1, hi = 0;
    for (int i = 0; i < 100000; ++i) {
        const double u = r.next();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
        lo = std::min(lo, u);
        hi = std::max(hi, u);
    }
    EXPECT_LT(lo, 0.001);
    EXPECT_GT(hi, 0.999);
}

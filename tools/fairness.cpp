// The fairness checks on many flutes, and the return to player per spot count.
//   fairness [FLUTES_PER_SPOT_COUNT] [SEED] [THREADS]
// Default: 10 000 000 flutes for each of 3..10 spots, a fixed seed, every core.
// The exact return to player is worked out from combinatorics alone; the
// engine's own figure, from settling every case through it, must come out the
// same, or the tool fails.
// The flutes are cut into fixed blocks, each with its own seed derived from
// SEED, so the figures are the same whatever the number of threads.
#include <algorithm>
#include <atomic>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "exactreturn.h"
#include "fairness.h"
#include "usage.h"

using namespace vostrel;
using namespace vostrel::fairness;

namespace {

constexpr std::int64_t kPlaysPerBlock = 50000;  // 500 000 flutes

struct Block {
    int spots;
    std::int64_t plays;
    std::uint64_t seed;
};

const char* verdict(double p) { return p > kSignificance ? "pass" : "FAIL"; }

}  // namespace

int main(int argc, char** argv) {
    vostrel::tools::answerOptions(argc, argv,
                                  "[FLUTES_PER_SPOT_COUNT] [SEED] [THREADS]\n"
                                  "Chi-square checks of the draw and the return to player for 3 to 10 spots,\n"
                                  "against the exact return worked out from combinatorics alone.\n"
                                  "FLUTES defaults to 10000000 for each spot count, SEED to a fixed one, THREADS\n"
                                  "to every core.\n");
    const std::int64_t flutes = argc > 1 ? std::max<std::int64_t>(10, std::atoll(argv[1])) : 10'000'000;
    const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 0) : 0x6b656e6f2d38;
    const unsigned hw = std::max(1u, std::thread::hardware_concurrency());
    const unsigned threads = argc > 3 ? static_cast<unsigned>(std::max(1, std::atoi(argv[3]))) : hw;

    const std::int64_t plays = (flutes + kFlutes - 1) / kFlutes;
    std::vector<Block> blocks;
    for (int s = kMinSpots; s <= kMaxSpots; ++s)
        for (std::int64_t done = 0, i = 0; done < plays; done += kPlaysPerBlock, ++i)
            blocks.push_back({s, std::min(kPlaysPerBlock, plays - done),
                              splitmix(seed ^ splitmix(static_cast<std::uint64_t>(s) << 32 |
                                                       static_cast<std::uint64_t>(i)))});

    std::vector<Tally> tallies(blocks.size());
    std::atomic<std::size_t> nextBlock{0};
    std::vector<std::thread> pool;
    for (unsigned w = 0; w < threads; ++w)
        pool.emplace_back([&] {
            for (std::size_t b; (b = nextBlock++) < blocks.size();) {
                SeededRandom random(blocks[b].seed);
                playPlays(blocks[b].spots, blocks[b].plays, random, tallies[b]);
            }
        });
    for (std::thread& t : pool) t.join();
    Tally all;
    for (const Tally& t : tallies) all.add(t);

    std::printf("%" PRId64 " flutes (%" PRId64 " for each of 3..10 spots), seed 0x%" PRIx64
                ", %u threads; spots chosen by AUTO SELECT before every play of ten flutes\n\n",
                all.flutes, plays * kFlutes, seed, threads);
    std::printf("checks (a fair draw fails one with probability %.0e)\n", kSignificance);
    const ChiSquare numbers = numbersUniform(all);
    std::printf("  numbers 1..80 uniform        chi2 %9.2f  dof %2d  p %.4f  %s\n", numbers.statistic,
                numbers.dof, numbers.p, verdict(numbers.p));
    const WildCheck wild = wildCheck(all);
    std::printf("  WILD in 23/81 of attempts    %" PRId64 " of %" PRId64 " attempts = %.6f (23/81 = %.6f)  "
                "z %+.2f  p %.4f  %s\n",
                wild.wildAttempts, wild.attempts, double(wild.wildAttempts) / double(wild.attempts), 23.0 / 81,
                wild.z, wild.p, verdict(wild.p));
    std::printf("  WILD kept once in eight      %" PRId64 " kept, %" PRId64 " drawn again, %" PRId64
                " still counted at the ends: %s\n",
                wild.kept, wild.discarded, all.rejectsLeft,
                wild.counterExact ? "exactly 7 drawn again per kept, pass" : "FAIL");
    std::printf("  flutes holding the WILD      %.6f (23/487 = %.6f)\n", double(wild.kept) / double(all.flutes),
                23.0 / 487);
    bool fair = numbers.p > kSignificance && wild.p > kSignificance && wild.counterExact;
    for (int s = kMinSpots; s <= kMaxSpots; ++s) {
        const ChiSquare h = hitsFit(all, s);
        std::int64_t n = 0;
        for (std::int64_t c : all.hits[static_cast<std::size_t>(s)]) n += c;
        std::printf("  hits of %2d spots             chi2 %9.2f  dof %2d  p %.4f  %s  (%" PRId64
                    " flutes without the WILD among the 20)\n",
                    s, h.statistic, h.dof, h.p, verdict(h.p), n);
        fair = fair && h.p > kSignificance;
    }

    std::printf("\nreturn to player at a bet of 1, WILD ball and extra balls included\n");
    std::printf("  spots      flutes     RTP %%   (exact)    +-     hit %%  extra-ball phase %%  by extra hits %%\n");
    struct Differs {
        int spots;
        Expected engine;
        exact::Figures combinatorial;
    };
    std::vector<Differs> engineDiffers;  // told after the table, which stays as it is
    for (int s = kMinSpots; s <= kMaxSpots; ++s) {
        const Money& m = all.money[static_cast<std::size_t>(s)];
        const double n = double(m.flutes);
        const double mean = double(m.won) / n;
        const double sd = std::sqrt(std::max(0.0, double(m.wonSquared) / n - mean * mean));
        const exact::Figures x = exact::figures(s);
        const Expected e = expectedFigures(s);
        if (!exact::agree(e.rtp, x.rtp) || !exact::agree(e.hitRate, x.hitRate) ||
            !exact::agree(e.extraPhase, x.extraPhase) || !exact::agree(e.byExtraHits, x.byExtraHits))
            engineDiffers.push_back({s, e, x});
        std::printf("  %5d  %10" PRId64 "  %7.2f  (%7.2f)  %5.2f  %7.2f  %17.1f  %15.1f\n", s, m.flutes,
                    100 * mean, 100 * x.rtp, 100 * sd / std::sqrt(n), 100 * double(m.paying) / n,
                    100 * double(m.wonInExtraPhase) / double(m.won), 100 * double(m.wonByExtraHits) / double(m.won));
    }
    std::printf("  exact: from the distributions; +-: one standard error of the measured RTP.\n"
                "  extra-ball phase: share of the prizes settled after the extra balls;\n"
                "  by extra hits: share that the extra balls' own hits (and WILD) added.\n");
    // The engine settling every case must give what the rules give; a
    // difference beyond rounding is a slip in the engine's prizes or in the
    // rules typed out for the exact figure, and either is a failure.
    for (const Differs& d : engineDiffers)
        std::printf("FAIL  %d spots: the engine settling every case differs from combinatorics (engine / "
                    "combinatorics): RTP %.6f / %.6f %%, hit %.6f / %.6f %%, paid after the extra balls "
                    "%.6f / %.6f %% of the stake, by extra hits %.6f / %.6f %% of the stake\n",
                    d.spots, 100 * d.engine.rtp, 100 * d.combinatorial.rtp, 100 * d.engine.hitRate,
                    100 * d.combinatorial.hitRate, 100 * d.engine.extraPhase, 100 * d.combinatorial.extraPhase,
                    100 * d.engine.byExtraHits, 100 * d.combinatorial.byExtraHits);
    return fair && engineDiffers.empty() ? 0 : 1;
}

// The fairness checks on many flutes, and the return to player per spot count.
//   fairness [FLUTES_PER_SPOT_COUNT] [SEED] [THREADS]
// Default: 10 000 000 flutes of PLAY 10 for each of 3..10 spots, and as many
// plays again of PLAY 1, of PLAY 3 and of PLAY 5; a fixed seed; every core.
// The exact return to player is worked out from combinatorics alone; the
// engine's own figure, from settling every case through it, must come out the
// same, and every measured return must land within 5 standard errors of it,
// or the tool fails. A play's flutes left out must cost and pay nothing.
// The flutes are cut into fixed blocks, each with its own seed derived from
// SEED, so the figures are the same whatever the number of threads.
#include <algorithm>
#include <array>
#include <atomic>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <thread>
#include <vector>

#include "exactreturn.h"
#include "fairness.h"
#include "usage.h"

using namespace vostrel;
using namespace vostrel::fairness;

namespace {

constexpr std::int64_t kPlaysPerBlock = 50000;  // 500 000 flutes drawn

// PLAY 10 first: the draw's checks and the first table count its plays. The
// exact return of a played flute is the same whatever the play, and the flutes
// left out must not move it.
constexpr int kPlaySizes[] = {kFlutes, 1, 3, 5};
constexpr std::size_t kPlaySizeCount = std::size(kPlaySizes);

struct Block {
    int spots;
    std::size_t playSize;  // into kPlaySizes
    std::int64_t plays;
    std::uint64_t seed;
};

// A measured return set against the exact one.
struct JudgedReturn {
    int spots = 0, flutesPlayed = 0;
    MeasuredReturn measured;
    double exact = 0;
    double errorsOut() const { return std::fabs(measured.rtp - exact) / measured.error; }
};

const char* verdict(double p) { return p > kSignificance ? "pass" : "FAIL"; }

}  // namespace

int main(int argc, char** argv) {
    vostrel::tools::answerOptions(argc, argv,
                                  "[FLUTES_PER_SPOT_COUNT] [SEED] [THREADS]\n"
                                  "Chi-square checks of the draw and the return to player for 3 to 10 spots,\n"
                                  "judged against the exact return worked out from combinatorics alone, for\n"
                                  "PLAY 10 and for as many plays of PLAY 1, 3 and 5. Exit 1 on any failure.\n"
                                  "FLUTES (of PLAY 10) defaults to 10000000 for each spot count, SEED to a fixed\n"
                                  "one, THREADS to every core. A return is judged by its sample's own spread:\n"
                                  "far below the default size a sample often lacks the rare top prizes, and a\n"
                                  "sound engine can fail.\n");
    const std::int64_t flutes = argc > 1 ? std::max<std::int64_t>(10, std::atoll(argv[1])) : 10'000'000;
    const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 0) : 0x6b656e6f2d38;
    const unsigned hw = std::max(1u, std::thread::hardware_concurrency());
    const unsigned threads = argc > 3 ? static_cast<unsigned>(std::max(1, std::atoi(argv[3]))) : hw;

    const std::int64_t plays = (flutes + kFlutes - 1) / kFlutes;
    // A block's seed follows from SEED, the spots, the flutes its plays leave
    // out and its number.
    std::vector<Block> blocks;
    for (std::size_t size = 0; size < kPlaySizeCount; ++size)
        for (int s = kMinSpots; s <= kMaxSpots; ++s)
            for (std::int64_t done = 0, i = 0; done < plays; done += kPlaysPerBlock, ++i)
                blocks.push_back(
                    {s, size, std::min(kPlaysPerBlock, plays - done),
                     splitmix(seed ^ splitmix(static_cast<std::uint64_t>(s) << 32 |
                                              static_cast<std::uint64_t>(kFlutes - kPlaySizes[size]) << 24 |
                                              static_cast<std::uint64_t>(i)))});

    std::vector<Tally> tallies(blocks.size());
    std::atomic<std::size_t> nextBlock{0};
    std::vector<std::thread> pool;
    for (unsigned w = 0; w < threads; ++w)
        pool.emplace_back([&] {
            for (std::size_t b; (b = nextBlock++) < blocks.size();) {
                SeededRandom random(blocks[b].seed);
                playPlays(blocks[b].spots, kPlaySizes[blocks[b].playSize], blocks[b].plays, random, tallies[b]);
            }
        });
    for (std::thread& t : pool) t.join();
    std::array<Tally, kPlaySizeCount> byPlaySize;
    for (std::size_t b = 0; b < blocks.size(); ++b) byPlaySize[blocks[b].playSize].add(tallies[b]);
    const Tally& all = byPlaySize[0];  // PLAY 10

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
    std::vector<JudgedReturn> outOfLine;  // likewise
    JudgedReturn furthest;                // the largest miss in standard errors, failing or not
    auto judge = [&](int spots, int flutesPlayed, const MeasuredReturn& measured, double exact) {
        const JudgedReturn j{spots, flutesPlayed, measured, exact};
        if (furthest.spots == 0 || !(j.errorsOut() <= furthest.errorsOut())) furthest = j;
        if (!returnWithinErrors(measured, exact)) outOfLine.push_back(j);
    };
    for (int s = kMinSpots; s <= kMaxSpots; ++s) {
        const Money& m = all.money[static_cast<std::size_t>(s)];
        const double n = double(m.flutes);
        const MeasuredReturn measured = measuredReturn(m);
        const exact::Figures x = exact::figures(s);
        judge(s, kFlutes, measured, x.rtp);
        const Expected e = expectedFigures(s);
        if (!exact::agree(e.rtp, x.rtp) || !exact::agree(e.hitRate, x.hitRate) ||
            !exact::agree(e.extraPhase, x.extraPhase) || !exact::agree(e.byExtraHits, x.byExtraHits))
            engineDiffers.push_back({s, e, x});
        std::printf("  %5d  %10" PRId64 "  %7.2f  (%7.2f)  %5.2f  %7.2f  %17.1f  %15.1f\n", s, m.flutes,
                    100 * measured.rtp, 100 * x.rtp, 100 * measured.error, 100 * double(m.paying) / n,
                    100 * double(m.wonInExtraPhase) / double(m.won), 100 * double(m.wonByExtraHits) / double(m.won));
    }
    std::printf("  exact: from the distributions; +-: one standard error of the measured RTP.\n"
                "  extra-ball phase: share of the prizes settled after the extra balls;\n"
                "  by extra hits: share that the extra balls' own hits (and WILD) added.\n");

    std::printf("\nthe flutes played by PLAY 1, 3 and 5, %" PRId64 " plays of each for each spot count;\n"
                "the flutes left out must cost nothing and pay nothing\n",
                plays);
    std::printf("  spots  PLAY      flutes     RTP %%   (exact)    +-     hit %%\n");
    std::int64_t wonUnplayed = 0, playsMissettled = 0;
    for (int s = kMinSpots; s <= kMaxSpots; ++s) {
        const double exactRtp = exact::figures(s).rtp;
        for (std::size_t size = 0; size < kPlaySizeCount; ++size) {
            const Money& m = byPlaySize[size].money[static_cast<std::size_t>(s)];
            wonUnplayed += m.wonUnplayed;
            playsMissettled += m.playsMissettled;
            if (kPlaySizes[size] == kFlutes) continue;  // in the table above
            const MeasuredReturn measured = measuredReturn(m);
            judge(s, kPlaySizes[size], measured, exactRtp);
            std::printf("  %5d  %4d  %10" PRId64 "  %7.2f  (%7.2f)  %5.2f  %7.2f\n", s, kPlaySizes[size], m.flutes,
                        100 * measured.rtp, 100 * exactRtp, 100 * measured.error,
                        100 * double(m.paying) / double(m.flutes));
        }
    }
    const bool settledRight = wonUnplayed == 0 && playsMissettled == 0;
    std::printf("  flutes left out won %" PRId64 " coins; %" PRId64
                " plays moved the credit by other than their played flutes' prizes less their stake: %s\n",
                wonUnplayed, playsMissettled, settledRight ? "pass" : "FAIL");
    std::printf("  every RTP, PLAY 10 included, within %.0f standard errors of the exact one (furthest %.2f: "
                "%d spots, PLAY %d): %s\n",
                kReturnErrors, furthest.errorsOut(), furthest.spots, furthest.flutesPlayed, outOfLine.empty() ? "pass" : "FAIL");
    std::printf("  +-, in both tables: one standard error, from the spread of single flutes' prizes; the flutes\n"
                "  of one play share their spots but not their draws.\n");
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
    for (const JudgedReturn& j : outOfLine)
        std::printf("FAIL  %d spots, PLAY %d: RTP %.2f %% measured against %.2f %% exact, %.1f standard errors "
                    "of %.3f %% out\n",
                    j.spots, j.flutesPlayed, 100 * j.measured.rtp, 100 * j.exact, j.errorsOut(),
                    100 * j.measured.error);
    return fair && engineDiffers.empty() && outOfLine.empty() && settledRight ? 0 : 1;
}

// Pre-draw and prize evaluation of a full ten-flute play, as the table does it
// before any ball falls. Items = flutes.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <unistd.h>
#include <vector>

#include "platform/services.h"
#include "table/paytable.h"
#include "table/predraw.h"

namespace {

using namespace vostrel;

std::uint64_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// xoshiro256+; a reseed folds one splitmix step into the state, cheap enough
// to run before every attempt the way the table does.
class FastRandom final : public RandomSource {
public:
    explicit FastRandom(std::uint64_t seed) : mix_(seed) {
        for (auto& word : s_) word = splitmix(mix_);
    }
    double next() override {
        const std::uint64_t result = s_[0] + s_[3];
        const std::uint64_t t = s_[1] << 17;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = (s_[3] << 45) | (s_[3] >> 19);
        return static_cast<double>(result >> 11) * 0x1.0p-53;
    }
    void reseed() override { s_[0] ^= splitmix(mix_); }

private:
    std::uint64_t mix_;
    std::array<std::uint64_t, 4> s_{};
};

void BM_PredrawAndPrizes(benchmark::State& state) {
    constexpr int kSpots = 6;
    constexpr int kBet = 10;
    constexpr std::array<int, kSpots> kPicked = {3, 17, 29, 42, 58, 77};
    std::array<bool, kWildBall + 1> picked{};
    for (int n : kPicked) picked[n] = true;

    FastRandom random(0x5eed);
    std::int16_t drawn[11][25] = {};
    std::int16_t wildRejects = 0;
    std::int64_t paid = 0;
    for (auto _ : state) {
        picknums(drawn, wildRejects, random);
        for (int f = 1; f <= kFlutes; ++f) {
            int hits = 0;
            bool wild = false;
            for (int i = 1; i <= kMainBalls; ++i) {
                const int n = drawn[f][i];
                hits += picked[n];
                wild |= n == kWildBall;
            }
            hits += wild;
            paid += prizeFor(kSpots, hits, wild, kBet);
        }
        benchmark::DoNotOptimize(paid);
    }
    state.SetItemsProcessed(state.iterations() * kFlutes);
    state.counters["paid_per_flute"] = benchmark::Counter(
        static_cast<double>(paid) / static_cast<double>(state.iterations() * kFlutes));
}
BENCHMARK(BM_PredrawAndPrizes);

// The usual console table, and the flutes per second kept for the goal line.
class GoalReporter final : public benchmark::ConsoleReporter {
public:
    using ConsoleReporter::ConsoleReporter;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto rate = run.counters.find("items_per_second");
            if (run.error_occurred || rate == run.counters.end()) continue;
            // With repetitions the median stands for them all.
            if (run.run_type == Run::RT_Iteration ? !haveMedian : run.aggregate_name == "median") {
                flutesPerSecond = rate->second.value;
                haveMedian = run.run_type == Run::RT_Aggregate;
            }
        }
    }
    double flutesPerSecond = 0;

private:
    bool haveMedian = false;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    GoalReporter reporter(isatty(fileno(stdout)) ? benchmark::ConsoleReporter::OO_ColorTabular
                                                 : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("pre-draw and prizes: %.2fM flutes/s (goal >= 5M flutes/s)\n", reporter.flutesPerSecond / 1e6);
    return 0;
}

// A full ten-flute play by the play engine, bare: the pre-draw, the main draw,
// its prizes and the extra balls, as the table plays it without pictures or
// time. Items = flutes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <unistd.h>
#include <vector>

#include "core/playengine.h"
#include "core/random.h"

namespace {

using namespace vostrel;

// The numbers of a seeded generator, written down once and read back in a
// ring: the engine's own cost, without the generator's reseeds (a seeded
// Mersenne twister takes most of a play's time on its own).
class Tape final : public RandomSource {
public:
    explicit Tape(std::uint64_t seed) : values_(1 << 16) {
        SeededRandom random(seed);
        for (double& v : values_) v = random.next();
    }
    double next() override { return values_[at_++ & (values_.size() - 1)]; }
    void reseed() override {}

private:
    std::vector<double> values_;
    std::size_t at_ = 0;
};

// Ten flutes with six spots at a bet of 10, played to the end.
void playOn(benchmark::State& state, RandomSource& random) {
    constexpr int kSpots = 6;
    constexpr int kPicked[kSpots] = {3, 17, 29, 42, 58, 77};
    constexpr std::int32_t kBank = 1'000'000'000;
    PlayEngine engine;
    for (int n : kPicked) engine.markOrUnmark(n, kBank);
    engine.setBet(10);
    PlayerRecord record;
    PlayView bare;
    std::int64_t paid = 0;
    for (auto _ : state) {
        record.bank = kBank;  // never runs dry
        engine.accept(kFlutes, record);
        engine.draw(random);
        engine.runMainDraw(bare);
        if (engine.settleMainDraw(record) == PlayEngine::MainDrawEnd::ExtraBallsOffered)
            engine.runExtraPhase(bare, record);
        paid += engine.playWinnings();
    }
    state.SetItemsProcessed(state.iterations() * kFlutes);
    state.counters["paid_per_flute"] = benchmark::Counter(
        static_cast<double>(paid) / static_cast<double>(state.iterations() * kFlutes));
}

void BM_Play(benchmark::State& state) {
    Tape tape(0x5eed);
    playOn(state, tape);
}
BENCHMARK(BM_Play);

// The same with the generator reseeded before every pre-draw attempt, as in the game.
void BM_PlayReseeding(benchmark::State& state) {
    SeededRandom random(0x5eed);
    playOn(state, random);
}
BENCHMARK(BM_PlayReseeding);

// The usual console table, and the flutes per second kept for the goal line.
class GoalReporter final : public benchmark::ConsoleReporter {
public:
    using ConsoleReporter::ConsoleReporter;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto rate = run.counters.find("items_per_second");
            if (run.error_occurred || rate == run.counters.end() || run.run_name.function_name != "BM_Play")
                continue;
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
    std::printf("a bare play: %.2fM flutes/s (goal >= 2M flutes/s)\n", reporter.flutesPerSecond / 1e6);
    return 0;
}

// How long a play lasts at every reel speed. The real window plays seeded
// PLAY 10s with a pacer that waits for nothing and adds up the time each step,
// held step and pause asks for; it also keeps the frames the event loop would
// paint, so the longest stretch of a fall without a frame can be read off.
//   pace_bench [PLAYS]   PLAYS seeded plays per cell, default 100
#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

#include "platform/controls.h"
#include "platform/random.h"
#include "scratchdirs.h"
#include "seededtable.h"
#include "table/vostrel.h"
#include "testdoubles.h"

namespace {

using vostrel::Pacer;

class TimingPacer final : public Pacer {
public:
    void yield() override { frame(); }
    void pause(int ms) override {
        micros += 1000LL * ms;
        sinceFrame_ = 0;  // a pause of the game's own, not a fall
    }
    void step(int microseconds, Frame f) override {
        if (f == Frame::Now || sinceFrame_ >= kFrameMicros) frame();
        advance(microseconds);
    }
    bool hold(int microseconds, Frame f) override {
        advance(microseconds);
        const bool paint = f == Frame::Now || sinceFrame_ >= kFrameMicros;
        if (paint) frame();  // the caller paints it itself
        return paint;
    }

    long long micros = 0;
    long long longestWithoutFrame = 0;

private:
    void advance(int us) {
        micros += us;
        sinceFrame_ += us;
    }
    void frame() {
        longestWithoutFrame = std::max(longestWithoutFrame, sinceFrame_);
        sinceFrame_ = 0;
    }
    long long sinceFrame_ = 0;
};

struct Cell {
    std::vector<double> seconds;
    double mean() const {
        double sum = 0;
        for (double s : seconds) sum += s;
        return seconds.empty() ? 0 : sum / double(seconds.size());
    }
    double p90() {
        std::sort(seconds.begin(), seconds.end());
        return seconds.empty() ? 0 : seconds[std::min(seconds.size() - 1, seconds.size() * 9 / 10)];
    }
};

}  // namespace

int main(int argc, char** argv) {
    static const vostrel::bench::ScratchDirs scratch;  // outlives the application
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int plays = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
    vostrel::installFontSubstitutes();

    TimingPacer pacer;
    vostrel::bench::SeededTable table(pacer);
    vostrel::vostrel& w = table.w;
    vostrel::MODvostrel& mod = table.mod;
    vostrel::bench::ReseedableRandom& random = table.random;

    const int speeds[] = {1, 2, 4, 10, 30, 60};
    const int spotCounts[] = {3, 5, 10};
    std::map<std::pair<int, int>, double> means;  // (spots, speed)
    long long extraMicros = 0;
    int extraPhases = 0;

    std::printf("PLAY 10, bet 1, spots by AUTO SELECT; main draw only, seconds: mean (p90) of %d seeded plays\n\n",
                plays);
    std::printf("| spots | speed 1 | 2 | 4 | 10 | 30 | 60 |\n|---|---|---|---|---|---|---|\n");
    for (int spots : spotCounts) {
        std::printf("| %d |", spots);
        for (int speed : speeds) {
            Cell cell;
            mod.record.reelSpeed = static_cast<std::int16_t>(speed);
            for (int i = 0; i < plays; ++i) {
                random.engine = vostrel::SeededRandom(static_cast<std::uint64_t>(i));
                mod.record.bank = 1'000'000;
                w.RUBBER_Click();
                for (int n = 1; n <= spots; ++n) w.a_Click(n);
                w.AUTOSELECT_Click();
                pacer.micros = 0;
                w.PLAY_Click(10);
                cell.seconds.push_back(double(pacer.micros) / 1e6);
                if (mod.gameInProgress == 1) {
                    pacer.micros = 0;
                    w.extraballs_Click();
                    extraMicros += pacer.micros;
                    ++extraPhases;
                }
            }
            means[{spots, speed}] = cell.mean();
            std::printf(" %.1f (%.1f) |", cell.mean(), cell.p90());
            std::fflush(stdout);
        }
        std::printf("\n");
    }
    std::printf("\nextra-ball phase: %.1f s on average over %d phases\n",
                extraPhases ? double(extraMicros) / 1e6 / extraPhases : 0.0, extraPhases);
    std::printf("longest stretch of a fall without a frame: %.1f ms\n", double(pacer.longestWithoutFrame) / 1e3);
    std::printf("goal: 10 spots at speed 1 %.1f s (at most 35), at speed 60 %.1f s (at most 6); "
                "3 spots at speed 1 %.1f s (at most 90); a fall without a frame %.1f ms (at most 50)\n",
                means[{10, 1}], means[{10, 60}], means[{3, 1}], double(pacer.longestWithoutFrame) / 1e3);
    return 0;
}

// How long a play lasts at every reel speed. The real window plays seeded
// PLAY 10s with a pacer that waits for nothing and adds up the time each step,
// held step and pause asks for; it also keeps the frames the event loop would
// paint, so the longest stretch of a fall without a frame can be read off.
// With `cost`, what a new player's PLAY 10 at speed 1 costs the machine: the
// real window, shown on the display it is given (under tools/bench.sh, a
// virtual X server when there is one; offscreen otherwise), plays with the
// real pacer, and the process's CPU time and context switches are read over
// the play's wall time.
//   pace_bench [PLAYS]        PLAYS seeded plays per cell, default 100
//   pace_bench cost [PLAYS]   PLAYS seeded plays one after the other, default 1
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sys/resource.h>
#include <utility>
#include <vector>

#include "platform/pacer.h"
#include "seededtable.h"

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

// The real pacer, adding up what it is asked for.
class AskedPacer final : public Pacer {
public:
    void yield() override { real_.yield(); }
    void pause(int ms) override {
        micros += 1000LL * std::max(0, ms);
        real_.pause(ms);
    }
    void step(int microseconds, Frame f) override {
        micros += microseconds;
        real_.step(microseconds, f);
    }
    bool hold(int microseconds, Frame f) override {
        micros += microseconds;
        return real_.hold(microseconds, f);
    }

    long long micros = 0;

private:
    vostrel::EventLoopPacer real_;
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

// Picks `spots` spots by AUTO SELECT for PLAY 10 at bet 1 and speed `speed`,
// on the draws of seed `seed`; the play itself is the caller's.
void chooseSeeded(vostrel::bench::SeededTable& table, std::uint64_t seed, int spots, int speed) {
    table.random.engine = vostrel::SeededRandom(seed);
    table.mod.record.reelSpeed = static_cast<std::int16_t>(speed);
    table.mod.record.bank = 1'000'000;
    table.w.RUBBER_Click();
    for (int n = 1; n <= spots; ++n) table.w.a_Click(n);
    table.w.AUTOSELECT_Click();
}

int paceTable(int plays) {
    TimingPacer pacer;
    vostrel::bench::SeededTable table(pacer);
    vostrel::vostrel& w = table.w;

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
            for (int i = 0; i < plays; ++i) {
                chooseSeeded(table, static_cast<std::uint64_t>(i), spots, speed);
                pacer.micros = 0;
                w.PLAY_Click(10);
                cell.seconds.push_back(double(pacer.micros) / 1e6);
                if (w.engine.gameInProgress()) {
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

// The whole process: every thread's CPU time, and its context switches.
struct Usage {
    double cpuSeconds = 0;
    long switches = 0;
    static Usage now() {
        rusage r{};
        getrusage(RUSAGE_SELF, &r);
        auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
        return {seconds(r.ru_utime) + seconds(r.ru_stime), r.ru_nvcsw + r.ru_nivcsw};
    }
};

int playCost(int plays) {
    using Clock = std::chrono::steady_clock;
    AskedPacer pacer;
    vostrel::bench::SeededTable table(pacer);
    vostrel::vostrel& w = table.w;
    w.show();
    QApplication::processEvents();

    std::printf("A new player's PLAY 10 at speed 1 (10 spots by AUTO SELECT, bet 1, extra balls taken when offered), "
                "the real pacer on the shown window, %s platform; CPU time and context switches of the whole "
                "process over the play's wall time\n\n",
                qPrintable(QGuiApplication::platformName()));
    std::printf("| play | asked s | wall s | wall / asked | CPU %% of a core | context switches a second |\n"
                "|---|---|---|---|---|---|\n");
    double asked = 0, wall = 0, cpu = 0;
    long switches = 0;
    for (int i = 0; i < plays; ++i) {
        chooseSeeded(table, static_cast<std::uint64_t>(i), 10, 1);
        QApplication::processEvents();  // AUTO SELECT's board on screen before the play starts
        pacer.micros = 0;
        const Usage before = Usage::now();
        const Clock::time_point start = Clock::now();
        w.PLAY_Click(10);
        if (w.engine.gameInProgress()) w.extraballs_Click();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        const Usage after = Usage::now();
        const double playCpu = after.cpuSeconds - before.cpuSeconds;
        const long playSwitches = after.switches - before.switches;
        std::printf("| %d | %.1f | %.1f | %.2f | %.1f | %.0f |\n", i + 1, double(pacer.micros) / 1e6, seconds,
                    seconds / (double(pacer.micros) / 1e6), 100 * playCpu / seconds, double(playSwitches) / seconds);
        std::fflush(stdout);
        asked += double(pacer.micros) / 1e6;
        wall += seconds;
        cpu += playCpu;
        switches += playSwitches;
    }
    std::printf("\ngoal: a new player's PLAY 10 at speed 1 uses %.1f %% of a core (at most 10) and %.0f context "
                "switches a second (at most 1000); wall / asked %.2f\n",
                100 * cpu / wall, double(switches) / wall, wall / asked);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool cost = argc > 1 && std::strcmp(argv[1], "cost") == 0;
    if (!cost) qputenv("QT_QPA_PLATFORM", "offscreen");
    const vostrel::bench::BenchApplication app(argc, argv);
    const int first = cost ? 2 : 1;  // the first argument after the mode
    const int plays = argc > first ? std::max(1, std::atoi(argv[first])) : cost ? 1 : 100;
    return cost ? playCost(plays) : paceTable(plays);
}

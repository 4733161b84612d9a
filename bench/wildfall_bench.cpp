// Wall clock against asked time for the one fall that runs no events: the
// WILD ball's. The real window, shown on the display it is given (under
// tools/bench.sh, a virtual X server when there is one; offscreen otherwise),
// plays seeded PLAY 10s with the real pacer for every held step of the WILD
// falls it times; everything else runs at once, unpainted. Each WILD fall is timed from its first
// held step to the next call after its last one, so its last paint counts.
// Every kind of fall is timed twice: with paints as the display draws them,
// and with each paint made to last a whole frame, as on a busy X server.
//   wildfall_bench [FALLS]   WILD falls of each kind per speed, default 5
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/pacer.h"
#include "seededtable.h"

namespace {

using vostrel::Pacer;
using Clock = std::chrono::steady_clock;

struct Fall {
    long long askedMicros = 0;
    long long wallMicros = 0;
    bool extra = false;
    int paints = 0;                // held steps painted
    long long paintingMicros = 0;  // from each of them to the next call: the paint
};

// The real pacer for the held steps of the falls it times. The rest of a
// play costs no time and paints nothing: WILD extra balls are rare, and the
// plays that find them must be quick. The screen catches up before a timed
// fall, so that the fall pays for its own paints alone.
class WildTimingPacer final : public Pacer {
public:
    void yield() override { endFall(); }
    void pause(int) override { endFall(); }
    void step(int, Frame) override { endFall(); }
    bool hold(int microseconds, Frame frame) override {
        if (!(inExtraPhase || timeMainDraw)) return false;  // enough falls of this kind
        if (!inFall_) {
            real_.yield();
            inFall_ = true;
            fall_ = Fall{0, 0, inExtraPhase};
            start_ = Clock::now();
        }
        endPaint();
        fall_.askedMicros += microseconds;
        const bool paint = real_.hold(microseconds, frame);
        if (paint) {
            ++fall_.paints;
            paintStart_ = Clock::now();
        }
        return paint;
    }
    // The fall ends at the first call after its last held step.
    void endFall() {
        if (!inFall_) return;
        endPaint();
        inFall_ = false;
        fall_.wallMicros = micros(start_);
        falls.push_back(fall_);
    }

    std::vector<Fall> falls;
    bool inExtraPhase = false;
    bool timeMainDraw = true;  // else only the extra balls' WILD falls
    bool slowPaints = false;   // each paint lasts at least a frame

private:
    static long long micros(Clock::time_point since) {
        return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - since).count();
    }
    void endPaint() {
        if (paintStart_ == Clock::time_point{}) return;
        if (slowPaints)  // the paint has just ended: it takes the rest of a frame
            while (Clock::now() - paintStart_ < std::chrono::microseconds(Pacer::kFrameMicros)) {
            }
        fall_.paintingMicros += micros(paintStart_);
        paintStart_ = {};
    }
    Clock::time_point paintStart_{};
    vostrel::EventLoopPacer real_;
    bool inFall_ = false;
    Fall fall_;
    Clock::time_point start_;
};

}  // namespace

int main(int argc, char** argv) {
    const vostrel::bench::BenchApplication app(argc, argv);
    const int wanted = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    WildTimingPacer pacer;
    vostrel::bench::SeededTable table(pacer);
    vostrel::vostrel& w = table.w;
    vostrel::MODvostrel& mod = table.mod;
    vostrel::bench::ReseedableRandom& random = table.random;
    w.show();
    QApplication::processEvents();

    std::printf("WILD falls on the %s platform: asked and wall-clock ms, mean over the falls found\n\n",
                qPrintable(QGuiApplication::platformName()));
    std::printf("| paints | speed | fall | falls | asked ms | wall ms | wall / asked | paints | us a paint |\n"
                "|---|---|---|---|---|---|---|---|---|\n");
    // A fall's last paint comes after all the time it asked, and where paints
    // last a frame the pacer lets a fall run up to about a frame and two
    // paints late: three frames, a fifth of 15. A shorter fall (the main
    // draw's WILD ball at speed 60 asks about 20 ms) is shown, not held to 20 %.
    constexpr double kShortestHeldMs = 15.0 * Pacer::kFrameMicros / 1000;
    double worst = 0;
    const std::pair<bool, int> runs[] = {{false, 1}, {false, 60}, {true, 1}, {true, 60}};  // (slow paints, speed)
    for (const auto& [slow, speed] : runs) {
        pacer.slowPaints = slow;
        pacer.falls.clear();
        auto count = [&](bool extra) {
            return int(std::count_if(pacer.falls.begin(), pacer.falls.end(),
                                     [extra](const Fall& f) { return f.extra == extra; }));
        };
        // The draws do not depend on the speed: the main draws that look for
        // WILD extra balls go by at the top speed, and the speed measured is
        // set for the extra balls alone.
        for (std::uint64_t seed = 0; count(true) < wanted && seed < 100000; ++seed) {
            pacer.timeMainDraw = count(false) < wanted;
            random.engine = vostrel::SeededRandom(seed);
            mod.record.bank = 1'000'000;
            mod.record.reelSpeed = static_cast<std::int16_t>(pacer.timeMainDraw ? speed : 60);
            w.RUBBER_Click();
            for (int n = 1; n <= 10; ++n) w.a_Click(n);
            w.AUTOSELECT_Click();
            w.PLAY_Click(10);
            pacer.endFall();
            if (w.engine.gameInProgress()) {
                mod.record.reelSpeed = static_cast<std::int16_t>(speed);
                pacer.inExtraPhase = true;
                w.extraballs_Click();
                pacer.endFall();
                pacer.inExtraPhase = false;
            }
        }
        for (bool extra : {false, true}) {
            double asked = 0, wall = 0, paints = 0, painting = 0;
            int n = 0;
            for (const Fall& f : pacer.falls) {
                if (f.extra != extra) continue;
                asked += double(f.askedMicros) / 1e3;
                wall += double(f.wallMicros) / 1e3;
                paints += f.paints;
                painting += double(f.paintingMicros);
                ++n;
            }
            if (n == 0) continue;
            const double ratio = wall / asked;
            if (asked / n >= kShortestHeldMs) worst = std::max(worst, ratio);
            std::printf("| %s | %d | %s | %d | %.0f | %.0f | %.2f%s | %.0f | %.0f |\n", slow ? "a frame each" : "as drawn",
                        speed, extra ? "extra ball" : "main draw", n, asked / n, wall / n, ratio,
                        asked / n >= kShortestHeldMs ? "" : " (short)", paints / n, paints > 0 ? painting / paints : 0.0);
            std::fflush(stdout);
        }
    }
    std::printf("\n(short): asks less than %.0f ms (15 frames), and paints of a frame may add three frames, "
                "more than a fifth of it: left out of the worst ratio\n",
                kShortestHeldMs);
    std::printf("goal: a WILD fall's wall clock within 20%% of what it asks, paints as drawn or a frame each: "
                "worst %.2f (at most 1.20)\n",
                worst);
    return 0;
}

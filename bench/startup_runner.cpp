// Starts the game and the bare Qt window in turn, many times, and compares the
// time to the first painted frame and the peak memory (median of paired runs).
//   startup_runner GAME BARE [PAIRS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "scratchdirs.h"

namespace {
struct Run {
    double ms;
    long maxRssKb;
};

Run runOnce(const char* program, const char* arg = nullptr) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execl(program, program, arg, static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed (status %d)\n", program, status);
        std::exit(1);
    }
    return {std::chrono::duration<double, std::milli>(end - start).count(), usage.ru_maxrss};
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s GAME BARE [PAIRS]\n", argv[0]);
        return 2;
    }
    const int pairs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 21;
    setenv("QT_QPA_PLATFORM", getenv("QT_QPA_PLATFORM") ? getenv("QT_QPA_PLATFORM") : "offscreen", 1);
    setenv("SDL_AUDIODRIVER", getenv("SDL_AUDIODRIVER") ? getenv("SDL_AUDIODRIVER") : "dummy", 1);
    // Static, so that it is removed also when a failed run ends the program.
    static const vostrel::bench::ScratchDirs scratch;

    runOnce(argv[1]);  // warm the file cache for both
    runOnce(argv[2]);
    std::vector<double> timeRatio, memRatio, gameMs, bareMs, gameKb, bareKb, settledKb, settledRatio;
    for (int i = 0; i < pairs; ++i) {
        // Alternate which goes first so drift in the machine hits both alike.
        const bool gameFirst = i % 2 == 0;
        const Run a = runOnce(gameFirst ? argv[1] : argv[2]);
        const Run b = runOnce(gameFirst ? argv[2] : argv[1]);
        const Run& game = gameFirst ? a : b;
        const Run& bare = gameFirst ? b : a;
        timeRatio.push_back(game.ms / bare.ms);
        memRatio.push_back(double(game.maxRssKb) / double(bare.maxRssKb));
        gameMs.push_back(game.ms);
        bareMs.push_back(bare.ms);
        gameKb.push_back(double(game.maxRssKb));
        bareKb.push_back(double(bare.maxRssKb));
        const Run full = runOnce(argv[1], "settled");
        settledKb.push_back(double(full.maxRssKb));
        settledRatio.push_back(double(full.maxRssKb) / double(bare.maxRssKb));
    }
    std::printf("start-up to first paint: game %.1f ms, bare Qt window %.1f ms, ratio %.2f (goal <= 1.30)\n",
                median(gameMs), median(bareMs), median(timeRatio));
    std::printf("peak memory:             game %.0f KiB, bare Qt window %.0f KiB, ratio %.2f (goal <= 1.40)\n",
                median(gameKb), median(bareKb), median(memRatio));
    std::printf("with the sound system up:  game %.0f KiB, ratio %.2f (goal <= 1.40)\n", median(settledKb),
                median(settledRatio));
    std::printf("(median of %d paired runs)\n", pairs);
    return 0;
}

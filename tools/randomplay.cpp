// The long random-play run: randomplay [ACTIONS] [SEED]
// Plays the real main window offscreen with a seeded random player and prints
// what it did; exits 1 at the first broken check.
#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "randomplay.h"
#include "usage.h"

int main(int argc, char** argv) {
    vostrel::tools::answerOptions(argc, argv,
                                  "[ACTIONS] [SEED]\n"
                                  "A seeded random player on the real table, offscreen, checking after every action\n"
                                  "that no coin is lost. ACTIONS defaults to 1000000 (10 to 15 minutes), SEED to\n"
                                  "20261213.\n");
    // The offscreen platform's remarks on window hints would drown the summary.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& msg) {
        if (type == QtFatalMsg || type == QtCriticalMsg) std::fprintf(stderr, "%s\n", qPrintable(msg));
    });
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    vostrel::installFontSubstitutes();
    const long long actions = argc > 1 ? std::atoll(argv[1]) : 1000000;
    const unsigned long long seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 20261213;
    const auto start = std::chrono::steady_clock::now();
    vostrel::test::Summary total;
    // Several players in turn, so that a fresh table is also part of the run.
    for (unsigned long long round = 0; total.actions < actions && total.failure.empty(); ++round) {
        vostrel::test::RandomPlayer player(seed + round);
        total += player.run(std::min<long long>(50000, actions - total.actions));
        std::fprintf(stderr, "%lld actions so far\n", total.actions);
    }
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("seed %llu: %s, %.0f s\n", seed, total.text().c_str(), secs);
    if (!total.failure.empty()) {
        std::printf("FAILED %s\n", total.failure.c_str());
        return 1;
    }
    std::printf("every check held\n");
    return 0;
}

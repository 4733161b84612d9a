// Writes a picture of the main window, e.g. for the README:
//   QT_QPA_PLATFORM=offscreen build/tools/vostrel_screenshot shot.png
// shows the table as it opens;
//   QT_QPA_PLATFORM=offscreen build/tools/vostrel_screenshot shot.png midplay
// shows it in the middle of a play: ten AUTO SELECT picks, BET 2, PLAY 10, from
// a fixed seed and caught at a fixed step of the falling balls, so the picture
// is the same on every run.
#include <QApplication>
#include <QPixmap>
#include <cstdio>

#include "core/random.h"
#include "table/vostrel.h"
#include "testdoubles.h"
#include "usage.h"
#include "widgets/controls.h"

namespace {
constexpr std::uint64_t kSeed = 20261213;
// The step of the draw the picture shows: a ball on its way down, stacks in
// several flutes, the stop line of ten spots.
constexpr int kShotStep = 1450;
}  // namespace

int main(int argc, char** argv) {
    constexpr const char* kUsage =
        "OUT.png [midplay]\n"
        "Writes a picture of the table as it opens, or with midplay in the middle of a seeded play.\n"
        "Run it offscreen: QT_QPA_PLATFORM=offscreen.\n";
    vostrel::tools::answerOptions(argc, argv, kUsage);
    const bool midplay = argc == 3 && QString::fromLocal8Bit(argv[2]) == QLatin1String("midplay");
    if (argc < 2 || argc > 3 || (argc == 3 && !midplay)) {
        std::fprintf(stderr, "usage: %s %s", argv[0], kUsage);
        return 2;
    }
    QApplication app(argc, argv);
    vostrel::installFontSubstitutes();
    vostrel::RecordingSoundPlayer sound;
    vostrel::MemorySettingsStore store;
    store.put("player1", "currentplayer", "Demo");
    store.put("player1", "bank", "250");
    store.put("player1", "reelspeed", "60");
    vostrel::SeededRandom random(kSeed);
    vostrel::RecordingPacer pacer;  // never waits: a play takes no time
    vostrel::RecordingMessageBox messages;
    vostrel::RecordingLinkOpener links;
    vostrel::ThrowingProgramEnd end;
    vostrel::MODvostrel mod;
    vostrel::vostrel table(mod, {sound, store, random, pacer, messages, links, end});
    table.Form_Load();
    QApplication::processEvents();

    QPixmap shot;
    if (midplay) {
        table.AUTOSELECT_Click();
        table.btnBET_Click(2);
        int steps = 0;
        pacer.onYield = [&] {
            if (++steps == kShotStep) shot = table.grab();
        };
        table.PLAY_Click(10);
        if (shot.isNull()) {
            std::fprintf(stderr, "the play ended after %d steps, before step %d\n", steps, kShotStep);
            return 1;
        }
    } else {
        shot = table.grab();
    }
    const bool ok = shot.save(QString::fromLocal8Bit(argv[1]));
    if (!ok) std::fprintf(stderr, "could not write %s\n", argv[1]);
    return ok ? 0 : 1;
}

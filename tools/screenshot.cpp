// Writes a picture of the main window as it opens, e.g. for the README:
//   QT_QPA_PLATFORM=offscreen build/tools/vostrel_screenshot shot.png
// With "play" after the file name it first plays PLAY 10 with ten picks.
#include <QApplication>
#include <QPixmap>
#include <cstdio>

#include "platform/controls.h"
#include "platform/random.h"
#include "platform/testdoubles.h"
#include "table/vostrel.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT.png\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    vostrel::installFontSubstitutes();
    vostrel::RecordingSoundPlayer sound;
    vostrel::MemorySettingsStore store;
    store.put("player1", "currentplayer", "Demo");
    store.put("player1", "bank", "250");
    vostrel::ClockRandom random;
    vostrel::RecordingPacer pacer;
    vostrel::RecordingMessageBox messages;
    vostrel::RecordingLinkOpener links;
    vostrel::ThrowingProgramEnd end;
    vostrel::MODvostrel mod;
    vostrel::vostrel table(mod, {sound, store, random, pacer, messages, links, end});
    table.Form_Load();
    if (argc > 2 && QString::fromLocal8Bit(argv[2]) == QLatin1String("play")) {
        mod.record.reelSpeed = 60;
        table.AUTOSELECT_Click();
        table.btnBET_Click(2);
        table.PLAY_Click(10);
    }
    QApplication::processEvents();
    const bool ok = table.grab().save(QString::fromLocal8Bit(argv[1]));
    if (!ok) std::fprintf(stderr, "could not write %s\n", argv[1]);
    return ok ? 0 : 1;
}

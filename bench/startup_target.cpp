// One start of the program up to its first painted frame, then out at once.
// Built twice: as the game, and (VOSTREL_BARE) as a bare Qt window with a menu
// bar of the same size, the yardstick the game is measured against.
// With the argument "settled" the game also waits, after the first frame, for
// its sound device to open, so its peak memory includes the sound system.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <cstring>
#include <unistd.h>

#include "app/firstframe.h"

#ifndef VOSTREL_BARE
#include "core/random.h"
#include "core/records.h"
#include "platform/linkopener.h"
#include "platform/messagebox.h"
#include "platform/pacer.h"
#include "platform/programend.h"
#include "platform/settingsstore.h"
#include "platform/soundplayer.h"
#include "table/vostrel.h"
#include "widgets/controls.h"
#endif

namespace {
// The offscreen platform says on every start that it cannot pass a window's
// size hints on; that tells nothing about the start-up. Anything else shows.
QtMessageHandler qtHandler = nullptr;
void withoutOffscreenRemarks(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message == QLatin1String("This plugin does not support propagateSizeHints()")) return;
    qtHandler(type, context, message);
}
}  // namespace

int main(int argc, char** argv) {
    qtHandler = qInstallMessageHandler(withoutOffscreenRemarks);
    const bool settled = argc > 1 && std::strcmp(argv[1], "settled") == 0;
    QApplication app(argc, argv);
#ifdef VOSTREL_BARE
    (void)settled;
    QMainWindow w;
    for (const char* item : {"&About", "&Exit", "&Payout Schedule", "Options", "&Help"})
        w.menuBar()->addAction(QString::fromLatin1(item));
    auto* central = new QWidget(&w);
    central->setFixedSize(818, 564);
    w.setCentralWidget(central);
    vostrel::afterFirstFrame(central, [] { _exit(0); });
    w.show();
#else
    vostrel::installFontSubstitutes();
    static vostrel::SdlSoundPlayer sound;
    static vostrel::QtSettingsStore store;
    store.keepDamaged(vostrel::kStoreApp, vostrel::isRecordEntry);
    static vostrel::ClockRandom random;
    static vostrel::EventLoopPacer pacer;
    static vostrel::QtMessageBox messages;
    static vostrel::DesktopLinkOpener links;
    static vostrel::ImmediateProgramEnd end;
    static vostrel::MODvostrel mod;
    static vostrel::vostrel w(mod, {sound, store, random, pacer, messages, links, end});
    vostrel::afterFirstFrame(w.table, [settled] {
        if (settled) sound.audioOpen();
        _exit(0);
    });
    w.Form_Load();
#endif
    return app.exec();
}

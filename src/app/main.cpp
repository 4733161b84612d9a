#include <QApplication>
#include <QTimer>
#include <memory>

#include "app/display.h"
#include "app/firstframe.h"
#include "core/random.h"
#include "core/records.h"
#include "platform/desktopwindow.h"
#include "platform/endsignals.h"
#include "platform/instancelock.h"
#include "platform/linkopener.h"
#include "platform/messagebox.h"
#include "platform/pacer.h"
#include "platform/programend.h"
#include "platform/settingsstore.h"
#include "platform/soundplayer.h"
#include "table/vostrel.h"
#include "widgets/controls.h"

int main(int argc, char** argv) {
    const char* program = argc > 0 ? argv[0] : "vostrel";
    if (!vostrel::desktopSessionAvailable()) {
        vostrel::sayNoDesktop(program);
        return 1;
    }
    auto opening = std::make_unique<vostrel::DisplayOpening>(program);
    QApplication app(argc, argv);
    opening.reset();
    QApplication::setApplicationName(QStringLiteral("slot_vostrel"));
    vostrel::installFontSubstitutes();

    vostrel::QtSettingsStore store;
    store.keepDamaged(vostrel::kStoreApp, vostrel::isRecordEntry);
    vostrel::QtMessageBox messages;
    // A second copy on the same records would save its older record over this
    // one's newer: it says so and ends, before it reads or writes anything.
    const QString records = store.fileName(vostrel::kStoreApp);
    const vostrel::InstanceLock running(records, vostrel::InstanceLock::outsideFolders());
    if (!vostrel::mayOpenTheTable(running.state(), records.toStdString(), messages)) return 1;

    vostrel::SdlSoundPlayer sound;
    vostrel::ClockRandom random;
    vostrel::EventLoopPacer pacer;
    vostrel::DesktopLinkOpener links;
    vostrel::ImmediateProgramEnd end;
    vostrel::MODvostrel mod;

    vostrel::vostrel table(mod, {sound, store, random, pacer, messages, links, end});
    // Boxes and side windows from here on belong to the table: none is left
    // waiting behind it, and a click on a window they block goes to them.
    messages.speakFor(&table);
    vostrel::handActivationToBlockers();
    // A logout, a shutdown, Ctrl+C or a closed terminal end the game as Exit does.
    vostrel::EndSignals endSignals([&table](int) { table.endProgram(); });
    // Sound comes up once the table is on screen; the start-up sound waits for it.
    vostrel::afterFirstFrame(table.table, [&sound] { sound.begin(); });
    QTimer::singleShot(1000, [&sound] { sound.begin(); });  // should no frame come soon
    // A damaged records file kept aside as slot 1 was read is told above the table.
    vostrel::afterFirstFrame(table.table, [&store, &messages] { vostrel::tellKeptCopies(store, messages); });
    table.Form_Load();
    // Registered late on purpose: what exit() tears down before it comes here
    // was made after it, and the save needs the rest.
    vostrel::AtProcessExit saveWhenTheDisplayGoes([&table] { table.saveForExit(); });
    return app.exec();
}

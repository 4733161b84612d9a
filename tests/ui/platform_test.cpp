#include <QtTest>

#include <QDialog>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <functional>
#include <memory>
#include <vector>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/records.h"
#include "permissionbits.h"
#include "platform/desktopwindow.h"
#include "platform/endsignals.h"
#include "platform/instancelock.h"
#include "platform/linkopener.h"
#include "platform/messagebox.h"
#include "platform/pacer.h"
#include "platform/settingsstore.h"
#include "seenbox.h"
#include "testdoubles.h"

using namespace vostrel;
using vostrel::test::PermissionBitsBind;

namespace {

// A records folder and a lock file beside it, in the shape a case asks for,
// and a folder of its own for the outside lock; everything made writable
// again at the end, so the temporary folder goes.
struct LockFixture {
    QString parent, folder, records, lockFile, outside;
    bool ok = true;  // every step of the shape was taken
    LockFixture(const QString& base, const QString& folderMode, const QString& lockFileKind)
        : parent(base), folder(base + "/Marvet"), records(folder + "/Marvet.ini"),
          lockFile(InstanceLock::lockFileFor(records)), outside(base + "/run") {
        ok = QDir().mkpath(outside);
        if (folderMode == "cannot be made") {
            setMode(parent, "555");
            return;
        }
        ok = ok && QDir().mkpath(folder);
        if (lockFileKind == "folder") {
            ok = ok && QDir().mkdir(lockFile);
        } else if (lockFileKind != "none") {
            ok = ok && QFile(lockFile).open(QIODevice::WriteOnly);
            setMode(lockFile, lockFileKind);
        }
        setMode(folder, folderMode);
    }
    // Between two copies: the folder and the lock file become what is asked, "" leaves one.
    void change(const QString& folderMode, const QString& lockFileKind) {
        setMode(folder, "755");
        if (lockFileKind == "folder") {
            ok = ok && QFile::remove(lockFile) && QDir().mkdir(lockFile);
        } else {
            setMode(lockFile, lockFileKind);
        }
        setMode(folder, folderMode.isEmpty() ? "755" : folderMode);
    }
    ~LockFixture() {
        setMode(parent, "755");
        setMode(folder, "755");
        setMode(lockFile, "644");
    }
    void setMode(const QString& path, const QString& mode) {
        if (!mode.isEmpty() && ::chmod(QFile::encodeName(path).constData(), mode.toUInt(nullptr, 8)) != 0 &&
            QFileInfo::exists(path))
            ok = false;
    }
};

// A table, a side window that stands above it (as the about box and the
// options window do) and a window beside it (as the pay sheet), none shown.
struct Windows {
    QWidget table;
    QWidget side{nullptr, Qt::Dialog};
    QWidget beside;
    Windows() {
        table.setGeometry(0, 0, 200, 150);  // in a corner, far from the screen's middle
        side.setGeometry(20, 20, 100, 60);
        beside.setGeometry(400, 300, 100, 60);
        standAbove(&side, &table);
    }
    QWidget* named(const QString& name) {
        return name == "table" ? &table : name == "side" ? &side : name == "beside" ? &beside : nullptr;
    }
};

// The pacer's desktop on a clock of the test's own, which moves only when the
// pacer sleeps, when the event loop runs (each turn costs `paintCost`, and
// the turn numbered `stallAtRun` costs `stall` more) and when the test moves it.
struct FakeDesktop final : EventLoopPacer::Host {
    using Clock = EventLoopPacer::Clock;
    Clock::time_point t{std::chrono::seconds(10)};
    std::chrono::microseconds paintCost{0};
    int stallAtRun = 0;
    std::chrono::microseconds stall{0};
    int sleeps = 0, eventRuns = 0;

    Clock::time_point now() override { return t; }
    void sleepUntil(Clock::time_point when) override {
        ++sleeps;
        t = std::max(t, when);
    }
    void runEvents() override {
        t += paintCost;
        if (++eventRuns == stallAtRun) t += stall;
    }
};

// A fall as the table asks for it, timed on the fake clock up to the pause
// that follows it: `steps` steps of `micros`, the first and last at Now. A
// held (WILD) fall paints where the pacer says, and each paint costs the
// caller `paintCost(paints so far)`.
struct TimedFall {
    long long askedMicros = 0;
    long long elapsedMicros = 0;
    std::vector<bool> painted;  // a held fall's answers, step by step
    int paints() const { return int(std::count(painted.begin(), painted.end(), true)); }
};
TimedFall timedFall(EventLoopPacer& pacer, FakeDesktop& desk, int steps, int micros, bool held,
                    const std::function<std::chrono::microseconds(int)>& paintCost = {}) {
    using Frame = Pacer::Frame;
    TimedFall fall;
    const FakeDesktop::Clock::time_point start = desk.t;
    for (int i = 0; i < steps; ++i) {
        const Frame frame = i == 0 || i == steps - 1 ? Frame::Now : Frame::WhenDue;
        if (!held) {
            pacer.step(micros, frame);
        } else if (pacer.hold(micros, frame)) {
            fall.painted.push_back(true);
            if (paintCost) desk.t += paintCost(fall.paints() - 1);
        } else {
            fall.painted.push_back(false);
        }
        fall.askedMicros += micros;
    }
    pacer.pause(0);
    fall.elapsedMicros = std::chrono::duration_cast<std::chrono::microseconds>(desk.t - start).count();
    return fall;
}

// Where a fall meets a stall.
enum class Stall { Events, WildPaint, Away, YieldBefore };

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
}

}  // namespace

class PlatformTest : public QObject {
    Q_OBJECT

private slots:
    void settingsRoundTripThroughTheIniFile() {
        QTemporaryDir dir;
        MODvostrel mod;
        mod.currentSlot = "3";
        mod.record = {4500, 500, 80, 35, 12, 30, "Jo & \"Co\", [x]=@y"};
        {
            QtSettingsStore store(dir.path());
            MODvostrel before;
            loadslot(before, store, 3);  // the store has read the file as it was: empty
            RecordingMessageBox messages;
            saveslot(mod, store, messages);
            QVERIFY(messages.boxes.empty());
            QCOMPARE(store.fileName("Marvet"), dir.path() + "/Marvet/Marvet.ini");
            MODvostrel same;
            loadslot(same, store, 3);  // what went to disk is what the same store reads
            QVERIFY(same.record == mod.record);
        }
        // saveslot flushed: a store opened afresh reads it from disk
        QtSettingsStore again(dir.path());
        MODvostrel back;
        loadslot(back, again, 3);
        QVERIFY(back.record == mod.record);
        QCOMPARE(QString::fromStdString(slotname(again, 3)), QString::fromStdString(mod.record.currentPlayer));
    }

    void handEditedFileNeverBreaksTheRead() {
        QTemporaryDir dir;
        QDir().mkpath(dir.path() + "/Marvet");
        QFile f(dir.path() + "/Marvet/Marvet.ini");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[player1]\nbank=12,5\ncurrentplayer=Ann, Bob\nreelspeed=@Variant(\\0\\0\\0\\x7f\\xff)\n"
                "games=\"\nwager=" + QByteArray(100000, '9') + "\n[player2\nbank=7\n");
        f.close();
        QtSettingsStore store(dir.path());
        MODvostrel mod;
        loadslot(mod, store, 1);
        QCOMPARE(mod.record.bank, 0);
        QCOMPARE(mod.record.reelSpeed, std::int16_t{0});
        QCOMPARE(mod.record.totalWagered, 0);
        QCOMPARE(QString::fromStdString(mod.record.currentPlayer), QString("Ann,Bob"));
    }

    // The disk refuses a save: the player is told which file and why, the figures
    // in play stay (no older stored ones come back), and the next save after
    // the way is cleared reaches the disk.
    void refusedSaveKeepsThePlayedFigures_data() {
        QTest::addColumn<QString>("folderMode");  // octal, "" leaves it as made
        QTest::addColumn<QString>("fileMode");    // "none", "folder" (a folder in its place) or octal
        QTest::addColumn<QString>("reason");
        QTest::newRow("read-only folder, no file") << "555" << "none" << "Permission denied";
        QTest::newRow("read-only folder and file") << "555" << "444" << "Permission denied";
        QTest::newRow("read-only folder, writable file") << "555" << "644" << "Permission denied";
        QTest::newRow("read-only file") << "" << "444" << "Permission denied";
        QTest::newRow("a folder in place of the file") << "" << "folder" << "Is a directory";
    }
    void refusedSaveKeepsThePlayedFigures() {
        QFETCH(QString, folderMode);
        QFETCH(QString, fileMode);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString folder = dir.path() + "/Marvet";
        const QString file = folder + "/Marvet.ini";
        QVERIFY(QDir().mkpath(folder));
        if (fileMode == "folder") {
            QVERIFY(QDir().mkdir(file));
        } else if (fileMode != "none") {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[player1]\nbank=34\ncurrentplayer=Ann\n");
        }
        const QByteArray onDisk = contents(file);
        auto setMode = [](const QString& path, const QString& mode) {
            if (!mode.isEmpty()) QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode.toUInt(nullptr, 8)), 0);
        };
        if (fileMode != "none" && fileMode != "folder") setMode(file, fileMode);
        setMode(folder, folderMode);
        struct Unlock {
            QString folder, file;
            ~Unlock() {
                ::chmod(QFile::encodeName(folder).constData(), 0755);
                ::chmod(QFile::encodeName(file).constData(), 0644);
            }
        } unlock{folder, file};

        RecordingMessageBox messages;
        MODvostrel mod;
        {
            PermissionBitsBind bind;
            QtSettingsStore store(dir.path());
            // As the game's: where the file cannot be checked, nothing is written.
            store.keepDamaged(kStoreApp, isRecordEntry);
            loadslot(mod, store, 1);
            QCOMPARE(mod.record.bank, fileMode == "444" || fileMode == "644" ? 34 : 0);
            mod.record.bank = 49;
            saveslot(mod, store, messages);
            QCOMPARE(messages.boxes.size(), std::size_t(1));
            QCOMPARE(QString::fromStdString(messages.boxes[0].title), QString("Slot_Vostrel"));
            const QString text = QString::fromStdString(messages.boxes[0].text);
            QVERIFY2(text.contains("\r" + file + "\r(" + reason + ")"), qPrintable(text));
            QCOMPARE(contents(file), onDisk);

            MODvostrel again;
            loadslot(again, store, 1);
            QCOMPARE(again.record.bank, 49);  // not the 34 still on disk

            // The way cleared, the same store saves what it holds.
            if (fileMode == "folder") QVERIFY(QDir(file).removeRecursively());
            setMode(folder, "755");
            if (fileMode != "none" && fileMode != "folder") setMode(file, "644");
            mod.record.bank = 50;
            saveslot(mod, store, messages);
            QCOMPARE(messages.boxes.size(), std::size_t(1));
        }
        QtSettingsStore fresh(dir.path());
        MODvostrel back;
        loadslot(back, fresh, 1);
        QCOMPARE(back.record.bank, 50);
    }

    void whyNotWritableNamesNothingWhenAllIsWell() {
        QTemporaryDir dir;
        QCOMPARE(whyNotWritable(dir.path() + "/Marvet/Marvet.ini"), std::string());
        QVERIFY(!QFileInfo::exists(dir.path() + "/Marvet"));  // the probe put back what it made
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
    }

    void oneCopyKeepsTheRecords() {
        QTemporaryDir dir;
        const QString records = dir.path() + "/Marvet/Marvet.ini";
        const QStringList outside{dir.path()};
        {
            InstanceLock first(records, outside);
            QCOMPARE(first.state(), InstanceLock::State::Held);
            InstanceLock second(records, outside);
            QCOMPARE(second.state(), InstanceLock::State::HeldElsewhere);
            QVERIFY(!QFileInfo::exists(records));  // the records themselves are not touched
        }
        InstanceLock afterTheFirstEnded(records, outside);
        QCOMPARE(afterTheFirstEnded.state(), InstanceLock::State::Held);
    }

    void aKilledCopyLeavesNothingThatBlocks() {
        QTemporaryDir dir;
        const QString records = dir.path() + "/Marvet.ini";
        const QByteArray lockPath = QFile::encodeName(InstanceLock::lockFileFor(records));
        int ready[2];
        QCOMPARE(::pipe(ready), 0);
        const pid_t other = ::fork();
        if (other == 0) {  // another copy: takes the lock as the game does, then waits to be killed
            const int fd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
            const char took = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 'y' : 'n';
            [[maybe_unused]] const ssize_t n = ::write(ready[1], &took, 1);
            for (;;) ::pause();
        }
        QVERIFY(other > 0);
        char took = 0;
        QCOMPARE(::read(ready[0], &took, 1), ssize_t(1));
        QCOMPARE(took, 'y');
        const QStringList outside{dir.path()};
        QCOMPARE(InstanceLock(records, outside).state(), InstanceLock::State::HeldElsewhere);
        ::kill(other, SIGKILL);
        int status = 0;
        QCOMPARE(::waitpid(other, &status, 0), other);
        QVERIFY(QFileInfo::exists(QFile::decodeName(lockPath)));  // its lock file stays behind...
        QCOMPARE(InstanceLock(records, outside).state(), InstanceLock::State::Held);  // ...and blocks nothing
        ::close(ready[0]);
        ::close(ready[1]);
    }

    // Whatever stands in the way of the lock file, a second copy on the same
    // records sees the first: where the records folder lets it lock nothing,
    // the outside lock does. Only without a records folder to name that one
    // after does the game run unguarded. Two locks in one process meet as two
    // copies do: flock belongs to the open file, not to the process.
    void aSecondCopySeesTheFirstWhateverRefusesTheLockFile_data() {
        QTest::addColumn<QString>("folder");    // the records folder: octal mode, or "cannot be made"
        QTest::addColumn<QString>("lockFile");  // "none", "folder" (a folder in its place) or octal
        QTest::addColumn<bool>("guarded");      // false: nothing takes a lock
        QTest::newRow("a folder in place of the lock file") << "755" << "folder" << true;
        QTest::newRow("lock file read-only, as another user's") << "755" << "444" << true;
        QTest::newRow("lock file unreadable") << "755" << "000" << true;
        QTest::newRow("read-only folder, no lock file") << "555" << "none" << true;
        QTest::newRow("read-only folder, unreadable lock file") << "555" << "000" << true;
        QTest::newRow("unreadable folder, lock file to make") << "333" << "none" << true;
        QTest::newRow("unreadable folder, writable lock file") << "111" << "644" << true;
        QTest::newRow("unreadable folder, read-only lock file") << "111" << "444" << true;
        QTest::newRow("unreadable folder, no lock file") << "111" << "none" << true;
        QTest::newRow("unreadable folder and lock file") << "111" << "000" << true;
        QTest::newRow("write-only folder, unreadable lock file") << "333" << "000" << true;
        QTest::newRow("no folder, none can be made") << "cannot be made" << "none" << false;
    }
    void aSecondCopySeesTheFirstWhateverRefusesTheLockFile() {
        QFETCH(QString, folder);
        QFETCH(QString, lockFile);
        QFETCH(bool, guarded);
        QTemporaryDir dir;
        LockFixture f(dir.path(), folder, lockFile);
        QVERIFY(f.ok);
        const auto expected = guarded ? InstanceLock::State::Held : InstanceLock::State::Unavailable;
        PermissionBitsBind bind;
        {
            InstanceLock first(f.records, {f.outside});
            QCOMPARE(first.state(), expected);
            InstanceLock second(f.records, {f.outside});
            QCOMPARE(second.state(), guarded ? InstanceLock::State::HeldElsewhere : expected);
        }
        QCOMPARE(InstanceLock(f.records, {f.outside}).state(), expected);  // the first took its locks with it
        QVERIFY(!QFileInfo::exists(f.records));
    }

    // The first copy and the next meet different things, as when the lock file
    // is made unreadable or the folder writable while the first runs: they
    // still meet. The one that gives up lets go of what it took on the way.
    // The first locks outside too though the records folder took its locks,
    // or a next one that can lock nothing there would not meet it.
    void copiesThatMeetDifferentThingsStillMeet_data() {
        QTest::addColumn<QString>("folderBefore");
        QTest::addColumn<QString>("lockFileBefore");
        QTest::addColumn<QString>("folderAfter");  // "" leaves it
        QTest::addColumn<QString>("lockFileAfter");
        QTest::newRow("lock file made unreadable") << "755" << "none" << "" << "000";
        QTest::newRow("a folder put in place of the lock file") << "755" << "none" << "" << "folder";
        QTest::newRow("lock file made readable") << "755" << "000" << "" << "644";
        QTest::newRow("read-only folder made writable") << "555" << "none" << "755" << "";
        QTest::newRow("folder made unreadable") << "755" << "none" << "311" << "";
        QTest::newRow("folder and lock file made unreadable") << "755" << "none" << "111" << "000";
    }
    void copiesThatMeetDifferentThingsStillMeet() {
        QFETCH(QString, folderBefore);
        QFETCH(QString, lockFileBefore);
        QFETCH(QString, folderAfter);
        QFETCH(QString, lockFileAfter);
        QTemporaryDir dir;
        LockFixture f(dir.path(), folderBefore, lockFileBefore);
        QVERIFY(f.ok);
        PermissionBitsBind bind;
        auto first = std::make_unique<InstanceLock>(f.records, QStringList{f.outside});
        QCOMPARE(first->state(), InstanceLock::State::Held);
        f.change(folderAfter, lockFileAfter);
        QVERIFY(f.ok);
        InstanceLock second(f.records, {f.outside});
        QCOMPARE(second.state(), InstanceLock::State::HeldElsewhere);
        first.reset();
        // The second, still here, holds nothing.
        QCOMPARE(InstanceLock(f.records, {f.outside}).state(), InstanceLock::State::Held);
    }

    // A config folder whose records, or whose records folder, are a symlink to
    // another's: a copy there locks beside the records it really saves, and
    // meets a copy on the other config folder without any outside lock.
    void copiesOnLinkedRecordsMeet_data() {
        QTest::addColumn<QString>("link");  // made a symlink to the same path under "first"
        QTest::newRow("records file") << "second/Marvet/Marvet.ini";
        QTest::newRow("records folder") << "second/Marvet";
        QTest::newRow("config folder") << "second";
    }
    void copiesOnLinkedRecordsMeet() {
        QFETCH(QString, link);
        QTemporaryDir dir;
        const QString at = dir.path() + "/" + link;
        QVERIFY(QDir().mkpath(dir.path() + "/first/Marvet"));
        QVERIFY(QDir().mkpath(QFileInfo(at).absolutePath()));
        const QString target = dir.path() + "/first" + link.mid(QString("second").size());
        QCOMPARE(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(at).constData()), 0);
        InstanceLock first(dir.path() + "/first/Marvet/Marvet.ini", {});
        QCOMPARE(first.state(), InstanceLock::State::Held);
        QCOMPARE(InstanceLock(dir.path() + "/second/Marvet/Marvet.ini", {}).state(),
                 InstanceLock::State::HeldElsewhere);
    }

    // Every way to the same records names one lock file and one outside lock,
    // for a new player (no records file yet, a link to it dangling) and after
    // saves, though a save puts a new file in the old one's place. Other
    // records, even in a folder of the same name, name another.
    void everyWayToTheRecordsNamesOneLock() {
        QTemporaryDir dir;
        const QString base = QFileInfo(dir.path()).canonicalFilePath();
        const QString real = base + "/home/Marvet/Marvet.ini";
        const QString run = base + "/run";
        auto link = [](const QString& target, const QString& at) {
            return QDir().mkpath(QFileInfo(at).absolutePath()) &&
                   ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(at).constData()) == 0;
        };
        QVERIFY(QDir().mkpath(base + "/home/Marvet/sub"));
        QVERIFY(link("../../home/Marvet/Marvet.ini", base + "/linked-file/Marvet/Marvet.ini"));
        QVERIFY(link(base + "/home/Marvet", base + "/linked-folder/Marvet"));
        QVERIFY(link("home", base + "/linked-home"));
        // A relative link in a folder reached through another link: its ".."
        // is the parent of the folder it really lies in.
        QVERIFY(link("../Marvet.ini", base + "/home/Marvet/sub/Marvet.ini"));
        QVERIFY(link(base + "/home/Marvet/sub", base + "/through/Marvet"));
        const QString ways[] = {real, base + "/linked-file/Marvet/Marvet.ini",
                                base + "/linked-folder/Marvet/Marvet.ini", base + "/linked-home/Marvet/Marvet.ini",
                                base + "/through/Marvet/Marvet.ini"};
        const QString key = InstanceLock::outsideLockFileFor(real, run);
        QVERIFY2(key.startsWith(run + "/slot_vostrel-"), qPrintable(key));
        auto disagreeing = [&] {
            QStringList wrong;
            for (const QString& way : ways) {
                const QString outside = InstanceLock::outsideLockFileFor(way, run);
                const QString beside = InstanceLock::lockFileFor(way);
                if (outside != key || beside != real + ".running") wrong << way + ": " + outside + ", " + beside;
            }
            return wrong.join('\n');
        };
        QVERIFY2(disagreeing().isEmpty(), qPrintable(disagreeing()));

        QtSettingsStore store(base + "/home");
        QCOMPARE(store.fileName("Marvet"), real);
        struct stat before {}, after {};
        store.write("Marvet", "player1", "bank", "5");
        QVERIFY(!store.flush());
        QCOMPARE(::stat(QFile::encodeName(real).constData(), &before), 0);
        store.write("Marvet", "player1", "bank", "10");
        QVERIFY(!store.flush());
        QCOMPARE(::stat(QFile::encodeName(real).constData(), &after), 0);
        QVERIFY(before.st_ino != after.st_ino);  // the save made a new file
        QVERIFY2(disagreeing().isEmpty(), qPrintable(disagreeing()));

        QVERIFY(QDir().mkpath(base + "/other/Marvet"));
        QVERIFY(InstanceLock::outsideLockFileFor(base + "/other/Marvet/Marvet.ini", run) != key);
        QVERIFY(InstanceLock::outsideLockFileFor(base + "/home/Marvet/Other.ini", run) != key);
        QCOMPARE(InstanceLock::outsideLockFileFor(base + "/none/Marvet/Marvet.ini", run), QString());
    }

    // The outside lock may lie in /tmp, where anyone can put something under
    // its name first. Only a regular file is locked, and never changed; a
    // link is not followed, even to a file that would lock. Where the first
    // folder keeps no lock the next one does, and only then.
    void theOutsideLockTakesNothingPlantedInItsPlace_data() {
        QTest::addColumn<QString>("planted");
        QTest::addColumn<bool>("locks");  // in the first folder
        QTest::newRow("nothing") << "nothing" << true;
        QTest::newRow("a file with something in it") << "file" << true;
        QTest::newRow("an unreadable file") << "000" << false;
        QTest::newRow("a symlink to a file that locks") << "symlink" << false;
        QTest::newRow("a FIFO") << "fifo" << false;
        QTest::newRow("a folder") << "folder" << false;
        QTest::newRow("the first folder is not there") << "no folder" << false;
    }
    void theOutsideLockTakesNothingPlantedInItsPlace() {
        QFETCH(QString, planted);
        QFETCH(bool, locks);
        QTemporaryDir dir;
        LockFixture f(dir.path(), "111", "none");  // the records folder takes no lock
        QVERIFY(f.ok);
        const QString spare = dir.path() + "/spare";
        QVERIFY(QDir().mkpath(spare));
        const QString name = InstanceLock::outsideLockFileFor(f.records, f.outside);
        const QByteArray path = QFile::encodeName(name);
        const QString target = dir.path() + "/target";
        QFile kept(target);
        QVERIFY(kept.open(QIODevice::WriteOnly) && kept.write("kept") == 4);
        kept.close();
        if (planted == "file" || planted == "000") QVERIFY(QFile::copy(target, name));
        if (planted == "000") QCOMPARE(::chmod(path.constData(), 0), 0);
        if (planted == "symlink") QCOMPARE(::symlink(QFile::encodeName(target).constData(), path.constData()), 0);
        if (planted == "fifo") QCOMPARE(::mkfifo(path.constData(), 0666), 0);
        if (planted == "folder") QVERIFY(QDir().mkdir(name));
        if (planted == "no folder") QVERIFY(QDir(f.outside).removeRecursively());
        struct Umask {
            mode_t was = ::umask(077);  // a made lock file is readable by all all the same
            ~Umask() { ::umask(was); }
        } umask;
        PermissionBitsBind bind;
        {
            InstanceLock first(f.records, {f.outside});
            QCOMPARE(first.state(), locks ? InstanceLock::State::Held : InstanceLock::State::Unavailable);
            if (locks) QCOMPARE(InstanceLock(f.records, {f.outside}).state(), InstanceLock::State::HeldElsewhere);
        }
        {
            InstanceLock first(f.records, {f.outside, spare});
            QCOMPARE(first.state(), InstanceLock::State::Held);
            QCOMPARE(InstanceLock(f.records, {f.outside, spare}).state(), InstanceLock::State::HeldElsewhere);
        }
        QCOMPARE(QFileInfo::exists(InstanceLock::outsideLockFileFor(f.records, spare)), !locks);
        QCOMPARE(contents(target), QByteArray("kept"));
        if (planted == "file") QCOMPARE(contents(name), QByteArray("kept"));
        struct stat made {};
        if (planted == "nothing") {
            QCOMPARE(::stat(path.constData(), &made), 0);
            QCOMPARE(made.st_mode & 07777, mode_t(0444));
        }
    }

    void theOutsideLockGoesToTheRuntimeFolderThenTmp() {
        struct Restore {
            bool was = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
            QByteArray value = qgetenv("XDG_RUNTIME_DIR");
            ~Restore() { was ? qputenv("XDG_RUNTIME_DIR", value) : qunsetenv("XDG_RUNTIME_DIR"); }
        } restore;
        const struct {
            const char* runtime;  // nullptr: unset
            QStringList folders;
        } cases[] = {
            {"/run/user/1000", {"/run/user/1000", "/tmp"}},
            {nullptr, {"/tmp"}},
            {"", {"/tmp"}},
            {"run/user/1000", {"/tmp"}},  // a relative one is no runtime folder
        };
        for (const auto& c : cases) {
            c.runtime ? qputenv("XDG_RUNTIME_DIR", c.runtime) : qunsetenv("XDG_RUNTIME_DIR");
            QCOMPARE(InstanceLock::outsideFolders(), c.folders);
        }
    }

    // What the player hears about the lock, and whether the table opens.
    void theLockDecidesWhetherTheTableOpens_data() {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("told");  // the message's words, "" for none
        QTest::newRow("held") << int(InstanceLock::State::Held) << true << "";
        QTest::newRow("held elsewhere") << int(InstanceLock::State::HeldElsewhere) << false
                                        << "Slot_Vostrel is already running.";
        QTest::newRow("unavailable") << int(InstanceLock::State::Unavailable) << true
                                     << "The player records in\r/home/jo/.config/Marvet/Marvet.ini\r"
                                        "could not be locked for this copy of the game.\r"
                                        "The game goes on, but another copy started now could overwrite them.";
    }
    void theLockDecidesWhetherTheTableOpens() {
        QFETCH(int, state);
        QFETCH(bool, opens);
        QFETCH(QString, told);
        RecordingMessageBox messages;
        QCOMPARE(mayOpenTheTable(InstanceLock::State(state), "/home/jo/.config/Marvet/Marvet.ini", messages), opens);
        QCOMPARE(messages.boxes.size(), std::size_t(told.isEmpty() ? 0 : 1));
        if (told.isEmpty()) return;
        QCOMPARE(QString::fromStdString(messages.boxes[0].text), told);
        QCOMPARE(messages.boxes[0].icon, MessageIcon::Information);
        QCOMPARE(QString::fromStdString(messages.boxes[0].title), QString("Slot_Vostrel"));
    }

    void messageLineBreaks() {
        QCOMPARE(messageLines("A\rB\r\nC\n"), QString("A\nB\nC\n"));
        QCOMPARE(messageLines("error to x\r\n\r\n5"), QString("error to x\n\n5"));
    }

    void messageBoxShowsPlainUnwrappedLinesModally() {
        QString seenText, seenTitle;
        int seenIcon = -1;
        bool wraps = true, plain = false, modal = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(box);
            auto* label = box->findChild<QLabel*>("messageText");
            QVERIFY(label);
            seenText = label->text();
            wraps = label->wordWrap();
            plain = label->textFormat() == Qt::PlainText;
            seenTitle = box->windowTitle();
            seenIcon = box->property("messageIcon").toInt();
            modal = box->isModal();
            QTest::keyClick(box, Qt::Key_Return);  // OK is the default button
        });
        const std::string longLine(150, 'x');
        QtMessageBox().show("<b>one</b>\rtwo\r\n" + longLine, MessageIcon::Critical, "");
        QCOMPARE(seenText, QString("<b>one</b>\ntwo\n") + QString::fromStdString(longLine));
        QVERIFY(!wraps);
        QVERIFY(plain);
        QVERIFY(modal);
        QCOMPARE(seenTitle, QString());
        QCOMPARE(seenIcon, int(MessageIcon::Critical));
    }

    // A box stands above the window that takes the player's input: the table,
    // or the window that disables it; never a window that merely stands beside
    // the table. Its place stays that of a box of its own: the screen's middle.
    void messageBoxStandsAboveTheWindowItSpeaksFor_data() {
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<bool>("tableEnabled");
        QTest::addColumn<bool>("spoken");  // speakFor(table) was called
        QTest::addColumn<QString>("owner");  // "" when the box stands alone
        QTest::newRow("the table") << QStringList{"table"} << true << true << "table";
        QTest::newRow("a side window disables the table") << QStringList{"table", "side"} << false << true << "side";
        QTest::newRow("a window beside the table") << QStringList{"table", "beside"} << true << true << "table";
        QTest::newRow("no table yet") << QStringList{"beside"} << true << false << "";
        QTest::newRow("the table not shown") << QStringList{} << true << true << "";
    }
    void messageBoxStandsAboveTheWindowItSpeaksFor() {
        QFETCH(QStringList, shown);
        QFETCH(bool, tableEnabled);
        QFETCH(bool, spoken);
        QFETCH(QString, owner);
        Windows w;
        for (const QString& name : shown) w.named(name)->show();
        w.table.setEnabled(tableEnabled);
        QtMessageBox messages;
        if (spoken) messages.speakFor(&w.table);
        test::SeenBox box;
        test::answerNextBox(box);
        messages.show("a box", MessageIcon::Information, "title");
        QVERIFY(box.seen);
        QWidget* expected = w.named(owner);
        QCOMPARE(box.transientParent.data(), expected ? expected->windowHandle() : nullptr);
        const QPoint middle = QGuiApplication::primaryScreen()->availableGeometry().center();
        QVERIFY2((box.frame.center() - middle).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("box at %1,%2 %3x%4")
                                .arg(box.frame.x()).arg(box.frame.y()).arg(box.frame.width()).arg(box.frame.height())));
    }

    // Activating a window that another blocks activates the blocker instead,
    // un-minimised if need be; a window that nothing blocks keeps it.
    void activationGoesToTheTopBlocker_data() {
        QTest::addColumn<bool>("tableEnabled");
        QTest::addColumn<bool>("sideMinimised");
        QTest::addColumn<QString>("active");
        QTest::newRow("a side window disables the table") << false << false << "side";
        QTest::newRow("and is minimised") << false << true << "side";
        QTest::newRow("the side window blocks nothing") << true << false << "table";
    }
    void activationGoesToTheTopBlocker() {
        QFETCH(bool, tableEnabled);
        QFETCH(bool, sideMinimised);
        QFETCH(QString, active);
        handActivationToBlockers();
        Windows w;
        // The last one shown is active: neither the table nor the side window,
        // so that only a hand-over can make the side window active below.
        for (QWidget* x : {&w.table, &w.side, &w.beside}) x->show();
        QTRY_COMPARE(QApplication::activeWindow(), &w.beside);
        w.table.setEnabled(tableEnabled);
        if (sideMinimised) w.side.setWindowState(Qt::WindowMinimized);
        w.table.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), w.named(active));
        QCoreApplication::processEvents();  // the hand-over, had there been one
        QCOMPARE(QApplication::activeWindow(), w.named(active));
        QVERIFY(!w.side.isMinimized() || active != "side");
    }

    // While a box is up, every other window is blocked: the window beside the
    // table hands its activation to the box, the box brought back if minimised.
    void activationGoesToAnOpenBox() {
        handActivationToBlockers();
        Windows w;
        w.table.show();
        w.beside.show();
        QtMessageBox messages;
        messages.speakFor(&w.table);
        bool handedOver = false;
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            if (!box) return;
            box->setWindowState(Qt::WindowMinimized);
            w.beside.activateWindow();
            handedOver = QTest::qWaitFor([box] { return QApplication::activeWindow() == box && !box->isMinimized(); });
            box->close();  // whatever happened, or the test would wait for ever
        });
        messages.show("a box", MessageIcon::Information, "title");
        QVERIFY(handedOver);
    }

    void linkThatCannotBeHandedOverGivesZero() {
        DesktopLinkOpener opener;
        QCOMPARE(opener.open("").result, 0);
        QCOMPARE(opener.open("not a link at all").result, 0);
    }

    // The steps between two frames take no sleep of their own: the pacer
    // sleeps and runs the event loop (or asks for a paint) once a frame of
    // asked time, and the fall still takes exactly what it asked.
    void pacerWakesOnceAFrameNotOnceAStep() {
        for (bool held : {false, true}) {
            FakeDesktop desk;
            EventLoopPacer pacer(desk);
            // An empty flute at speed 1: 6001 steps of 0.2 ms.
            const TimedFall fall = timedFall(pacer, desk, 6001, 200, held);
            const long long frames = fall.askedMicros / Pacer::kFrameMicros;  // 150
            const int wakes = held ? fall.paints() : desk.eventRuns;
            QVERIFY2(wakes >= frames && wakes <= frames + 2, qPrintable(QString::number(wakes)));
            QVERIFY2(desk.sleeps <= wakes + 1, qPrintable(QString::number(desk.sleeps)));  // + the closing pause
            if (held) QCOMPARE(desk.eventRuns, 0);  // a held fall runs no events
            QCOMPARE(fall.elapsedMicros, fall.askedMicros);
        }
    }

    // Time a paint costs is made up by the steps after it: a fall whose every
    // paint takes most of a frame still ends within a frame of what it asked.
    // A WILD fall, which paints itself, skips a paint that falls due while it
    // is a frame behind, so even paints longer than a frame cost it no more
    // than about a frame and two paints.
    void pacerMakesUpTimeSlowPaintsLose_data() {
        QTest::addColumn<bool>("held");
        QTest::addColumn<int>("paintMicros");
        QTest::addColumn<int>("overMicros");  // at most this much more than asked
        QTest::newRow("numbered, paints of 7 ms") << false << 7000 << Pacer::kFrameMicros;
        QTest::newRow("WILD, paints of 7 ms") << true << 7000 << Pacer::kFrameMicros;
        QTest::newRow("WILD, paints of 12 ms") << true << 12000 << Pacer::kFrameMicros + 2 * 12000;
        QTest::newRow("WILD, paints of 30 ms") << true << 30000 << Pacer::kFrameMicros + 2 * 30000;
    }
    void pacerMakesUpTimeSlowPaintsLose() {
        QFETCH(bool, held);
        QFETCH(int, paintMicros);
        QFETCH(int, overMicros);
        const std::chrono::microseconds paint(paintMicros);
        FakeDesktop desk;
        if (!held) desk.paintCost = paint;
        EventLoopPacer pacer(desk);
        // An empty flute at speed 1.
        const TimedFall fall = timedFall(pacer, desk, 6001, 200, held, [&](int) { return paint; });
        const QString seen = QString("%1 us for %2 asked").arg(fall.elapsedMicros).arg(fall.askedMicros);
        QVERIFY2(fall.elapsedMicros >= fall.askedMicros, qPrintable(seen));
        QVERIFY2(fall.elapsedMicros <= fall.askedMicros + overMicros, qPrintable(seen));
        if (held) {  // seen on its way all the same: a paint at least every frame and paint
            QVERIFY(fall.painted.front() && fall.painted.back());
            QVERIFY2(fall.paints() >= fall.askedMicros / (Pacer::kFrameMicros + paintMicros), qPrintable(seen));
        }
    }

    // One stall is made up while it is no longer than the pacer's bound; a
    // longer one (a dialog) starts the cadence afresh instead of rushing the
    // ball. Time spent before the fall (the game in the event loop between
    // two clicks, or a yield's events, such as those of the click that starts
    // a play) is no stall of it: the fall keeps its time.
    void pacerMakesUpAStallUpToItsBound_data() {
        QTest::addColumn<Stall>("where");
        QTest::addColumn<int>("stallMillis");
        QTest::addColumn<bool>("madeUp");
        const int bound = int(EventLoopPacer::kMostMadeUp.count());
        QTest::newRow("events, 100 ms") << Stall::Events << 100 << true;
        QTest::newRow("events, just within the bound") << Stall::Events << bound << true;
        QTest::newRow("events, past the bound") << Stall::Events << bound + 50 << false;
        QTest::newRow("WILD paint, 100 ms") << Stall::WildPaint << 100 << true;
        QTest::newRow("WILD paint, past the bound") << Stall::WildPaint << bound + 50 << false;
        QTest::newRow("away before the fall, 100 ms") << Stall::Away << 100 << false;
        QTest::newRow("a yield before the fall, 100 ms") << Stall::YieldBefore << 100 << false;
    }
    void pacerMakesUpAStallUpToItsBound() {
        QFETCH(Stall, where);
        QFETCH(int, stallMillis);
        QFETCH(bool, madeUp);
        const std::chrono::microseconds stall = std::chrono::milliseconds(stallMillis);
        FakeDesktop desk;
        EventLoopPacer pacer(desk);
        TimedFall fall;
        long long lost = 0;
        switch (where) {
        case Stall::Events:  // one turn of the event loop in the middle of the fall
        case Stall::WildPaint:
            desk.stallAtRun = 50;
            desk.stall = stall;
            fall = timedFall(pacer, desk, 6001, 200, where == Stall::WildPaint,
                             [&](int paint) { return paint == 50 ? stall : std::chrono::microseconds(0); });
            // A stall that is not made up costs what it lasted, less at most
            // the step it broke into.
            if (!madeUp) lost = stall.count() - 200;
            break;
        case Stall::Away:  // a fall before, then a while in the event loop
            timedFall(pacer, desk, 101, 200, false);
            desk.t += stall;
            fall = timedFall(pacer, desk, 6001, 200, false);
            break;
        case Stall::YieldBefore:  // a fall before, then a yield
            timedFall(pacer, desk, 101, 200, false);
            desk.stallAtRun = desk.eventRuns + 1;
            desk.stall = stall;
            pacer.yield();
            fall = timedFall(pacer, desk, 6001, 200, false);
            break;
        }
        const QString seen = QString("%1 us for %2 asked").arg(fall.elapsedMicros).arg(fall.askedMicros);
        QVERIFY2(fall.elapsedMicros >= fall.askedMicros + lost, qPrintable(seen));
        QVERIFY2(fall.elapsedMicros <= fall.askedMicros + lost + Pacer::kFrameMicros, qPrintable(seen));
    }

    void endSignalsReachTheEventLoop_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGHUP") << SIGHUP;
    }
    void endSignalsReachTheEventLoop() {
        QFETCH(int, signal);
        std::vector<int> seen;
        {
            EndSignals ends([&](int s) { seen.push_back(s); });
            QCOMPARE(::raise(signal), 0);  // the process lives on: the signal was caught
            QVERIFY(seen.empty());          // nothing runs inside the signal handler
            EventLoopPacer().yield();       // a handler in the middle of a play yields...
            QCOMPARE(seen, std::vector<int>{signal});  // ...and meets it there
        }
        struct sigaction now {};
        QCOMPARE(::sigaction(signal, nullptr, &now), 0);
        QVERIFY(now.sa_handler == SIG_DFL);
    }

    void pacerYieldRunsPendingEvents() {
        bool ran = false;
        QTimer::singleShot(0, [&] { ran = true; });
        EventLoopPacer pacer;
        pacer.pause(0);
        QVERIFY(!ran);
        pacer.yield();
        QVERIFY(ran);
    }
};

QTEST_MAIN(PlatformTest)
#include "platform_test.moc"

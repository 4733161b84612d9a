/*
 * A seeded random player drives the real main window through its widgets, timers and side windows,
 * and after each action checks the board, the ticket and the coin figures. Silent or counting
 * doubles stand in for sound, the settings store, message boxes, links and program end. The pacer
 * turns every yield of the game into a chance of a nested action, so clicks also land while a play
 * is still running. RandomPlayer builds the window in its constructor, and run() loops act,
 * posted-event delivery and check until the count is reached or a check fails. Summary holds the
 * counts a caller adds up across players.
 */
#pragma once
// A seeded player who clicks at random on everything the game shows: the
// table, the menus, the side windows, also while a play is still falling, and
// lets the timers tick. After every action it checks that nothing was lost.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstdint>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "core/random.h"
#include "players/frmvostreloptions.h"
#include "sidewindows/aboutvostrel.h"
#include "sidewindows/dralopaysheet.h"
#include "table/vostrel.h"
#include "testdoubles.h"
#include "widgets/controls3d.h"

namespace vostrel::test {

// Counts and hands the yields to the driver; keeps no log, a long run has millions.
class DriverPacer final : public Pacer {
public:
    void yield() override { tick(); }
    void pause(int) override {}
    void step(int, Frame) override { tick(); }
    bool hold(int, Frame frame) override { return frame == Frame::Now; }
    std::function<void()> onYield;
    long long yields = 0;

private:
    // Both yields and steps come through here; the destructor clears onYield first so no yield
    // after teardown calls back into the player.
    void tick() {
        ++yields;
        if (onYield) onYield();
    }
};

class SilentSound final : public SoundPlayer {
public:
    void play(const SoundImage&, bool) override { ++plays; }
    void stop() override {}
    long long plays = 0;
};

class CountingMessages final : public MessageBox {
public:
    void show(std::string_view, MessageIcon, std::string_view) override { ++shown; }
    long long shown = 0;
};

// Counts from one or more players; actions includes the nested ones, which are also counted apart
// in nested.
struct Summary {
    long long actions = 0, nested = 0, plays = 0, extraPhases = 0, refusals = 0, yields = 0;
    std::string failure;  // empty: every check held
    Summary& operator+=(const Summary& o) {
        actions += o.actions;
        nested += o.nested;
        plays += o.plays;
        extraPhases += o.extraPhases;
        refusals += o.refusals;
        yields += o.yields;
        // Only the first failure is kept, so a later player's failure never hides an earlier one.
        if (failure.empty()) failure = o.failure;
        return *this;
    }
    std::string text() const {
        std::ostringstream s;
        s << actions << " actions (" << nested << " while a handler yielded), " << plays << " plays accepted, "
          << extraPhases << " extra-ball phases, " << refusals << " message boxes, " << yields << " yields";
        return s.str();
    }
};

class RandomPlayer {
public:
    // rng_ chooses the player's actions and random_ feeds the game, so the clicks and the draws
    // come from separate streams of the one seed.
    explicit RandomPlayer(std::uint64_t seed) : rng_(seed), random_(seed ^ 0x5eed) {
        // Slots with no figures yet, each with a reel speed: the options' five,
        // and odd stored ones the game must survive.
        static const char* speeds[] = {"60", "60", "60", "30", "10", "4", "2", "-5", "7"};
        // Each of the six slots gets one of nine entries, so "60" is three times as likely as any
        // other; rng_ is used before the window exists, so the seed also fixes the stored speeds.
        for (int slot = 1; slot <= 6; ++slot)
            store_.put("player" + std::to_string(slot), "reelspeed", speeds[pick(9)]);
        // The store is filled first so that Form_Load reads the speeds.
        w_ = std::make_unique<vostrel>(mod_, Services{sound_, store_, random_, pacer_, messages_, links_, end_});
        w_->Form_Load();
        // The hook is set after Form_Load, so loading the form never triggers nested actions.
        pacer_.onYield = [this] { whileYielding(); };
        links_.answer = {0, 2};  // every link fails: the error box shows too
    }
    // Closes every visible side window and deletes what is pending, so the next player in the loop
    // starts with no leftover window; w_ itself goes with the members.
    ~RandomPlayer() {
        pacer_.onYield = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top != w_.get() && top->isVisible()) top->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    Summary run(long long actions) {
        while (summary_.actions < actions && summary_.failure.empty()) {
            act();
            // Posted events and deferred deletions are delivered before check, so it sees closed
            // windows gone and queued updates applied.
            QCoreApplication::sendPostedEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            check();
        }
        // Assigned, not added: the pacer has counted since construction.
        summary_.yields = pacer_.yields;
        return summary_;
    }

private:
    // Returns 0 to n-1; n must be at least 1.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }

    // Clicks where `target` is seen: whatever lies on top there gets the click.
    void clickAt(QWidget* target) {
        // Hidden targets are skipped; otherwise a child covering the target's centre takes the
        // click.
        if (!target || !target->isVisible()) return;
        QWidget* top = target->window();
        const QPoint p = target->mapTo(top, target->rect().center());
        QWidget* hit = top->childAt(p);
        if (!hit) hit = top;
        QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(top, p));
    }

    frmvostreloptions* options() const {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* o = qobject_cast<frmvostreloptions*>(top); o && o->isVisible()) return o;
        return nullptr;
    }

    void act() {
        ++summary_.actions;
        vostrel& w = *w_;
        // While the options window shows, about 85% of actions go to it and the rest fall through
        // to the table.
        if (frmvostreloptions* o = options(); o && chance(0.85)) return actOnOptions(o);
        if (aboutvostrel* a = aboutvostrel::instance(); a && a->isVisible() && chance(0.85)) return actOnAbout(a);
        // Board balls get 3 of 16 cases, PLAY and the timers 2 each.
        switch (pick(16)) {
        case 0: case 1: case 2: clickAt(w.a[1 + pick(kBoardNumbers)]); break;
        case 3: clickAt(w.AUTOSELECT); break;
        case 4: clickAt(w.RUBBER); break;
        case 5: clickAt(w.btnBET[1 + pick(4)]); break;
        case 6: case 7: {
            // Before and after counts give the deltas: gamesPlayed 7 before and 8 after adds one
            // accepted play.
            const long long boxes = messages_.shown;
            const std::int32_t games = mod_.record.gamesPlayed;
            const std::size_t play = static_cast<std::size_t>(pick(static_cast<int>(kPlays.size())));
            clickAt(w.PLAY[static_cast<std::size_t>(kPlays[play])]);
            summary_.refusals += messages_.shown - boxes;
            if (mod_.record.gamesPlayed > games) summary_.plays += mod_.record.gamesPlayed - games;
            break;
        }
        case 8: clickAt(w.coinsin); break;
        case 9:
            // Counted only when the button shows before the click.
            if (!w.extraballs->isHidden()) ++summary_.extraPhases;
            clickAt(w.extraballs);
            break;
        case 10: clickAt(w.ball[1 + pick(10)]); break;
        case 11: if (w.coinsin->isVisible()) QTest::keyClick(w.coinsin, char('0' + pick(10))); break;
        case 12: menu(); break;
        case 13: case 14:
            // Timer handlers are called directly, and only while their timer runs, so time passes
            // without waiting.
            if (w.ballflash.isActive()) w.ballflash_Timer();
            if (w.extraballtimer.isActive()) w.extraballtimer_Timer();
            break;
        case 15:
            if (dralopaysheet* p = dralopaysheet::instance(); p && p->isVisible())
                chance(0.5) ? clickAt(p->SSCommand1) : void(p->close());
            break;
        }
    }

    void menu() {
        vostrel& w = *w_;
        if (!w.isEnabled()) return;  // a disabled window's menu cannot be reached
        QAction* items[4] = {w.mnuabout, w.mnupay, w.mnudetails, w.mnuhelp};
        items[pick(4)]->trigger();
    }

    void actOnOptions(frmvostreloptions* o) {
        switch (pick(9)) {
        case 0: case 1: clickAt(o->machine[1 + pick(6)]); break;
        case 2: clickAt(o->setspeed[pick(5)]); break;
        case 3: clickAt(o->quickmoney); break;
        case 4: clickAt(o->Btndeletedetails); break;
        case 5: {
            static const char* names[] = {"ann", "B&B <b>x</b>", "", "thirteen char", "Zed", "   "};
            o->player1->setFocus();
            QTest::keyClicks(o->player1, names[pick(6)]);
            QTest::keyClick(o->player1, Qt::Key_Return);
            break;
        }
        case 6: QTest::keyClicks(o->player1, "q"); break;
        case 7: clickAt(o->btnokplayer); break;
        case 8: o->close(); break;
        }
    }

    void actOnAbout(aboutvostrel* a) {
        switch (pick(4)) {
        case 0: clickAt(a->cmdok); break;
        case 1: clickAt(a->cmdtallow); break;
        case 2: QTest::keyClick(a, Qt::Key_Escape); break;
        case 3: a->close(); break;
        }
    }

    void whileYielding() {
        // Depth is capped at 2; at 0.0003 per yield, a play yielding 10000 times gets about 3
        // nested actions on average.
        if (depth_ >= 2 || !chance(0.0003)) return;
        ++depth_;
        ++summary_.nested;
        act();
        --depth_;
    }

    std::int64_t balance() const {
        const PlayerRecord& r = mod_.record;
        // Coins put in 100 (bank 100, invested 100), staked 10 (bank 90, wagered 10), won 25 (bank
        // 115, won 25): 115 - 100 + 10 - 25 = 0. The first term is widened, so the sum cannot
        // overflow 32 bits.
        return std::int64_t{r.bank} - r.amountInvested + r.totalWagered - r.totalWon;
    }

    void fail(const std::string& why) {
        // The message carries the action count, which includes nested actions.
        if (summary_.failure.empty()) summary_.failure = "after action " + std::to_string(summary_.actions) + ": " + why;
    }

    void check() {
        const vostrel& w = *w_;
        if (w.engine.spots() < 0 || w.engine.spots() > 10) return fail("spots " + std::to_string(w.engine.spots()));
        // The board shows the ticket: a red ball for every spot, and no other.
        int red = 0;
        for (int n = 1; n <= kBoardNumbers; ++n) {
            // Picture index 2 is what the check takes as a red ball.
            const bool shownMarked = w.a[static_cast<std::size_t>(n)]->pictureIndex() == 2;
            if (shownMarked != w.engine.isSpot(n))
                return fail("ball " + std::to_string(n) + (shownMarked ? " red, not a spot" : " a spot, not red"));
            red += shownMarked;
        }
        if (red != w.engine.spots()) return fail(std::to_string(red) + " red balls for " + std::to_string(w.engine.spots()) + " spots");
        // Spot numbers are read from 1; each is compared with all earlier ones, at most 45
        // comparisons for ten spots.
        for (int i = 1; i <= w.engine.spots(); ++i) {
            const int n = w.engine.spotNumbers(i);
            if (n < 1 || n > kBoardNumbers) return fail("spot " + std::to_string(n) + " off the board");
            for (int j = 1; j < i; ++j)
                if (w.engine.spotNumbers(j) == n) return fail("spot " + std::to_string(n) + " twice");
        }
        const PlayerRecord& r = mod_.record;
        // Figures that wrapped past their maximum show up here as negative values.
        if (r.bank < 0 || r.amountInvested < 0 || r.totalWagered < 0 || r.totalWon < 0 || r.gamesPlayed < 0)
            return fail("a figure went negative or wrapped");
        // The store starts empty, so every slot starts at a balance of 0 and a
        // deletion puts it back there; coins put in, staked and won all balance.
        if (!w.engine.gameInProgress() && balance() != 0)
            return fail("coins appeared or vanished: bank - invested + wagered - won = " +
                        std::to_string(balance()));
    }

    std::mt19937_64 rng_;
    SeededRandom random_;
    SilentSound sound_;
    MemorySettingsStore store_;
    DriverPacer pacer_;
    CountingMessages messages_;
    RecordingLinkOpener links_;
    ThrowingProgramEnd end_;
    // Members are built in declaration order and destroyed in reverse, so every service outlives
    // the window in w_.
    MODvostrel mod_;
    std::unique_ptr<vostrel> w_;
    Summary summary_;
    int depth_ = 0;
};

}  // namespace vostrel::test

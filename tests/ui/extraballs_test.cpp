/*
 * Drives the keno table through plays that end with extra balls offered, then through the
 * extra-ball round, the blinking offer frame and the win-flash timer. The checks read widgets,
 * engine counts, the sound log and the pacer's records. Each test builds its own Table; offer()
 * brings a play to the offered state and then clears the sound and pacing records, so later checks
 * see only the extra-ball round. Hooks on the pacer's yield let a test sample the screen while
 * balls are still falling. Timer handlers are called directly, one tick per call, so tick counts
 * are exact.
 */
#include <QtTest>

#include "printednumber.h"
#include "tablefixture.h"

using namespace vostrel;
using vostrel::test::flute;
using vostrel::test::Table;
using vostrel::test::upTo;

namespace {
// Collects the spot numbers of the visible balls 1 to 10 whose picture index is 4, in ball order;
// an empty list means none shows that picture. Sampled at each yield, it records which spots are
// lit while the extra balls fall.
QList<int> yellowLucky(vostrel::vostrel& w) {
    QList<int> n;
    for (int i = 1; i <= 10; ++i)
        if (!w.ball[i]->isHidden() && w.ball[i]->pictureIndex() == 4) n << w.engine.spotNumbers(i);
    return n;
}
}  // namespace

class ExtraBallsTest : public QObject {
    Q_OBJECT

    void offer(Table& t, std::initializer_list<int> spots, std::vector<std::vector<int>> flutes, int play = 10,
               int bet = 1) {
        // Brings one play to the point where extra balls are offered: spots marked, bet chosen,
        // flutes queued for the next draw, then PLAY with `play` flutes. The flutes are queued
        // before PLAY_Click so that play takes them. The check that the game is still in progress
        // fails any draw that settles outright. Clearing the sound and pacing logs afterwards
        // leaves later counts to the extra-ball round alone.
        t.mark(spots);
        t.w->btnBET_Click(bet);
        t.drawNext(std::move(flutes));
        t.w->PLAY_Click(play);
        QVERIFY(t.w->engine.gameInProgress());
        t.sound.calls.clear();
        t.forgetPacing();
    }

private slots:
    // Three ticks give show, hide, show, with the counter at 1. Hiding the frame from outside does
    // not reset that counter, so the fourth tick continues the same cycle: it hides the frame and
    // leaves the counter at 0.
    void blinkCarriesItsPhaseAcrossOffers() {
        Table t;
        t.w->extraballtimer_Timer();
        QVERIFY(!t.w->extraback->isHidden());
        t.w->extraballtimer_Timer();
        QVERIFY(t.w->extraback->isHidden());
        t.w->extraballtimer_Timer();  // this offer ends with the frame shown, counter 1
        QCOMPARE(int(t.w->extraBlinkTick), 1);
        t.w->extraback->hide();
        t.w->extraballtimer_Timer();  // the next offer's first tick hides it
        QVERIFY(t.w->extraback->isHidden());
        QCOMPARE(int(t.w->extraBlinkTick), 0);
    }

    void missingSpotsLightYellowThenTheBallsDrop() {
        Table t;
        // 5 spots, band 4: flute 2 misses 5, flute 1 is not marked
        offer(t, {1, 2, 3, 4, 5}, {flute({}, {}), flute({1, 2, 3, 4}, {60, 5, 61})});
        // Gets one entry per yield of the pacer, each the list yellowLucky finds at that moment.
        QList<QList<int>> litAtYields;
        t.pacer.onYield = [&] {
            if (t.pacer.calls.back().kind == RecordingPacer::Kind::Yield) litAtYields << yellowLucky(*t.w);
        };
        QList<int> nohitTops;
        // Chains the first hook, so that each yield records both the lit spots and, while it is
        // shown, the top of the no-hit picture.
        auto watch = t.pacer.onYield;
        t.pacer.onYield = [&, watch] {
            watch();
            if (!t.w->nohit->isHidden()) nohitTops << t.w->nohit->y();
        };
        t.w->extraballs_Click();
        // Spot 5, the one flute 2 lacks, is lit at some yield, and no other spot is ever lit.
        QVERIFY(litAtYields.contains(QList<int>{5}));
        for (const auto& lit : litAtYields) QVERIFY(lit.isEmpty() || lit == QList<int>{5});
        QCOMPARE(t.soundIds(), (std::vector<int>{111, 107, 106, 105}));
        QVERIFY(t.sound.calls[1].loop);
        // The four main hits plus the extra 5 make five.
        QCOMPARE(int(t.w->engine.fluteHits(2)), 5);
        // Both misses fell the whole way and vanished where they would have rested.
        QCOMPARE(nohitTops, (QList<int>{px(6240 - 600 * 4), px(6240 - 600 * 5)}));
        const int steps = t.pacer.count(RecordingPacer::Kind::Step);
        // Each ball takes one step per unit from 240 down to its resting top, both ends counted:
        // 3601 for 60, 3601 for 5, which lands at the same place, and 3001 for 61, 10203 in all.
        QCOMPARE(steps, (6240 - 600 * 4 - 240 + 1) + (6240 - 600 * 4 - 240 + 1) + (6240 - 600 * 5 - 240 + 1));
        QCOMPARE(t.pacer.pausedMs, 2 + 400 + 2 + 2);
        // Flute 2 reached all 5 spots: the top prize, settled with the whole play.
        QCOMPARE(t.w->winnings->caption(), QString("100"));
        // After settlement the game is over, the win flash runs and PLAY is shown again.
        QVERIFY(!t.w->engine.gameInProgress());
        QVERIFY(t.w->ballflash.isActive());
        QVERIFY(!t.w->PLAY[1]->isHidden());
        QVERIFY(t.w->goodluck->isHidden());
    }

    void wildExtraBallAlwaysLandsAndDoubles() {
        Table t;
        // Ten spots with seven in the main draw; the extras are 81, 8 and 70, at play 10 and bet
        // 2.
        offer(t, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {flute(upTo(7), {81, 8, 70})}, 10, 2);
        const int stepsBefore = t.pacer.count(RecordingPacer::Kind::Step);
        t.w->extraballs_Click();
        // The 7 main hits, 81 and 8 count; 70 misses.
        QCOMPARE(int(t.w->engine.fluteHits(1)), 9);
        // The eighth stacked ball is the WILD. It shows picture 3 and rests at the eighth place,
        // 6240 - 600*7.
        const int wild = t.w->engine.stackBall(1, 8);
        QCOMPARE(int(t.w->engine.stackNumber(1, 8)), 81);
        QCOMPARE(t.w->dropball[wild]->pictureIndex(), 3);
        QCOMPARE(t.w->dropball[wild]->y(), px(6240 - 600 * 7));
        // 7 hits + WILD + 8: 9 hits of 10 spots, 1200 x 2, doubled by the WILD
        QCOMPARE(t.w->winnings->caption(), QString("4800"));
        // The flute's WILD count reads 0 once the prize is settled.
        QCOMPARE(int(t.w->engine.fluteWild(1)), 0);
        // The step count grows, so the WILD fell rather than appearing in place.
        QVERIFY(t.pacer.count(RecordingPacer::Kind::Step) > stepsBefore);
        const auto ids = t.soundIds();
        QCOMPARE(std::count(ids.begin(), ids.end(), 106), 2);
    }

    void settlementFigures_data() {
        QTest::addColumn<QList<int>>("main");
        QTest::addColumn<QList<int>>("extra");
        QTest::addColumn<int>("won");
        // Row 1: spots 1 to 7, plus 8 and 9, make nine of ten at bet 2, worth 2400, half the 4800
        // that nine hits earn with a WILD. Row 2: six hits with every extra missing, worth 24.
        QTest::newRow("7 hits and 2 more") << QList<int>{1, 2, 3, 4, 5, 6, 7} << QList<int>{8, 70, 9} << 2400;
        QTest::newRow("6 hits and no catch") << QList<int>{1, 2, 3, 4, 5, 6} << QList<int>{70, 71, 72} << 24;
    }
    void settlementFigures() {
        QFETCH(QList<int>, main);
        QFETCH(QList<int>, extra);
        QFETCH(int, won);
        Table t;
        // flute 1 in the band; flute 2 all ten spots in the main draw, paid there only
        offer(t, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
              {flute({main.begin(), main.end()}, {extra.begin(), extra.end()}), flute(upTo(10), {})}, 3, 2);
        // Read after PLAY: flute 2's 20000 is already shown but not yet in the bank, so bank and
        // totals grow by 20000 plus the extra-round win in one step.
        const int bankBefore = t.mod.record.bank;
        QCOMPARE(t.w->winnings->caption(), QString("20000"));
        // A nonzero start shows that the win is added to the running total rather than written
        // over it.
        t.mod.record.totalWon = 5;
        t.w->extraballs_Click();
        QCOMPARE(t.w->winnings->caption(), QString::number(20000 + won));
        QCOMPARE(t.mod.record.bank, bankBefore + 20000 + won);
        QCOMPARE(t.mod.record.totalWon, 5 + 20000 + won);
        QCOMPARE(t.w->credit->caption(), QString::number(bankBefore + 20000 + won));
        // settled, and saved at once
        QCOMPARE(t.store.get("player1", "bank"), std::optional<std::string>(std::to_string(bankBefore + 20000 + won)));
        QCOMPARE(t.store.get("player1", "total"), std::optional<std::string>(std::to_string(5 + 20000 + won)));
    }

    void nothingWonStillWritesTheWinningsPanel() {
        Table t;
        // Five spots and four hits at play 1; the extras 70, 71 and 72 all miss.
        offer(t, {1, 2, 3, 4, 5}, {flute({1, 2, 3, 4}, {70, 71, 72})}, 1);
        t.w->extraballs_Click();
        QCOMPARE(t.w->winnings->caption(), QString("18"));  // the band prize of 4 hits stays
    }

    void winFlashCycle_data() {
        QTest::addColumn<int>("counter");
        QTest::addColumn<int>("firstShow");  // tick of the first show pass, 0: none before the hide
        QTest::addColumn<int>("firstHide");
        QTest::newRow("from 0") << 0 << 6 << 3;
        QTest::newRow("from 4") << 4 << 2 << 5;
    }
    // Flute 1 draws 7, 1 and 2, two of the three marked spots, which wins; flute 2 hits one spot
    // and does not pay. The counter is preset, then eight ticks run while the test notes the first
    // tick that turns the winning ball from shown to hidden. In both rows show and hide fall three
    // ticks apart: from 0 the hide lands on tick 3; from 4 the show lands on tick 2 and the hide
    // on tick 5.
    void winFlashCycle() {
        QFETCH(int, counter);
        QFETCH(int, firstShow);
        QFETCH(int, firstHide);
        Table t;
        t.mark({1, 2, 3});
        t.drawNext({{7, 1, 2}, {1}});
        t.w->PLAY_Click(10);
        PictureBox* b = t.w->dropball[t.w->engine.stackBall(1, 2)];
        PictureBox* loser = t.w->dropball[t.w->engine.stackBall(2, 1)];
        // Only the starting phase differs between rows.
        t.w->winFlashTick = std::int16_t(counter);
        int hiddenAt = 0, shownAt = 0, printsAfterYield = 0;
        // Counts yields at which the ball carries no print. At least one is required, so the ball
        // is shown before its number is drawn on it.
        t.pacer.onYield = [&] { printsAfterYield += test::showsPrint(b) ? 0 : 1; };
        for (int tick = 1; tick <= 8; ++tick) {
            const bool wasHidden = b->isHidden();
            t.w->ballflash_Timer();
            if (!wasHidden && b->isHidden() && !hiddenAt) hiddenAt = tick;
            if (tick == firstShow && !shownAt) shownAt = tick;
            QVERIFY(!loser->isHidden());  // one hit of 3 spots does not pay
        }
        QCOMPARE(hiddenAt, firstHide);
        QCOMPARE(shownAt, firstShow);
        QVERIFY(printsAfterYield >= 1);  // shown first, number printed after the yield
        // After eight ticks the ball is shown again, printed " 2" in black at (125, 135).
        QVERIFY(!b->isHidden());
        QVERIFY(test::PrintReader(b).shows(" 2", Qt::black, QPoint(125, 135)));
    }

    void winningFlutes_data() {
        QTest::addColumn<int>("spots");
        QTest::addColumn<QList<int>>("blinking");  // hit counts 0..spots+1 that blink
        QTest::newRow("3") << 3 << QList<int>{2, 3, 4};
        QTest::newRow("4") << 4 << QList<int>{3, 4, 5};
        QTest::newRow("6") << 6 << QList<int>{4, 5, 6, 7};
        QTest::newRow("7") << 7 << QList<int>{4, 5, 6, 7, 8};
        QTest::newRow("10") << 10 << QList<int>{5, 6, 7, 8, 9, 10, 11};
    }
    // For each spot count, plays hit counts 0 to spots + 1 on flute 1 and finishes any extra round
    // that is offered. After one flash tick, the stacked balls must be hidden exactly when the row
    // lists that count. With 3 spots, 2, 3 and 4 hits blink, where 4 is all three spots plus the
    // WILD; with 10 spots, a count of 11 stacks ten spots plus the WILD.
    void winningFlutes() {
        QFETCH(int, spots);
        QFETCH(QList<int>, blinking);
        Table t;
        t.mark(upTo(spots));
        for (int hits = 0; hits <= spots + 1; ++hits) {
            // Flute 1 stacks `hits` balls: that many spots, the last of them the
            // WILD when every spot is hit; its extra balls, if offered, all miss.
            std::vector<int> stacked = upTo(std::min(hits, spots));
            if (hits > spots) stacked.push_back(81);
            t.drawNext({flute(stacked, {70, 71, 72})});
            t.w->PLAY_Click(1);
            if (t.w->engine.gameInProgress()) t.w->extraballs_Click();
            QCOMPARE(t.w->engine.fluteHits(1), hits);
            // Counter 2 makes the next tick the hide step, as the third tick from 0 is in
            // winFlashCycle.
            t.w->winFlashTick = 2;
            t.w->ballflash_Timer();
            // Checks the first min(hits, 10) stack places: hidden for a blinking count, shown
            // otherwise.
            for (int p = 1; p <= std::min(hits, 10); ++p)
                QCOMPARE(t.w->dropball[t.w->engine.stackBall(1, p)]->isHidden(), bool(blinking.contains(hits)));
            if (hits == 11) QVERIFY(!t.w->dropball[11]->isHidden());  // no stack entry past the tenth
        }
    }

    void unplayedFlutesNeverBlinkAndRefusedPlayLeavesBallsHidden() {
        Table t;
        // Flute 7 holds all three spots, but PLAY 3 plays only flutes 1 to 3, so it scores 0 hits
        // and twelve ticks never hide it.
        t.mark({1, 2, 3}, 10);
        t.drawNext({{}, {}, {}, {}, {}, {}, {1, 2, 3}});
        t.w->PLAY_Click(3);
        PictureBox* seventh = t.w->dropball[t.w->engine.stackBall(7, 1)];
        QCOMPARE(int(t.w->engine.fluteHits(7)), 0);
        for (int i = 0; i < 12; ++i) {
            t.w->ballflash_Timer();
            QVERIFY(!seventh->isHidden());
        }
        // A winning flute hidden by the flash stays hidden after a refused PLAY.
        Table u;
        u.mark({1, 2, 3}, 1);
        u.drawNext({{1, 2}});
        u.w->PLAY_Click(1);
        PictureBox* b = u.w->dropball[u.w->engine.stackBall(1, 1)];
        // Three ticks from a fresh counter reach the hide step of the winner's blink.
        for (int i = 0; i < 3; ++i) u.w->ballflash_Timer();
        QVERIFY(b->isHidden());
        // An empty bank gets PLAY 10 refused with one message; the flash stops and leaves the ball
        // as it was.
        u.mod.record.bank = 0;
        u.w->PLAY_Click(10);
        QCOMPARE(u.messages.boxes.size(), 1u);
        QVERIFY(!u.w->ballflash.isActive());
        QVERIFY(b->isHidden());
    }

    void flashCounterSaturates() {
        Table t;
        // The counter is a 16-bit value; a tick at its maximum leaves it there instead of wrapping
        // to a negative value.
        t.w->winFlashTick = 32767;
        t.w->ballflash_Timer();
        QCOMPARE(int(t.w->winFlashTick), 32767);
    }
};

QTEST_MAIN(ExtraBallsTest)
#include "extraballs_test.moc"

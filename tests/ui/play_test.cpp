#include <QtTest>
#include <map>
#include <set>

#include "core/records.h"
#include "printednumber.h"
#include "tablefixture.h"

using namespace vostrel;
using vostrel::test::Table;

namespace {
// The y in twips at which a stacked ball of position p rests.
int restingTop(int p) { return 6240 - 600 * (p - 1); }

// A PLAY 10 during whose first yield to the desktop the player clicks PLAY 1.
void playTenClickingOneMeanwhile(Table& t) {
    int yields = 0;
    t.pacer.onYield = [&] {
        if (++yields == 1) t.w->PLAY_Click(1);
    };
    t.w->PLAY_Click(10);
    t.pacer.onYield = nullptr;
}
}  // namespace

class PlayTest : public QObject {
    Q_OBJECT

private slots:
    void refusals_data() {
        QTest::addColumn<QList<int>>("spots");
        QTest::addColumn<int>("bank");
        QTest::addColumn<int>("bet");
        QTest::addColumn<int>("flutes");
        QTest::addColumn<QString>("message");
        QTest::newRow("too few spots") << QList<int>{} << 0 << 1 << 1
                                       << "MARK FROM 3 TO 10 SPOTS (Click on the Numbered Balls) !!";
        QTest::newRow("too little credit") << QList<int>{1, 2, 3, 4, 5} << 30 << 3 << 10
            << "You Are Trying To Bet  50\rCoins...But You Only Have  30\rUse COINS Button To Insert More Credit";
    }
    void refusals() {
        QFETCH(QList<int>, spots);
        QFETCH(int, bank);
        QFETCH(int, bet);
        QFETCH(int, flutes);
        Table t;
        t.mark({});
        t.mod.record.bank = 100;
        for (int n : spots) t.w->a_Click(n);
        t.mod.record.bank = bank;
        t.w->btnBET_Click(bet);
        t.mod.record.gamesPlayed = 7;
        t.mod.record.totalWagered = 70;
        // The box waits for the player, who may end the game there: by then
        // the refused play must be taken back.
        PlayerRecord whileShown;
        t.messages.onShow = [&] { whileShown = t.mod.record; };
        t.w->PLAY_Click(flutes);
        QCOMPARE(t.messages.boxes.size(), 1u);
        QCOMPARE(whileShown.gamesPlayed, 7);
        QCOMPARE(whileShown.totalWagered, 70);
        QTEST(QString::fromStdString(t.messages.boxes[0].text), "message");
        QCOMPARE(t.messages.boxes[0].icon, MessageIcon::Critical);
        QCOMPARE(QString::fromStdString(t.messages.boxes[0].title), QString());
        QCOMPARE(t.mod.record.gamesPlayed, 7);
        QCOMPARE(t.mod.record.totalWagered, 70);
        QCOMPARE(t.mod.record.bank, bank);
        QVERIFY(!t.w->engine.gameInProgress());
        QCOMPARE(int(t.w->engine.flutesPlayed()), flutes);
        QVERIFY(!t.w->PLAY[1]->isHidden());
        t.w->btnBET_Click(1);
        QCOMPARE(t.w->betpan->caption(), QString::number(flutes));
    }

    void stakeEqualToCreditIsAccepted() {
        Table t;
        t.mark({50, 51, 52}, 3);
        t.drawNext({});
        t.w->PLAY_Click(3);
        QVERIFY(t.messages.boxes.empty());
        QCOMPARE(t.w->credit->caption(), QString("0"));
        QCOMPARE(t.w->betpan->caption(), QString("3"));
        QCOMPARE(t.mod.record.gamesPlayed, 1);
        QCOMPARE(t.mod.record.totalWagered, 3);
        QVERIFY(!t.w->ballplay->isHidden());
        QCOMPARE(t.w->ballplay->pictureIndex(), 3);
        QVERIFY(!t.w->engine.gameInProgress());  // nothing won, settled at once
        QVERIFY(t.w->ballflash.isActive());
    }

    void firstBallFallsInStepsOfTheReelSpeed() {
        Table t;
        t.mark({5, 6, 7});  // line 1: flute 1 is quiet until its first hit
        t.mod.record.reelSpeed = 60;
        t.drawNext({{5, 6, 40}});
        QList<int> tops;
        t.pacer.onYield = [&] {
            if (t.pacer.calls.back().kind == RecordingPacer::Kind::Step && t.w->engine.fluteHits(1) < 2)
                tops << t.w->dropball[t.w->engine.nextDropBall()]->y();
        };
        t.w->PLAY_Click(1);
        QList<int> first, second;
        for (int y = 240; y <= 6240; y += 60) first << px(y);
        for (int y = 240; y <= 5640; y += 60) second << px(y);
        QCOMPARE(tops, first + second);
        QCOMPARE(t.pacer.count(RecordingPacer::Kind::Step) >= 101 + 91, true);
    }

    void quietAndSuspenseModes() {
        Table t;
        t.mark({5, 6, 7, 8});  // line 2
        t.mod.record.reelSpeed = 60;
        // flute 1: a miss while quiet (nothing shown), two quiet hits, then a
        // miss and a hit in suspense
        t.drawNext({{40, 5, 6, 41, 7}});
        std::vector<int> missTops;
        t.pacer.onYield = [&] {
            if (!t.w->nohitwhite->isHidden()) missTops.push_back(t.w->nohitwhite->y());
        };
        std::vector<int> hitsWhenSounded;
        t.sound.onPlay = [&] {
            if (t.soundId(t.sound.calls.size() - 1) == 101) hitsWhenSounded.push_back(t.w->engine.fluteHits(1));
        };
        t.w->PLAY_Click(1);
        QCOMPARE(int(t.w->engine.fluteHits(1)), 3);
        QCOMPARE(missTops.front(), px(restingTop(3)));
        QVERIFY(t.w->nohitwhite->isHidden());
        QCOMPARE(t.pacer.calls[0].kind, RecordingPacer::Kind::Yield);  // the one before the checks
        // Only the hit in suspense mode sounds: the first two were quiet.
        QCOMPARE(hitsWhenSounded, std::vector<int>{2});
        // Unplayed flutes lose their hits.
        for (int f = 2; f <= 10; ++f) QCOMPARE(int(t.w->engine.fluteHits(f)), 0);
    }

    void playedAndUnplayedFlutesFallInTheirOwnPictures() {
        Table t;
        t.mark({1, 2, 3});  // line 1: each flute shows every ball after its first hit
        t.mod.record.reelSpeed = 60;
        t.drawNext({{2, 60}, {1, 81, 61}});  // flute 1 played, flute 2 not
        std::map<int, std::set<int>> picturesByFlute, markerFlutes[2];
        auto fluteAt = [&](int x) {
            for (int f = 1; f <= 10; ++f)
                if (px(t.w->fluteLeft[f]) == x) return f;
            return 0;
        };
        t.pacer.onYield = [&] {
            PictureBox* b = t.w->dropball[t.w->engine.nextDropBall()];
            if (t.pacer.calls.back().kind == RecordingPacer::Kind::Step)
                picturesByFlute[fluteAt(b->x())].insert(b->pictureIndex());
            for (PictureBox* m : {t.w->nohitwhite, t.w->nohitblack})
                if (!m->isHidden()) markerFlutes[m == t.w->nohitblack][fluteAt(m->x())].insert(1);
        };
        t.w->PLAY_Click(1);
        QCOMPARE(picturesByFlute[1], std::set<int>{1});
        QCOMPARE(picturesByFlute[2], std::set<int>{6});
        PictureBox* wild = t.w->dropball[t.w->engine.stackBall(2, 2)];
        QCOMPARE(int(t.w->engine.stackNumber(2, 2)), 81);
        QCOMPARE(wild->pictureIndex(), 7);
        QCOMPARE(markerFlutes[0].size(), 1u);  // the white burst in flute 1 only
        QVERIFY(markerFlutes[0].count(1));
        QCOMPARE(markerFlutes[1].size(), 1u);  // the black one in flute 2 only
        QVERIFY(markerFlutes[1].count(2));
        QCOMPARE(int(t.w->engine.fluteHits(2)), 0);  // stacked, yet unplayed
        QVERIFY(!wild->isHidden());
    }

    void ballsFallSideBySideAndEveryShownMissPauses() {
        Table t;
        t.mark({1, 2, 3});
        t.mod.record.reelSpeed = 60;
        std::vector<std::vector<int>> flutes(10, std::vector<int>{1});  // every flute in suspense from ball 2 on
        t.drawNext(flutes);
        QStringList starts;
        t.pacer.onYield = [&] {
            PictureBox* b = t.w->dropball[t.w->engine.nextDropBall()];
            if (t.pacer.calls.back().kind == RecordingPacer::Kind::Step && b->y() == px(240))
                starts << QString("%1:%2").arg(b->x()).arg(test::numberShown(b, Qt::black));
        };
        t.w->PLAY_Click(10);
        // Ball k of every flute before ball k+1 of any.
        QStringList expected;
        for (int k = 1; k <= 20; ++k)
            for (int f = 1; f <= 10; ++f)
                expected << QString("%1:%2").arg(px(t.w->fluteLeft[f])).arg(k == 1 ? 1 : 82 - k);
        QCOMPARE(starts, expected);
        // 19 misses a flute, each shown for 100 ms right after its marker is shown.
        int pauses = 0;
        for (std::size_t i = 0; i < t.pacer.calls.size(); ++i) {
            if (t.pacer.calls[i].kind != RecordingPacer::Kind::Pause) continue;
            ++pauses;
            QCOMPARE(t.pacer.calls[i].amount, 100);
            QCOMPARE(t.pacer.calls[i - 1].kind, RecordingPacer::Kind::Yield);
        }
        QCOMPARE(pauses, 190);
    }

    void wildFallsWithoutNumberOrYield() {
        Table t;
        t.mark({5, 6, 7});
        t.drawNext({{81}});
        // The WILD is the very first ball of the play: by the first step of any
        // fall it has landed already, so its own fall took no step.
        int wildAtFirstStep = -1;
        t.pacer.onYield = [&] {
            if (wildAtFirstStep < 0 && t.pacer.calls.back().kind == RecordingPacer::Kind::Step)
                wildAtFirstStep = t.w->engine.fluteWild(1);
        };
        t.w->PLAY_Click(10);
        QCOMPARE(int(t.w->engine.fluteWild(1)), 1);
        QCOMPARE(int(t.w->engine.fluteHits(1)), 1);
        const int b = t.w->engine.stackBall(1, 1);
        QCOMPARE(t.w->dropball[b]->pictureIndex(), 3);
        QVERIFY(!test::showsPrint(t.w->dropball[b]));
        QCOMPARE(t.w->dropball[b]->y(), px(6240));
        QCOMPARE(int(t.w->engine.stackNumber(1, 1)), 81);
        QCOMPARE(int(t.w->engine.drawn(1, 1)), 0);
        QCOMPARE(int(t.w->engine.wildRejects()), 0);
        QCOMPARE(wildAtFirstStep, 1);
        QCOMPARE(int(t.w->engine.fluteHits(1)), 1);  // the misses after it were shown and vanished
        QVERIFY(t.pacer.count(RecordingPacer::Kind::Step) > 0);
    }

    void prizes_data() {
        QTest::addColumn<QList<int>>("spots");
        QTest::addColumn<int>("bet");
        QTest::addColumn<QList<int>>("flute1");  // falling order
        QTest::addColumn<bool>("wild");
        QTest::addColumn<int>("prize");
        QList<int> ten;
        for (int n = 1; n <= 10; ++n) ten << n;
        QTest::newRow("10 of 10 at bet 10") << ten << 4 << ten << false << 100000;
        QTest::newRow("8 of 8 with the WILD at bet 10")
            << QList<int>{1, 2, 3, 4, 5, 6, 7, 8} << 4 << QList<int>{1, 2, 3, 4, 81, 5, 6, 7} << true << 60000;
        QTest::newRow("4 of 4 with the WILD at bet 5") << QList<int>{1, 2, 3, 4} << 3 << QList<int>{81, 1, 2, 3}
                                                       << true << 680;
        QTest::newRow("3 spots, 2 hits with the WILD at bet 2") << QList<int>{1, 2, 3} << 2 << QList<int>{1, 81}
                                                                << true << 12;
        QTest::newRow("all spots and the WILD") << ten << 4 << (ten + QList<int>{81}) << true << 200000;
    }
    void prizes() {
        QFETCH(QList<int>, spots);
        QFETCH(int, bet);
        QFETCH(QList<int>, flute1);
        QFETCH(bool, wild);
        QFETCH(int, prize);
        Table t;
        t.mark({});
        t.mod.record.bank = 100;
        for (int n : spots) t.w->a_Click(n);
        t.w->btnBET_Click(bet);
        t.drawNext({std::vector<int>(flute1.begin(), flute1.end())});
        t.mod.record.totalWon = 1;
        t.w->PLAY_Click(1);
        const int stake = t.w->engine.betPerFlute();
        QCOMPARE(t.w->winnings->caption(), QString::number(prize));
        QCOMPARE(t.mod.record.bank, 100 - stake + prize);
        QCOMPARE(t.mod.record.totalWon, 1 + prize);
        QCOMPARE(t.w->credit->caption(), QString::number(100 - stake + prize));
        // settled, and saved at once
        QCOMPARE(t.store.get("player1", "bank"), std::optional<std::string>(std::to_string(100 - stake + prize)));
        QCOMPARE(t.store.get("player1", "total"), std::optional<std::string>(std::to_string(1 + prize)));
        QCOMPARE(t.store.get("player1", "games"), std::optional<std::string>("1"));
        QCOMPARE(t.soundIds().back(), 104);
        QVERIFY(!t.w->engine.gameInProgress());
        QVERIFY(t.w->goodluck->isHidden());
        QVERIFY(!t.w->AUTOSELECT->isHidden());
        QCOMPARE(int(t.w->engine.fluteHits(1)), int(flute1.size()));
        QCOMPARE(t.w->engine.fluteWild(1), wild);
        if (flute1.size() == 11) {
            // The eleventh ball counts but has no stack entry; it rests at the top.
            QCOMPARE(int(t.w->engine.stackNumber(1, 10)), 81 == flute1[9] ? 81 : flute1[9]);
            QCOMPARE(int(t.w->engine.nextDropBall()), 12);
        }
    }

    void bandFluteOffersExtraBalls() {
        Table t;
        t.mark({1, 2, 3, 4, 5});  // band: 4 hits
        t.drawNext({{1, 2, 3, 4}, {}, {1, 2, 3}});
        t.w->PLAY_Click(3);
        QCOMPARE(int(t.w->engine.fluteExtra(1)), 1);
        QCOMPARE(int(t.w->engine.fluteExtra(3)), 0);
        QVERIFY(!t.w->extraballs->isHidden());
        QVERIFY(t.w->extraballtimer.isActive());
        QVERIFY(!t.w->ballflash.isActive());
        QCOMPARE(t.soundIds(), (std::vector<int>{101, 101, 101, 104, 110}) );
        QCOMPARE(t.w->winnings->caption(), QString("3"));  // flute 3's three hits pay now...
        QCOMPARE(t.mod.record.bank, 1000 - 3);  // ...but are settled with the extra balls
        QCOMPARE(t.mod.record.totalWon, 0);
        QVERIFY(t.w->engine.gameInProgress());
        QVERIFY(t.w->AUTOSELECT->isHidden());
        QVERIFY(t.store.writes.empty());  // an open play is not saved
    }

    // A second PLAY click, handled while the first one yields before it
    // counts, plays its play to an offer of extra balls; the first click then
    // starts nothing over that offer.
    void aSecondClickDuringTheFirstLeavesItsOfferStanding() {
        Table t;
        t.mark({1, 2, 3, 4, 5});  // band: 4 hits
        t.drawNext({{1, 2, 3, 4}});
        playTenClickingOneMeanwhile(t);
        QCOMPARE(t.mod.record.gamesPlayed, 1);
        QCOMPARE(t.mod.record.bank, 1000 - 1);
        QCOMPARE(t.w->engine.phase(), PlayEngine::Phase::ExtraOffered);
        QVERIFY(t.w->engine.fluteExtra(1));
        QVERIFY(!t.w->extraballs->isHidden());
        t.w->extraballs_Click();
        QCOMPARE(t.mod.record.totalWon, 18);  // the band prize of 4 hits, settled
        QVERIFY(!t.w->engine.gameInProgress());
    }

    // A PLAY 1 handled while a PLAY 10 yields before it counts plays first and
    // settles at once; then the PLAY 10 plays, and shows all ten flutes played.
    void aPlayAfterASecondClickShowsItsOwnFlutesPlayed() {
        Table t;
        t.mark({1, 2, 3});
        t.mod.record.reelSpeed = 60;
        t.drawNext(std::vector<std::vector<int>>(10, std::vector<int>{1}));  // one hit a flute: no prize
        playTenClickingOneMeanwhile(t);
        QCOMPARE(t.mod.record.gamesPlayed, 2);
        QCOMPARE(t.mod.record.totalWagered, 1 + 10);
        QCOMPARE(t.w->ballplay->pictureIndex(), 1);  // every flute lit
        for (int f = 1; f <= 10; ++f)
            QCOMPARE(t.w->dropball[t.w->engine.stackBall(f, 1)]->pictureIndex(), 1);
    }

    // The first click, back from its yield, leaves alone the record an exit
    // keeps: the stake of the play on is given back.
    void anExitAfterASecondClickGivesBackTheStakeOfThePlayOn() {
        Table t;
        t.mark({1, 2, 3, 4, 5}, 20);
        t.drawNext({{1, 2, 3, 4}});
        playTenClickingOneMeanwhile(t);
        QCOMPARE(t.w->engine.phase(), PlayEngine::Phase::ExtraOffered);
        QVERIFY_THROWS_EXCEPTION(ProgramEnded, t.w->mnuexit_Click());
        QCOMPARE(t.store.get("player1", "bank"), std::optional<std::string>("20"));
        QCOMPARE(t.store.get("player1", "games"), std::optional<std::string>("0"));
        QCOMPARE(t.store.get("player1", "wager"), std::optional<std::string>("0"));
    }

    void aRefusedSaveAtTheSettlementIsToldOnce() {
        Table t;
        t.store.failure = StoreFailure{"/cfg/Marvet/Marvet.ini", "Read-only file system"};
        t.mark({1, 2, 3}, 50);
        for (int play = 1; play <= 2; ++play) {
            t.drawNext({{70, 71, 72}});
            t.w->PLAY_Click(1);
            QVERIFY(!t.w->engine.gameInProgress());
        }
        QCOMPARE(t.store.flushes, 2);
        QCOMPARE(t.messages.boxes.size(), std::size_t(1));
        QCOMPARE(t.messages.boxes[0].icon, MessageIcon::Information);
        QCOMPARE(t.w->credit->caption(), QString("48"));
    }

    void oddOrNegativeReelSpeedStillLandsEveryBall_data() {
        QTest::addColumn<int>("speed");
        QTest::newRow("-5") << -5;
        QTest::newRow("7") << 7;
        QTest::newRow("0") << 0;
        QTest::newRow("5000") << 5000;
    }
    void oddOrNegativeReelSpeedStillLandsEveryBall() {
        QFETCH(int, speed);
        Table t;
        t.mark({1, 2, 3, 4});
        t.mod.record.reelSpeed = std::int16_t(speed);
        t.drawNext({{1, 2, 3}, {1}, {4, 2}});
        t.w->PLAY_Click(10);
        for (int f : {1, 2, 3})
            for (int p = 1; p <= t.w->engine.fluteHits(f); ++p) {
                PictureBox* b = t.w->dropball[t.w->engine.stackBall(f, p)];
                QCOMPARE(b->y(), px(restingTop(p)));
                QCOMPARE(b->x(), px(t.w->fluteLeft[f]));
            }
        QCOMPARE(int(t.mod.record.reelSpeed), speed);  // the stored value is kept as it is
    }

    void exitDuringTheAnimationKeepsTheRecordOfThePlayStart() {
        Table t;
        t.mark({1, 2, 3}, 50);
        t.mod.record.gamesPlayed = 4;
        t.drawNext({{1, 2, 3}});
        int yields = 0;
        t.pacer.onYield = [&] {
            if (++yields == 30) t.w->Form_QueryUnload();
        };
        QVERIFY_THROWS_EXCEPTION(ProgramEnded, t.w->PLAY_Click(10));
        QCOMPARE(t.mod.record.bank, 40);  // the stake was taken in memory...
        QCOMPARE(t.store.get("player1", "bank"), std::optional<std::string>("50"));  // ...not in the store
        QCOMPARE(t.store.get("player1", "games"), std::optional<std::string>("4"));
        QCOMPARE(t.soundId(t.sound.calls.size() - 1), 0);
    }

    void exitWhileExtraBallsAreOfferedDropsTheOpenPlay() {
        Table t;
        t.mark({1, 2, 3, 4, 5}, 20);
        t.drawNext({{1, 2, 3, 4}});
        t.w->PLAY_Click(1);
        QVERIFY(t.w->engine.gameInProgress());
        QVERIFY_THROWS_EXCEPTION(ProgramEnded, t.w->mnuexit_Click());
        QCOMPARE(t.store.get("player1", "bank"), std::optional<std::string>("20"));
        QCOMPARE(t.store.get("player1", "wager"), std::optional<std::string>("0"));
    }
};

QTEST_MAIN(PlayTest)
#include "play_test.moc"

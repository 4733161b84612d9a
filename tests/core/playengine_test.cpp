// The play engine on its own, as the tools play it: no window, a view that
// only writes down what it is told.
#include <gtest/gtest.h>

#include <initializer_list>
#include <tuple>
#include <vector>

#include "table/playengine.h"

namespace vostrel {
namespace {

struct Told {
    char phase;  // 'm' main ball, 's' missing spot, 'b' extra balls begin, 'x' extra ball
    int flute;
    int number;  // the spot index for 's'
    BallKind kind;
    bool operator==(const Told&) const = default;
};

class Recorder final : public PlayView {
public:
    void mainBall(int f, int n, BallKind k) override { told.push_back({'m', f, n, k}); }
    void missingSpot(int f, int i) override { told.push_back({'s', f, i, BallKind::Unseen}); }
    void extraBallsBegin(int f) override { told.push_back({'b', f, 0, BallKind::Unseen}); }
    void extraBall(int f, int n, BallKind k) override { told.push_back({'x', f, n, k}); }
    std::vector<Told> told;
};

// Lays out flute f: these balls first, then misses counting down from 80.
void layOut(PlayEngine& e, int f, std::initializer_list<int> main, std::initializer_list<int> extra) {
    int p = 1, miss = 80;
    for (int n : main) e.drawn[f][p++] = static_cast<std::int16_t>(n);
    while (p <= kMainBalls) e.drawn[f][p++] = static_cast<std::int16_t>(miss--);
    for (int n : extra) e.drawn[f][p++] = static_cast<std::int16_t>(n);
    while (p <= kDrawnPerFlute) e.drawn[f][p++] = static_cast<std::int16_t>(miss--);
}

// Five spots (1..5) on two flutes at a bet of 2, 100 coins in the bank.
class PlayEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        e.spots = 5;
        for (int i = 1; i <= 5; ++i) e.spotNumbers[i] = static_cast<std::int16_t>(i);
        e.setBet(2);
        e.takeLineFromSpots();
        ASSERT_EQ(e.suspenseHits, 2);
        mod.record.bank = 100;
        e.begin(mod);
        ASSERT_EQ(e.accept(2, mod), PlayEngine::Refusal::None);
    }
    PlayEngine e;
    MODvostrel mod;
    Recorder view;
};

// Below the line only spots fall; from the line on every ball is shown, and
// the WILD lands wherever it comes. Flute 1 reaches the band (3 spots and the
// WILD), and its extra balls bring the last two spots: every spot and the
// WILD, the top prize doubled. Flute 3 was not played and keeps nothing.
TEST_F(PlayEngineTest, APlayFromFirstBallToSettlement) {
    layOut(e, 1, {1, 40, 2, 41, 3, kWildBall}, {4, 42, 5});
    layOut(e, 3, {1, 2, 3, 4, 5}, {});
    e.runMainDraw(view);

    // Ball k of every flute before ball k + 1 of any; flute 2 has no spot
    // and never reaches its line, so nothing of it is shown.
    const std::vector<Told> opening(view.told.begin(), view.told.begin() + 7);
    EXPECT_EQ(opening, (std::vector<Told>{{'m', 1, 1, BallKind::QuietHit},
                                            {'m', 3, 1, BallKind::QuietHit},
                                            // 40 stays unseen: flute 1 is still below its line
                                            {'m', 3, 2, BallKind::QuietHit},
                                            {'m', 1, 2, BallKind::QuietHit},
                                            {'m', 3, 3, BallKind::Hit},
                                            {'m', 1, 41, BallKind::Miss},
                                            {'m', 3, 4, BallKind::Hit}}));
    EXPECT_EQ(e.fluteHits[1], 4);
    EXPECT_EQ(e.fluteWild[1], 1);
    EXPECT_EQ(e.drawn[1][6], 0);  // a WILD that fell is written 0
    EXPECT_EQ(std::vector<int>(e.stackNumber[1] + 1, e.stackNumber[1] + 5), (std::vector<int>{1, 2, 3, kWildBall}));
    EXPECT_EQ(e.fluteHits[3], 0);  // not played
    EXPECT_EQ(e.nextDropBall, 10);  // four landed on flute 1, five on flute 3

    EXPECT_TRUE(e.settleMainDraw(mod));
    EXPECT_EQ(e.fluteExtra[1], 1);
    EXPECT_EQ(mod.gameInProgress, 1);
    EXPECT_EQ(mod.record.bank, 96);

    view.told.clear();
    e.runExtraPhase(view, mod);
    EXPECT_EQ(view.told, (std::vector<Told>{{'s', 1, 4, BallKind::Unseen},
                                            {'s', 1, 5, BallKind::Unseen},
                                            {'b', 1, 0, BallKind::Unseen},
                                            {'x', 1, 4, BallKind::Hit},
                                            {'x', 1, 42, BallKind::Miss},
                                            {'x', 1, 5, BallKind::Hit}}));
    EXPECT_EQ(e.fluteHits[1], 6);
    EXPECT_EQ(mod.playWinnings, 100 * 2 * 2);
    EXPECT_EQ(mod.record.bank, 96 + 400);
    EXPECT_EQ(mod.record.totalWon, 400);
    EXPECT_EQ(mod.record.totalWagered, 4);
    EXPECT_EQ(mod.gameInProgress, 0);
}

// The lowest paying count pays at once; without an offer the play is settled
// by the main draw alone.
TEST_F(PlayEngineTest, APlayWithoutExtraBallsSettlesAtTheMainDraw) {
    layOut(e, 2, {1, 2, 3}, {});
    e.runMainDraw(view);
    EXPECT_FALSE(e.settleMainDraw(mod));
    EXPECT_EQ(mod.playWinnings, 3 * 2);
    EXPECT_EQ(mod.record.bank, 96 + 6);
    EXPECT_EQ(mod.record.totalWon, 6);
    EXPECT_EQ(mod.gameInProgress, 0);
}

// A refusal takes back exactly what it counted; a count at its limit is not
// counted, so nothing is taken back either.
TEST(PlayEngineRefusal, TakesBackWhatItCounted) {
    for (auto [spots, bank, games, refusal] :
         {std::tuple{2, 100, 7, PlayEngine::Refusal::TooFewSpots},
          std::tuple{5, 19, 7, PlayEngine::Refusal::BetOverCredit},
          std::tuple{5, 19, INT32_MAX, PlayEngine::Refusal::BetOverCredit}}) {
        PlayEngine e;
        e.spots = static_cast<std::int16_t>(spots);
        e.setBet(2);
        MODvostrel mod;
        mod.record.bank = bank;
        mod.record.gamesPlayed = games;
        mod.record.totalWagered = 70;
        const PlayerRecord before = mod.record;
        EXPECT_EQ(e.accept(10, mod), refusal);
        EXPECT_EQ(mod.record, before);
        EXPECT_EQ(mod.gameInProgress, 0);
        EXPECT_EQ(e.totalBet, 20);
    }
}

}  // namespace
}  // namespace vostrel

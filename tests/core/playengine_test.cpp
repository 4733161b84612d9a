// The play engine on its own, as the tools play it: no window, a view that
// only writes down what it is told, and draws set up through the random
// source it is given, as a play would get them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <tuple>
#include <vector>

#include "core/playengine.h"
#include "testdoubles.h"

namespace vostrel {
namespace {

using Mark = PlayEngine::Mark;
using Phase = PlayEngine::Phase;
using Refusal = PlayEngine::Refusal;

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

// A flute's 23 balls: these main balls, misses counting down from 80 up to
// the 20th, then these extra balls.
std::vector<int> flute(std::initializer_list<int> main, std::initializer_list<int> extra) {
    std::vector<int> balls(main);
    auto used = [&](int n) {
        return std::find(balls.begin(), balls.end(), n) != balls.end() ||
               std::find(extra.begin(), extra.end(), n) != extra.end();
    };
    for (int n = 80; balls.size() < static_cast<std::size_t>(kMainBalls); --n)
        if (!used(n)) balls.push_back(n);
    balls.insert(balls.end(), extra);
    return balls;
}

std::vector<int> stack(const PlayEngine& e, int f) {
    std::vector<int> numbers;
    for (int p = 1; p <= std::min(e.fluteHits(f), 10); ++p) numbers.push_back(e.stackNumber(f, p));
    return numbers;
}

// Five spots (1..5) at a bet of 2, 100 coins in the bank.
class PlayEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int n = 1; n <= 5; ++n) ASSERT_EQ(e.markOrUnmark(n, 100), Mark::Marked);
        ASSERT_TRUE(e.setBet(2));
        record.bank = 100;
    }
    // PLAY 3, whose pre-draw brings these flutes.
    void playDrawing(std::vector<std::vector<int>> flutes) {
        ASSERT_EQ(e.accept(3, record), Refusal::None);
        ScriptedRandom random(scriptDraw(std::move(flutes), e.wildRejects()));
        ASSERT_TRUE(e.draw(random));
    }
    PlayEngine e;
    PlayerRecord record;
    Recorder view;
};

// Below the line only spots fall; from the line on every ball is shown, and
// the WILD lands wherever it comes. Flute 1 reaches the band (3 spots and the
// WILD), and its extra balls bring the last two spots: every spot and the
// WILD, the top prize doubled. Flute 4 was not played and keeps nothing.
TEST_F(PlayEngineTest, APlayFromFirstBallToSettlement) {
    playDrawing({flute({1, 40, 2, 41, 3, kWildBall}, {4, 42, 5}), {}, {}, flute({1, 2, 3, 4, 5}, {})});
    EXPECT_EQ(e.drawn(1, 6), kWildBall);
    EXPECT_EQ(e.wildRejects(), 0);  // fed seven draws holding the WILD, it kept the eighth
    EXPECT_TRUE(e.runMainDraw(view));

    // Ball k of every flute before ball k + 1 of any; flutes 2 and 3 have no
    // spot and never reach their line, so nothing of them is shown.
    const std::vector<Told> opening(view.told.begin(), view.told.begin() + 7);
    EXPECT_EQ(opening, (std::vector<Told>{{'m', 1, 1, BallKind::QuietHit},
                                            {'m', 4, 1, BallKind::QuietHit},
                                            // 40 stays unseen: flute 1 is still below its line
                                            {'m', 4, 2, BallKind::QuietHit},
                                            {'m', 1, 2, BallKind::QuietHit},
                                            {'m', 4, 3, BallKind::Hit},
                                            {'m', 1, 41, BallKind::Miss},
                                            {'m', 4, 4, BallKind::Hit}}));
    EXPECT_EQ(e.fluteHits(1), 4);
    EXPECT_TRUE(e.fluteWild(1));
    EXPECT_EQ(e.drawn(1, 6), 0);  // a WILD that fell is written 0
    EXPECT_EQ(stack(e, 1), (std::vector<int>{1, 2, 3, kWildBall}));
    EXPECT_EQ(e.fluteHits(4), 0);    // not played
    EXPECT_EQ(e.nextDropBall(), 10);  // four landed on flute 1, five on flute 4

    EXPECT_EQ(e.settleMainDraw(record), PlayEngine::MainDrawEnd::ExtraBallsOffered);
    EXPECT_TRUE(e.fluteExtra(1));
    EXPECT_EQ(e.phase(), Phase::ExtraOffered);
    EXPECT_TRUE(e.gameInProgress());
    EXPECT_EQ(record.bank, 94);

    view.told.clear();
    EXPECT_TRUE(e.runExtraPhase(view, record));
    EXPECT_EQ(view.told, (std::vector<Told>{{'s', 1, 4, BallKind::Unseen},
                                            {'s', 1, 5, BallKind::Unseen},
                                            {'b', 1, 0, BallKind::Unseen},
                                            {'x', 1, 4, BallKind::Hit},
                                            {'x', 1, 42, BallKind::Miss},
                                            {'x', 1, 5, BallKind::Hit}}));
    EXPECT_EQ(e.fluteHits(1), 6);
    EXPECT_EQ(e.fluteWon(1), 100 * 2 * 2);
    EXPECT_EQ(e.playWinnings(), 100 * 2 * 2);
    EXPECT_EQ(record.bank, 94 + 400);
    EXPECT_EQ(record.totalWon, 400);
    EXPECT_EQ(record.totalWagered, 6);
    EXPECT_FALSE(e.gameInProgress());
    EXPECT_EQ(e.phase(), Phase::Choosing);
}

// The lowest paying count pays at once; without an offer the play is settled
// by the main draw alone.
TEST_F(PlayEngineTest, APlayWithoutExtraBallsSettlesAtTheMainDraw) {
    playDrawing({{}, flute({1, 2, 3}, {})});
    EXPECT_TRUE(e.runMainDraw(view));
    EXPECT_EQ(e.settleMainDraw(record), PlayEngine::MainDrawEnd::Settled);
    EXPECT_EQ(e.fluteWon(2), 3 * 2);
    EXPECT_EQ(e.playWinnings(), 3 * 2);
    EXPECT_EQ(record.bank, 94 + 6);
    EXPECT_EQ(record.totalWon, 6);
    EXPECT_FALSE(e.gameInProgress());
    EXPECT_EQ(e.phase(), Phase::Choosing);
}

// The next play's draw starts every flute empty: nothing of the last stacks
// is left to read, not even the numbers.
TEST_F(PlayEngineTest, TheNextDrawEmptiesTheStacks) {
    playDrawing({{}, flute({1, 2, kWildBall}, {})});
    ASSERT_TRUE(e.runMainDraw(view));
    ASSERT_EQ(stack(e, 2), (std::vector<int>{1, 2, kWildBall}));
    ASSERT_EQ(e.settleMainDraw(record), PlayEngine::MainDrawEnd::Settled);
    playDrawing({});
    for (int f = 1; f <= kFlutes; ++f) {
        EXPECT_EQ(e.fluteHits(f), 0);
        EXPECT_FALSE(e.fluteWild(f));
        for (int p = 1; p <= 10; ++p) {
            EXPECT_EQ(e.stackBall(f, p), 0) << "flute " << f << ", place " << p;
            EXPECT_EQ(e.stackNumber(f, p), 0) << "flute " << f << ", place " << p;
        }
    }
}

// Everything a caller can read, to see that a refused action left it alone.
struct Seen {
    Phase phase;
    PlayerRecord record;
    std::int32_t winnings;
    std::vector<int> ticket;  // spots, the ten places, bet, flutes, stake
    std::vector<int> flutes;  // hits, WILD, offer, won, the stacks, the balls
    bool operator==(const Seen&) const = default;
};

Seen seen(const PlayEngine& e, const PlayerRecord& record) {
    Seen s{e.phase(), record, e.playWinnings(), {e.spots()}, {e.nextDropBall(), e.wildRejects()}};
    for (int i = 1; i <= 10; ++i) s.ticket.push_back(e.spotNumbers(i));
    s.ticket.insert(s.ticket.end(), {e.betPerFlute(), e.flutesPlayed(), e.totalBet()});
    for (int f = 1; f <= kFlutes; ++f) {
        s.flutes.insert(s.flutes.end(), {e.fluteHits(f), e.fluteWild(f), e.fluteExtra(f), e.fluteWon(f)});
        for (int p = 1; p <= 10; ++p) s.flutes.insert(s.flutes.end(), {e.stackBall(f, p), e.stackNumber(f, p)});
        for (int k = 1; k <= kDrawnPerFlute; ++k) s.flutes.push_back(e.drawn(f, k));
    }
    return s;
}

// Every action in every phase but its own is refused and changes nothing;
// the one in turn moves the play on.
TEST_F(PlayEngineTest, ActionsOutOfTurnAreRefused) {
    ScriptedRandom random(scriptDraw({flute({1, 2, 3, 4}, {5}), {}, {}}));
    Recorder ignored;
    struct Action {
        std::string name;
        std::function<bool()> act;  // true: taken
    };
    const std::vector<Action> actions{
        {"mark", [&] { return e.markOrUnmark(9, 100) != Mark::Refused; }},
        {"unmark", [&] { return e.markOrUnmark(1, 100) != Mark::Refused; }},
        {"AUTO SELECT", [&] { return e.autoSelect(random); }},
        {"ERASE", [&] { return e.erase(); }},
        {"bet", [&] { return e.setBet(5); }},
        {"COINS", [&] { return e.insertCoins(record); }},
        {"accept", [&] { return e.accept(3, record) != Refusal::OutOfTurn; }},
        {"draw", [&] { return e.draw(random); }},
        {"main draw", [&] { return e.runMainDraw(ignored); }},
        {"settle main draw", [&] { return e.settleMainDraw(record) != PlayEngine::MainDrawEnd::OutOfTurn; }},
        {"extra balls", [&] { return e.runExtraPhase(ignored, record); }},
    };
    // The phases in play order, with the actions each one takes.
    const std::vector<std::pair<Phase, std::vector<std::string>>> turns{
        {Phase::Accepted, {"draw"}},
        {Phase::Drawn, {"main draw"}},
        {Phase::MainDrawn, {"settle main draw"}},
        {Phase::ExtraOffered, {"extra balls"}},
    };
    ASSERT_EQ(e.accept(3, record), Refusal::None);
    for (const auto& [phase, inTurn] : turns) {
        ASSERT_EQ(e.phase(), phase);
        for (const Action& a : actions) {
            if (std::find(inTurn.begin(), inTurn.end(), a.name) != inTurn.end()) continue;
            const Seen before = seen(e, record);
            EXPECT_FALSE(a.act()) << a.name << " in phase " << int(phase);
            EXPECT_TRUE(seen(e, record) == before) << a.name << " in phase " << int(phase) << " changed the play";
        }
        const auto next = std::find_if(actions.begin(), actions.end(), [&](const Action& a) { return a.name == inTurn[0]; });
        EXPECT_TRUE(next->act()) << next->name;
    }
    EXPECT_EQ(e.phase(), Phase::Choosing);
    // Between plays the play's own steps wait for an accepted PLAY.
    for (const char* name : {"draw", "main draw", "settle main draw", "extra balls"}) {
        const Seen before = seen(e, record);
        const auto a = std::find_if(actions.begin(), actions.end(), [&](const Action& x) { return x.name == name; });
        EXPECT_FALSE(a->act()) << name << " between plays";
        EXPECT_TRUE(seen(e, record) == before) << name << " between plays changed the play";
    }
}

// A refusal takes back exactly what it counted; a count at its limit is not
// counted, so nothing is taken back either. Only PLAY 1, 3, 5 and 10 exist.
TEST(PlayEngineRefusal, TakesBackWhatItCounted) {
    for (auto [spots, flutes, bank, games, refusal] :
         {std::tuple{2, 10, 100, 7, Refusal::TooFewSpots}, std::tuple{5, 10, 19, 7, Refusal::BetOverCredit},
          std::tuple{5, 10, 19, INT32_MAX, Refusal::BetOverCredit}, std::tuple{5, 2, 100, 7, Refusal::NoSuchPlay}}) {
        PlayEngine e;
        for (int n = 1; n <= spots; ++n) e.markOrUnmark(n, 1);
        e.setBet(2);
        PlayerRecord record;
        record.bank = bank;
        record.gamesPlayed = games;
        record.totalWagered = 70;
        const PlayerRecord before = record;
        EXPECT_EQ(e.accept(flutes, record), refusal);
        EXPECT_EQ(record, before);
        EXPECT_FALSE(e.gameInProgress());
        EXPECT_EQ(e.phase(), Phase::Choosing);
        if (refusal != Refusal::NoSuchPlay) {
            EXPECT_EQ(e.totalBet(), 20);
        }
    }
}

// The ticket: 3 to 10 spots in marking order, an unmark closing the gap, no
// marking without credit, AUTO SELECT and ERASE; the bet is one of the four.
TEST(PlayEngineTicket, MarkingKeepsTheSpotsInOrder) {
    PlayEngine e;
    EXPECT_EQ(e.markOrUnmark(5, 0), Mark::NoCredit);
    EXPECT_EQ(e.markOrUnmark(81, 10), Mark::Refused);
    EXPECT_EQ(e.markOrUnmark(0, 10), Mark::Refused);
    for (int n : {5, 7, 9}) EXPECT_EQ(e.markOrUnmark(n, 10), Mark::Marked);
    EXPECT_EQ(e.markOrUnmark(7, -3), Mark::NoCredit);  // unmarking asks for credit too
    EXPECT_EQ(e.markOrUnmark(7, 10), Mark::Unmarked);
    EXPECT_EQ(e.spots(), 2);
    EXPECT_EQ(e.spotNumbers(1), 5);
    EXPECT_EQ(e.spotNumbers(2), 9);
    EXPECT_EQ(e.spotNumbers(3), 9);  // the place past the spots keeps what it held
    EXPECT_FALSE(e.isSpot(7));
    for (int n = 11; n <= 18; ++n) EXPECT_EQ(e.markOrUnmark(n, 10), Mark::Marked);
    EXPECT_EQ(e.markOrUnmark(19, 10), Mark::Full);
    EXPECT_EQ(e.spots(), 10);

    EXPECT_TRUE(e.erase());
    EXPECT_EQ(e.spots(), 0);
    EXPECT_EQ(e.autoSelectCount(), 10);  // fewer than three: ten
    ScriptedRandom random({0.0});
    EXPECT_TRUE(e.autoSelect(random));
    EXPECT_EQ(e.spots(), 10);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(e.markOrUnmark(e.spotNumbers(1), 10), Mark::Unmarked);  // seven left
    EXPECT_EQ(e.autoSelectCount(), 7);
    EXPECT_TRUE(e.autoSelect(random));
    EXPECT_EQ(e.spots(), 7);

    EXPECT_FALSE(e.setBet(3));
    EXPECT_TRUE(e.setBet(10));
    EXPECT_EQ(e.betPerFlute(), 10);
    EXPECT_EQ(e.totalBet(), 0);  // no play yet: the stake follows the flutes last played
}

}  // namespace
}  // namespace vostrel

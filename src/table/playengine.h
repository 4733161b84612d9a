#pragma once
// The rules of a play, apart from how it looks and how long it takes: the
// stake, what each flute keeps of its balls, the hits and stacks with the WILD
// ball, the prizes of the main draw and of the extra balls, and the settlement
// into the player's record.
//
// The table window animates what the engine decides, told through a PlayView;
// the random player drives that window, while the fairness tool and the
// benchmark play the engine bare. So every one of them runs the same rules.
#include <cstdint>

#include "platform/services.h"
#include "shared/modstate.h"
#include "table/paytable.h"
#include "table/predraw.h"

namespace vostrel {

// What becomes of a drawn ball.
enum class BallKind {
    Unseen,    // main draw, no spot, its flute still below the line: it does not fall
    QuietHit,  // main draw, a spot, its flute still below the line: it falls and stays
    Hit,       // a spot on the line or above, or any extra spot: it falls and stays
    Miss,      // no spot, on the line or above, or any extra ball: it falls and is shown missing
    Wild,      // the WILD ball: it falls and stays, and doubles its flute's prize
};

// True for the balls that land on their flute's stack.
constexpr bool lands(BallKind k) { return k == BallKind::QuietHit || k == BallKind::Hit || k == BallKind::Wild; }

// What a play shows, told in the order it happens. Each ball is told before it
// lands, so `nextDropBall` is still the ball that falls. A bare play shows nothing.
class PlayView {
public:
    virtual ~PlayView() = default;
    // A ball of the 20 main balls of `flute`; `number` is kWildBall for the WILD.
    virtual void mainBall(int /*flute*/, int /*number*/, BallKind) {}
    // The extra-ball phase takes the flutes in order, each in its turn, whether
    // it has extra balls or not.
    virtual void extraTurn(int /*flute*/) {}
    // Before a flute's extra balls: spot `spotIndex` is not among its main balls.
    virtual void missingSpot(int /*flute*/, int /*spotIndex*/) {}
    // The flute's three extra balls are about to fall.
    virtual void extraBallsBegin(int /*flute*/) {}
    virtual void extraBall(int /*flute*/, int /*number*/, BallKind) {}
};

class PlayEngine {
public:
    // ---- what the player chose ------------------------------------------------------
    std::int16_t spots = 0;
    std::int16_t spotNumbers[11] = {};  // 1..spots, in marking order
    std::int16_t betPerFlute = 0;
    std::int16_t flutesPlayed = 0;
    std::int16_t totalBet = 0;
    std::int16_t suspenseHits = 0;  // from this many hits on, every ball of a flute falls

    // ---- the play -------------------------------------------------------------------
    std::int16_t drawn[11][25] = {};  // [flute][1..23]; a WILD that fell is written 0
    std::int16_t wildRejects = 0;     // kept from play to play
    std::int16_t fluteHits[11] = {};  // spots and the WILD on each flute
    std::int16_t fluteWild[11] = {};
    std::int16_t fluteExtra[11] = {};  // 1: the flute is offered extra balls
    std::int32_t flutePrize[11] = {};  // won on each flute and not yet collected
    // The landed balls of each flute, bottom up: which falling ball (1..60) and
    // which number. A stack holds ten; an eleventh hit counts without an entry.
    std::int16_t stackBall[11][11] = {};
    std::int16_t stackNumber[11][11] = {};
    std::int16_t nextDropBall = 0;  // the falling ball that lands next

    bool isSpot(int n) const;

    // A new bet per flute; the stake shown follows it for the flutes last played.
    void setBet(std::int16_t bet);
    // The line of the current spots into `suspenseHits`; a spot count the pay
    // table does not know keeps the last one.
    void takeLineFromSpots();

    // A PLAY click begins: nothing won yet, and the first ball to land is ball 1.
    void begin(MODvostrel& mod);

    enum class Refusal { None, TooFewSpots, BetOverCredit };
    // Counts the game and the stake of `flutes` flutes into the record, then
    // checks the play; a refusal takes back exactly what was counted. An
    // accepted play is in progress and its stake has left the bank.
    Refusal accept(int flutes, MODvostrel& mod);

    // Clears the flutes and pre-draws every flute's balls.
    void draw(RandomSource& random);

    // The 20 main balls, ball k of every flute before ball k + 1 of any. The
    // flutes that were not played keep no hits.
    void runMainDraw(PlayView& view);

    // Settles the main draw into `flutePrize` and `fluteExtra`, and collects the
    // prizes into the play's winnings. True when extra balls are offered; if
    // not, the play is settled into the record as well.
    bool settleMainDraw(MODvostrel& mod);

    // Every flute's turn of the extra-ball phase, then its prizes collected and
    // the play settled into the record.
    void runExtraPhase(PlayView& view, MODvostrel& mod);

    // ---- one flute at a time, for the parts above and for tallies -------------------
    // The flute's main-draw prize into `flutePrize`; true when it is offered extra balls.
    bool settleFluteMainDraw(int f);
    // The three extra balls of a flute offered them.
    void runExtraBalls(int f, PlayView& view);
    // The flute's prize after its extra balls into `flutePrize`.
    void settleFluteExtra(int f);
    // Moves every flute's prize into the play's winnings.
    void collectPrizes(MODvostrel& mod);
    // The play's winnings to the bank and to `totalWon`; the play is over.
    void settle(MODvostrel& mod) const;

private:
    void setStake(int flutes);
    void land(int f, int n);
    BallKind mainBallKind(int f, int n) const;
};

}  // namespace vostrel

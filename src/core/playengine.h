#pragma once
// The rules of a play, apart from how it looks and how long it takes: the
// player's ticket (the spots and the bet), the stake, what each flute keeps of
// its balls, the hits and stacks with the WILD ball, the prizes of the main
// draw and of the extra balls, and the settlement into the player's record.
//
// The engine keeps its state to itself. The table window asks it to act and
// shows what it decided, told through a PlayView as it happens; the random
// player drives that window, while the fairness tool and the benchmark play
// the engine bare. So every one of them runs the same rules, and none of them
// can put the engine in a state no play reaches.
#include <algorithm>
#include <array>
#include <cstdint>

#include "core/modstate.h"
#include "core/paytable.h"
#include "core/predraw.h"
#include "core/services.h"

namespace vostrel {

// The bets, in coins a flute, and the PLAYs: how many flutes, from the first,
// a play plays.
inline constexpr std::array<int, 4> kBets{1, 2, 5, 10};
inline constexpr std::array<int, 4> kPlays{1, 3, 5, 10};
constexpr bool isBet(int coins) { return std::find(kBets.begin(), kBets.end(), coins) != kBets.end(); }
constexpr bool isPlay(int flutes) { return std::find(kPlays.begin(), kPlays.end(), flutes) != kPlays.end(); }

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
    // Where a play stands. Every action has its turn: an action asked out of
    // turn is refused and changes nothing.
    enum class Phase : std::uint8_t {
        Choosing,      // between plays: the ticket and the bet may change, a PLAY may be accepted
        Accepted,      // counted and staked; the balls are still to be drawn
        Drawn,         // every flute's balls are chosen; the main draw is next
        MainDrawn,     // the 20 main balls have fallen; the main draw is to be settled
        ExtraOffered,  // extra balls are offered; the play ends with them
    };
    Phase phase() const { return phase_; }
    // A play is on from an accepted PLAY until it is settled, also while its
    // extra balls are offered.
    bool gameInProgress() const { return phase_ != Phase::Choosing; }
    // Coins won by the current play, or by the last one once it is settled.
    std::int32_t playWinnings() const { return playWinnings_; }

    // ---- the ticket: only while choosing -------------------------------------------
    enum class Mark : std::uint8_t {
        Marked,    // n is the newest spot
        Unmarked,  // n is a spot no more; the spots after it moved up one
        NoCredit,  // a credit of 0 or less marks and unmarks nothing
        Full,      // ten spots already: an eleventh is ignored
        Refused,   // not a number of the board, or not while a play is on
    };
    // A click on numbered ball n, with `bank` coins of credit.
    Mark markOrUnmark(int n, std::int32_t bank);
    // How many spots AUTO SELECT draws: as many as are marked, ten when fewer
    // than three are.
    int autoSelectCount() const;
    // AUTO SELECT: that many new spots drawn from `random`. False out of turn.
    bool autoSelect(RandomSource& random);
    // ERASE: no spots. False out of turn.
    bool erase();
    // COINS: five coins into the credit and into what was put in, each left as
    // it is where it would wrap. False while a play is on.
    bool insertCoins(PlayerRecord& record);
    // BET 1, 2, 5 or 10 coins a flute; the stake follows it for the flutes last
    // played. False for any other bet, and out of turn.
    bool setBet(int bet);

    // ---- a play, in this order -------------------------------------------------------
    enum class Refusal {
        None,
        TooFewSpots,
        BetOverCredit,
        NoSuchPlay,  // flutes other than 1, 3, 5 or 10
        OutOfTurn,   // a play is already on
    };
    // A PLAY click of 1, 3, 5 or 10 flutes: nothing won yet, the first ball to
    // land is ball 1; then the game and the stake are counted into the record
    // and the play is checked. A refusal takes back exactly what was counted.
    // An accepted play is in progress and its stake has left the bank.
    Refusal accept(int flutes, PlayerRecord& record);
    // Clears the flutes and pre-draws every flute's balls. False out of turn.
    bool draw(RandomSource& random);
    // The 20 main balls, ball k of every flute before ball k + 1 of any. The
    // flutes that were not played keep no hits. False out of turn.
    bool runMainDraw(PlayView& view);
    enum class MainDrawEnd { Settled, ExtraBallsOffered, OutOfTurn };
    // Pays the main draw into the play's winnings. Without an offer of extra
    // balls the play is settled into the record as well.
    MainDrawEnd settleMainDraw(PlayerRecord& record);
    // Every flute's turn of the extra-ball phase, then their prizes, and the
    // play settled into the record. False out of turn.
    bool runExtraPhase(PlayView& view, PlayerRecord& record);

    // ---- what the window shows and the tools tally -----------------------------------
    int spots() const { return spots_; }
    // The spot marked i-th, i = 1..10. Places past `spots()` keep what they
    // last held: AUTO SELECT and ERASE restore every number they name.
    int spotNumbers(int i) const { return inTicket(i) ? spotNumbers_[i] : 0; }
    bool isSpot(int n) const;
    int betPerFlute() const { return betPerFlute_; }
    int flutesPlayed() const { return flutesPlayed_; }
    int totalBet() const { return totalBet_; }  // the stake of a play

    // Ball k (1..23) of flute f; a WILD that fell reads 0.
    int drawn(int f, int k) const { return inFlute(f) && k >= 1 && k <= kDrawnPerFlute ? drawn_[f][k] : 0; }
    // The WILD throttle: draws holding the WILD thrown back since one was kept.
    int wildRejects() const { return wildRejects_; }
    int fluteHits(int f) const { return inFlute(f) ? fluteHits_[f] : 0; }  // spots and the WILD stacked
    bool fluteWild(int f) const { return inFlute(f) && fluteWild_[f]; }
    bool fluteExtra(int f) const { return inFlute(f) && fluteExtra_[f]; }  // offered extra balls
    // Coins flute f has won in the current play so far, its main draw and its
    // extra balls; none before the draw is settled.
    std::int32_t fluteWon(int f) const { return inFlute(f) ? fluteWon_[f] : 0; }
    // A count the pay table pays, or every spot and the WILD: its balls blink.
    bool fluteWins(int f) const { return isWinningCount(spots_, fluteHits(f)); }
    // The landed balls of flute f, bottom up (p = 1..10): which falling ball
    // (1..60) and which number. An eleventh hit counts without an entry.
    int stackBall(int f, int p) const { return inStack(f, p) ? stackBall_[f][p] : 0; }
    int stackNumber(int f, int p) const { return inStack(f, p) ? stackNumber_[f][p] : 0; }
    int nextDropBall() const { return nextDropBall_; }  // the falling ball that lands next

private:
    static bool inTicket(int i) { return i >= 1 && i <= kMaxSpots; }
    static bool inFlute(int f) { return f >= 1 && f <= kFlutes; }
    static bool inStack(int f, int p) { return inFlute(f) && p >= 1 && p <= 10; }
    // The line: from this many hits on, every ball of a flute falls. A play
    // always has 3 to 10 spots, so it is always the line of the spots played.
    int suspenseHits() const { return lineOf(spots_); }
    void setStake(int flutes);
    void land(int f, int n);
    BallKind mainBallKind(int f, int n) const;
    bool settleFluteMainDraw(int f);
    void runExtraBalls(int f, PlayView& view);
    void settleFluteExtra(int f);
    void collectPrizes();
    void settle(PlayerRecord& record);

    Phase phase_ = Phase::Choosing;
    std::int32_t playWinnings_ = 0;

    // The ticket. Numbers and counts are small: a byte holds each.
    std::uint8_t spots_ = 0;
    std::array<std::uint8_t, 11> spotNumbers_{};  // 1..spots_ in marking order
    std::uint8_t betPerFlute_ = 0;
    std::uint8_t flutesPlayed_ = 0;
    std::int16_t totalBet_ = 0;

    // The play.
    std::int16_t drawn_[kFlutes + 1][kDrawnPerFlute + 2] = {};  // [flute][1..23], as the pre-draw fills it
    std::int16_t wildRejects_ = 0;                               // kept from play to play
    std::array<std::uint8_t, kFlutes + 1> fluteHits_{};
    std::array<bool, kFlutes + 1> fluteWild_{};
    std::array<bool, kFlutes + 1> fluteExtra_{};
    std::array<std::int32_t, kFlutes + 1> flutePrize_{};  // won and not yet collected
    std::array<std::int32_t, kFlutes + 1> fluteWon_{};    // won in the current play
    std::uint8_t stackBall_[kFlutes + 1][11] = {};
    std::uint8_t stackNumber_[kFlutes + 1][11] = {};
    std::uint8_t nextDropBall_ = 0;
};

}  // namespace vostrel

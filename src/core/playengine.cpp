/*
 * Runs a play as a chain of phases: accept takes the stake, draw pre-draws the balls, runMainDraw
 * drops the 20 main balls, settleMainDraw pays them and either settles or offers extra balls, and
 * runExtraPhase finishes that offer. Each public step checks the phase first and refuses out of
 * turn. Prizes wait in flutePrize_ until collectPrizes moves them into playWinnings_ and settle
 * credits the record.
 */
#include "core/playengine.h"

#include <algorithm>

namespace vostrel {

// ---- the ticket ------------------------------------------------------------------------

bool PlayEngine::isSpot(int n) const {
    for (int i = 1; i <= spots_; ++i)
        if (spotNumbers_[i] == n) return true;
    return false;
}

PlayEngine::Mark PlayEngine::markOrUnmark(int n, std::int32_t bank) {
    // The phase and range are checked before the credit, so an out-of-turn click with no credit
    // reports Refused.
    if (phase_ != Phase::Choosing || n < 1 || n > kBoardNumbers) return Mark::Refused;
    if (bank <= 0) return Mark::NoCredit;
    if (isSpot(n)) {
        // The spots after it move up one, keeping their marking order; the
        // place left over past the last spot keeps what it held.
        for (int i = 1; i <= spots_; ++i)
            if (spotNumbers_[i] == n) spotNumbers_[i] = 0;
        // Example: spots 7, 12, 30 with 12 unmarked become 7, 0, 30, then 7, 30, 30 with spots_ at
        // 2.
        int kept = 0;
        for (int i = 1; i <= spots_; ++i)
            if (spotNumbers_[i] != 0) spotNumbers_[++kept] = spotNumbers_[i];
        --spots_;
        return Mark::Unmarked;
    }
    if (spots_ >= kMaxSpots) return Mark::Full;
    spotNumbers_[++spots_] = static_cast<std::uint8_t>(n);
    return Mark::Marked;
}

// Two marked spots give ten; four marked give four.
int PlayEngine::autoSelectCount() const { return spots_ < kMinSpots ? kMaxSpots : spots_; }

bool PlayEngine::autoSelect(RandomSource& random) {
    if (phase_ != Phase::Choosing) return false;
    const int count = autoSelectCount();
    std::int16_t picks[11];
    std::copy(spotNumbers_.begin(), spotNumbers_.end(), picks);
    drawSpots(count, random, picks);
    std::copy(std::begin(picks), std::end(picks), spotNumbers_.begin());
    spots_ = static_cast<std::uint8_t>(count);
    return true;
}

bool PlayEngine::erase() {
    if (phase_ != Phase::Choosing) return false;
    spots_ = 0;
    spotNumbers_.fill(0);
    return true;
}

bool PlayEngine::insertCoins(PlayerRecord& record) {
    constexpr int kCoins = 5;
    if (phase_ != Phase::Choosing) return false;
    addChecked(record.bank, kCoins);
    addChecked(record.amountInvested, kCoins);
    return true;
}

// Bet times flutes, e.g. BET 5 with PLAY 3 stakes 15; at most 10 x 10 = 100.
void PlayEngine::setStake(int flutes) {
    flutesPlayed_ = static_cast<std::uint8_t>(flutes);
    totalBet_ = static_cast<std::int16_t>(betPerFlute_ * flutesPlayed_);
}

bool PlayEngine::setBet(int bet) {
    if (phase_ != Phase::Choosing || !isBet(bet)) return false;
    betPerFlute_ = static_cast<std::uint8_t>(bet);
    setStake(flutesPlayed_);
    return true;
}

// ---- the play ----------------------------------------------------------------------------

PlayEngine::Refusal PlayEngine::accept(int flutes, PlayerRecord& rec) {
    if (phase_ != Phase::Choosing) return Refusal::OutOfTurn;
    if (!isPlay(flutes)) return Refusal::NoSuchPlay;
    // These run before any check, so a refused PLAY still leaves zero winnings and the new stake.
    playWinnings_ = 0;
    nextDropBall_ = 1;
    setStake(flutes);
    // The flags record which additions took place, so the undo subtracts only what was actually
    // added and never unwinds a refused wrap.
    const bool counted = addChecked(rec.gamesPlayed, 1);
    const bool wagered = addChecked(rec.totalWagered, totalBet_);
    Refusal refusal = Refusal::None;
    if (spots_ < kMinSpots)
        refusal = Refusal::TooFewSpots;
    else if (totalBet_ > rec.bank)
        refusal = Refusal::BetOverCredit;
    if (refusal != Refusal::None) {
        if (counted) addChecked(rec.gamesPlayed, -1);
        if (wagered) addChecked(rec.totalWagered, -std::int64_t{totalBet_});
        return refusal;
    }
    rec.bank -= totalBet_;  // 1..100 and at most the credit: cannot wrap
    phase_ = Phase::Accepted;
    return Refusal::None;
}

bool PlayEngine::draw(RandomSource& random) {
    if (phase_ != Phase::Accepted) return false;
    for (int f = 1; f <= kFlutes; ++f) {
        flutePrize_[f] = 0;
        fluteWon_[f] = 0;
        fluteExtra_[f] = false;
        fluteHits_[f] = 0;
        fluteWild_[f] = false;
        for (int p = 1; p <= 10; ++p) {
            stackBall_[f][p] = 0;
            stackNumber_[f][p] = 0;
        }
    }
    picknums(drawn_, wildRejects_, random);
    phase_ = Phase::Drawn;
    return true;
}

void PlayEngine::land(int f, int n) {
    // The count keeps growing past 10, but only the first ten landings get a stack place.
    ++fluteHits_[f];
    if (n == kWildBall) fluteWild_[f] = true;
    if (fluteHits_[f] <= 10) {
        stackBall_[f][fluteHits_[f]] = nextDropBall_;
        stackNumber_[f][fluteHits_[f]] = static_cast<std::uint8_t>(n);
    }
    ++nextDropBall_;
}

BallKind PlayEngine::mainBallKind(int f, int n) const {
    // With 10 spots the line is 4: a flute with 3 hits drops only its spots, while one with 4 also
    // drops each miss.
    if (n == kWildBall) return BallKind::Wild;
    // Below the line only the spots fall; from the line on every ball does,
    // so the player sees each miss while the flute is one hit from paying.
    if (fluteHits_[f] < suspenseHits()) return isSpot(n) ? BallKind::QuietHit : BallKind::Unseen;
    return isSpot(n) ? BallKind::Hit : BallKind::Miss;
}

bool PlayEngine::runMainDraw(PlayView& view) {
    if (phase_ != Phase::Drawn) return false;
    for (int k = 1; k <= kMainBalls; ++k)
        for (int f = 1; f <= kFlutes; ++f) {
            const int n = drawn_[f][k];
            const BallKind kind = mainBallKind(f, n);
            // A fallen WILD is erased from drawn_, so drawn() reads 0 for it and the missing-spot
            // scan of the extra phase cannot match it.
            if (kind == BallKind::Wild) drawn_[f][k] = 0;
            if (kind != BallKind::Unseen) view.mainBall(f, n, kind);
            if (lands(kind)) land(f, n);
        }
    // Unplayed flutes were dropped and stacked like the rest; zero hits make their main-draw
    // outcome Nothing, so they are never paid or offered extra balls.
    for (int f = flutesPlayed_ + 1; f <= kFlutes; ++f) fluteHits_[f] = 0;
    phase_ = Phase::MainDrawn;
    return true;
}

bool PlayEngine::settleFluteMainDraw(int f) {
    switch (mainDrawOutcome(spots_, fluteHits_[f])) {
    case MainDrawOutcome::Pay: {
        const std::int32_t prize = prizeFor(spots_, fluteHits_[f], fluteWild_[f], betPerFlute_);
        flutePrize_[f] += prize;
        fluteWon_[f] += prize;
        return false;
    }
    case MainDrawOutcome::OfferExtraBalls:
        fluteExtra_[f] = true;
        return true;
    case MainDrawOutcome::Nothing:
        break;
    }
    return false;
}

// Zeroing each prize after adding it keeps the second collection, after the extra phase, from
// counting main-draw prizes again.
void PlayEngine::collectPrizes() {
    for (int f = 1; f <= kFlutes; ++f) {
        addChecked(playWinnings_, flutePrize_[f]);
        flutePrize_[f] = 0;
    }
}

void PlayEngine::settle(PlayerRecord& record) {
    addChecked(record.bank, playWinnings_);
    addChecked(record.totalWon, playWinnings_);
    phase_ = Phase::Choosing;
}

PlayEngine::MainDrawEnd PlayEngine::settleMainDraw(PlayerRecord& record) {
    if (phase_ != Phase::MainDrawn) return MainDrawEnd::OutOfTurn;
    bool offer = false;
    // The call comes before ||, so every flute is settled even after an earlier one has been
    // offered extra balls.
    for (int f = 1; f <= kFlutes; ++f) offer = settleFluteMainDraw(f) || offer;
    collectPrizes();
    if (offer) {
        phase_ = Phase::ExtraOffered;
        return MainDrawEnd::ExtraBallsOffered;
    }
    settle(record);
    return MainDrawEnd::Settled;
}

void PlayEngine::runExtraBalls(int f, PlayView& view) {
    for (int i = 1; i <= spots_; ++i) {
        bool inMain = false;
        // Only balls 1..20 are searched, so a spot that arrives among the extra balls still counts
        // as missing here.
        for (int k = 1; k <= kMainBalls; ++k) inMain = inMain || drawn_[f][k] == spotNumbers_[i];
        if (!inMain) view.missingSpot(f, i);
    }
    view.extraBallsBegin(f);
    for (int p = kMainBalls + 1; p <= kDrawnPerFlute; ++p) {
        const int n = drawn_[f][p];
        const BallKind kind = n == kWildBall ? BallKind::Wild : isSpot(n) ? BallKind::Hit : BallKind::Miss;
        if (kind == BallKind::Wild) drawn_[f][p] = 0;
        view.extraBall(f, n, kind);
        if (lands(kind)) land(f, n);
    }
}

void PlayEngine::settleFluteExtra(int f) {
    // Only offered flutes pay here; 6 spots offered at 5 hits that gain nothing still win 50 a
    // coin of bet from the band.
    if (!fluteExtra_[f] || !paysInExtraPhase(spots_, fluteHits_[f])) return;
    const std::int32_t prize = prizeFor(spots_, fluteHits_[f], fluteWild_[f], betPerFlute_);
    flutePrize_[f] += prize;
    fluteWon_[f] += prize;
    fluteWild_[f] = false;
}

bool PlayEngine::runExtraPhase(PlayView& view, PlayerRecord& record) {
    if (phase_ != Phase::ExtraOffered) return false;
    // Every flute gets its turn in order, and no flute is settled until all have run their extra
    // balls.
    for (int f = 1; f <= kFlutes; ++f) {
        view.extraTurn(f);
        if (fluteExtra_[f]) runExtraBalls(f, view);
    }
    for (int f = 1; f <= kFlutes; ++f) settleFluteExtra(f);
    collectPrizes();
    settle(record);
    return true;
}

}  // namespace vostrel

/*
 * Runs one play as a fixed sequence of calls: begin clears the winnings and the drop counter,
 * accept counts and charges the stake, draw clears the flutes and pre-draws their balls,
 * runMainDraw drops the main balls, settleMainDraw pays or offers extra balls, and runExtraPhase
 * plays and pays those extras. State passes between the steps in per-flute arrays indexed
 * 1..kFlutes. flutePrize builds up until collectPrizes moves it into mod.playWinnings, and settle
 * moves that into the bank. The PlayView is told of each ball before land advances nextDropBall.
 */
#include "table/playengine.h"

namespace vostrel {

bool PlayEngine::isSpot(int n) const {
    for (int i = 1; i <= spots; ++i)
        if (spotNumbers[i] == n) return true;
    return false;
}

void PlayEngine::setStake(int flutes) {
    flutesPlayed = static_cast<std::int16_t>(flutes);
    // Truncated to 16 bits; a bet of 10 on 10 flutes gives 100.
    totalBet = static_cast<std::int16_t>(betPerFlute * flutesPlayed);
}

void PlayEngine::setBet(std::int16_t bet) {
    betPerFlute = bet;
    // Reuses the last flute count, so the shown stake follows a bet change before any PLAY click.
    setStake(flutesPlayed);
}

void PlayEngine::takeLineFromSpots() {
    // A spot count outside kMinSpots..kMaxSpots leaves the previous line in place.
    if (spots >= kMinSpots && spots <= kMaxSpots) suspenseHits = static_cast<std::int16_t>(lineOf(spots));
}

void PlayEngine::begin(MODvostrel& mod) {
    mod.playWinnings = 0;
    nextDropBall = 1;
}

PlayEngine::Refusal PlayEngine::accept(int flutes, MODvostrel& mod) {
    PlayerRecord& rec = mod.record;
    setStake(flutes);
    // Each result records whether its addition was made, so the refusal path below reverses only
    // the additions that happened.
    const bool counted = addChecked(rec.gamesPlayed, 1);
    const bool wagered = addChecked(rec.totalWagered, totalBet);
    Refusal refusal = Refusal::None;
    // Spots are checked before credit, so a play failing both is refused as TooFewSpots.
    if (spots < kMinSpots)
        refusal = Refusal::TooFewSpots;
    else if (totalBet > rec.bank)
        refusal = Refusal::BetOverCredit;
    if (refusal != Refusal::None) {
        if (counted) addChecked(rec.gamesPlayed, -1);
        if (wagered) addChecked(rec.totalWagered, -std::int64_t{totalBet});
        return refusal;
    }
    mod.gameInProgress = 1;
    // The bank is charged only after both checks pass.
    rec.bank -= totalBet;  // 1..100 and at most the credit: cannot wrap
    return Refusal::None;
}

void PlayEngine::draw(RandomSource& random) {
    for (int f = 1; f <= kFlutes; ++f) {
        flutePrize[f] = 0;
        fluteExtra[f] = 0;
        fluteHits[f] = 0;
        fluteWild[f] = 0;
        for (int p = 1; p <= 10; ++p) stackBall[f][p] = 0;
    }
    // Fills drawn for every flute; wildRejects is handed back in so it carries over from play to
    // play.
    picknums(drawn, wildRejects, random);
}

void PlayEngine::land(int f, int n) {
    ++fluteHits[f];
    if (n == kWildBall) fluteWild[f] = 1;
    // An eleventh hit still counts towards the prize but has no stack slot; nextDropBall advances
    // anyway, so later balls keep their numbers.
    if (fluteHits[f] <= 10) {
        stackBall[f][fluteHits[f]] = nextDropBall;
        stackNumber[f][fluteHits[f]] = static_cast<std::int16_t>(n);
    }
    ++nextDropBall;
}

BallKind PlayEngine::mainBallKind(int f, int n) const {
    // For example, with suspenseHits 4, a non-spot is Unseen while its flute has 3 hits and a Miss
    // once it has 4.
    if (n == kWildBall) return BallKind::Wild;
    // Below the line only the spots fall; from the line on every ball does,
    // so the player sees each miss while the flute is one hit from paying.
    if (fluteHits[f] < suspenseHits) return isSpot(n) ? BallKind::QuietHit : BallKind::Unseen;
    return isSpot(n) ? BallKind::Hit : BallKind::Miss;
}

void PlayEngine::runMainDraw(PlayView& view) {
    // Ball k goes to every flute before ball k+1, so nextDropBall numbers the landings in that
    // interleaved order.
    for (int k = 1; k <= kMainBalls; ++k)
        for (int f = 1; f <= kFlutes; ++f) {
            const int n = drawn[f][k];
            const BallKind kind = mainBallKind(f, n);
            // A fallen WILD is stored as 0 so that later reads of drawn no longer see its number.
            if (kind == BallKind::Wild) drawn[f][k] = 0;
            if (kind != BallKind::Unseen) view.mainBall(f, n, kind);
            if (lands(kind)) land(f, n);
        }
    // Flutes beyond flutesPlayed are drawn and shown, but their hits are zeroed, so settlement
    // sees no hits on them.
    for (int f = flutesPlayed + 1; f <= kFlutes; ++f) fluteHits[f] = 0;
}

bool PlayEngine::settleFluteMainDraw(int f) {
    switch (mainDrawOutcome(spots, fluteHits[f])) {
    case MainDrawOutcome::Pay:
        flutePrize[f] += prizeFor(spots, fluteHits[f], fluteWild[f] == 1, betPerFlute);
        return false;
    case MainDrawOutcome::OfferExtraBalls:
        fluteExtra[f] = 1;
        return true;
    case MainDrawOutcome::Nothing:
        break;
    }
    return false;
}

void PlayEngine::collectPrizes(MODvostrel& mod) {
    for (int f = 1; f <= kFlutes; ++f) {
        addChecked(mod.playWinnings, flutePrize[f]);
        flutePrize[f] = 0;
    }
}

// Adds the play's winnings to the bank and to totalWon, then marks the play as no longer in
// progress.
void PlayEngine::settle(MODvostrel& mod) const {
    addChecked(mod.record.bank, mod.playWinnings);
    addChecked(mod.record.totalWon, mod.playWinnings);
    mod.gameInProgress = 0;
}

bool PlayEngine::settleMainDraw(MODvostrel& mod) {
    bool offer = false;
    // The call comes first so that every flute is settled; written as offer || call, the first
    // offer would skip the remaining flutes.
    for (int f = 1; f <= kFlutes; ++f) offer = settleFluteMainDraw(f) || offer;
    collectPrizes(mod);
    // With an offer pending, the record is settled only at the end of runExtraPhase.
    if (!offer) settle(mod);
    return offer;
}

void PlayEngine::runExtraBalls(int f, PlayView& view) {
    for (int i = 1; i <= spots; ++i) {
        bool inMain = false;
        // Compares against main balls 1..kMainBalls only; a spot found there is not reported as
        // missing.
        for (int k = 1; k <= kMainBalls; ++k) inMain = inMain || drawn[f][k] == spotNumbers[i];
        if (!inMain) view.missingSpot(f, i);
    }
    view.extraBallsBegin(f);
    for (int p = kMainBalls + 1; p <= kDrawnPerFlute; ++p) {
        const int n = drawn[f][p];
        // Extra balls have no line: every one falls as a Hit, a Miss or a Wild.
        const BallKind kind = n == kWildBall ? BallKind::Wild : isSpot(n) ? BallKind::Hit : BallKind::Miss;
        if (kind == BallKind::Wild) drawn[f][p] = 0;
        view.extraBall(f, n, kind);
        if (lands(kind)) land(f, n);
    }
}

void PlayEngine::settleFluteExtra(int f) {
    // Only flutes that were offered extras and whose new hit count pays in that phase win here.
    if (fluteExtra[f] != 1 || !paysInExtraPhase(spots, fluteHits[f])) return;
    flutePrize[f] += prizeFor(spots, fluteHits[f], fluteWild[f] == 1, betPerFlute);
    fluteWild[f] = 0;
}

void PlayEngine::runExtraPhase(PlayView& view, MODvostrel& mod) {
    for (int f = 1; f <= kFlutes; ++f) {
        // Every flute gets its turn on the view, even those offered no extras.
        view.extraTurn(f);
        if (fluteExtra[f] == 1) runExtraBalls(f, view);
    }
    for (int f = 1; f <= kFlutes; ++f) settleFluteExtra(f);
    collectPrizes(mod);
    settle(mod);
}

}  // namespace vostrel

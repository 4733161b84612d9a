// A play: acceptance and stake, the falling balls, prizes and settlement,
// the extra balls and the win flash.
#include <algorithm>

#include "table/paytable.h"
#include "table/predraw.h"
#include "table/vostrel.h"

namespace vostrel {

namespace {
constexpr std::int16_t kFluteLefts[11] = {0, 220, 960, 1750, 2520, 3270, 4040, 4800, 5560, 6330, 7110};
constexpr int kEmptyFluteTop = 6240;  // top of the lowest ball of a stack
constexpr int kBallHeight = 600;
constexpr int kFallTop = 240;
// The pace of the falls. In the main draw a ball moves `reelSpeed` twips a
// step and every step lasts the same, so the reel speed alone sets the pace
// and a lower speed is never faster: an empty flute takes 1.2 s at speed 1
// and 20 ms at speed 60. An extra ball creeps one twip a step, each step
// longer than a main-draw step: the slow fall of the game, 1.5 s down an empty
// flute.
constexpr int kMainStepMicros = 200;
constexpr int kExtraStepMicros = 250;
// The WILD extra ball waits this long before each step, unless that would
// make it slower than a numbered extra ball down the same flute.
constexpr int kWildExtraStepMicros = 2000;

void writeFluteLefts(std::int16_t (&fluteLeft)[11]) {
    std::copy(std::begin(kFluteLefts), std::end(kFluteLefts), std::begin(fluteLeft));
}

// Steps of a fall to `landing` at `stepTwips` twips a step (at least one).
int fallSteps(int landing, int stepTwips) {
    if (landing < kFallTop) return 0;
    const int step = std::max(1, stepTwips);
    return (landing - kFallTop + step - 1) / step + 1;
}

// The heights a falling ball passes: from the top in steps of at least one
// twip, the last one exactly at its landing height, so it never rests short.
// The first and the last step must reach the screen, so that even the
// shortest fall is seen on its way.
template <class Each>
void fallHeights(int landing, int stepTwips, Each each) {
    const int steps = fallSteps(landing, stepTwips);
    const int step = std::max(1, stepTwips);
    for (int i = 0; i < steps; ++i) {
        const bool last = i == steps - 1;
        each(last ? landing : kFallTop + i * step, i == 0 || last ? Pacer::Frame::Now : Pacer::Frame::WhenDue);
    }
}

int wildExtraStepMicros(int landing, int speed) {
    const int steps = fallSteps(landing, speed);
    if (steps == 0) return 0;
    const long long numbered = static_cast<long long>(fallSteps(landing, 1)) * kExtraStepMicros;
    return static_cast<int>(std::min<long long>(kWildExtraStepMicros, numbered / steps));
}
}  // namespace

PictureBox* vostrel::dropballAt(int index) const {
    return index >= 1 && index <= 60 ? dropball[index] : nullptr;
}

bool vostrel::isSpot(int n) const {
    for (int i = 1; i <= spots; ++i)
        if (spotNumbers[i] == n) return true;
    return false;
}

void vostrel::showLuckyBalls() {
    for (int i = 1; i <= spots; ++i) {
        ball[i]->setPicture(ImageList1[1], 1);
        ball[i]->show();
        printOnBall(ball[i], spotNumbers[i]);
    }
}

void vostrel::hideGameButtons() {
    for (PictureBox* b : {btnBET[1], btnBET[2], btnBET[3], btnBET[4], PLAY[1], PLAY[3], PLAY[5], PLAY[10],
                          AUTOSELECT, RUBBER})
        b->hide();
}

void vostrel::showGameButtons() {
    for (PictureBox* b : {btnBET[1], btnBET[2], btnBET[3], btnBET[4], PLAY[10], PLAY[5], PLAY[3], PLAY[1],
                          AUTOSELECT, RUBBER})
        b->show();
}

void vostrel::picknums() { ::vostrel::picknums(drawn, wildRejects, svc_.random); }

void vostrel::PLAY_Click(int Index) {
    if (Index != 1 && Index != 3 && Index != 5 && Index != 10) return;
    PlayerRecord& rec = mod_.record;

    mod_.playWinnings = 0;
    const int board = Index == 10 ? 1 : Index == 1 ? 2 : Index == 3 ? 3 : 4;
    ballplay->setPicture(ImageList2(board), board);
    flutesPlayedCopy = static_cast<std::int16_t>(Index);
    ballflash.stop();
    winnings->setCaption(QString());
    nextDropBall = 1;
    showLuckyBalls();
    svc_.pacer.yield();
    // Taken after the yield: coins inserted during it belong to the record
    // that an exit in the middle of this play keeps.
    recordAtPlayStart_ = rec;

    flutesPlayed = static_cast<std::int16_t>(Index);
    const bool counted = addChecked(rec.gamesPlayed, 1);
    totalBet = static_cast<std::int16_t>(betPerFlute * flutesPlayed);
    const bool wagered = addChecked(rec.totalWagered, totalBet);
    // A refusal takes back exactly what was counted.
    auto takeBack = [&] {
        if (counted) addChecked(rec.gamesPlayed, -1);
        if (wagered) addChecked(rec.totalWagered, -std::int64_t{totalBet});
    };
    if (spots < kMinSpots) {
        svc_.messages.show("MARK FROM 3 TO 10 SPOTS (Click on the Numbered Balls) !!", MessageIcon::Critical, "");
        takeBack();
        return;
    }
    if (totalBet > rec.bank) {
        svc_.messages.show("You Are Trying To Bet  " + std::to_string(totalBet) + "\rCoins...But You Only Have  " +
                               std::to_string(rec.bank) + "\rUse COINS Button To Insert More Credit",
                           MessageIcon::Critical, "");
        takeBack();
        return;
    }

    mod_.gameInProgress = 1;
    ballplay->show();
    hideGameButtons();
    goodluck->show();
    for (LineControl* l : {stop2, stop3, stop4, stop5}) l->hide();
    payoutpanels();
    rec.bank -= totalBet;  // 1..100 and at most the credit: cannot wrap
    credit->setCaption(QString::number(rec.bank));
    betpan->setCaption(QString::number(totalBet));

    writeFluteLefts(fluteLeft);
    fluteTop.assign(11, 0);
    for (int f = 1; f <= 10; ++f) {
        flutePrize[f] = 0;
        fluteExtra[f] = 0;
        fluteTop[f] = kEmptyFluteTop;
        fluteHits[f] = 0;
        fluteWild[f] = 0;
    }
    for (int i = 1; i <= 60; ++i) {
        dropball[i]->hide();
        dropball[i]->setPicture(ImageList1[1], 1);
    }
    for (int f = 1; f <= 10; ++f)
        for (int p = 1; p <= 10; ++p) stackBall[f][p] = 0;
    picknums();

    drawAnimation();
    settleMainDraw();
}

void vostrel::numberedFall(int f, PictureBox* b, int n, int stepTwips, int stepMicros) {
    fallHeights(fluteTop[f], stepTwips, [&](int y, Pacer::Frame frame) {
        if (b) {
            b->show();
            b->moveTwips(fluteLeft[f], y);
            printOnBall(b, n);
        }
        svc_.pacer.step(stepMicros, frame);
    });
}

void vostrel::wildFall(int f, PictureBox* b, int stepTwips, int stepMicros) {
    fallHeights(fluteTop[f], stepTwips, [&](int y, Pacer::Frame) {
        svc_.pacer.hold(stepMicros);
        if (!b) return;
        const QRect before = b->isVisible() ? b->geometry() : QRect();
        b->show();
        b->moveTwips(fluteLeft[f], y);
        // No event runs during this fall, so the ball is painted here and now.
        ballplay->repaint(before.united(b->geometry()));
    });
}

void vostrel::land(int f, int n) {
    fluteTop[f] = static_cast<std::int16_t>(fluteTop[f] - kBallHeight);
    ++fluteHits[f];
    // The stacks hold ten: an eleventh ball (every spot and the WILD) counts
    // as a hit without an entry.
    if (fluteHits[f] <= 10) {
        stackBall[f][fluteHits[f]] = nextDropBall;
        stackNumber[f][fluteHits[f]] = static_cast<std::int16_t>(n);
    }
    ++nextDropBall;
}

void vostrel::drawAnimation() {
    const int speed = mod_.record.reelSpeed;
    for (int k = 1; k <= kMainBalls; ++k)
        for (int f = 1; f <= kFlutes; ++f) {
            const bool played = f <= flutesPlayedCopy;
            PictureBox* b = dropballAt(nextDropBall);
            if (b) b->setPicture(ImageList1[played ? 1 : 6], played ? 1 : 6);
            const int n = drawn[f][k];
            const bool suspense = fluteHits[f] >= suspenseHits;
            if (n == kWildBall) {
                drawn[f][k] = 0;
                if (b) b->setPicture(ImageList1[played ? 3 : 7], played ? 3 : 7);
                wildFall(f, b, speed, kMainStepMicros);
                land(f, kWildBall);
                fluteWild[f] = 1;
            } else if (!suspense) {
                if (isSpot(n)) {
                    numberedFall(f, b, n, speed, kMainStepMicros);
                    land(f, n);
                }
            } else {
                numberedFall(f, b, n, speed, kMainStepMicros);
                if (isSpot(n)) {
                    playSound(Sound::SuspenseHit);
                    land(f, n);
                } else {
                    if (b) b->hide();
                    PictureBox* marker = played ? nohitwhite : nohitblack;
                    marker->moveTwips(fluteLeft[f], fluteTop[f]);
                    marker->show();
                    svc_.pacer.yield();
                    svc_.pacer.pause(100);
                    marker->hide();
                }
            }
        }
    for (int f = flutesPlayed + 1; f <= 10; ++f) fluteHits[f] = 0;
    ballflash.start();
}

void vostrel::settleMainDraw() {
    bool offer = false;
    for (int f = 1; f <= 10; ++f) {
        switch (mainDrawOutcome(spots, fluteHits[f])) {
        case MainDrawOutcome::Pay:
            flutePrize[f] += prizeFor(spots, fluteHits[f], fluteWild[f] == 1, betPerFlute);
            break;
        case MainDrawOutcome::OfferExtraBalls:
            extraballs->show();
            fluteExtra[f] = 1;
            offer = true;
            break;
        case MainDrawOutcome::Nothing:
            break;
        }
    }
    for (int f = 1; f <= 10; ++f) {
        addChecked(mod_.playWinnings, flutePrize[f]);
        flutePrize[f] = 0;
    }
    if (mod_.playWinnings > 0) {
        winnings->setCaption(QString::number(mod_.playWinnings));
        playSound(Sound::Win);
    }
    if (!offer) {
        showGameButtons();
        goodluck->hide();
        addChecked(mod_.record.bank, mod_.playWinnings);
        credit->setCaption(QString::number(mod_.record.bank));
        mod_.gameInProgress = 0;
        addChecked(mod_.record.totalWon, mod_.playWinnings);
        saveSettledPlay();
        return;
    }
    extraballtimer.start();
    ballflash.stop();
    playSound(Sound::ExtraOffer);
}

void vostrel::extraballtimer_Timer() {
    ++extraBlinkTick;
    if (extraBlinkTick == 2) {
        extraback->hide();
        extraBlinkTick = 0;
    } else {
        extraback->show();
    }
}

void vostrel::extraballs_Click() {
    writeFluteLefts(fluteLeft);
    extraballtimer.stop();
    extraballs->hide();
    extraback->hide();
    svc_.pacer.pause(2);
    for (int f = 1; f <= 10; ++f) {
        showLuckyBalls();
        svc_.pacer.yield();
        if (fluteExtra[f] == 1) dropextraballs(f);
    }

    for (int f = 1; f <= 10; ++f)
        if (fluteExtra[f] == 1 && paysInExtraPhase(spots, fluteHits[f])) {
            flutePrize[f] += prizeFor(spots, fluteHits[f], fluteWild[f] == 1, betPerFlute);
            fluteWild[f] = 0;
        }
    for (int f = 1; f <= 10; ++f) addChecked(mod_.playWinnings, flutePrize[f]);
    playSound(Sound::ExtraPhaseEnd);
    addChecked(mod_.record.bank, mod_.playWinnings);
    credit->setCaption(QString::number(mod_.record.bank));
    winnings->setCaption(QString::number(mod_.playWinnings));
    addChecked(mod_.record.totalWon, mod_.playWinnings);
    mod_.gameInProgress = 0;
    ballflash.start();
    for (PictureBox* b : {AUTOSELECT, RUBBER, btnBET[1], btnBET[2], btnBET[3], btnBET[4], PLAY[10], PLAY[5],
                          PLAY[3], PLAY[1]})
        b->show();
    goodluck->hide();
    saveSettledPlay();
}

void vostrel::dropextraballs(int f) {
    for (int i = 1; i <= spots; ++i) {
        bool found = false;
        for (int k = 1; k <= kMainBalls; ++k) found = found || drawn[f][k] == spotNumbers[i];
        if (found) continue;
        playSound(Sound::MissingSpot);
        ball[i]->setPicture(ImageList1[4], 4);
        ball[i]->show();
        printOnBall(ball[i], spotNumbers[i]);
        svc_.pacer.yield();
        svc_.pacer.pause(400);
    }
    playSound(Sound::ExtraBalls, true);
    for (int p = kMainBalls + 1; p <= kDrawnPerFlute; ++p) {
        const int n = drawn[f][p];
        PictureBox* b = dropballAt(nextDropBall);
        if (n == kWildBall) {
            drawn[f][p] = 0;
            if (b) b->setPicture(ImageList1[3], 3);
            const int speed = mod_.record.reelSpeed;
            wildFall(f, b, speed, wildExtraStepMicros(fluteTop[f], speed));
            playSound(Sound::ExtraHit);
            land(f, kWildBall);
            fluteWild[f] = 1;
            continue;
        }
        if (b) {
            b->setPicture(ImageList1[4], 4);
            b->show();
        }
        numberedFall(f, b, n, 1, kExtraStepMicros);
        if (isSpot(n)) {
            playSound(Sound::ExtraHit);
            land(f, n);
        } else {
            if (b) b->hide();
            nohit->moveTwips(fluteLeft[f], fluteTop[f]);
            nohit->show();
            svc_.pacer.yield();
            svc_.pacer.pause(2);
            nohit->hide();
        }
    }
}

void vostrel::ballflash_Timer() {
    if (winFlashTick < 32767) ++winFlashTick;  // ticks during a show pass count on, never wrap
    if (winFlashTick == 3) {
        for (int f = 1; f <= 10; ++f)
            if (isWinningCount(spots, fluteHits[f]))
                for (int p = 1; p <= std::min<int>(fluteHits[f], 10); ++p)
                    if (PictureBox* b = dropballAt(stackBall[f][p])) b->hide();
    } else if (winFlashTick == 6) {
        for (int f = 1; f <= 10; ++f) {
            if (!isWinningCount(spots, fluteHits[f])) continue;
            const int hits = std::min<int>(fluteHits[f], 10);
            for (int p = 1; p <= hits; ++p) {
                PictureBox* b = dropballAt(stackBall[f][p]);
                if (!b) continue;
                const int n = stackNumber[f][p];
                if (n == kWildBall) {
                    b->show();
                    continue;
                }
                b->show();
                svc_.pacer.yield();
                printOnBall(b, n);
            }
        }
        winFlashTick = 0;
    }
}

}  // namespace vostrel

// A play on the table: the engine decides, and this shows it as it happens:
// the refusals, the balls falling into their flutes at the reel speed, the
// misses, the prizes, the extra balls and the win flash.
#include <algorithm>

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

void vostrel::showGameButtons(bool show) {
    for (PictureBox* b : {AUTOSELECT, RUBBER, btnBET[1], btnBET[2], btnBET[3], btnBET[4], PLAY[10], PLAY[5],
                          PLAY[3], PLAY[1]})
        b->setVisible(show);
}

void vostrel::PLAY_Click(int Index) {
    if (!isPlay(Index)) return;

    const int board = Index == 10 ? 1 : Index == 1 ? 2 : Index == 3 ? 3 : 4;
    ballplay->setPicture(ImageList2(board), board);
    ballflash.stop();
    winnings->setCaption(QString());
    showLuckyBalls();
    svc_.pacer.yield();
    // A second PLAY click, handled during that yield, may have played a whole
    // play and left its extra balls offered: that play stays on, and this
    // click does nothing more. Above all it keeps off the record taken below,
    // which is that play's: an exit gives back its stake from there.
    if (engine.phase() != PlayEngine::Phase::Choosing) return;
    // Such a click, refused or played to its end, lit the board of its own
    // PLAY: this one shows its own again.
    ballplay->setPicture(ImageList2(board), board);
    // Taken after the yield: coins inserted during it belong to the record
    // that an exit in the middle of this play keeps.
    recordAtPlayStart_ = mod_.record;

    switch (engine.accept(Index, mod_.record)) {
    case PlayEngine::Refusal::TooFewSpots:
        svc_.messages.show("MARK FROM 3 TO 10 SPOTS (Click on the Numbered Balls) !!", MessageIcon::Critical, "");
        return;
    case PlayEngine::Refusal::BetOverCredit:
        svc_.messages.show("You Are Trying To Bet  " + std::to_string(engine.totalBet()) +
                               "\rCoins...But You Only Have  " + std::to_string(mod_.record.bank) +
                               "\rUse COINS Button To Insert More Credit",
                           MessageIcon::Critical, "");
        return;
    case PlayEngine::Refusal::NoSuchPlay:
    case PlayEngine::Refusal::OutOfTurn:
        return;
    case PlayEngine::Refusal::None:
        break;
    }

    ballplay->show();
    showGameButtons(false);
    goodluck->show();
    hideStopLines();
    payoutpanels();
    credit->setCaption(QString::number(mod_.record.bank));
    betpan->setCaption(QString::number(engine.totalBet()));

    writeFluteLefts(fluteLeft);
    fluteTop.assign(11, 0);
    for (int f = 1; f <= 10; ++f) fluteTop[f] = kEmptyFluteTop;
    for (int i = 1; i <= 60; ++i) {
        dropball[i]->hide();
        dropball[i]->setPicture(ImageList1[1], 1);
    }
    engine.draw(svc_.random);

    engine.runMainDraw(*this);
    ballflash.start();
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
    QRect painted;  // where the screen last showed the ball
    fallHeights(fluteTop[f], stepTwips, [&](int y, Pacer::Frame frame) {
        const bool paint = svc_.pacer.hold(stepMicros, frame);
        if (!b) return;
        b->show();
        b->moveTwips(fluteLeft[f], y);
        if (!paint) return;
        // No event runs during this fall, so the ball is painted here, once a
        // frame: where it was last shown and where it is now.
        ballplay->repaint(painted.united(b->geometry()));
        painted = b->geometry();
    });
}

void vostrel::showMiss(int f, PictureBox* b, PictureBox* marker, int pauseMillis) {
    if (b) b->hide();
    marker->moveTwips(fluteLeft[f], fluteTop[f]);
    marker->show();
    svc_.pacer.yield();
    svc_.pacer.pause(pauseMillis);
    marker->hide();
}

void vostrel::mainBall(int f, int n, BallKind kind) {
    const bool played = f <= engine.flutesPlayed();
    PictureBox* b = dropballAt(engine.nextDropBall());
    if (kind == BallKind::Wild) {
        if (b) b->setPicture(ImageList1[played ? 3 : 7], played ? 3 : 7);
        wildFall(f, b, mod_.record.reelSpeed, kMainStepMicros);
    } else {
        if (b) b->setPicture(ImageList1[played ? 1 : 6], played ? 1 : 6);
        numberedFall(f, b, n, mod_.record.reelSpeed, kMainStepMicros);
        if (kind == BallKind::Hit) playSound(Sound::SuspenseHit);
        if (kind == BallKind::Miss) showMiss(f, b, played ? nohitwhite : nohitblack, 100);
    }
    if (lands(kind)) fluteTop[f] = static_cast<std::int16_t>(fluteTop[f] - kBallHeight);
}

void vostrel::settleMainDraw() {
    const PlayEngine::MainDrawEnd end = engine.settleMainDraw(mod_.record);
    if (end == PlayEngine::MainDrawEnd::OutOfTurn) return;
    const bool offer = end == PlayEngine::MainDrawEnd::ExtraBallsOffered;
    if (offer) extraballs->show();
    if (engine.playWinnings() > 0) {
        winnings->setCaption(QString::number(engine.playWinnings()));
        playSound(Sound::Win);
    }
    if (!offer) {
        showGameButtons(true);
        goodluck->hide();
        credit->setCaption(QString::number(mod_.record.bank));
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
    if (engine.phase() != PlayEngine::Phase::ExtraOffered) return;
    writeFluteLefts(fluteLeft);
    extraballtimer.stop();
    extraballs->hide();
    extraback->hide();
    svc_.pacer.pause(2);
    engine.runExtraPhase(*this, mod_.record);
    playSound(Sound::ExtraPhaseEnd);
    credit->setCaption(QString::number(mod_.record.bank));
    winnings->setCaption(QString::number(engine.playWinnings()));
    ballflash.start();
    showGameButtons(true);
    goodluck->hide();
    saveSettledPlay();
}

void vostrel::extraTurn(int) {
    showLuckyBalls();
    svc_.pacer.yield();
}

void vostrel::missingSpot(int, int i) {
    playSound(Sound::MissingSpot);
    ball[i]->setPicture(ImageList1[4], 4);
    ball[i]->show();
    printOnBall(ball[i], engine.spotNumbers(i));
    svc_.pacer.yield();
    svc_.pacer.pause(400);
}

void vostrel::extraBallsBegin(int) { playSound(Sound::ExtraBalls, true); }

void vostrel::extraBall(int f, int n, BallKind kind) {
    PictureBox* b = dropballAt(engine.nextDropBall());
    if (kind == BallKind::Wild) {
        if (b) b->setPicture(ImageList1[3], 3);
        const int speed = mod_.record.reelSpeed;
        wildFall(f, b, speed, wildExtraStepMicros(fluteTop[f], speed));
    } else {
        if (b) {
            b->setPicture(ImageList1[4], 4);
            b->show();
        }
        numberedFall(f, b, n, 1, kExtraStepMicros);
    }
    if (kind == BallKind::Miss) {
        showMiss(f, b, nohit, 2);
        return;
    }
    playSound(Sound::ExtraHit);
    fluteTop[f] = static_cast<std::int16_t>(fluteTop[f] - kBallHeight);
}

void vostrel::ballflash_Timer() {
    if (winFlashTick < 32767) ++winFlashTick;  // ticks during a show pass count on, never wrap
    if (winFlashTick == 3) {
        for (int f = 1; f <= kFlutes; ++f)
            if (engine.fluteWins(f))
                for (int p = 1; p <= std::min(engine.fluteHits(f), 10); ++p)
                    if (PictureBox* b = dropballAt(engine.stackBall(f, p))) b->hide();
    } else if (winFlashTick == 6) {
        for (int f = 1; f <= kFlutes; ++f) {
            if (!engine.fluteWins(f)) continue;
            const int hits = std::min(engine.fluteHits(f), 10);
            for (int p = 1; p <= hits; ++p) {
                PictureBox* b = dropballAt(engine.stackBall(f, p));
                if (!b) continue;
                const int n = engine.stackNumber(f, p);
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

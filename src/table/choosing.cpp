// Everything the player does before PLAY, as the table shows it: the pay
// column, marking spots, AUTO SELECT, ERASE, the bet buttons and COINS. The
// engine keeps the ticket and decides; this shows what it decided.
#include <QEvent>
#include <QKeyEvent>

#include "artwork/colours.h"
#include "core/paytable.h"
#include "table/vostrel.h"

namespace vostrel {

void vostrel::payoutpanels() {
    for (int h = 2; h <= 10; ++h) {
        payPanelFor(h)->setCaption(QString());
        payPanelFor(h)->setForeColor(QColor(colours::kYellow));
    }
    const int spots = engine.spots();
    if (spots < kMinSpots || spots > kMaxSpots) return;
    stopLines()[static_cast<std::size_t>(stopLineOf(spots) - 2)]->show();
    const int lowest = lowestPayingCount(spots);
    if (spots >= 5) payPanelFor(lowest)->setForeColor(Qt::black);
    for (int h = lowest; h <= spots; ++h)
        payPanelFor(h)->setCaption(QString::number(prizeFor(spots, h, false, engine.betPerFlute())));
}

void vostrel::showLuckyBalls(int shownBefore) {
    for (int i = 1; i <= shownBefore; ++i) ball[i]->hide();
    for (int i = 1; i <= engine.spots(); ++i) {
        ball[i]->setPicture(ImageList1[1], 1);
        ball[i]->show();
        printOnBall(ball[i], engine.spotNumbers(i));
    }
}

void vostrel::a_Click(int n) {
    switch (engine.markOrUnmark(n, mod_.record.bank)) {
    case PlayEngine::Mark::Refused:
    case PlayEngine::Mark::Full:
        return;
    case PlayEngine::Mark::NoCredit:
        svc_.messages.show("YOU HAVE NO CREDIT...PLEASE INSERT SOME COINS\r CLICK ON COINS BUTTON",
                           MessageIcon::Critical, "");
        return;
    case PlayEngine::Mark::Unmarked:
        // Silently; the lucky balls show the spots left, in their marking order.
        a[n]->setPicture(ImageList1[1], 1);
        a[n]->setForeColor(Qt::black);
        printOnBall(a[n], n);
        showLuckyBalls(engine.spots() + 1);
        payoutpanels();
        return;
    case PlayEngine::Mark::Marked: {
        playSound(Sound::Mark);
        a[n]->setPicture(ImageList1[2], 2);
        a[n]->setForeColor(QColor(colours::kYellow));
        printOnBall(a[n], n);
        PictureBox* lucky = ball[static_cast<std::size_t>(engine.spots())];
        lucky->show();
        lucky->setPicture(ImageList1[1], 1);
        printOnBall(lucky, n);
        payoutpanels();
        return;
    }
    }
}

void vostrel::AUTOSELECT_Click() {
    if (engine.phase() != PlayEngine::Phase::Choosing) return;
    // Its yields repaint the board, but a click on the table meanwhile would
    // act on half-replaced picks: such clicks are dropped until it is done.
    const bool outerHold = holdTableInput_;
    holdTableInput_ = true;
    struct Release {
        bool& flag;
        bool old;
        ~Release() { flag = old; }
    } release{holdTableInput_, outerHold};

    playSound(Sound::Sweep);
    const int count = engine.autoSelectCount();
    for (int n = 1; n <= kBoardNumbers; ++n)
        for (int j = 1; j <= count; ++j)
            if (engine.spotNumbers(j) == n) {
                a[n]->setPicture(ImageList1[1], 1);
                svc_.pacer.yield();
                a[n]->setForeColor(Qt::black);
                printOnBall(a[n], n);
                svc_.pacer.yield();
            }
    if (!engine.autoSelect(svc_.random)) return;
    for (int i = 1; i <= engine.spots(); ++i) {
        const int n = engine.spotNumbers(i);
        a[n]->setPicture(ImageList1[2], 2);
        a[n]->setForeColor(QColor(colours::kYellow));
        printOnBall(a[n], n);
        ball[i]->show();
        ball[i]->setPicture(ImageList1[1], 1);
        printOnBall(ball[i], n);
    }
    svc_.pacer.yield();
    payoutpanels();
}

void vostrel::RUBBER_Click() {
    if (engine.phase() != PlayEngine::Phase::Choosing) return;
    playSound(Sound::Sweep);
    hideStopLines();
    for (int h = 2; h <= 10; ++h)
        payPanelFor(h)->setCaption(QString());  // colours stay until the pay column is next filled
    ballplay->hide();
    for (int n = 1; n <= kBoardNumbers; ++n)
        for (int j = 1; j <= kMaxSpots; ++j)
            if (engine.spotNumbers(j) == n) {
                a[n]->setPicture(ImageList1[1], 1);
                a[n]->setForeColor(Qt::black);
                printOnBall(a[n], n);
            }
    engine.erase();
    for (int j = 1; j <= kMaxSpots; ++j) ball[j]->hide();
}

void vostrel::btnBET_Click(int index) {
    if (index < 1 || index > static_cast<int>(kBets.size()) || !engine.setBet(kBets[index - 1])) return;
    coinsbet->setPicture(btnBET[index]->picture());
    payoutpanels();
    betpan->setCaption(engine.totalBet() < 1 ? QString() : QString::number(engine.totalBet()));
}

void vostrel::coinsin_Click() {
    if (engine.phase() != PlayEngine::Phase::Choosing) return;
    playSound(Sound::Coins);
    engine.insertCoins(mod_.record);
    credit->setCaption(QString::number(mod_.record.bank));
}

bool vostrel::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (holdTableInput_ && watched->isWidgetType() &&
            table->isAncestorOf(static_cast<QWidget*>(watched)))
            return true;
        break;
    default:
        break;
    }
    if (watched == coinsin && event->type() == QEvent::KeyPress) {
        // The keyboard inserts no coins: Tab and Shift+Tab still move the focus
        // on, no other key reaches the button.
        const auto* key = static_cast<QKeyEvent*>(event);
        return key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab;
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace vostrel

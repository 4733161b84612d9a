// Everything the player does before PLAY: the pay column, marking spots,
// AUTO SELECT, ERASE, the bet buttons and COINS.
#include <QEvent>
#include <QKeyEvent>

#include "table/paytable.h"
#include "table/predraw.h"
#include "table/vostrel.h"

namespace vostrel {

namespace {
const QColor kYellow(0xFF, 0xFF, 0x00);
}

void vostrel::payoutpanels() {
    for (int h = 2; h <= 10; ++h) {
        payPanelFor(h)->setCaption(QString());
        payPanelFor(h)->setForeColor(kYellow);
    }
    if (engine.spots < kMinSpots || engine.spots > kMaxSpots) return;
    engine.takeLineFromSpots();
    LineControl* const stops[6] = {nullptr, nullptr, stop2, stop3, stop4, stop5};
    stops[stopLineOf(engine.spots)]->show();
    const int lowest = lowestPayingCount(engine.spots);
    if (engine.spots >= 5) payPanelFor(lowest)->setForeColor(Qt::black);
    for (int h = lowest; h <= engine.spots; ++h)
        payPanelFor(h)->setCaption(
            QString::number(std::int32_t{engine.betPerFlute} * *multiplier(engine.spots, h)));
}

void vostrel::a_Click(int n) {
    if (n < 1 || n > 80) return;
    if (mod_.record.bank <= 0) {
        svc_.messages.show("YOU HAVE NO CREDIT...PLEASE INSERT SOME COINS\r CLICK ON COINS BUTTON",
                           MessageIcon::Critical, "");
        return;
    }
    if (isMarked[n] == 1) {
        // Unmark, silently; the remaining picks keep their marking order.
        a[n]->setPicture(ImageList1[1], 1);
        a[n]->setForeColor(Qt::black);
        printOnBall(a[n], n);
        for (int i = 1; i <= engine.spots; ++i) ball[i]->hide();
        for (int i = 1; i <= engine.spots; ++i)
            if (engine.spotNumbers[i] == n) engine.spotNumbers[i] = 0;
        int kept = 0;
        for (int i = 1; i <= engine.spots; ++i)
            if (engine.spotNumbers[i] != 0) engine.spotNumbers[++kept] = engine.spotNumbers[i];
        --engine.spots;
        for (int i = 1; i <= engine.spots; ++i) {
            ball[i]->setPicture(ImageList1[1], 1);
            ball[i]->show();
            printOnBall(ball[i], engine.spotNumbers[i]);
        }
        isMarked[n] = 0;
        payoutpanels();
        return;
    }
    if (engine.spots >= 10) return;  // an eleventh mark is ignored
    playSound(Sound::Mark);
    isMarked[n] = 1;
    ++engine.spots;
    engine.spotNumbers[engine.spots] = static_cast<std::int16_t>(n);
    a[n]->setPicture(ImageList1[2], 2);
    a[n]->setForeColor(kYellow);
    printOnBall(a[n], n);
    ball[engine.spots]->show();
    ball[engine.spots]->setPicture(ImageList1[1], 1);
    printOnBall(ball[engine.spots], n);
    payoutpanels();
}

void vostrel::AUTOSELECT_Click() {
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
    if (engine.spots < kMinSpots) engine.spots = 10;
    const int count = engine.spots;
    for (int n = 1; n <= 80; ++n) isMarked[n] = 0;
    for (int n = 1; n <= 80; ++n)
        for (int j = 1; j <= count; ++j)
            if (engine.spotNumbers[j] == n) {
                a[n]->setPicture(ImageList1[1], 1);
                svc_.pacer.yield();
                a[n]->setForeColor(Qt::black);
                printOnBall(a[n], n);
                svc_.pacer.yield();
            }
    drawSpots(count, svc_.random, engine.spotNumbers);
    for (int i = 1; i <= count; ++i) {
        const int n = engine.spotNumbers[i];
        a[n]->setPicture(ImageList1[2], 2);
        a[n]->setForeColor(kYellow);
        printOnBall(a[n], n);
        isMarked[n] = 1;
        ball[i]->show();
        ball[i]->setPicture(ImageList1[1], 1);
        printOnBall(ball[i], n);
    }
    svc_.pacer.yield();
    payoutpanels();
}

void vostrel::RUBBER_Click() {
    playSound(Sound::Sweep);
    for (LineControl* l : {stop2, stop3, stop4, stop5}) l->hide();
    for (int h = 2; h <= 10; ++h)
        payPanelFor(h)->setCaption(QString());  // colours stay until the pay column is next filled
    ballplay->hide();
    for (int n = 1; n <= 80; ++n)
        for (int j = 1; j <= 10; ++j)
            if (engine.spotNumbers[j] == n) {
                a[n]->setPicture(ImageList1[1], 1);
                a[n]->setForeColor(Qt::black);
                printOnBall(a[n], n);
            }
    engine.spots = 0;
    for (int j = 1; j <= 10; ++j) {
        ball[j]->hide();
        engine.spotNumbers[j] = 0;
    }
    for (int n = 1; n <= 80; ++n) isMarked[n] = 0;
}

void vostrel::btnBET_Click(int index) {
    static const std::int16_t bets[5] = {0, 1, 2, 5, 10};
    if (index < 1 || index > 4) return;
    engine.setBet(bets[index]);
    coinsbet->setPicture(btnBET[index]->picture());
    payoutpanels();
    betpan->setCaption(engine.totalBet < 1 ? QString() : QString::number(engine.totalBet));
}

void vostrel::coinsin_Click() {
    if (mod_.gameInProgress == 1) return;
    playSound(Sound::Coins);
    addChecked(mod_.record.bank, 5);
    addChecked(mod_.record.amountInvested, 5);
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

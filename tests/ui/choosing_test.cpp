/*
 * Qt Test checks, through the Table fixture, of how a player chooses numbers and bets on the main
 * window. They cover marking and unmarking board numbers, the lucky balls, the pay column and stop
 * lines, automatic selection, erasing, the bet buttons and coin insertion. Most tests give the
 * player a positive bank first, because a board click with no credit is refused with a message
 * box. Sounds, message boxes, random values and the yield hook come from the fixture. Tests read
 * them back (sound ids, box text, reseed count) or script them (next draw, random sequence,
 * onYield).
 */
#include <QtTest>

#include "printednumber.h"
#include "tablefixture.h"

using namespace vostrel;
using vostrel::test::Table;

namespace {
// Ink of pay captions outside the black row, and of the number on a marked board ball.
const QColor kYellow(0xFF, 0xFF, 0);

// Counting down from 10 makes the list order match the captions column of payColumn_data.
QStringList column(vostrel::vostrel& w) {  // captions from 10 hits down to 2
    QStringList c;
    for (int h = 10; h >= 2; --h) c << w.payPanelFor(h)->caption();
    return c;
}
// One entry per stop line, true when shown; tests expect four, for stops at 2 to 5 hits, so stop n
// sits at index n - 2.
QList<bool> stopLines(vostrel::vostrel& w) {
    QList<bool> shown;
    for (const LineControl* l : w.stopLines()) shown << !l->isHidden();
    return shown;
}
// Hidden balls are skipped, so the list has one number per lucky ball currently shown.
QList<int> lucky(vostrel::vostrel& w) {  // numbers on the visible lucky balls, lowest first
    QList<int> n;
    for (int i = 1; i <= 10; ++i)
        if (!w.ball[i]->isHidden()) n << test::numberShown(w.ball[i], Qt::black);
    return n;
}
}  // namespace

class ChoosingTest : public QObject {
    Q_OBJECT

private slots:
    // blackRow names the hit count whose caption is black, 0 for none. stop is the hit count whose
    // stop line alone is shown.
    void payColumn_data() {
        QTest::addColumn<int>("spots");
        QTest::addColumn<int>("bet");
        QTest::addColumn<QStringList>("captions");  // 10 hits down to 2
        QTest::addColumn<int>("blackRow");          // 0: none
        QTest::addColumn<int>("stop");
        QTest::newRow("10 at 10") << 10 << 10
            << QStringList{"100000", "12000", "1500", "480", "120", "50", "", "", ""} << 5 << 5;
        QTest::newRow("3 at 1") << 3 << 1 << QStringList{"", "", "", "", "", "", "", "15", "3"} << 0 << 2;
        QTest::newRow("4 at 5") << 4 << 5 << QStringList{"", "", "", "", "", "", "340", "40", ""} << 0 << 3;
        QTest::newRow("5 at 2") << 5 << 2 << QStringList{"", "", "", "", "", "200", "36", "6", ""} << 3 << 3;
        QTest::newRow("9 at 10") << 9 << 10
            << QStringList{"", "50000", "5000", "1000", "300", "80", "", "", ""} << 5 << 5;
    }
    void payColumn() {
        QFETCH(int, spots);
        QFETCH(int, bet);
        QFETCH(int, blackRow);
        QFETCH(int, stop);
        Table t;
        t.mark(test::upTo(spots));
        // Marking showed a stop line for every count on the way; a PLAY hides
        // them all before the pay column shows its own.
        t.w->hideStopLines();
        // Maps the bet amounts 1, 2 and 5 to bet buttons 1, 2 and 3, and anything else, here 10,
        // to button 4. For example, the row "4 at 5" presses button 3.
        t.w->btnBET_Click(bet == 1 ? 1 : bet == 2 ? 2 : bet == 5 ? 3 : 4);
        QTEST(column(*t.w), "captions");
        for (int h = 2; h <= 10; ++h)
            QCOMPARE(t.w->payPanelFor(h)->foreColor(), h == blackRow ? QColor(Qt::black) : kYellow);
        // Only the stop line for the expected hit count is shown. For example, stop 5 gives
        // {false, false, false, true}.
        QList<bool> expected{false, false, false, false};
        expected[stop - 2] = true;
        QCOMPARE(stopLines(*t.w), expected);
    }

    void payColumnEmptiesBelowThreeSpotsAndKeepsTheLine() {
        Table t;
        // A positive bank, since marking with no credit is refused.
        t.mod.record.bank = 10;
        for (int n : {4, 9, 17}) t.w->a_Click(n);
        // Unmarking 9 leaves two spots, fewer than the three any pay column needs, so all nine
        // captions clear.
        t.w->a_Click(9);
        QCOMPARE(column(*t.w), QStringList(9, QString()));
        QVERIFY(!t.w->stop2->isHidden());  // left set on the hidden flute board
    }

    void markingAndUnmarking() {
        Table t;
        t.mod.record.bank = 5;
        for (int n : {5, 12, 40}) t.w->a_Click(n);
        // Sound 104 plays at start-up, then each mark plays 108.
        QCOMPARE(t.soundIds(), (std::vector<int>{104, 108, 108, 108}));
        // Picture 2 is the marked ball and picture 1 the plain one, as checked after unmarking
        // below.
        QCOMPARE(t.w->a[12]->pictureIndex(), 2);
        QCOMPARE(test::numberShown(t.w->a[12], kYellow), 12);
        QCOMPARE(lucky(*t.w), (QList<int>{5, 12, 40}));
        t.w->a_Click(5);
        QCOMPARE(t.sound.calls.size(), 4u);  // unmarking is silent
        QCOMPARE(int(t.w->engine.spots()), 2);
        QCOMPARE(lucky(*t.w), (QList<int>{12, 40}));
        // Removing 5 moves the later picks up one slot, so lucky ball 1 now prints 12.
        QVERIFY(test::PrintReader(t.w->ball[1]).shows(" 12", Qt::black, QPoint(50, 135)));
        QVERIFY(t.w->ball[3]->isHidden());
        QCOMPARE(t.w->a[5]->pictureIndex(), 1);
        QCOMPARE(test::numberShown(t.w->a[5], Qt::black), 5);
        QCOMPARE(int(t.w->engine.isSpot(5)), 0);
        QCOMPARE(t.w->engine.spotNumbers(1), std::int16_t{12});
    }

    // Lucky balls follow the order of marking, not numeric order: marking 30 then 7 shows 30
    // first.
    void luckyBallsKeepMarkingOrder() {
        Table t;
        t.mod.record.bank = 5;
        for (int n : {15, 3, 8}) t.w->a_Click(n);
        t.w->a_Click(15);
        QCOMPARE(lucky(*t.w), (QList<int>{3, 8}));
        QVERIFY(test::PrintReader(t.w->ball[1]).shows(" 3", Qt::black, QPoint(125, 135)));
        Table u;
        u.mod.record.bank = 5;
        u.w->a_Click(30);
        u.w->a_Click(7);
        QCOMPARE(lucky(*u.w), (QList<int>{30, 7}));
    }

    void eleventhMarkIsIgnored() {
        Table t;
        t.mod.record.bank = 5;
        for (int n = 1; n <= 11; ++n) t.w->a_Click(n);
        QCOMPARE(int(t.w->engine.spots()), 10);
        QCOMPARE(int(t.w->engine.isSpot(11)), 0);
        // The eleventh click plays no sound and marks nothing, while unmarking at ten spots still
        // works.
        QCOMPARE(t.sound.calls.size(), 11u);  // start-up and ten marks
        t.w->a_Click(4);
        QCOMPARE(int(t.w->engine.spots()), 9);
    }

    void noCreditRefusesEveryClick_data() {
        QTest::addColumn<int>("bank");
        QTest::newRow("0") << 0;
        // A negative bank counts as no credit just as zero does.
        QTest::newRow("-20") << -20;
    }
    void noCreditRefusesEveryClick() {
        QFETCH(int, bank);
        Table t;
        t.mod.record.bank = 5;
        t.w->a_Click(20);
        t.mod.record.bank = bank;
        const auto sounds = t.sound.calls.size();
        // Both clicks are refused with a box of their own, whether they would unmark 20 or mark
        // 21. 20 therefore stays marked and no sound plays.
        t.w->a_Click(20);
        t.w->a_Click(21);
        QCOMPARE(t.messages.boxes.size(), 2u);
        QCOMPARE(QString::fromStdString(t.messages.boxes[0].text),
                 QString("YOU HAVE NO CREDIT...PLEASE INSERT SOME COINS\r CLICK ON COINS BUTTON"));
        QCOMPARE(t.messages.boxes[0].icon, MessageIcon::Critical);
        QCOMPARE(QString::fromStdString(t.messages.boxes[0].title), QString());
        QCOMPARE(t.sound.calls.size(), sounds);
        QCOMPARE(int(t.w->engine.isSpot(20)), 1);
        QCOMPARE(int(t.w->engine.isSpot(21)), 0);
        QCOMPARE(int(t.w->engine.spots()), 1);
    }

    // u is the value the scripted random source returns. With no marks or two marks, ten numbers
    // are picked. With four marks, four are picked. Earlier marks are dropped unless drawn again.
    void autoSelectDrawsDistinctNumbersInDrawnOrder_data() {
        QTest::addColumn<QList<int>>("marked");
        QTest::addColumn<double>("u");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("none, always 0") << QList<int>{} << 0.0
                                        << QList<int>{1, 80, 79, 78, 77, 76, 75, 74, 73, 72};
        QTest::newRow("two, always 0") << QList<int>{50, 60} << 0.0
                                       << QList<int>{1, 80, 79, 78, 77, 76, 75, 74, 73, 72};
        QTest::newRow("four, nearly 1") << QList<int>{1, 2, 3, 80} << 0.999999 << QList<int>{80, 79, 78, 77};
    }
    void autoSelectDrawsDistinctNumbersInDrawnOrder() {
        QFETCH(QList<int>, marked);
        QFETCH(double, u);
        QFETCH(QList<int>, expected);
        Table t;
        t.random = ScriptedRandom({u});
        t.mod.record.bank = 5;
        for (int n : marked) t.w->a_Click(n);
        t.sound.calls.clear();
        // With the bank at zero, AUTOSELECT still runs: unlike a board click, it asks for no
        // credit.
        t.mod.record.bank = 0;  // asks for no credit
        t.w->AUTOSELECT_Click();
        QCOMPARE(t.soundIds(), std::vector<int>{102});
        QCOMPARE(lucky(*t.w), expected);
        QCOMPARE(int(t.w->engine.spots()), int(expected.size()));
        int markedCount = 0;
        for (int n = 1; n <= 80; ++n) markedCount += t.w->engine.isSpot(n);
        QCOMPARE(markedCount, int(expected.size()));
        for (int n : expected) QCOMPARE(t.w->a[n]->pictureIndex(), 2);
        for (int n : marked)
            if (!expected.contains(n)) QCOMPARE(t.w->a[n]->pictureIndex(), 1);
        // The random source is reseeded once per AUTOSELECT click.
        QCOMPARE(t.random.reseeds, 1);
        // The pay column is refilled for the new count of picks.
        QVERIFY(!t.w->payPanelFor(5)->caption().isEmpty() || !t.w->payPanelFor(3)->caption().isEmpty());
    }

    // No coins are inserted here. The eight scripted values, extreme ones included, must give ten
    // distinct, marked numbers in 1..80 on each of twenty rounds.
    void autoSelectWithAnyRandomValuesStaysValid() {
        Table t;
        t.random = ScriptedRandom({0.3, 0.99, 0.0, 0.5, 0.999999, 0.1, 0.7, 0.25});
        for (int round = 0; round < 20; ++round) {
            t.w->AUTOSELECT_Click();
            QSet<int> seen;
            for (int i = 1; i <= t.w->engine.spots(); ++i) {
                const int n = t.w->engine.spotNumbers(i);
                QVERIFY(n >= 1 && n <= 80);
                QVERIFY(!seen.contains(n));
                seen.insert(n);
                QCOMPARE(int(t.w->engine.isSpot(n)), 1);
            }
            QCOMPARE(int(t.w->engine.spots()), 10);
        }
    }

    void autoSelectDropsTableClicksWhileItYields() {
        Table t;
        t.mod.record.bank = 50;
        for (int n : {10, 20, 30}) t.w->a_Click(n);
        bool clicked = false;
        // AUTOSELECT yields while it works. Clicks on a board number and on RUBBER during the
        // first yield are dropped. clicked stops the hook from clicking again on later yields.
        t.pacer.onYield = [&] {
            if (clicked) return;
            clicked = true;
            QTest::mouseClick(t.w->a[55], Qt::LeftButton);
            QTest::mouseClick(t.w->RUBBER, Qt::LeftButton);
        };
        t.w->AUTOSELECT_Click();
        QVERIFY(clicked);
        // The three earlier marks are replaced by picks from the automatic draw, whose count
        // follows those three, so neither dropped click changed anything.
        QCOMPARE(int(t.w->engine.spots()), 3);
        int markedCount = 0;
        for (int n = 1; n <= 80; ++n) markedCount += t.w->engine.isSpot(n);
        QCOMPARE(markedCount, 3);
        // With the hook removed, the next RUBBER click is handled and clears all spots.
        t.pacer.onYield = nullptr;
        QTest::mouseClick(t.w->RUBBER, Qt::LeftButton);  // afterwards clicks count again
        QCOMPARE(int(t.w->engine.spots()), 0);
    }

    void eraseClearsPicksAndColumn() {
        Table t;
        t.mod.record.bank = 5;
        for (int n : {1, 2, 3, 4, 5, 6, 7}) t.w->a_Click(n);
        t.w->ballplay->show();
        t.sound.calls.clear();
        t.w->RUBBER_Click();
        // Erasing plays sound 102 and hides the play board.
        QCOMPARE(t.soundIds(), std::vector<int>{102});
        QVERIFY(t.w->ballplay->isHidden());
        QCOMPARE(int(t.w->engine.spots()), 0);
        QCOMPARE(lucky(*t.w), QList<int>{});
        QCOMPARE(column(*t.w), QStringList(9, QString()));
        QCOMPARE(stopLines(*t.w), (QList<bool>{false, false, false, false}));
        QCOMPARE(t.w->payPanelFor(4)->foreColor(), QColor(Qt::black));  // the 4-hit row keeps its colour
        for (int n = 1; n <= 7; ++n) {
            QCOMPARE(t.w->a[n]->pictureIndex(), 1);
            QCOMPARE(test::numberShown(t.w->a[n], Qt::black), n);
            QCOMPARE(int(t.w->engine.isSpot(n)), 0);
            // Erasing also zeroes each pick slot, so a later mark starts again at lucky ball 1.
            QCOMPARE(int(t.w->engine.spotNumbers(n)), 0);
        }
        t.w->a_Click(9);
        QCOMPARE(lucky(*t.w), QList<int>{9});
    }

    void betButtons() {
        Table t;
        t.w->btnBET_Click(3);
        // Button 3 sets a bet of 5 per flute, and the coin picture copies that button's picture.
        QCOMPARE(int(t.w->engine.betPerFlute()), 5);
        QCOMPARE(t.w->coinsbet->picture().toImage(), t.w->btnBET[3]->picture().toImage());
        QCOMPARE(t.w->betpan->caption(), QString());  // no play yet
        // The refused play still records five flutes as played. So button 4, at 10 per flute,
        // shows 10 × 5 = 50 on the bet panel.
        t.w->PLAY_Click(5);  // refused for want of spots, but five flutes were played last
        QCOMPARE(int(t.w->engine.flutesPlayed()), 5);
        t.w->btnBET_Click(4);
        QCOMPARE(t.w->betpan->caption(), QString("50"));
        t.mark({1, 2, 3, 4, 5, 6, 7, 8});
        t.w->btnBET_Click(1);
        QCOMPARE(t.w->payPanelFor(10)->caption(), QString());
        QCOMPARE(t.w->payPanelFor(8)->caption(), QString("3000"));
        QVERIFY(!t.w->stop5->isHidden());
    }

    void coins() {
        Table t;
        t.w->coinsin_Click();
        QCOMPARE(t.w->credit->caption(), QString("5"));
        QCOMPARE(t.mod.record.amountInvested, 5);
        // Start-up sound 104, then 103 for the coins.
        QCOMPARE(t.soundIds(), (std::vector<int>{104, 103}));
        // While a play is on, its extra balls offered, COINS takes nothing and says nothing.
        t.mark({1, 2, 3, 4, 5}, 100);
        t.drawNext({test::flute({1, 2, 3, 4}, {70, 71, 72})});
        t.w->PLAY_Click(1);
        QVERIFY(t.w->engine.gameInProgress());
        const PlayerRecord during = t.mod.record;
        const std::size_t sounds = t.sound.calls.size();
        t.w->coinsin_Click();
        QCOMPARE(t.mod.record, during);
        QCOMPARE(t.sound.calls.size(), sounds);
        t.w->extraballs_Click();
        // After the extra balls are taken, COINS runs again. Adding 5 to a bank this near the
        // 32-bit maximum would overflow, so the bank is left alone while the invested total still
        // rises from 5 to 10.
        t.mod.record.bank = std::numeric_limits<std::int32_t>::max() - 2;
        t.w->coinsin_Click();  // would wrap: skipped, the rest still runs
        QCOMPARE(t.mod.record.bank, std::numeric_limits<std::int32_t>::max() - 2);
        QCOMPARE(t.mod.record.amountInvested, 10);
        // A key press on the coins control inserts nothing.
        QTest::keyClick(t.w->coinsin, Qt::Key_5);
        QCOMPARE(t.mod.record.amountInvested, 10);
    }

    // The keyboard inserts no coins, but Tab and Shift+Tab still move on.
    void keysOnCoins() {
        Table t;
        // The window must be active for setFocus and the key clicks to reach the coins control.
        t.w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(t.w.get()));
        for (Qt::Key key : {Qt::Key_5, Qt::Key_Space, Qt::Key_Return, Qt::Key_C}) {
            t.w->coinsin->setFocus();
            QTest::keyClick(t.w->coinsin, key);
            QCOMPARE(t.w->focusWidget(), t.w->coinsin);
        }
        QCOMPARE(t.mod.record.amountInvested, 0);
        QCOMPARE(t.sound.calls.size(), 1u);  // the start-up sound only
        for (auto [key, modifiers] : {std::pair{Qt::Key_Tab, Qt::NoModifier},
                                      std::pair{Qt::Key_Backtab, Qt::ShiftModifier}}) {
            t.w->coinsin->setFocus();
            QTest::keyClick(t.w->coinsin, key, modifiers);
            QVERIFY(t.w->focusWidget() != t.w->coinsin);
            QVERIFY(t.w->table->isAncestorOf(t.w->focusWidget()));
        }
        QCOMPARE(t.mod.record.amountInvested, 0);
    }

    // The same choices made by real mouse clicks on the shown window. One coins click gives a bank
    // of 5. Four marks at bet button 2 (a bet of 2) show 136 for four hits.
    void clickingThroughTheRealWindow() {
        Table t;
        QVERIFY(QTest::qWaitForWindowExposed(t.w.get()));
        QTest::mouseClick(t.w->coinsin, Qt::LeftButton);
        for (int n : {7, 14, 21, 28}) QTest::mouseClick(t.w->a[n], Qt::LeftButton);
        QCOMPARE(lucky(*t.w), (QList<int>{7, 14, 21, 28}));
        QTest::mouseClick(t.w->btnBET[2], Qt::LeftButton);
        QCOMPARE(t.w->payPanelFor(4)->caption(), QString("136"));
        QTest::mouseClick(t.w->ball[1], Qt::LeftButton);  // lucky balls take no clicks
        QCOMPARE(int(t.w->engine.spots()), 4);
        // With four spots marked, AUTOSELECT keeps the count at four.
        QTest::mouseClick(t.w->AUTOSELECT, Qt::LeftButton);
        QCOMPARE(int(t.w->engine.spots()), 4);
        QTest::mouseClick(t.w->RUBBER, Qt::LeftButton);
        QCOMPARE(int(t.w->engine.spots()), 0);
        // Marking, betting, auto-selecting and erasing spend nothing from the bank.
        QCOMPARE(t.mod.record.bank, 5);
    }
};

QTEST_MAIN(ChoosingTest)
#include "choosing_test.moc"

// The pace of the falls, read from the durations the play asks of the pacer:
// what a step costs at each reel speed, how often a fall reaches the screen,
// and that the WILD ball, which takes no input on its way, is painted at every
// step.
#include <QtTest>
#include <climits>

#include "tablefixture.h"

using namespace vostrel;
using vostrel::test::flute;
using vostrel::test::Table;
using vostrel::test::upTo;
using Kind = RecordingPacer::Kind;

namespace {

// Every reel speed a record can hold: the options' values, what start-up makes
// of 0 and below (kept as stored when set later), and hand-edited oddities.
const int kSpeeds[] = {32767, 5000, 60, 30, 10, 7, 4, 2, 1, 0, -5};

// The steps of each numbered fall, split where a ball starts again from the
// top. The falling ball is always the one `nextDropBall` names.
struct FallLog {
    std::vector<std::vector<RecordingPacer::Call>> falls;
    int lastY = INT_MAX;

    void watch(Table& t) {
        t.pacer.onYield = [this, &t] {
            const RecordingPacer::Call& c = t.pacer.calls.back();
            if (c.kind != Kind::Step) return;
            const int y = t.w->dropball[t.w->engine.nextDropBall()]->y();
            if (y < lastY) falls.emplace_back();
            lastY = y;
            falls.back().push_back(c);
        };
    }
    static long long micros(const std::vector<RecordingPacer::Call>& fall) {
        long long sum = 0;
        for (const auto& c : fall) sum += c.amount;
        return sum;
    }
};

// Counts the paint events of the falling balls.
struct PaintCounter : QObject {
    std::map<QObject*, int> paints;
    explicit PaintCounter(vostrel::vostrel& w) {
        for (int i = 1; i <= 60; ++i) w.dropball[i]->installEventFilter(this);
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints[o];
        return false;
    }
};

// Ten spots; flute 1 hits six in the main draw (its sixth ball lands when the
// flute is already in suspense, so misses fall too), then takes the extra
// balls `extra`.
void playToTheOffer(Table& t, int speed, std::vector<int> extra) {
    t.mark({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    t.mod.record.reelSpeed = std::int16_t(speed);
    t.drawNext({flute({1, 2, 3, 4, 40, 5, 41, 6}, extra)});
}

}  // namespace

class PacingTest : public QObject {
    Q_OBJECT

private slots:
    void everyFallIsSeenAndSlowerSpeedsAreNeverFaster() {
        long long previousEmptyFlute = 0;
        for (int speed : kSpeeds) {
            Table t;
            playToTheOffer(t, speed, {7, 70, 71});
            FallLog main;
            main.watch(t);
            t.w->PLAY_Click(1);
            QVERIFY(t.w->engine.gameInProgress());
            const auto mainCalls = t.pacer.calls;
            t.forgetPacing();
            FallLog extra;
            extra.watch(t);
            t.w->extraballs_Click();

            // Six hits, and fourteen misses once the flute reached suspense mode
            // at four hits; then three extra balls.
            QCOMPARE(int(main.falls.size()), 20);
            QCOMPARE(int(extra.falls.size()), 3);
            for (const auto* log : {&main, &extra})
                for (const auto& fall : log->falls) {
                    // Drawn at least at its start and where it comes to rest.
                    QVERIFY2(fall.size() >= 2, qPrintable(QString("speed %1").arg(speed)));
                    QCOMPARE(fall.front().frame, Pacer::Frame::Now);
                    QCOMPARE(fall.back().frame, Pacer::Frame::Now);
                }

            // A main-draw step never outlasts an extra-ball step, and per twip the
            // extra ball is the slower one.
            int longestMain = 0, shortestExtra = INT_MAX;
            for (const auto& c : mainCalls)
                if (c.kind == Kind::Step) longestMain = std::max(longestMain, c.amount);
            for (const auto& c : t.pacer.calls)
                if (c.kind == Kind::Step) shortestExtra = std::min(shortestExtra, c.amount);
            QVERIFY(longestMain > 0);
            QVERIFY2(longestMain <= shortestExtra, qPrintable(QString("speed %1").arg(speed)));
            QVERIFY(double(longestMain) / std::max(1, speed) < shortestExtra);
            // An extra ball creeps down an empty flute (6001 steps) in about 1 to 1.5 s.
            QVERIFY(shortestExtra * 6001LL >= 1'000'000 && shortestExtra * 6001LL <= 1'550'000);

            // The first ball fell into an empty flute: its fall never gets
            // shorter as the speed drops.
            const long long emptyFlute = FallLog::micros(main.falls.front());
            QVERIFY2(emptyFlute >= previousEmptyFlute, qPrintable(QString("speed %1").arg(speed)));
            previousEmptyFlute = emptyFlute;
        }
        // At speed 1 the new player still sees a play end in reasonable time.
        QVERIFY(previousEmptyFlute <= 1'500'000);
    }

    // A WILD ball falls without events, so the window paints it itself: at its
    // first and last step and whenever the pacer says a frame is due, never
    // more often (a paint per step made the fall several times slower than asked).
    void wildBallsArePaintedOnceAFrameWithoutEvents_data() {
        QTest::addColumn<bool>("extra");  // among the extra balls, else in the main draw
        QTest::addColumn<int>("speed");
        for (bool extra : {false, true})
            for (int speed : {1, 2, 4, 60, 32767, -5})
                QTest::newRow(qPrintable(QString("%1 at speed %2").arg(extra ? "extra" : "main").arg(speed)))
                    << extra << speed;
    }
    void wildBallsArePaintedOnceAFrameWithoutEvents() {
        QFETCH(bool, extra);
        QFETCH(int, speed);
        Table t;
        QVERIFY(QTest::qWaitForWindowExposed(t.w.get()));  // a window that is not on screen paints nothing
        if (extra) {
            playToTheOffer(t, speed, {81, 7, 70});
            t.w->PLAY_Click(1);
            t.forgetPacing();
        } else {
            t.mark({1, 2, 3});
            t.mod.record.reelSpeed = std::int16_t(speed);
            t.drawNext({{1, 81}});
        }
        PaintCounter counter(*t.w);
        PictureBox* wild = nullptr;
        int yieldsAtFirstHold = 0, holdsAfterEvents = 0;
        QList<int> paintsAtHold;  // the WILD's paints so far, at each held step
        t.pacer.onHold = [&] {
            if (!wild) {
                wild = t.w->dropball[t.w->engine.nextDropBall()];
                yieldsAtFirstHold = t.pacer.yields;
            }
            if (t.pacer.yields != yieldsAtFirstHold) ++holdsAfterEvents;
            paintsAtHold << counter.paints[wild];
        };
        int wildStackedAtYield = -1;
        t.pacer.onYield = [&] {
            if (wild && wildStackedAtYield < 0) wildStackedAtYield = t.w->engine.fluteWild(1);
        };
        if (extra)
            t.w->extraballs_Click();
        else
            t.w->PLAY_Click(1);

        QVERIFY(wild);
        QCOMPARE(wild->pictureIndex(), 3);
        QList<RecordingPacer::Call> holds;
        for (const auto& c : t.pacer.calls)
            if (c.kind == Kind::Hold) holds << c;
        QVERIFY(holds.size() >= 2);
        QCOMPARE(holds.size(), paintsAtHold.size());
        QCOMPARE(holds.front().frame, Pacer::Frame::Now);
        QCOMPARE(holds.back().frame, Pacer::Frame::Now);
        paintsAtHold << counter.paints[wild];  // and after the last
        int painted = 0;
        for (int i = 0; i < holds.size(); ++i) {
            // Painted between this held step and the next exactly when the pacer asked.
            QCOMPARE(paintsAtHold[i + 1] > paintsAtHold[i], holds[i].paint);
            painted += holds[i].paint;
        }
        long long heldMicros = 0;
        for (const auto& c : holds) heldMicros += c.amount;
        QVERIFY(painted <= heldMicros / Pacer::kFrameMicros + 2);
        // No event ran until the WILD had landed.
        QCOMPARE(holdsAfterEvents, 0);
        QCOMPARE(wildStackedAtYield, 1);

        long long wildMicros = 0;
        int numberedStep = 0;  // of the numbered balls that fell beside it
        for (const auto& c : t.pacer.calls) {
            if (c.kind == Kind::Hold) wildMicros += c.amount;
            if (c.kind == Kind::Step) numberedStep = c.amount;
        }
        if (extra) {
            // No slower than a numbered extra ball down the same flute (it lands
            // on six balls, at 2640 twips), stepping one twip at a time.
            QVERIFY(wildMicros <= (2640 - 240 + 1) * static_cast<long long>(numberedStep));
            QCOMPARE(t.w->dropball[t.w->engine.stackBall(1, 7)], wild);
        } else {
            // It steps like a numbered ball of the main draw.
            QCOMPARE(t.w->dropball[t.w->engine.stackBall(1, 2)], wild);
            for (const auto& c : t.pacer.calls)
                if (c.kind == Kind::Hold) QCOMPARE(c.amount, numberedStep);
        }
    }

    void exitDuringAPlayKeepsCoinsInsertedWhileItStarted() {
        Table t;
        t.mark({1, 2, 3}, 50);
        t.drawNext({{1, 2, 3}});
        int yields = 0;
        t.pacer.onYield = [&] {
            ++yields;
            if (yields == 1) t.w->coinsin_Click();  // the click's first yield, before the play counts
            if (yields == 40) t.w->mnuexit_Click();
        };
        QVERIFY_THROWS_EXCEPTION(ProgramEnded, t.w->PLAY_Click(10));
        QCOMPARE(t.store.get("player1", "bank"), std::optional<std::string>("55"));
        QCOMPARE(t.store.get("player1", "amountinvested"), std::optional<std::string>("5"));
        QCOMPARE(t.store.get("player1", "games"), std::optional<std::string>("0"));
    }
};

QTEST_MAIN(PacingTest)
#include "pacing_test.moc"

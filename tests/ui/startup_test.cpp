/*
 * Qt Test cases that check the keno window's start-up, layout, drawing and exit against the
 * service doubles held by Table. Each case builds its own Table, whose constructor runs Form_Load
 * unless told not to, and then reads the widgets, the recorded sound calls and the settings
 * store's map. A data-driven case pairs a _data slot, which adds named columns and rows, with a
 * slot of the same name that fetches those columns; QTEST compares a value with the current row's
 * column of that name. The exit cases expect a ProgramEnded exception from the program-end double,
 * so the test process goes on running after each one.
 */
#include <QtTest>

#include <QMenuBar>

#include "core/records.h"
#include "printednumber.h"
#include "tablefixture.h"

using namespace vostrel;
using vostrel::test::Table;

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    // Each row is the player1 section as stored before start-up and what the window shows after
    // it. A null QString means the key is absent, which differs from an empty value.
    void storedRecordShapesTheOpening_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("bank");
        QTest::addColumn<QString>("speed");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("credit");
        QTest::addColumn<int>("reelSpeed");
        // With no stored record the caption ends in the padding alone, the credit reads 0 and the
        // reel speed is 1.
        QTest::newRow("vacant") << QString() << QString() << QString()
                                << "Current Player       " << "0" << 1;
        // Speeds of -5 and 0 both load as 1, while 30 and 60 load unchanged.
        QTest::newRow("speed -5") << "Ann" << "40" << "-5" << "Current Player       Ann" << "40" << 1;
        QTest::newRow("speed 0") << "Ann" << "40" << "0" << "Current Player       Ann" << "40" << 1;
        QTest::newRow("speed 30") << "Ann" << "40" << "30" << "Current Player       Ann" << "40" << 30;
        QTest::newRow("lower case") << "joe & co" << "-20" << "60" << "Current Player       joe & co"
                                    << "-20" << 60;
        // A bank that is not a number, such as "abc", shows as a credit of 0.
        QTest::newRow("bank abc") << "Bo" << "abc" << "2" << "Current Player       Bo" << "0" << 2;
    }
    void storedRecordShapesTheOpening() {
        QFETCH(QString, name);
        QFETCH(QString, bank);
        QFETCH(QString, speed);
        // false keeps the constructor from loading, so the store can be filled before Form_Load
        // runs once.
        Table t(false);
        if (!name.isNull()) t.store.put("player1", "currentplayer", name.toStdString());
        if (!bank.isNull()) t.store.put("player1", "bank", bank.toStdString());
        if (!speed.isNull()) t.store.put("player1", "reelspeed", speed.toStdString());
        // The slot is set to 4 so that the comparison below shows loading resetting it to 1.
        t.mod.currentSlot = "4";
        t.w->Form_Load();
        QTEST(t.w->windowTitle(), "caption");
        QTEST(t.w->credit->caption(), "credit");
        QTEST(int(t.mod.record.reelSpeed), "reelSpeed");
        QCOMPARE(QString::fromStdString(t.mod.currentSlot), QString("1"));
        // Loading only reads the store and writes nothing back to it.
        QVERIFY(t.store.writes.empty());
    }

    void openingState() {
        Table t;
        // Start-up plays exactly one sound, 104, and plays it once rather than looping.
        QCOMPARE(t.soundIds(), std::vector<int>{104});
        QVERIFY(!t.sound.calls[0].loop);
        // Every sound from 101 to 111 is loaded at start-up, not only the one that plays.
        for (int id = 101; id <= 111; ++id) QVERIFY(!t.mod.sounds[Sound(id)].empty());
        QCOMPARE(t.w->pos(), QPoint(0, 0));
        QVERIFY(t.w->isVisible());
        QCOMPARE(t.w->engine.betPerFlute(), std::int16_t{1});
        // The bet display starts with the picture of the first bet button, matching a bet of 1 per
        // flute.
        QCOMPARE(t.w->coinsbet->picture().toImage(), t.w->btnBET[1]->picture().toImage());
        QCOMPARE(t.w->coinsbet->size(), QSize(80, 30));
        QCOMPARE(t.w->table->size(), QSize(818, 564));
        QVERIFY(!t.w->ballflash.isActive());
        QVERIFY(!t.w->extraballtimer.isActive());
        QCOMPARE(t.w->ballflash.interval(), 100);
        QCOMPARE(t.w->extraballtimer.interval(), 100);
        // The arrays are indexed from 1: dropball runs 1..60, a runs 1..80 and ball runs 1..10.
        for (int i = 1; i <= 60; ++i) {
            QVERIFY(t.w->dropball[i]);
            QCOMPARE(t.w->dropball[i]->parentWidget(), t.w->ballplay);
            QVERIFY(t.w->dropball[i]->isHidden());
        }
        for (int n = 1; n <= 80; ++n) {
            QCOMPARE(t.w->a[n]->pictureIndex(), 1);
            // Each board spot n carries its own number printed in black.
            QCOMPARE(test::numberShown(t.w->a[n], Qt::black), n);
        }
        for (int i = 1; i <= 10; ++i) {
            QVERIFY(t.w->ball[i]->isHidden());
            QVERIFY(!t.w->ball[i]->isEnabled());
        }
        // An unlit pay panel holds a single space rather than an empty caption.
        QCOMPARE(t.w->payPanelFor(5)->caption(), QString(" "));
    }

    void printOffsetsFollowTheNumber() {
        Table t;
        // The print's x offset depends on the number of digits: a one-digit " 9" starts at 125 and
        // a two-digit " 10" starts at 50, both at y 135.
        QVERIFY(test::PrintReader(t.w->a[9]).shows(" 9", Qt::black, QPoint(125, 135)));
        QVERIFY(test::PrintReader(t.w->a[10]).shows(" 10", Qt::black, QPoint(50, 135)));
    }

    void boardBallsKeepTheirNumberOthersLoseIt() {
        Table t;
        PictureBox* board = t.w->a[5];
        board->hide();
        board->show();
        // Hiding, showing and moving a board spot all leave its printed number in place.
        board->moveTwips(360, 300);
        QVERIFY(test::showsPrint(board));
        PictureBox* lucky = t.w->ball[1];
        lucky->show();
        lucky->printNumber(5);
        lucky->repaint();
        QVERIFY(test::showsPrint(lucky));  // repaints keep it
        lucky->hide();
        QVERIFY(!test::showsPrint(lucky));
        // A falling ball loses its print when it is moved and again when its picture is replaced,
        // so the number has to be printed again after either step.
        PictureBox* falling = t.w->dropball[1];
        falling->printNumber(12);
        falling->moveTwips(220, 300);
        QVERIFY(!test::showsPrint(falling));
        falling->printNumber(12);
        falling->setPicture(t.w->ImageList1[6], 6);
        QVERIFY(!test::showsPrint(falling));
    }

    void controlsStandWhereTheLayoutPutsThem_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QRect>("twips");  // left, top, width, height
        // Each row is named after its control, so the test slot can look the control up by that
        // name.
        auto row = [](const char* name, int l, int t, int w, int h) {
            QTest::newRow(name) << QString(name) << QRect(l, t, w, h);
        };
        row("Picture2", 0, 120, 1080, 7050);
        row("ball1", 240, 6120, 600, 600);
        row("ball10", 240, 720, 600, 600);
        row("Picture4", 1200, 0, 1380, 780);
        row("pay10", 1065, 840, 1470, 600);
        row("pay5", 1065, 3840, 1470, 600);
        row("pay2", 1065, 5640, 1470, 600);
        row("coinsbet", 1100, 6360, 1200, 450);
        row("RUBBER", 1020, 6840, 1500, 1050);
        row("Picture1", 3000, 120, 6630, 6585);
        row("a1", 360, 300, 600, 600);
        row("a40", 5760, 2100, 600, 600);
        row("a41", 360, 3930, 600, 600);
        row("a80", 5760, 5730, 600, 600);
        row("Picture3", 0, 3100, 6645, 525);
        row("ballplay", 2520, 0, 7840, 7005);
        // A negative top is used because this falling ball begins above ballplay's top edge.
        row("dropball60", 360, -480, 495, 615);
        row("nohitwhite", 4800, 240, 600, 600);
        row("nohitblack", 3240, 240, 600, 600);
        row("nohit", 2520, 240, 600, 600);
        row("btnBET1", 3000, 7020, 1200, 450);
        row("btnBET4", 7680, 7020, 1350, 450);
        row("PLAY1", 3000, 7500, 1350, 450);
        row("PLAY3", 4560, 7500, 1200, 450);
        row("PLAY5", 6120, 7500, 1350, 450);
        row("PLAY10", 7680, 7500, 1350, 450);
        row("goodluck", 4440, 7260, 3000, 450);
        row("coinsin", 10400, 100, 1500, 1050);
        row("Picture5", 10400, 1140, 1650, 450);
        row("credit", 10600, 1680, 1185, 405);
        row("Picture6", 10600, 2400, 900, 450);
        row("betpan", 10600, 2880, 660, 405);
        row("Picture7", 10600, 3420, 1200, 450);
        row("winnings", 10600, 3960, 600, 405);
        row("extraback", 10380, 5100, 1575, 1125);
        row("extraballs", 10430, 5150, 1500, 1050);
        row("AUTOSELECT", 10400, 6800, 1500, 1050);
    }
    void controlsStandWhereTheLayoutPutsThem() {
        QFETCH(QString, control);
        QFETCH(QRect, twips);
        Table t;
        auto& w = *t.w;
        const std::map<QString, QWidget*> byName{
            {"Picture2", w.Picture2}, {"ball1", w.ball[1]}, {"ball10", w.ball[10]},
            {"Picture4", w.Picture4}, {"pay10", w.payPanelFor(10)}, {"pay5", w.payPanelFor(5)},
            {"pay2", w.payPanelFor(2)}, {"coinsbet", w.coinsbet}, {"RUBBER", w.RUBBER},
            {"Picture1", w.Picture1}, {"a1", w.a[1]}, {"a40", w.a[40]}, {"a41", w.a[41]},
            {"a80", w.a[80]}, {"Picture3", w.Picture3}, {"ballplay", w.ballplay},
            {"dropball60", w.dropball[60]}, {"nohitwhite", w.nohitwhite},
            {"nohitblack", w.nohitblack}, {"nohit", w.nohit}, {"btnBET1", w.btnBET[1]},
            {"btnBET4", w.btnBET[4]}, {"PLAY1", w.PLAY[1]}, {"PLAY3", w.PLAY[3]},
            {"PLAY5", w.PLAY[5]}, {"PLAY10", w.PLAY[10]}, {"goodluck", w.goodluck},
            {"coinsin", w.coinsin}, {"Picture5", w.Picture5}, {"credit", w.credit},
            {"Picture6", w.Picture6}, {"betpan", w.betpan}, {"Picture7", w.Picture7},
            {"winnings", w.winnings}, {"extraback", w.extraback}, {"extraballs", w.extraballs},
            {"AUTOSELECT", w.AUTOSELECT}};
        // map::at throws if a row's name has no entry here, so every row added to the data slot
        // needs a matching entry in this map.
        QWidget* c = byName.at(control);
        // twipsRect converts each twip figure to pixels; Picture2, for example, is expected at 0,
        // 120, 1080, 7050 twips.
        QCOMPARE(c->geometry(), twipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
    }

    void stackingOrder() {
        Table t;
        auto& w = *t.w;
        // A sibling later in the child list is painted above the earlier one.
        auto above = [&](QWidget* top, QWidget* under) {
            // Both widgets are looked up in top's parent, so the two compared widgets must share
            // that parent.
            const auto kids = top->parentWidget()->children();
            return kids.indexOf(top) > kids.indexOf(under);
        };
        QVERIFY(above(w.ballplay, w.Picture1));
        QVERIFY(above(w.ball[1], w.Picture2));
        QVERIFY(above(w.extraballs, w.extraback));
        QVERIFY(above(w.goodluck, w.PLAY[5]));
        QVERIFY(above(w.payPanelFor(7), w.ballplay));
        QVERIFY(above(w.Picture4, w.ballplay));
        w.ballplay->show();
        // Once shown, ballplay covers Picture1, so the topmost child at Picture1's centre is
        // ballplay.
        QCOMPARE(w.table->childAt(w.Picture1->geometry().center()), w.ballplay);
    }

    void moneyPanelsGrowWithTheirFigure() {
        Table t;
        Panel3D* panel = t.w->winnings;
        QCOMPARE(panel->width(), px(600));
        panel->setCaption("200000");
        // A figure wider than the layout width widens the panel until the text fits.
        QVERIFY(panel->width() >= QFontMetrics(panel->font()).horizontalAdvance("200000"));
        panel->setCaption("5");
        // A short figure brings the panel back to its layout width of 600 twips and no narrower.
        QCOMPARE(panel->width(), px(600));
    }

    void menuBarHoldsFiveItemsInOrder() {
        Table t;
        QStringList captions;
        for (QAction* a : t.w->menuBar()->actions()) captions << a->text();
        // The ampersands mark keyboard mnemonics, and Options has none.
        QCOMPARE(captions, QStringList({"&About", "&Exit", "&Payout Schedule", "Options", "&Help"}));
    }

    void exitSavesTheRecordStopsTheSoundAndEnds_data() {
        QTest::addColumn<bool>("viaMenu");
        QTest::newRow("close box") << false;
        QTest::newRow("menu Exit") << true;
    }
    // Both exit paths have to save, flush once, stop the sound and end exactly once.
    void exitSavesTheRecordStopsTheSoundAndEnds() {
        QFETCH(bool, viaMenu);
        Table t;
        t.mod.record.bank = 35;
        t.mod.record.currentPlayer = "Zed";
        // With slot 3 the record is saved under the player3 section, and the bank of 35 is stored
        // as the text "35".
        t.mod.currentSlot = "3";
        QVERIFY_THROWS_EXCEPTION(ProgramEnded, viaMenu ? t.w->mnuexit_Click() : t.w->Form_QueryUnload());
        QCOMPARE(t.end.ends, 1);
        QCOMPARE(t.store.get("player3", "bank"), std::optional<std::string>("35"));
        QCOMPARE(t.store.get("player3", "currentplayer"), std::optional<std::string>("Zed"));
        // The last sound call has no image, which soundId reports as 0, meaning a stop.
        QCOMPARE(t.soundId(t.sound.calls.size() - 1), 0);
        QCOMPARE(t.store.flushes, 1);
    }

    void exitWithARefusedSaveStillEndsWithoutABox() {
        Table t;
        t.mod.record.bank = 35;
        // A failing store makes the save throw a StoreFailure, yet the exit still ends the program
        // and stops the sound.
        t.store.failure = StoreFailure{"/cfg/Marvet/Marvet.ini", "No space left on device"};
        QVERIFY_THROWS_EXCEPTION(ProgramEnded, t.w->mnuexit_Click());
        QCOMPARE(t.end.ends, 1);
        QVERIFY(t.messages.boxes.empty());  // nobody may be there to answer it
        QCOMPARE(t.soundId(t.sound.calls.size() - 1), 0);
    }

    void disabledWindowTakesNoCloseRequest() {
        Table t;
        t.w->setEnabled(false);
        // close returns false because the request is refused, so nothing is saved and the program
        // does not end.
        QVERIFY(!t.w->close());
        QCOMPARE(t.end.ends, 0);
        QVERIFY(t.store.writes.empty());
    }
};

// QTEST_MAIN supplies main, creates the QApplication that the widgets need and runs every private
// slot as a test.
QTEST_MAIN(StartupTest)
#include "startup_test.moc"

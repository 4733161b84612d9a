/*
 * Tests the options window and the 3-D buttons and options it is built from. In that window a
 * player picks one of six stored slots, names it, sets a speed, adds fast money or clears the
 * slot's figures. The Options helper wires the window to an in-memory store, a recording message
 * box and pacer, and a FakeTable; it fills slots key by key, loads slot 1 as start-up does and
 * opens the window, which then reads and writes those objects. Text checks use b() for runs of
 * spaces, and rendering checks compare grabs taken with and without a caption to find where the
 * ink lands. Saving is checked through the store's write log, so tests note its size before an
 * action and compare it afterwards.
 */
#include <QtTest>

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <memory>

#include "core/records.h"
#include "faketable.h"
#include "pixels.h"
#include "platform/messagebox.h"
#include "players/frmvostreloptions.h"
#include "seenbox.h"
#include "testdoubles.h"
#include "widgets/controls.h"
#include "widgets/controls3d.h"

using namespace vostrel;

namespace {

// One stored slot as put() writes it; the defaults give zeros throughout.
struct Slot {
    const char* name = nullptr;  // nullptr: key missing
    int bank = 0, invested = 0, wagered = 0, won = 0, games = 0, speed = 0;
};

// The options window over doubles; the test fills the store and opens it.
struct Options {
    MemorySettingsStore store;
    RecordingMessageBox messages;
    RecordingPacer pacer;
    FakeTable table;
    MODvostrel mod;
    // Guarded pointer: it turns null once the window has been deleted after a close and release(),
    // which the close tests rely on.
    QPointer<frmvostreloptions> w;

    // Writes all seven keys of slot n in a fixed order. currentplayer is left out when the name is
    // null, so the slot reads as vacant.
    void put(int n, const Slot& s) {
        const std::string sec = slotSection(n);
        if (s.name) store.put(sec, "currentplayer", s.name);
        store.put(sec, "bank", std::to_string(s.bank));
        store.put(sec, "amountinvested", std::to_string(s.invested));
        store.put(sec, "wager", std::to_string(s.wagered));
        store.put(sec, "total", std::to_string(s.won));
        store.put(sec, "games", std::to_string(s.games));
        store.put(sec, "reelspeed", std::to_string(s.speed));
    }
    // As the start-up leaves it: slot 1 in play.
    void startWithSlot1() {
        // Loads slot 1 into mod and applies the start-up speed repair. On an empty store this
        // gives speed 1, which matches no speed button.
        loadslot(mod, store, 1);
        raiseReelSpeedAtStartUp(mod.record);
    }
    frmvostreloptions* open() {
        // Each call creates a new window with no parent; the destructor deletes it unless it is
        // already gone.
        w = new frmvostreloptions(mod, store, messages, pacer, table);
        w->Form_Load();
        return w;
    }
    QString stored(int n, const char* key) {
        // Reads a key of slot n, or "(missing)" when the key is absent, so an unwritten key
        // differs from an empty one.
        return QString::fromStdString(store.get(slotSection(n), key).value_or("(missing)"));
    }
    // The six statistic labels in display order: games, wagered, won, winning/losing, returned,
    // invested.
    QStringList statLabels() const {
        return {w->lblgames->text(),   w->lblwager->text(),    w->lbltotalwon->text(),
                w->lblwinlose->text(), w->lblreturned->text(), w->lblinvested->text()};
    }
    // Returns the index, 0 to 4, of the first speed button that is selected, or -1 when none is.
    int selectedSpeed() const {
        for (int k = 0; k < 5; ++k)
            if (w->setspeed[std::size_t(k)]->value()) return k;
        return -1;
    }
    void enterName(const QString& text) {
        // Types the text, then presses Return to submit it.
        QTest::keyClicks(w->player1, text);
        QTest::keyClick(w->player1, Qt::Key_Return);
    }
    // Runs pending deferred deletes now, so a window that scheduled its own deletion is freed and
    // w becomes null.
    static void release() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // Deleting through data() does nothing once the guarded pointer is null.
    ~Options() { delete w.data(); }
};

// b(4) is four spaces; the expected label texts below are padded with such runs.
QString b(int n) { return QString(n, ' '); }

// Columns of `img` inside `inner` holding anything but the colour at inner's corner.
int inkColumns(const QImage& img, const QRect& inner) {
    // The pixel at inner's top-left is taken as the background, so inner must start on blank
    // ground. A column counts once, at its first differing pixel; a caption whose ink spans 20
    // columns gives 20.
    const QRgb ground = img.pixel(inner.topLeft());
    int columns = 0;
    for (int x = inner.left(); x <= inner.right(); ++x) {
        for (int y = inner.top(); y <= inner.bottom(); ++y) {
            if (img.pixel(x, y) != ground) {
                ++columns;
                break;
            }
        }
    }
    return columns;
}

}  // namespace

class OptionsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { installFontSubstitutes(); }

    void openingOnAnEmptyStore() {
        Options o;
        // On an empty store every slot reads Vacant, slot 1 is selected and the labels carry only
        // their padding.
        o.startWithSlot1();
        o.open();
        for (int i = 1; i <= 6; ++i) QCOMPARE(o.w->machine[std::size_t(i)]->caption(), QString("Vacant"));
        QVERIFY(o.w->machine[1]->value());
        QCOMPARE(o.w->lblcurrentplayer->text(), "Current Player" + b(4));
        QCOMPARE(o.statLabels(), QStringList({"Games Played" + b(6), "Total Wagered" + b(5), "Total Won" + b(6),
                                              "Winning/Losing" + b(5), "Returned To Player" + b(5),
                                              "Total Invested" + b(6)}));
        QCOMPARE(o.selectedSpeed(), -1);  // the repaired speed 1 is none of the five
        QCOMPARE(o.w->speedlab->text(), QString());
        QCOMPARE(o.w->Btndeletedetails->caption(), QString("Delete Currentplayer  () Details"));
        QCOMPARE(o.w->windowTitle(), QString("Vostrel Options"));
        // Opening writes the table's caption and credit even when there is no name: spaces only,
        // and a credit of 0.
        QCOMPARE(o.table.caption, "Current Player" + b(7));
        QCOMPARE(o.table.credit, QString("0"));
        QVERIFY(o.w->isVisible());
        QVERIFY(!o.w->parentWidget());  // a disabled table would disable it too
        // With no parent, the window is still held above the table through its transient parent.
        QCOMPARE(o.w->windowHandle()->transientParent(), o.table.window.windowHandle());
        QVERIFY(!o.table.enabled);  // stays as the opener left it
        // Opening yields to the pacer exactly once; the close tests hook that yield.
        QCOMPARE(o.pacer.yields, 1);
    }

    void openingSavesTheRecordInPlayFirst() {
        Options o;
        // Slot 2 holds an older save, and the record in memory has moved on since.
        o.put(2, {"old", 10, 10, 0, 0, 0, 60});
        o.mod.currentSlot = std::to_string(2);
        // Fields in order: bank, invested, wagered, won, games, speed, name.
        const PlayerRecord played{70, 100, 40, 10, 4, 30, "ann"};  // what was played since
        o.mod.record = played;
        o.open();
        // The first seven writes must be the record's keys in this order, so the save comes before
        // anything else the opening writes.
        const std::vector<std::string> order = {"reelspeed", "amountinvested", "wager", "total",
                                                "bank",      "games",          "currentplayer"};
        QVERIFY(o.store.writes.size() >= order.size());
        QVERIFY(std::equal(order.begin(), order.end(), o.store.writes.begin()));
        QCOMPARE(o.stored(2, "bank"), QString("70"));
        QCOMPARE(o.stored(2, "currentplayer"), QString("ann"));
        // Saving leaves the record in memory unchanged.
        QCOMPARE(o.mod.record, played);
        QVERIFY(o.w->machine[2]->value());
        QCOMPARE(o.w->machine[2]->caption(), QString("ANN"));
        QCOMPARE(o.table.caption, "Current Player" + b(7) + "ANN");
        // Speed 30 belongs to button 1, which the label shows as speed 2.
        QCOMPARE(o.selectedSpeed(), 1);
        QCOMPARE(o.w->speedlab->text(), "Current Speed =" + b(3) + "2");
        QCOMPARE(o.w->lblcurrentplayer->text(), "Current Player" + b(4) + "ANN");
        // Winning/Losing is bank minus invested, 70 - 100 = -30; Returned is won over wagered, 10
        // / 40 = 25%.
        QCOMPARE(o.statLabels(),
                 QStringList({"Games Played" + b(12) + "4", "Total Wagered" + b(11) + "40",
                              "Total Won" + b(19) + "10", "Winning/Losing" + b(11) + "-30",
                              "Returned To Player" + b(5) + "% 25", "Total Invested" + b(13) + "100"}));
    }

    // Opening, naming and closing each save; a disk that refuses them all is
    // named once, and the table keeps showing what was played.
    void refusedSavesAreToldOnce() {
        Options o;
        o.put(1, {"old", 34, 30, 0, 0, 0, 60});
        o.startWithSlot1();
        o.mod.record.bank = 49;
        // From here on every save fails with this path and reason.
        o.store.failure = StoreFailure{"/cfg/Marvet/Marvet.ini", "Permission denied"};
        o.open();
        QCOMPARE(o.messages.boxes.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(o.messages.boxes[0].title), QString("Slot_Vostrel"));
        // The path and the reason are joined by a carriage return, with the reason in brackets.
        QVERIFY(QString::fromStdString(o.messages.boxes[0].text).contains("/cfg/Marvet/Marvet.ini\r(Permission denied)"));
        // The credit shows the bank in memory, 49, not the 34 in the store.
        QCOMPARE(o.table.credit, QString("49"));
        o.enterName("ann");
        o.w->btnokplayer_Click();
        QCOMPARE(o.store.flushes, 4);  // opening, name, O.K., the close it asks for
        QCOMPARE(o.messages.boxes.size(), std::size_t(1));
        // Failed saves neither reset nor reload the bank.
        QCOMPARE(o.mod.record.bank, 49);
    }

    // The texts a slot choice leaves, by what the chosen slot holds.
    void slotChoiceTexts_data() {
        QTest::addColumn<int>("games");
        QTest::addColumn<int>("wagered");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QStringList>("stats");
        // With no games the figures are left off and the labels keep only their padding. With
        // games the figures follow the padding. With games but nothing wagered, Returned shows "%
        // " with no number.
        QTest::newRow("no games") << 0 << 0 << "Current Player" + b(4) + "BO"
                                  << QStringList({"Games Played" + b(10), "Total Wagered" + b(9),
                                                  "Total Won" + b(10), "Winning/Losing" + b(6),
                                                  "Returned To Player" + b(1), "Total Invested" + b(5)});
        QTest::newRow("games") << 3 << 20 << "Current Player" + b(3) + "BO"
                               << QStringList({"Games Played" + b(12) + "3", "Total Wagered" + b(11) + "20",
                                               "Total Won" + b(19) + "5", "Winning/Losing" + b(11) + "-5",
                                               "Returned To Player" + b(5) + "% 25",
                                               "Total Invested" + b(13) + "15"});
        QTest::newRow("games, no wager") << 2 << 0 << "Current Player" + b(3) + "BO"
                                         << QStringList({"Games Played" + b(12) + "2",
                                                         "Total Wagered" + b(11) + "0", "Total Won" + b(19) + "5",
                                                         "Winning/Losing" + b(11) + "-5",
                                                         "Returned To Player" + b(5) + "% ",
                                                         "Total Invested" + b(13) + "15"});
    }
    void slotChoiceTexts() {
        QFETCH(int, games);
        QFETCH(int, wagered);
        Options o;
        // Slot 5 holds bo, with bank 10, invested 15, won 5 and speed 4.
        o.put(5, {"bo", 10, 15, wagered, 5, games, 4});
        o.startWithSlot1();
        o.open();
        const int writes = int(o.store.writes.size());
        // A mouse click selects slot 5 and loads it into the record, so the credit shows its bank
        // of 10.
        QTest::mouseClick(o.w->machine[5], Qt::LeftButton);
        QCOMPARE(QString::fromStdString(o.mod.currentSlot), QString("5"));
        QVERIFY(o.w->machine[5]->value());
        QVERIFY(!o.w->machine[1]->value());
        QCOMPARE(o.w->machine[5]->caption(), QString("BO"));
        QTEST(o.w->lblcurrentplayer->text(), "current");
        QTEST(o.statLabels(), "stats");
        QCOMPARE(o.table.credit, QString("10"));
        QCOMPARE(o.table.caption, "Current Player" + b(7) + "BO");
        QCOMPARE(o.w->Btndeletedetails->caption(), QString("Delete Currentplayer  (bo) Details"));
        // Speed 4 belongs to button 3.
        QCOMPARE(o.selectedSpeed(), 3);
        QCOMPARE(int(o.store.writes.size()), writes);  // a slot choice saves nothing
    }

    // The speed buttons and the label show the speed of the slot chosen last,
    // never one left over from the slot before.
    void speedShownFollowsTheChosenSlot_data() {
        QTest::addColumn<int>("storedSpeed");  // of the slot chosen after speed button 1
        QTest::addColumn<int>("option");       // -1: none selected
        QTest::addColumn<QString>("label");
        QTest::newRow("vacant slot") << 0 << -1 << "";
        QTest::newRow("repaired speed 1") << 1 << -1 << "";
        QTest::newRow("a speed of no button") << 7 << -1 << "";
        QTest::newRow("speed 10") << 10 << 2 << "Current Speed =" + b(3) + "3";
        QTest::newRow("the same speed") << 60 << 0 << "Current Speed =" + b(3) + "1";
    }
    void speedShownFollowsTheChosenSlot() {
        QFETCH(int, storedSpeed);
        QFETCH(int, option);
        QFETCH(QString, label);
        Options o;
        o.put(1, {"ann", 5, 5, 0, 0, 0, 4});
        // Slot 3 gets a name only when it has a speed, so a speed of 0 leaves it vacant.
        o.put(3, {storedSpeed ? "cy" : nullptr, 0, 0, 0, 0, 0, storedSpeed});
        o.startWithSlot1();
        o.open();
        // Button 0 first sets speed 60 and its label for slot 1, so stale text would still be
        // showing after slot 3 loads.
        QTest::mouseClick(o.w->setspeed[0], Qt::LeftButton);
        QTest::mouseClick(o.w->machine[3], Qt::LeftButton);
        // The record takes the slot's stored speed as it is, including 0, 1 and 7, which no button
        // matches.
        QCOMPARE(int(o.mod.record.reelSpeed), storedSpeed);
        QCOMPARE(o.selectedSpeed(), option);
        QCOMPARE(o.w->speedlab->text(), label);
    }

    // A real box from the options window stands above it, not above the
    // table that the window disables.
    void aBoxStandsAboveTheOptionsWindow() {
        MemorySettingsStore store;
        RecordingPacer pacer;
        FakeTable table;
        MODvostrel mod;
        QtMessageBox messages;
        table.window.show();
        table.window.setEnabled(false);  // as the Options item leaves it
        messages.speakFor(&table.window);
        loadslot(mod, store, 1);
        const std::unique_ptr<frmvostreloptions> w(new frmvostreloptions(mod, store, messages, pacer, table));
        w->Form_Load();
        test::SeenBox box;
        test::answerNextBox(box);
        QTest::keyClick(w->player1, Qt::Key_Return);  // "Nothing Entered"
        QVERIFY(box.seen);
        // The box must be transient for the options window, not for the disabled table window.
        QCOMPARE(box.transientParent.data(), w->windowHandle());
    }

    void nameEntry_data() {
        QTest::addColumn<QString>("start");    // the slot's name before
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");  // empty: none
        QTest::addColumn<QString>("name");     // currentPlayer afterwards
        // Names up to 12 characters are accepted and 13 are refused; blanks and markup are taken
        // as typed.
        QTest::newRow("empty") << "ann" << "" << "Nothing Entered" << "ann";
        QTest::newRow("empty, vacant slot") << "" << "" << "Nothing Entered" << "";
        QTest::newRow("12 accepted") << "ann" << "abcdefghijkl" << "" << "abcdefghijkl";
        QTest::newRow("13 refused") << "ann" << "abcdefghijklm" << "Name Too Long" << "ann";
        QTest::newRow("blanks only") << "" << "   " << "" << "   ";
        QTest::newRow("markup and &") << "ann" << "j&<b>x</b>" << "" << "j&<b>x</b>";
    }
    void nameEntry() {
        QFETCH(QString, start);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, name);
        Options o;
        // Slot 1 has a bank of 40; its name comes from the row, and an empty one leaves the slot
        // vacant.
        o.put(1, {"", 40, 40, 0, 0, 0, 60});
        o.store.put("player1", "currentplayer", start.toStdString());
        o.startWithSlot1();
        o.open();
        // Marks the table texts, so the test can tell whether the entry rewrote them.
        o.table.caption = o.table.credit = "(before)";
        const int writes = int(o.store.writes.size());
        o.enterName(typed);

        const bool accepted = message.isEmpty();
        // A refused entry shows one information box and changes nothing else.
        QCOMPARE(o.messages.boxes.size(), std::size_t(accepted ? 0 : 1));
        if (!accepted) {
            QCOMPARE(QString::fromStdString(o.messages.boxes[0].text), message);
            QCOMPARE(o.messages.boxes[0].icon, MessageIcon::Information);
            QCOMPARE(QString::fromStdString(o.messages.boxes[0].title), QString("Slot_Vostrel"));
        }
        QCOMPARE(QString::fromStdString(o.mod.record.currentPlayer), name);
        // The entry box is cleared whether the name was taken or not.
        QCOMPARE(o.w->player1->text(), QString());
        QCOMPARE(o.w->lblcurrentplayer->text(), "Current Player" + b(2) + name.toUpper());
        // Plain text format keeps markup in a name from being rendered.
        QCOMPARE(o.w->lblcurrentplayer->textFormat(), Qt::PlainText);
        QCOMPARE(o.w->Btndeletedetails->caption(), "Delete Currentplayer  (" + name + ") Details");
        QCOMPARE(o.w->machine[1]->caption(), name.isEmpty() ? QString("Vacant") : name.toUpper());
        // An accepted name saves all seven keys of the slot; a refused one writes nothing.
        QCOMPARE(int(o.store.writes.size()), writes + (accepted ? 7 : 0));
        QCOMPARE(o.stored(1, "currentplayer"), name);
        QCOMPARE(o.table.caption, accepted ? "Current Player" + b(7) + name.toUpper() : QString("(before)"));
        QCOMPARE(o.table.credit, accepted ? QString("40") : QString("(before)"));
    }

    // A stored name: capitals on the options, the label and the table; as typed
    // on the delete button and in the store; never markup, never an access key.
    void storedNamesShownAsTyped_data() {
        QTest::addColumn<QString>("stored");
        QTest::newRow("lower case") << "mary lou";
        QTest::newRow("markup and &") << "b&b <b>inn</b> &x";
    }
    void storedNamesShownAsTyped() {
        QFETCH(QString, stored);
        Options o;
        // Slot 3 is written with zeros, then its name is overwritten with the row's text.
        o.put(3, {"", 0, 0, 0, 0, 0, 0});
        o.store.put("player3", "currentplayer", stored.toStdString());
        o.startWithSlot1();
        o.open();
        QCOMPARE(o.w->machine[3]->caption(), stored.toUpper());
        // Selecting by code loads the slot, as a click would.
        o.w->machine[3]->setValue(true);
        QCOMPARE(o.w->lblcurrentplayer->text(), "Current Player" + b(4) + stored.toUpper());
        QCOMPARE(o.table.caption, "Current Player" + b(7) + stored.toUpper());
        QCOMPARE(o.w->Btndeletedetails->caption(), "Delete Currentplayer  (" + stored + ") Details");
        // Closing saves slot 3, which must keep the name as typed, not in capitals.
        o.w->close();
        QCOMPARE(o.stored(3, "currentplayer"), stored);
    }

    // The banknote stands on the window and FAST MONEY on its button's face,
    // in the colours they have on this desktop: no square of another grey.
    void picturesStandOnTheColourTheyAreShownOn_data() {
        test::addScaleRows();
    }
    void picturesStandOnTheColourTheyAreShownOn() {
        QFETCH(qreal, dpr);
        Options o;
        o.startWithSlot1();
        o.open();
        // Renders the whole window at the row's scale; at() maps a point in a child widget to a
        // pixel of that image.
        const QImage window = test::render(o.w, dpr);
        auto at = [&](QWidget* w, QPoint pt) {
            pt = w->mapTo(o.w, pt);
            return test::pixelAt(window, pt.x(), pt.y());
        };
        PictureBox* note = o.w->Picture1;
        // The ground colour is sampled 3 px left of the note, outside it.
        const QRgb windowGround = at(note, QPoint(-3, 25));
        // Each corner of the note's 48-by-48 area must match that ground, so no backing square of
        // another grey surrounds the picture.
        for (const QPoint corner : {QPoint(1, 1), QPoint(48, 1), QPoint(1, 48), QPoint(48, 48)})
            QCOMPARE(at(note, corner), windowGround);

        Command3D* button = o.w->quickmoney;
        // The face is the button inset by 3 px; the picture is centred on it, and the face colour
        // is sampled 1 px inside the face's left edge.
        const QRect face = button->rect().adjusted(3, 3, -3, -3);
        QRect picture(QPoint(), button->picture().size());
        picture.moveCenter(face.center());
        const QRgb buttonFace = at(button, QPoint(face.left() + 1, face.center().y()));
        const QRect inside = picture.adjusted(2, 2, -2, -2);  // the letters keep 6 px from the sides
        // All four inset corners of the picture must show the face colour.
        for (const QPoint corner : {inside.topLeft(), inside.topRight(), inside.bottomLeft(), inside.bottomRight()})
            QCOMPARE(at(button, corner), buttonFace);
    }

    // The statistics show figures of any length whole, inside their borders
    // and clear of the speed frame; short ones keep the label as designed.
    void statisticsShowFiguresWhole_data() {
        QTest::addColumn<int>("figure");
        QTest::addColumn<bool>("asDesigned");
        QTest::newRow("short") << 7 << true;
        QTest::newRow("nine digits") << 123456789 << false;
        QTest::newRow("lowest") << std::numeric_limits<int>::min() << false;
    }
    void statisticsShowFiguresWhole() {
        QFETCH(int, figure);
        QFETCH(bool, asDesigned);
        Options o;
        // bank - invested is the figure too; one coin wagered gives a percentage
        o.put(1, {"ann", figure, 0, 1, figure, figure, 60});
        o.startWithSlot1();
        o.open();
        const QFont designed = o.w->lblgames->font();
        const QStringList texts = o.statLabels();
        const std::array labels{o.w->lblgames, o.w->lblwager, o.w->lbltotalwon,
                                o.w->lblwinlose, o.w->lblreturned, o.w->lblinvested};
        for (QLabel* label : labels) {
            const QString text = label->text();
            // Grabs the label with and without its text; the difference between the two is the ink
            // box.
            const QImage shown = label->grab().toImage();
            label->setText(QString());
            const QImage bare = label->grab().toImage();
            label->setText(text);
            const QRect ink = test::inkBox(shown, bare);
            // The ink must keep 2 px inside the label.
            QVERIFY2(label->rect().adjusted(2, 2, -2, -2).contains(ink), qPrintable(text));
            // Each label must end left of the speed frame.
            QVERIFY2(label->geometry().right() < o.w->Framespeed->x(), qPrintable(text));
            // Only short figures keep the designed width and font.
            if (asDesigned) {
                QCOMPARE(label->width(), label == o.w->lblgames ? px(2505) : px(2500));
                QCOMPARE(label->font(), designed);
            }
        }
        // With figure 7, Returned reads "% 700", which does not end in " 7", so only three labels
        // match.
        const auto withFigure = std::count_if(texts.begin(), texts.end(), [&](const QString& t) {
            return t.endsWith(" " + QString::number(figure));
        });
        QCOMPARE(withFigure, 3);  // games, won, winning/losing
    }

    // A name of twelve wide letters still shows whole, on one line, in the
    // delete button and in its slot's option.
    void wideNameShowsWholeOnOneLine_data() {
        test::addScaleRows();
    }
    void wideNameShowsWholeOnOneLine() {
        QFETCH(qreal, dpr);
        Options o;
        o.startWithSlot1();
        o.open();
        // Twelve W is the longest name accepted, made of a wide letter.
        o.enterName("WWWWWWWWWWWW");
        QCOMPARE(o.w->Btndeletedetails->caption(), QString("Delete Currentplayer  (WWWWWWWWWWWW) Details"));
        QCOMPARE(o.w->machine[1]->caption(), QString("WWWWWWWWWWWW"));
        o.w->setFocus();  // no focus rectangle in the way

        // where the caption is: the button's face, right of the option's dot
        const QList<std::pair<QWidget*, QRect>> captions{
            {o.w->Btndeletedetails, o.w->Btndeletedetails->rect().adjusted(3, 3, -3, -3)},
            {o.w->machine[1], o.w->machine[1]->rect().adjusted(17, 0, 0, 0)}};
        // For each control: render it with its caption, clear the caption, render again, then
        // restore it; the difference between the renders gives the ink.
        for (const auto& [control, room] : captions) {
            const QImage shown = test::render(control, dpr);
            const QString caption = control == o.w->machine[1] ? o.w->machine[1]->caption()
                                                                 : o.w->Btndeletedetails->caption();
            auto setCaption = [&](const QString& c) {
                if (control == o.w->machine[1]) o.w->machine[1]->setCaption(c);
                else o.w->Btndeletedetails->setCaption(c);
            };
            setCaption(QString());
            const QImage bare = test::render(control, dpr);
            setCaption(caption);
            const test::Ink ink(shown, bare);
            const QRect box = ink.box();
            // Scales the ink box back to logical pixels by dividing by the device pixel ratio; a
            // ratio of 2.0 halves each coordinate.
            const QRect inkPx(QPoint(int(box.left() / dpr), int(box.top() / dpr)),
                              QPoint(int(box.right() / dpr), int(box.bottom() / dpr)));
            const QString where = QString(control->metaObject()->className()) + QStringLiteral(" ink (%1,%2)-(%3,%4) in (%5,%6)-(%7,%8)")
                                      .arg(inkPx.left()).arg(inkPx.top()).arg(inkPx.right()).arg(inkPx.bottom())
                                      .arg(room.left()).arg(room.top()).arg(room.right()).arg(room.bottom());
            QVERIFY2(room.adjusted(1, 1, -1, -1).contains(inkPx), qPrintable(where));  // whole, not cut
            // There must be exactly one band of ink rows, so the caption is not wrapped.
            QVERIFY2(ink.bands().size() == 1, qPrintable(where + QStringLiteral(": %1 lines").arg(ink.bands().size())));
        }
    }

    // Captions are painted as plain text: an "&" takes its own room instead of
    // turning into an underline under the next letter.
    void ampersandIsDrawnAsItIs() {
        Command3D button;
        button.resize(200, 30);
        Option3DGroup group;
        Option3D option(&group, 1);
        option.resize(200, 30);
        // The text areas: inside the button's 3-D edge, and right of the option's dot.
        const QRect buttonFace(5, 5, 190, 20), optionText(20, 2, 178, 26);
        button.setCaption("WW");
        option.setCaption("WW");
        // Baseline column counts for "WW". An ampersand drawn as a glyph adds more than 3 columns,
        // while an access-key underline under the second W would add none.
        const int buttonPlain = inkColumns(button.grab().toImage(), buttonFace);
        const int optionPlain = inkColumns(option.grab().toImage(), optionText);
        button.setCaption("W&W");
        option.setCaption("W&W");
        QVERIFY(buttonPlain > 0 && optionPlain > 0);
        QVERIFY(inkColumns(button.grab().toImage(), buttonFace) > buttonPlain + 3);
        QVERIFY(inkColumns(option.grab().toImage(), optionText) > optionPlain + 3);
    }

    // A focused 3-D button takes the keys a desktop button takes, once per press.
    void commandTakesTheKeysOfAFocusedButton_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("takesEnter");
        QTest::addColumn<int>("clicks");
        // Space always clicks; Return and keypad Enter click only when the button takes Enter; a
        // letter never clicks.
        QTest::newRow("Space") << int(Qt::Key_Space) << true << 1;
        QTest::newRow("Return") << int(Qt::Key_Return) << true << 1;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << true << 1;
        QTest::newRow("a letter") << int(Qt::Key_A) << true << 0;
        QTest::newRow("Return, Enter left to the default button") << int(Qt::Key_Return) << false << 0;
        QTest::newRow("Space, Enter left to the default button") << int(Qt::Key_Space) << false << 1;
    }
    void commandTakesTheKeysOfAFocusedButton() {
        QFETCH(int, key);
        QFETCH(bool, takesEnter);
        QFETCH(int, clicks);
        Command3D button;
        button.setTakesEnter(takesEnter);
        int seen = 0;
        QObject::connect(&button, &Command3D::clicked, [&] { ++seen; });
        QTest::keyClick(&button, Qt::Key(key));
        QCOMPARE(seen, clicks);
        // Sends a press, an auto-repeated press and a release. The repeat must not click again, so
        // a held key adds only one click.
        QTest::keyPress(&button, Qt::Key(key));
        QKeyEvent repeat(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
        QCoreApplication::sendEvent(&button, &repeat);  // held down
        QTest::keyRelease(&button, Qt::Key(key));
        QCOMPARE(seen, 2 * clicks);
    }

    void enterOnAFocusedButtonPressesIt() {
        Options o;
        o.startWithSlot1();
        o.open();
        // Enter on the focused fast-money button acts as a click, taking the bank from 0 to 500.
        QTest::keyClick(o.w->quickmoney, Qt::Key_Enter);
        QCOMPARE(o.mod.record.bank, 500);
        // Return on O.K. closes the window, enables the table and saves the slot.
        QTest::keyClick(o.w->btnokplayer, Qt::Key_Return);
        QVERIFY(o.table.enabled);
        QCOMPARE(o.stored(1, "bank"), QString("500"));
    }

    // The window relies on selections made by code reporting at once.
    void optionReportsEachSelection() {
        // Two options in one group, reporting ids 1 and 2.
        Option3DGroup group;
        Option3D a(&group, 1), c(&group, 2);
        QList<int> seen;
        auto watch = [&](Option3D& o) {
            // Each report must arrive with its option already selected.
            QObject::connect(&o, &Option3D::clicked, [&, p = &o](int i) {
                QVERIFY(p->value());
                seen << i;
            });
        };
        watch(a);
        watch(c);
        // Selecting by code reports at once.
        a.setValue(true);
        QCOMPARE(seen, QList<int>({1}));
        // Selecting c deselects a.
        c.setValue(true);
        QVERIFY(!a.value());
        a.setValue(true);
        a.setValue(true);  // already selected: nothing becomes selected
        // Deselecting reports nothing, so the later mouse click on c gives the fourth and last
        // report.
        c.setValue(false);
        QTest::mouseClick(&c, Qt::LeftButton);
        QCOMPARE(seen, QList<int>({1, 2, 1, 2}));
        QVERIFY(c.value() && !a.value());
    }

    void fastMoney_data() {
        QTest::addColumn<int>("bank");
        QTest::addColumn<int>("bankAfter");
        QTest::addColumn<int>("investedAfter");
        // Fast money adds 500 to both bank and invested while the bank is at most 4500; above that
        // it is refused with a message. A negative bank gets the same 500, so -300 becomes 200.
        QTest::newRow("0") << 0 << 500 << 520;
        QTest::newRow("4500") << 4500 << 5000 << 520;
        QTest::newRow("4501") << 4501 << 4501 << 20;
        QTest::newRow("5000") << 5000 << 5000 << 20;
        QTest::newRow("-300") << -300 << 200 << 520;
    }
    void fastMoney() {
        QFETCH(int, bank);
        QFETCH(int, bankAfter);
        QFETCH(int, investedAfter);
        Options o;
        o.put(1, {"ann", bank, 20, 0, 0, 0, 60});
        o.startWithSlot1();
        o.open();
        o.table.credit = "(before)";
        const QStringList stats = o.statLabels();
        const int writes = int(o.store.writes.size());
        QTest::mouseClick(o.w->quickmoney, Qt::LeftButton);
        QCOMPARE(o.mod.record.bank, bankAfter);
        QCOMPARE(o.mod.record.amountInvested, investedAfter);
        const bool refused = bankAfter == bank;
        QCOMPARE(o.messages.boxes.size(), std::size_t(refused ? 1 : 0));
        if (refused) {
            QCOMPARE(QString::fromStdString(o.messages.boxes[0].text),
                     QString("Sorry... You've reached the limit, \rPlease lose some more first\r"
                             "(Shouldn't take long !!!)"));
            QCOMPARE(QString::fromStdString(o.messages.boxes[0].title), QString("Slot_Vostrel"));
        }
        // The table credit is rewritten only when money was added.
        QCOMPARE(o.table.credit, refused ? QString("(before)") : QString::number(bankAfter));
        // The statistic labels stay as they were, and nothing is saved.
        QCOMPARE(o.statLabels(), stats);
        QCOMPARE(int(o.store.writes.size()), writes);
    }

    void unsavedChangesDropWithASlotChoice() {
        Options o;
        o.put(1, {"ann", 100, 100, 0, 0, 0, 60});
        o.put(2, {"bo", 7, 7, 0, 0, 0, 2});
        o.startWithSlot1();
        o.open();
        // Fast money takes the bank from 100 to 600 and button 2 sets speed 10; neither change is
        // saved.
        QTest::mouseClick(o.w->quickmoney, Qt::LeftButton);
        QTest::mouseClick(o.w->setspeed[2], Qt::LeftButton);
        QCOMPARE(o.mod.record.bank, 600);
        QCOMPARE(o.mod.record.reelSpeed, std::int16_t{10});
        // Leaving slot 1 and coming back reloads it from the store, which drops both changes.
        QTest::mouseClick(o.w->machine[2], Qt::LeftButton);
        QTest::mouseClick(o.w->machine[1], Qt::LeftButton);
        QCOMPARE(o.mod.record.bank, 100);
        QCOMPARE(o.mod.record.amountInvested, 100);
        QCOMPARE(o.mod.record.reelSpeed, std::int16_t{60});
        QCOMPARE(o.selectedSpeed(), 0);
        QCOMPARE(o.table.credit, QString("100"));
        // The store never received the 600.
        QCOMPARE(o.stored(1, "bank"), QString("100"));
    }

    void speedChoice_data() {
        QTest::addColumn<int>("option");
        QTest::addColumn<int>("speed");
        // Buttons 0 to 4 set speeds 60, 30, 10, 4 and 2; the label numbers them 1 to 5.
        QTest::newRow("1") << 0 << 60;
        QTest::newRow("2") << 1 << 30;
        QTest::newRow("3") << 2 << 10;
        QTest::newRow("4") << 3 << 4;
        QTest::newRow("5") << 4 << 2;
    }
    void speedChoice() {
        QFETCH(int, option);
        QFETCH(int, speed);
        Options o;
        o.put(1, {"ann", 5, 5, 0, 0, 0, 0});
        o.startWithSlot1();
        o.open();
        QTest::mouseClick(o.w->setspeed[std::size_t(option)], Qt::LeftButton);
        QCOMPARE(int(o.mod.record.reelSpeed), speed);
        QCOMPARE(o.w->speedlab->text(), "Current Speed =" + b(3) + QString::number(option + 1));
        // O.K. saves the chosen speed.
        QTest::mouseClick(o.w->btnokplayer, Qt::LeftButton);
        QCOMPARE(o.stored(1, "reelspeed"), QString::number(speed));
    }

    // The arrow keys move among the speed buttons and choose, as a click there
    // would; they stop at either end, where the end button is chosen.
    void speedArrowKeys_data() {
        QTest::addColumn<int>("storedSpeed");  // 0: none of the five, as for a new player
        QTest::addColumn<int>("focusAt");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("chosen");  // -1: none
        const int right = Qt::Key_Right, left = Qt::Key_Left, up = Qt::Key_Up, down = Qt::Key_Down;
        // Left and Up move toward button 0, Right and Down toward button 4, starting from the
        // focused button and selecting where they land. At an end, the end button is selected. For
        // example, focus 3 then Right, Left, Left gives 4, 3, 2. Other keys select nothing.
        QTest::newRow("Right") << 60 << 0 << QList<int>{right} << 1;
        QTest::newRow("Down") << 60 << 0 << QList<int>{down} << 1;
        QTest::newRow("Left") << 10 << 2 << QList<int>{left} << 1;
        QTest::newRow("Up") << 10 << 2 << QList<int>{up} << 1;
        QTest::newRow("Right three times") << 60 << 0 << QList<int>{right, right, right} << 3;
        QTest::newRow("Right and back") << 4 << 3 << QList<int>{right, left, left} << 2;
        QTest::newRow("Left at the fastest stays") << 60 << 0 << QList<int>{left} << 0;
        QTest::newRow("Right at the slowest stays") << 2 << 4 << QList<int>{right, down} << 4;
        QTest::newRow("none chosen, Right") << 0 << 0 << QList<int>{right} << 1;
        QTest::newRow("none chosen, Left at the fastest") << 0 << 0 << QList<int>{left} << 0;
        QTest::newRow("none chosen, Up from the slowest") << 0 << 4 << QList<int>{up} << 3;
        QTest::newRow("from the focus, not the choice") << 10 << 0 << QList<int>{right} << 1;
        QTest::newRow("to the focus's end, not the choice") << 10 << 4 << QList<int>{down} << 4;
        QTest::newRow("other keys choose nothing") << 0 << 1 << QList<int>{Qt::Key_A, Qt::Key_Home} << -1;
    }
    void speedArrowKeys() {
        QFETCH(int, storedSpeed);
        QFETCH(int, focusAt);
        QFETCH(QList<int>, keys);
        QFETCH(int, chosen);
        Options o;
        o.put(1, {"ann", 5, 5, 0, 0, 0, storedSpeed});
        o.startWithSlot1();
        o.open();
        const std::int16_t speedBefore = o.mod.record.reelSpeed;
        o.w->setspeed[std::size_t(focusAt)]->setFocus();
        // Each key goes to whatever holds the focus after the previous key.
        for (int key : keys) QTest::keyClick(o.w->focusWidget(), Qt::Key(key));
        QCOMPARE(o.selectedSpeed(), chosen);
        // When nothing is chosen, speed, label and focus stay as before.
        if (chosen < 0) {
            QCOMPARE(o.mod.record.reelSpeed, speedBefore);
            QCOMPARE(o.w->speedlab->text(), QString());
            QCOMPARE(o.w->focusWidget(), o.w->setspeed[std::size_t(focusAt)]);
            return;
        }
        // The focus follows the chosen button.
        QCOMPARE(o.w->focusWidget(), o.w->setspeed[std::size_t(chosen)]);
        QCOMPARE(int(o.mod.record.reelSpeed), int(std::array{60, 30, 10, 4, 2}[std::size_t(chosen)]));
        QCOMPARE(o.w->speedlab->text(), "Current Speed =" + b(3) + QString::number(chosen + 1));
    }

    // The slot buttons stay out of the Tab chain and out of the arrows: an
    // arrow would otherwise load another slot and drop what was not saved.
    void slotButtonsTakeNoArrows() {
        Options o;
        o.put(2, {"bo", 7, 7, 0, 0, 0, 2});
        o.startWithSlot1();
        o.open();
        QTest::mouseClick(o.w->machine[1], Qt::LeftButton);  // already chosen: the focus stays on it
        QCOMPARE(o.w->focusWidget(), o.w->machine[1]);
        // Arrows on a slot button neither move the choice nor load another slot.
        QTest::keyClick(o.w->machine[1], Qt::Key_Down);
        QTest::keyClick(o.w->machine[1], Qt::Key_Right);
        QVERIFY(o.w->machine[1]->value());
        QCOMPARE(o.mod.currentSlot, std::string("1"));
    }

    void deletionKeepsNameAndSpeed() {
        Options o;
        // Slot 4 holds Bo with bank 300, invested 200, wagered 90, won 120, 9 games and speed 4.
        o.put(4, {"Bo", 300, 200, 90, 120, 9, 4});
        o.startWithSlot1();
        o.open();
        o.w->machine[4]->setValue(true);
        const QString caption = o.table.caption;
        // Deletion zeroes the five figures in memory and in the store, and keeps the name and the
        // speed.
        QTest::mouseClick(o.w->Btndeletedetails, Qt::LeftButton);
        QCOMPARE(o.mod.record, (PlayerRecord{0, 0, 0, 0, 0, 4, "Bo"}));
        for (const char* key : {"bank", "amountinvested", "wager", "total", "games"})
            QCOMPARE(o.stored(4, key), QString("0"));
        QCOMPARE(o.stored(4, "currentplayer"), QString("Bo"));
        QCOMPARE(o.stored(4, "reelspeed"), QString("4"));
        QCOMPARE(o.w->lblcurrentplayer->text(), "Current Player" + b(3) + "BO");
        QCOMPARE(o.statLabels(),
                 QStringList({"Games Played" + b(12) + "0", "Total Wagered" + b(11) + "0",
                              "Total Won" + b(19) + "0", "Winning/Losing" + b(11) + "0",
                              "Returned To Player" + b(5) + "% ", "Total Invested" + b(13) + "0"}));
        // The credit becomes an empty text rather than "0", and the caption is left alone.
        QCOMPARE(o.table.credit, QString(""));
        QCOMPARE(o.table.caption, caption);
    }

    // O.K. and the close box leave the same state: table enabled and in front,
    // the slot saved with a usable speed, the window released.
    void closingAVacantSlot_data() {
        QTest::addColumn<bool>("byOk");
        QTest::newRow("O.K.") << true;
        QTest::newRow("close box") << false;
    }
    void closingAVacantSlot() {
        QFETCH(bool, byOk);
        Options o;
        o.put(1, {"ann", 50, 50, 0, 0, 0, 60});
        o.startWithSlot1();
        o.open();
        // Slot 4 is vacant; text typed but never entered must not become its name.
        QTest::mouseClick(o.w->machine[4], Qt::LeftButton);
        QTest::keyClicks(o.w->player1, "half typed");
        if (byOk)
            QTest::mouseClick(o.w->btnokplayer, Qt::LeftButton);
        else
            o.w->close();
        // Either way the table ends enabled and has been shown once.
        QVERIFY(o.table.enabled);
        QCOMPARE(o.table.shows, 1);
        // Closing leaves speed 1 in both the record and the store.
        QCOMPARE(o.mod.record.reelSpeed, std::int16_t{1});
        QCOMPARE(o.stored(4, "reelspeed"), QString("1"));
        QCOMPARE(o.stored(4, "currentplayer"), QString(""));
        QCOMPARE(o.table.credit, QString("0"));
        QCOMPARE(o.table.caption, "Current Player" + b(7));
        QCOMPARE(QString::fromStdString(o.mod.currentSlot), QString("4"));
        QVERIFY(!o.w->isVisible());
        QCOMPARE(o.w->player1->text(), QString());
        // Running deferred deletes frees the window, which scheduled its own deletion when it
        // closed.
        Options::release();
        QVERIFY(o.w.isNull());
    }

    // The slot choice yields; a close that lands then, and the release that
    // follows, must not leave the rest of the handler running on a dead window.
    void closedWhileTheSlotChoiceYields_data() {
        QTest::addColumn<bool>("duringOpening");
        QTest::newRow("opening") << true;
        QTest::newRow("slot click") << false;
    }
    void closedWhileTheSlotChoiceYields() {
        QFETCH(bool, duringOpening);
        Options o;
        o.put(1, {"ann", 50, 50, 0, 0, 0, 60});
        o.put(2, {"bo", 7, 7, 0, 0, 0, 30});
        o.startWithSlot1();
        // Closes the window and frees it inside the yield, while the handler that yielded is still
        // running.
        auto closeAndRelease = [&o] {
            o.w->close();
            Options::release();
        };
        // Hooked before open(), the hook closes the window at the single opening yield; otherwise
        // the yield of the slot click does it.
        if (duringOpening) o.pacer.onYield = closeAndRelease;
        o.open();
        if (!duringOpening) {
            o.pacer.onYield = closeAndRelease;
            QTest::mouseClick(o.w->machine[2], Qt::LeftButton);
        }
        QVERIFY(o.w.isNull());
        QVERIFY(o.table.enabled);
        // The table shows the slot in use when the close came: ann during opening, bo after the
        // click.
        const QString name = duringOpening ? "ANN" : "BO";
        QCOMPARE(o.table.caption, "Current Player" + b(7) + name);
        // The close saved that slot with its own speed.
        QCOMPARE(o.stored(duringOpening ? 1 : 2, "reelspeed"), duringOpening ? QString("60") : QString("30"));
    }
};

QTEST_MAIN(OptionsTest)
#include "options_test.moc"

/*
 * Checks the table's menu bar: its five commands, that every one but Exit does nothing while a
 * play is on, the help text, the window icons, and how the about box, payout sheet and options
 * window open over the table. Side windows are found through their instance() accessors or by
 * scanning the top-level widgets. cleanup closes any window still open and flushes deferred
 * deletes, so each test starts with none. Each test builds its own Table, whose message, store and
 * pacer records show what a command did.
 */
#include <QMenuBar>
#include <QtTest>

#include "artwork/artwork.h"
#include "players/frmvostreloptions.h"
#include "sidewindows/aboutvostrel.h"
#include "sidewindows/dralopaysheet.h"
#include "tablefixture.h"

using namespace vostrel;
using vostrel::test::Table;

namespace {
// Returns the first visible options window among the top-level widgets, or null. A hidden window
// still waiting for deletion does not count.
frmvostreloptions* openOptions() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* o = qobject_cast<frmvostreloptions*>(w); o && o->isVisible()) return o;
    return nullptr;
}
}  // namespace

class MenusTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() {
        if (auto* p = dralopaysheet::instance()) p->close();
        if (auto* a = aboutvostrel::instance()) a->close();
        if (auto* o = openOptions()) o->close();
        // Runs deferred deletes now, so windows closed here are gone before the next test starts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Five commands straight on the bar, left to right; no submenu, no
    // separator, no shortcut, and all of them enabled and shown.
    void menuBarItemsInOrder() {
        Table t;
        const QList<QAction*> items = t.w->menuBar()->actions();
        QStringList captions;
        for (QAction* item : items) {
            captions << item->text();
            QVERIFY2(!item->menu(), qPrintable(item->text()));
            QVERIFY2(!item->isSeparator(), qPrintable(item->text()));
            QVERIFY2(item->isEnabled() && item->isVisible(), qPrintable(item->text()));
            QVERIFY2(item->shortcut().isEmpty(), qPrintable(item->text()));
        }
        // Captions keep their access-key ampersands as set, and the action pointers must match the
        // named members in the same order.
        QCOMPARE(captions, (QStringList{"&About", "&Exit", "&Payout Schedule", "Options", "&Help"}));
        QCOMPARE(items, (QList<QAction*>{t.w->mnuabout, t.w->mnuexit, t.w->mnupay, t.w->mnudetails,
                                         t.w->mnuhelp}));
    }

    // A play is on while its balls fall, and while its extra balls are offered.
    void everyItemButExitWaitsForThePlayToEnd_data() {
        QTest::addColumn<bool>("whileFalling");
        QTest::newRow("balls falling") << true;
        QTest::newRow("extra balls offered") << false;
    }
    void everyItemButExitWaitsForThePlayToEnd() {
        QFETCH(bool, whileFalling);
        Table t;
        t.mark({1, 2, 3, 4, 5});
        t.drawNext({{1, 2, 3, 4}});  // four of five: the play ends with extra balls offered
        int triedAtBall = 0;
        // Records the next ball due to drop, then triggers the four commands that must wait.
        auto tryEveryItem = [&] {
            triedAtBall = t.w->engine.nextDropBall();
            t.w->mnuabout->trigger();
            t.w->mnupay->trigger();
            t.w->mnudetails->trigger();
            t.w->mnuhelp->trigger();
        };
        if (whileFalling)
            t.pacer.onYield = [&] {
                if (!triedAtBall && t.w->engine.nextDropBall() == 3) tryEveryItem();
            };
        t.w->PLAY_Click(1);
        // Clears the hook, so that later yields do not run tryEveryItem again.
        t.pacer.onYield = nullptr;
        QCOMPARE(t.w->engine.phase(), PlayEngine::Phase::ExtraOffered);
        if (!whileFalling) tryEveryItem();
        // Ball 3 was next when the commands were tried mid-fall; once the fourth ball has landed,
        // ball 5 is next.
        QCOMPARE(triedAtBall, whileFalling ? 3 : 5);
        // A blocked command leaves no trace: the table stays enabled, and there is no side window,
        // no message box and no store write.
        QVERIFY(t.w->isEnabled());
        QVERIFY(!aboutvostrel::instance());
        QVERIFY(!dralopaysheet::instance());
        QVERIFY(!openOptions());
        QVERIFY(t.messages.boxes.empty());
        QVERIFY(t.store.writes.empty());
        // Exit alone still acts, ending the program by throwing ProgramEnded.
        QVERIFY_THROWS_EXCEPTION(ProgramEnded, t.w->mnuexit_Click());
    }

    // The whole help text as the box gets it: every line, blanks included,
    // each ended by a lone carriage return, the last one too.
    void helpShowsTheWholeText() {
        const QStringList expected = {
            "1:-Insert some credit via the coins button or the Fast credit button in ",
            " the 'Options' menu.",
            "2:-Click on the numbered balls until",
            " you have the desired amount of SPOTS marked,(from 3 to 10)",
            "3:-Click on desired BET(BET 1 through to BET 10), ",
            " This is the amount you will be betting on each FLUTE ",
            "4:-Clicking on Auto Select will generate your numbers for you ",
            "5:-Click on PLAY 1,Play 3,Play 5,or PLAY 10:-",
            " PLAY 1 plays only the 1st.FLUTE.",
            " PLAY 3 plays the First 3 FLUTES and so on.",
            "6:-If amount of HITS exceed the line by > 1  then you will be awarded 3 extra balls.",
            "7:-Any WILD ball included in a win results in the prize being doubled.",
            "8:-To change the amount of SPOTS marked click on ERASE then repeat process (2).",
            "9:-To change the numbers selected whilst retaining the same amount of SPOTS marked click on AUTOSELECT.",
            "10:-To change speed of execution goto'Options'.",
            "11:-To change Player goto'Options'.",
            "12:-To Gain entry to the SELECTION Screen click on ERASE.",
        };
        Table t;
        t.w->mnuhelp->trigger();
        QCOMPARE(t.messages.boxes.size(), 1u);
        const auto& box = t.messages.boxes[0];
        QCOMPARE(box.icon, MessageIcon::Information);
        QCOMPARE(QString::fromStdString(box.title), QString());
        const QString shown = QString::fromStdString(box.text);
        // Splitting on carriage returns leaves an empty last piece only when the text ends with
        // one.
        QStringList lines = shown.split('\r');
        QCOMPARE(lines.takeLast(), QString());  // nothing after the last carriage return
        QCOMPARE(lines, expected);               // names the first line that differs
        QCOMPARE(shown, expected.join('\r') + '\r');
    }

    // The table and every side window carry the game's icon, in every size
    // the desktop may ask for.
    void everyWindowCarriesTheGameIcon() {
        // True only when the icon offers exactly the sizes 16, 30, 32 and 48, in that order, and
        // each size's pixmap equals the artwork drawn as iconN, compared in the drawn image's
        // format.
        const auto carriesTheIcon = [](QWidget* window) {
            const QIcon icon = window->windowIcon();
            if (icon.availableSizes() != QList<QSize>{{16, 16}, {30, 30}, {32, 32}, {48, 48}}) return false;
            for (int size : {16, 30, 32, 48}) {
                const QImage shown = icon.pixmap(QSize(size, size)).toImage();
                const QImage drawn = artwork::draw(QStringLiteral("icon%1").arg(size));
                if (shown.convertToFormat(drawn.format()) != drawn) return false;
            }
            return true;
        };
        Table t;
        QVERIFY(carriesTheIcon(t.w.get()));
        t.w->mnupay->trigger();
        QVERIFY(carriesTheIcon(dralopaysheet::instance()));
        // The about box and the options window hold on to the table: closed
        // before it goes, whatever they show.
        t.w->mnuabout->trigger();
        aboutvostrel* about = aboutvostrel::instance();
        QVERIFY(about);
        // The result is stored and the window closed before QVERIFY, because QVERIFY returns on
        // failure and would otherwise leave the about box open past the table.
        const bool aboutCarriesIt = carriesTheIcon(about);
        about->close();
        QVERIFY(aboutCarriesIt);
        t.w->mnudetails->trigger();
        frmvostreloptions* options = openOptions();
        QVERIFY(options);
        const bool optionsCarryIt = carriesTheIcon(options);
        // O.K. shuts the options window, so it too is closed before the check.
        options->btnokplayer_Click();
        QVERIFY(optionsCarryIt);
    }

    void aboutDisablesTheTableUntilItCloses() {
        Table t;
        t.w->mnuabout->trigger();
        aboutvostrel* about = aboutvostrel::instance();
        QVERIFY(about);
        QVERIFY(!t.w->isEnabled());
        QCOMPARE(about->windowTitle(), QString("About slot_vostrel"));
        QVERIFY(!t.w->close());  // a disabled table takes no close request
        about->close();
        QVERIFY(t.w->isEnabled());
    }

    void paySheetOpensOnceAndLeavesTheTableEnabled() {
        Table t;
        t.w->mnupay->trigger();
        dralopaysheet* sheet = dralopaysheet::instance();
        QVERIFY(sheet);
        // Moving the sheet first shows that a second trigger reuses the open window where it
        // stands, instead of opening or placing another.
        sheet->move(sheet->pos() + QPoint(13, 7));
        const QPoint moved = sheet->pos();
        t.w->mnupay->trigger();
        QCOMPARE(dralopaysheet::instance(), sheet);
        QCOMPARE(sheet->pos(), moved);
        QVERIFY(t.w->isEnabled());
    }

    void optionsDisableTheTableAndWriteItsCaptionAndCredit() {
        Table t;
        // Slot 1 names ann in the store, and the record in memory holds a bank of 40 that is not
        // yet saved.
        t.store.put("player1", "currentplayer", "ann");
        t.mod.record.currentPlayer = "ann";
        t.mod.record.bank = 40;
        t.w->mnudetails->trigger();
        frmvostreloptions* options = openOptions();
        QVERIFY(options);
        QVERIFY(!t.w->isEnabled());
        QCOMPARE(t.store.get("player1", "bank"), std::optional<std::string>("40"));  // opening saves first
        // The title shows the name in capitals after a run of spaces, and the credit shows the
        // bank held in memory.
        QCOMPARE(t.w->windowTitle(), QString("Current Player       ANN"));
        QCOMPARE(t.w->credit->caption(), QString("40"));
        options->btnokplayer_Click();
        QVERIFY(t.w->isEnabled());
    }
};

QTEST_MAIN(MenusTest)
#include "menus_test.moc"

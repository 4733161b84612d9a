/*
 * Tests the pay sheet window and its picture, the about box and the link helper, using Qt Test.
 * Pay sheet tests check the centring arithmetic, the picture pixel by pixel against the pay table,
 * and that showPaySheet keeps a single window. About box tests check its placement, size and ways
 * of closing, and its link button, using recording doubles for the table, link opener and message
 * box. The cleanup slot deletes whichever window is still open and flushes deferred deletes, so
 * each row starts with no instance. executeLink uses doubles that read the override cursor while
 * they are called.
 */
#include <QtTest>

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

#include "core/paytable.h"
#include "faketable.h"
#include "pixels.h"
#include "platform/messagebox.h"
#include "seenbox.h"
#include "sidewindows/aboutvostrel.h"
#include "sidewindows/dralopaysheet.h"
#include "sidewindows/paysheetpicture.h"
#include "sidewindows/url.h"
#include "testdoubles.h"
#include "widgets/controls.h"
#include "widgets/controls3d.h"

using namespace vostrel;

namespace {

// Flushes the DeferredDelete events that deleteLater posts. Without it, a closed window stays
// alive and the QPointer checks after a close would still see it.
void release() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// The cell of `spots` and `hits` inside its grid lines.
QRect cellOf(int spots, int hits) {
    // Columns are 60 pixels wide from x 97 for 3 spots, and rows are 24 tall from y 74 for 2 hits,
    // one pixel inside the grid lines. For example, cellOf(5, 4) is (217,122) to (275,144).
    return QRect(QPoint(97 + 60 * (spots - 3), 74 + 24 * (hits - 2)),
                 QPoint(155 + 60 * (spots - 3), 96 + 24 * (hits - 2)));
}

// The ink of one colour inside `r`; null when there is none.
QRect inkOf(const QImage& img, const QRect& r, QRgb colour) {
    // The rect starts null, and each 1x1 rect united into it grows it, so the result is the
    // bounding box of matching pixels. Alpha is masked off before comparing.
    QRect ink;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) == colour) ink |= QRect(x, y, 1, 1);
    return ink;
}

// RGB values without alpha, to match pixels masked with 0xFFFFFF.
constexpr QRgb kYellow = 0xFFFF00, kBlue = 0x0000FF, kFigureBlue = 0x000080, kRed = 0xFF0000;
constexpr QRgb kWhite = 0xFFFFFF, kBlack = 0x000000;

// Records the pointer the player sees at the moment the desktop is asked.
struct CursorSeeingOpener final : LinkOpener {
    // Notes the link and the cursor shape at the moment of the call, Arrow when no override is
    // set, then returns the preset answer.
    LinkResult open(std::string_view link) override {
        links.emplace_back(link);
        const QCursor* c = QGuiApplication::overrideCursor();
        shape = c ? c->shape() : Qt::ArrowCursor;
        return answer;
    }
    LinkResult answer;
    std::vector<std::string> links;
    Qt::CursorShape shape = Qt::ArrowCursor;
};

struct CursorSeeingMessages final : MessageBox {
    // Records each box and whether an override cursor was still set when it was shown.
    void show(std::string_view text, MessageIcon icon, std::string_view title) override {
        boxes.push_back({std::string(text), icon, std::string(title)});
        busyWhileShown = QGuiApplication::overrideCursor() != nullptr;
    }
    std::vector<RecordingMessageBox::Box> boxes;
    bool busyWhileShown = false;
};

}  // namespace

class SideWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { installFontSubstitutes(); }
    // Runs after every row. It deletes any singleton a test left open, then flushes so the
    // deletion really happens.
    void cleanup() {
        if (auto* p = dralopaysheet::instance()) delete p;
        if (auto* a = aboutvostrel::instance()) delete a;
        release();
    }

    // ---- pay sheet -----------------------------------------------------------------

    void centring_data() {
        QTest::addColumn<int>("screen");
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("offset");
        // The rows expect half the difference, cut toward zero: 800 gives 400, 801 gives 400, and
        // -5 gives -2.
        QTest::newRow("800 wider") << 9980 << 9180 << 400;
        QTest::newRow("600 taller") << 6795 << 6195 << 300;
        QTest::newRow("801 wider drops the half") << 9981 << 9180 << 400;
        QTest::newRow("5 narrower") << 9175 << 9180 << -2;
        QTest::newRow("same size") << 9180 << 9180 << 0;
    }
    void centring() {
        QFETCH(int, screen);
        QFETCH(int, window);
        QTEST(centredOffset(screen, window), "offset");
    }

    void paySheetGroundAndGrid() {
        const QImage img = paySheetPicture().toImage();
        // The picture is 609x408. It has a two-pixel white margin at top and left, a black border
        // at x 2 and 603 and at y 2 and 402, and grid lines every 60 pixels from x 96 to 576 and
        // every 24 from y 73 to 289.
        QCOMPARE(img.size(), QSize(609, 408));
        for (int i : {0, 1}) {
            for (int t : {0, 100, 300, 608}) QCOMPARE(img.pixel(t, i) & 0xFFFFFF, kWhite);
            for (int t : {2, 200, 407}) QCOMPARE(img.pixel(i, t) & 0xFFFFFF, kWhite);
        }
        for (int t : {2, 50, 300, 402}) {
            QCOMPARE(img.pixel(2, t) & 0xFFFFFF, kBlack);
            QCOMPARE(img.pixel(603, t) & 0xFFFFFF, kBlack);
        }
        for (int t : {2, 300, 603}) {
            QCOMPARE(img.pixel(t, 2) & 0xFFFFFF, kBlack);
            QCOMPARE(img.pixel(t, 402) & 0xFFFFFF, kBlack);
        }
        for (int x = 96; x <= 576; x += 60)
            for (int y : {73, 80, 200, 289}) QCOMPARE(img.pixel(x, y) & 0xFFFFFF, kBlack);
        for (int y = 73; y <= 289; y += 24)
            for (int x : {96, 130, 400, 576}) QCOMPARE(img.pixel(x, y) & 0xFFFFFF, kBlack);
        // the sky is light blue around the grid, not the cells' blue or white
        const QColor sky = img.pixelColor(330, 350);
        // Sky is bluer than red, strongly blue and not dark.
        QVERIFY(sky.blue() > sky.red() && sky.blue() > 200 && sky.red() > 60);
    }

    // Every cell against the pay table: yellow with its figure where the table
    // pays, plain blue otherwise; the first band count in red.
    void paySheetCellsFollowThePayTable() {
        const QImage img = paySheetPicture().toImage();
        // The cells whose figure must be red rather than dark blue.
        const QSet<QPair<int, int>> red = {{5, 4}, {6, 5}, {7, 5}, {8, 6}, {9, 6}, {10, 6}};
        for (int s = kMinSpots; s <= kMaxSpots; ++s) {
            for (int h = 2; h <= 10; ++h) {
                const QRect cell = cellOf(s, h);
                const QByteArray where = QStringLiteral("%1 spots %2 hits").arg(s).arg(h).toLatin1();
                const bool pays = multiplier(s, h).has_value();
                // Opposite corners are sampled because the figure sits near the left middle, away
                // from them.
                QVERIFY2((img.pixel(cell.topRight()) & 0xFFFFFF) == (pays ? kYellow : kBlue), where);
                QVERIFY2((img.pixel(cell.bottomLeft()) & 0xFFFFFF) == (pays ? kYellow : kBlue), where);
                const QRect dark = inkOf(img, cell, kFigureBlue);
                const QRect redInk = inkOf(img, cell, kRed);
                if (!pays) {
                    // A cell that does not pay must have blue reaching all four of its edges.
                    QVERIFY2(inkOf(img, cell, kBlue) == cell, where);
                    continue;
                }
                const bool isRed = red.contains({s, h});
                const QRect ink = isRed ? redInk : dark;
                // A paying cell's figure uses exactly one of the two ink colours, never both and
                // never neither.
                QVERIFY2((isRed ? dark : redInk).isNull(), where);
                QVERIFY2(!ink.isNull(), where);
                // The figure starts 4 to 7 pixels in, is 10 to 13 tall, and is vertically centred
                // to within a pixel.
                QVERIFY2(ink.left() - cell.left() >= 4 && ink.left() - cell.left() <= 7, where);
                QVERIFY2(ink.height() >= 10 && ink.height() <= 13, where);
                const double centre = (ink.top() + ink.bottom()) / 2.0 - (cell.top() + cell.bottom()) / 2.0;
                QVERIFY2(std::abs(centre) <= 1.0, where);
                // more digits, more ink: the figure is the table's, not a stand-in
                const int digits = int(QString::number(*multiplier(s, h)).size());
                // Width scales with the digit count; two digits must be 11 to 21 pixels wide.
                QVERIFY2(ink.width() > 6 * digits - 2 && ink.width() < 11 * digits, where);
            }
        }
    }

    void paySheetWindow() {
        // Returns the single pay sheet, creating it if needed.
        dralopaysheet* w = dralopaysheet::showPaySheet();
        QVERIFY(w);
        QCOMPARE(dralopaysheet::instance(), w);
        QCOMPARE(w->windowTitle(), QString("Payout  Schedule "));
        QCOMPARE(w->size(), QSize(612, 413));
        QVERIFY(!w->parentWidget());
        QCOMPARE(w->SSCommand1->geometry(), QRect(140, 218, 147, 29));
        QCOMPARE(w->SSCommand1->caption(), QString("close pay sheet"));
        const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
        const QSize outer = w->frameGeometry().size();
        // The frame's top-left must be within a pixel of half the spare screen space on each axis.
        QVERIFY(std::abs(w->frameGeometry().left() - (screen.width() - outer.width()) / 2) <= 1);
        QVERIFY(std::abs(w->frameGeometry().top() - (screen.height() - outer.height()) / 2) <= 1);
        // the picture from the top-left corner, the window's own colour in the strip beside it
        const QImage shot = w->grab().toImage();
        const QImage pic = w->picture().toImage();
        for (QPoint p : {QPoint(0, 0), QPoint(5, 300), QPoint(120, 80), QPoint(600, 400)})
            QCOMPARE(shot.pixel(p), pic.pixel(p));
        // The window is wider than the picture, so column 610 lies past it and must show the
        // palette's Button colour.
        QCOMPARE(shot.pixelColor(610, 200), w->palette().color(QPalette::Button));
    }

    // The window manager's frame and caption count in the centring, once it has
    // said how wide they are.
    void paySheetCentresByItsOuterSize_data() {
        QTest::addColumn<QMargins>("frame");
        QTest::newRow("no frame yet") << QMargins();
        QTest::newRow("thin frame, caption 20") << QMargins(1, 20, 1, 1);
        QTest::newRow("wide frame, caption 24") << QMargins(4, 24, 4, 6);
    }
    void paySheetCentresByItsOuterSize() {
        QFETCH(QMargins, frame);
        dralopaysheet* w = dralopaysheet::showPaySheet();
        w->centre(frame);
        const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
        // Outer size is the 612x413 client plus the margins; the thin frame gives 614x434.
        // centredOffset works in units of 15 per pixel, so sizes are scaled up and px converts
        // back. The client then sits inside the frame by the left and top margins.
        const QSize outer(612 + frame.left() + frame.right(), 413 + frame.top() + frame.bottom());
        const QPoint frameAt(px(centredOffset(screen.width() * 15, outer.width() * 15)),
                             px(centredOffset(screen.height() * 15, outer.height() * 15)));
        QCOMPARE(w->geometry(), QRect(frameAt + QPoint(frame.left(), frame.top()), QSize(612, 413)));
    }

    void paySheetIsOneWindow_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("close button") << "click";
        QTest::newRow("Return on the focused close button") << "return";
        QTest::newRow("keypad Enter on the focused close button") << "enter";
        QTest::newRow("close box") << "close";
    }
    void paySheetIsOneWindow() {
        QFETCH(QString, how);
        // Held by a QPointer so that its destruction after the close can be observed.
        QPointer<dralopaysheet> first = dralopaysheet::showPaySheet();
        const QPoint centred = first->pos();
        first->move(centred + QPoint(37, 11));
        // A second call returns the same window and does not re-centre it, so the move survives.
        QCOMPARE(dralopaysheet::showPaySheet(), first.data());
        QCOMPARE(first->pos(), centred + QPoint(37, 11));
        first->setWindowState(Qt::WindowMinimized);  // and from the taskbar's blind side
        // A minimized sheet is restored by showing it again, still without moving.
        QCOMPARE(dralopaysheet::showPaySheet(), first.data());
        QVERIFY(!first->isMinimized());
        QCOMPARE(first->pos(), centred + QPoint(37, 11));

        // Passes either when the close button has focus or when no window has focus at all.
        QVERIFY(first->SSCommand1->hasFocus() || !QGuiApplication::focusWindow());
        if (how == "click") QTest::mouseClick(first->SSCommand1, Qt::LeftButton);
        if (how == "return") QTest::keyClick(first->SSCommand1, Qt::Key_Return);
        if (how == "enter") QTest::keyClick(first->SSCommand1, Qt::Key_Enter);
        if (how == "close") first->close();
        // The instance is cleared as soon as the sheet closes; the object itself is deleted only
        // when release runs.
        QVERIFY(!dralopaysheet::instance());
        release();
        QVERIFY(first.isNull());

        dralopaysheet* second = dralopaysheet::showPaySheet();
        // A new sheet is centred again; the old position is not remembered.
        QCOMPARE(second->pos(), centred);
    }

    // ---- about box -------------------------------------------------------------------

    void aboutBoxOpens() {
        FakeTable table;
        RecordingLinkOpener links;
        RecordingMessageBox messages;
        for (int round = 0; round < 2; ++round) {  // the same each time it is opened
            // The table is reset to disabled before each opening, and open must leave it disabled
            // (checked below).
            table.enabled = false;
            aboutvostrel* box = aboutvostrel::open(table, links, messages);
            QCOMPARE(aboutvostrel::instance(), box);
            QCOMPARE(box->windowTitle(), QString("About slot_vostrel"));
            QVERIFY(!box->parentWidget());  // a disabled table would disable it too
            // There is no widget parent, yet the window handle stands above the table's.
            QCOMPARE(box->windowHandle()->transientParent(), table.window.windowHandle());
            QVERIFY(box->isVisible());
            QVERIFY(box->lblTitle->isVisible());
            QVERIFY(box->lblTitle->text().startsWith("Slot_Vostrel"));
            QVERIFY(box->lblTitle->text().contains("v6"));
            // Height and width are given in twips through px.
            QCOMPARE(box->geometry().topLeft(), QPoint(156, 129));
            QCOMPARE(box->frameGeometry().height(), px(1845));
            QCOMPARE(box->width(), px(5730));
            QVERIFY(box->cmdok->isDefault());
            QCOMPARE(box->cmdtallow->caption(), QString("Tallow-Slots"));
            QVERIFY(!table.enabled);
            box->cmdok_Click();
            release();
        }
    }

    // The title's lines show whole in the label: each line of ink is as tall
    // as it is in a label with room to spare below, the last one's "g" too.
    void aboutTitleShowsItsLastLineWhole_data() {
        test::addScaleRows();
    }
    void aboutTitleShowsItsLastLineWhole() {
        QFETCH(qreal, dpr);
        FakeTable table;
        RecordingLinkOpener links;
        RecordingMessageBox messages;
        aboutvostrel* box = aboutvostrel::open(table, links, messages);
        QLabel* title = box->lblTitle;
        const QString text = title->text();
        const QSize asBuilt = title->size();
        // Renders the label at the given size and scale, once with its text and once blank.
        // test::Ink finds the bands of rows that differ, and their heights are returned. The text
        // is put back afterwards.
        auto lineHeights = [&](QSize size) {
            title->resize(size);
            const QImage shown = test::render(title, dpr);
            title->setText(QString());
            const QImage bare = test::render(title, dpr);
            title->setText(text);
            QList<int> heights;
            for (const auto& [top, bottom] : test::Ink(shown, bare).bands()) heights << bottom - top + 1;
            return heights;
        };
        // A label 40 pixels taller cannot clip, so equal band lists mean nothing is cut in the
        // built size.
        const QList<int> roomy = lineHeights(asBuilt + QSize(0, 40));
        const QList<int> inBox = lineHeights(asBuilt);
        QVERIFY(inBox.size() >= 3);  // three lines (the "_" of the title makes a band of its own)
        QCOMPARE(inBox, roomy);
        box->cmdok_Click();
        release();
    }

    // 1845 twips outside: the client area gives up what frame and caption take.
    void aboutBoxIsCutByItsOuterHeight() {
        FakeTable table;
        RecordingLinkOpener links;
        RecordingMessageBox messages;
        aboutvostrel* box = aboutvostrel::open(table, links, messages);
        box->fitOuterHeight(QMargins(1, 20, 1, 1));
        // The outer 123 pixels minus top and bottom margins: 20+1 leaves 102, and 24+6 leaves 93.
        QCOMPARE(box->height(), 123 - 21);
        QCOMPARE(box->geometry().topLeft(), QPoint(156, 129));  // the client stays at its stored place
        box->fitOuterHeight(QMargins(4, 24, 4, 6));
        QCOMPARE(box->height(), 123 - 30);
        box->cmdok_Click();
        release();
    }

    void aboutBoxClosesEveryWay_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("OK") << "ok";
        QTest::newRow("Enter") << "enter";
        QTest::newRow("Esc") << "esc";
        QTest::newRow("Enter on Tallow-Slots") << "enter on link";
        QTest::newRow("close box") << "close";
    }
    void aboutBoxClosesEveryWay() {
        QFETCH(QString, how);
        FakeTable table;
        RecordingLinkOpener links;
        RecordingMessageBox messages;
        QPointer<aboutvostrel> box = aboutvostrel::open(table, links, messages);
        if (how == "ok") QTest::mouseClick(box->cmdok, Qt::LeftButton);
        if (how == "enter") QTest::keyClick(box->cmdok, Qt::Key_Return);
        if (how == "esc") QTest::keyClick(box->cmdok, Qt::Key_Escape);
        if (how == "enter on link") QTest::keyClick(box->cmdtallow, Qt::Key_Return);
        if (how == "close") box->close();
        // Every way of closing re-enables the table, clears the instance and opens no link. This
        // includes Return on Tallow-Slots.
        QVERIFY(table.enabled);
        QVERIFY(!aboutvostrel::instance());
        QVERIFY(links.links.empty());
        release();
        QVERIFY(box.isNull());
    }

    void tallowSlotsOpensTheMakersSite() {
        FakeTable table;
        RecordingLinkOpener links;
        RecordingMessageBox messages;
        // A result of 0 counts as refused, so exactly one failure box follows, the about box stays
        // up and no busy cursor is left behind.
        links.answer = {0, 3};
        aboutvostrel* box = aboutvostrel::open(table, links, messages);
        QTest::mouseClick(box->cmdtallow, Qt::LeftButton);
        QCOMPARE(links.links, std::vector<std::string>{VOSTREL_MAKER_URL});
        QCOMPARE(messages.boxes.size(), std::size_t(1));
        QVERIFY(box->isVisible());
        QCOMPARE(aboutvostrel::instance(), box);
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    // The real failure box stands above the about box it comes from, not
    // above the table that the about box disables.
    void linkFailureBoxStandsAboveTheAboutBox() {
        FakeTable table;
        table.window.show();
        // The table is disabled as the About item leaves it.
        table.window.setEnabled(false);  // as the About item leaves it
        RecordingLinkOpener links;
        links.answer = {0, 3};
        QtMessageBox messages;
        messages.speakFor(&table.window);
        aboutvostrel* about = aboutvostrel::open(table, links, messages);
        test::SeenBox box;
        // This is armed before the click because the modal box blocks the click until answered;
        // the timer fires inside the box's own loop.
        test::answerNextBox(box);
        QTest::mouseClick(about->cmdtallow, Qt::LeftButton);
        QVERIFY(box.seen);
        QCOMPARE(box.transientParent.data(), about->windowHandle());
    }

    void executeLink_data() {
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("message");  // empty: none
        // The link has a space and reserved characters, and must reach the opener unchanged.
        const QString link = "https://example.org/a b?x=1&y=<2>";
        // Result 0 gives a message of the link, two CRLFs and the error code, even when the code
        // is 0. Any other result gives no box.
        QTest::newRow("refused") << 0 << 2 << "error Opening Link to " + link + "\r\n\r\n2";
        QTest::newRow("refused, no code") << 0 << 0 << "error Opening Link to " + link + "\r\n\r\n0";
        QTest::newRow("handed over") << 42 << 0 << "";
        QTest::newRow("other result") << 1 << 5 << "";
    }
    void executeLink() {
        QFETCH(int, result);
        QFETCH(int, error);
        QFETCH(QString, message);
        CursorSeeingOpener opener;
        CursorSeeingMessages messages;
        opener.answer = {result, error};
        const std::string link = "https://example.org/a b?x=1&y=<2>";
        url::ExecuteLink(link, opener, messages);
        QCOMPARE(opener.links, std::vector<std::string>{link});
        // The wait cursor is up while the opener runs, and gone afterwards.
        QCOMPARE(opener.shape, Qt::WaitCursor);
        QVERIFY(!QGuiApplication::overrideCursor());
        QCOMPARE(messages.boxes.size(), std::size_t(message.isEmpty() ? 0 : 1));
        if (message.isEmpty()) return;
        QCOMPARE(QString::fromStdString(messages.boxes[0].text), message);
        QCOMPARE(messages.boxes[0].icon, MessageIcon::None);
        QCOMPARE(QString::fromStdString(messages.boxes[0].title), QString("ExecuteLink"));
        // The busy cursor is removed before the failure box is shown.
        QVERIFY(!messages.busyWhileShown);
    }
};

// Creates a QApplication, which the widget tests need, and runs every slot.
QTEST_MAIN(SideWindowsTest)
#include "sidewindows_test.moc"

// What a player sees: the controls are rendered offscreen, at one and at two
// device pixels per pixel, and their pixels are read back.
#include <QApplication>
#include <QImage>
#include <QtTest>

#include "pixels.h"
#include "printednumber.h"
#include "tablefixture.h"
#include "widgets/controls.h"
#include "widgets/controls3d.h"

using namespace vostrel;
using namespace vostrel::test;

namespace {

// How far the ink of the number printed on `b` lies from the middle of the
// ball, in pixels (not device pixels).
QPointF numberOffCentre(PictureBox* b, qreal dpr) {
    PictureBox bare;  // the same picture with nothing printed on it
    bare.resize(b->size());
    bare.setPicture(b->picture());
    const QRectF ink = QRectF(inkBox(render(b, dpr), render(&bare, dpr)));
    if (ink.isEmpty()) return {999, 999};
    return ink.center() / dpr - QPointF(b->width() / 2.0, b->height() / 2.0);
}

}  // namespace

class DrawingTest : public QObject {
    Q_OBJECT

private slots:
    // The focus adds a dotted rectangle around the caption of an option and
    // nothing else: a selected option keeps its caption readable inside it.
    void focusedSelectedOptionKeepsItsCaption_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("speed 3") << "3" << QColor(Qt::black);
        QTest::newRow("slot name") << "MARY LOU" << QColor(Qt::red);
    }
    void focusedSelectedOptionKeepsItsCaption() {
        QFETCH(QString, caption);
        QFETCH(QColor, colour);
        QWidget top;
        top.resize(200, 60);
        Option3DGroup group;
        auto* option = new Option3D(&group, 1, &top);
        option->setGeometry(10, 10, 120, 20);
        option->setCaption(caption);
        option->setForeColor(colour);
        option->setFont(designFont(QStringLiteral("MS Sans Serif"), 9.75, false));
        auto* other = new Option3D(&group, 2, &top);
        other->setGeometry(10, 35, 120, 20);
        option->setValue(true);
        top.show();
        top.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&top));
        other->setFocus();
        const QImage plain = render(option);
        option->setFocus();
        QVERIFY(option->hasFocus());
        const QImage focused = render(option);

        const QList<QPoint> changed = differences(plain, focused);
        QVERIFY(!changed.isEmpty());  // the focus shows
        QRect outline;
        for (const QPoint& pt : changed) outline |= QRect(pt, QSize(1, 1));
        for (const QPoint& pt : changed)
            QVERIFY2(pt.x() == outline.left() || pt.x() == outline.right() || pt.y() == outline.top() ||
                         pt.y() == outline.bottom(),
                     qPrintable(QStringLiteral("(%1,%2) changed inside the focus rectangle").arg(pt.x()).arg(pt.y())));
        // and the caption is inside that rectangle, in its own colour
        const QRgb ground = focused.pixel(focused.width() - 1, focused.height() / 2);
        int ink = 0, plainGround = 0;
        for (int y = outline.top() + 1; y < outline.bottom(); ++y)
            for (int x = outline.left() + 1; x < outline.right(); ++x) {
                const QRgb c = focused.pixel(x, y);
                if (colourDistance(c, colour.rgb()) < colourDistance(c, ground)) ++ink;
                else ++plainGround;
            }
        QVERIFY2(ink >= 6 && plainGround > ink,
                 qPrintable(QStringLiteral("%1 caption pixels of %2").arg(ink).arg(ink + plainGround)));
    }

    // A raised bevel ends at the control's edge: its shadow (and a button's black
    // edge) are the outermost pixels on the right and at the bottom.
    void bevelHasNoStripOutsideItsShadow_data() {
        addScaleRows();
    }
    void bevelHasNoStripOutsideItsShadow() {
        QFETCH(qreal, dpr);
        const QColor blue(0x00, 0x00, 0xFF);
        Panel3D panel;
        panel.resize(98, 40);
        panel.setBackColor(blue);
        const QRgb panelShadow = blue.darker(200).rgb() & 0xFFFFFF;
        Command3D button;
        button.resize(120, 25);
        button.setCaption(QStringLiteral("O.K."));
        const QRgb buttonShadow = 0x808080;

        struct Edge {
            QWidget* w;
            QList<QRgb> outsideIn;  // the colours from the right or bottom edge inwards
        };
        for (const Edge& e : {Edge{&panel, {panelShadow, panelShadow}}, Edge{&button, {0x000000, buttonShadow, buttonShadow}}}) {
            const QImage img = render(e.w, dpr);
            const int w = e.w->width(), h = e.w->height();
            for (int i = 0; i < e.outsideIn.size(); ++i) {
                for (int y = 3; y < h - 3; ++y)
                    QVERIFY2(pixelAt(img, w - 1 - i, y) == e.outsideIn[i],
                             qPrintable(QStringLiteral("%1: right edge, column %2, row %3: %4")
                                            .arg(e.w->metaObject()->className()).arg(w - 1 - i).arg(y)
                                            .arg(pixelAt(img, w - 1 - i, y), 6, 16, QLatin1Char('0'))));
                for (int x = 3; x < w - 3; ++x)
                    QVERIFY2(pixelAt(img, x, h - 1 - i) == e.outsideIn[i],
                             qPrintable(QStringLiteral("%1: bottom edge, row %2, column %3: %4")
                                            .arg(e.w->metaObject()->className()).arg(h - 1 - i).arg(x)
                                            .arg(pixelAt(img, x, h - 1 - i), 6, 16, QLatin1Char('0'))));
            }
        }
    }

    // A stop line lies across the flutes at the top of a stacked ball; every
    // falling ball passes over it, the first one of a draw too.
    void stopLinesLieBeneathEveryFallingBall() {
        test::Table t;
        vostrel::vostrel& w = *t.w;
        w.ballplay->setPicture(w.ImageList2(1), 1);
        w.ballplay->show();
        w.stop3->show();
        const int lineY = w.stop3->geometry().center().y();
        for (int i = 1; i <= 60; ++i) {
            PictureBox* b = w.dropball[i];
            b->setPicture(w.ImageList1[1], 1);
            b->moveTwips(220, 5640 - 300);  // the line across its middle
            b->show();
            const QRect r = b->geometry();
            w.stop3->hide();
            const QImage without = render(w.ballplay);
            w.stop3->show();
            const QImage with = render(w.ballplay);
            QCOMPARE(pixelAt(with, px(1750 + 300), lineY), QRgb(0x800080));  // the line shows beside the ball
            for (int x = r.left() + 10; x < r.right() - 10; ++x)
                QVERIFY2(pixelAt(with, x, lineY) == pixelAt(without, x, lineY),
                         qPrintable(QStringLiteral("dropball(%1) under the stop line at x %2").arg(i).arg(x)));
            b->hide();
        }
    }

    // Every ball's number sits in its middle, whatever its digits: the ink of
    // "1" as of "80", on the board, the lucky balls, and the balls that fall
    // and stack in the flutes.
    void numbersAreCentredOnTheirBalls_data() {
        QTest::addColumn<QString>("balls");
        QTest::addColumn<qreal>("dpr");
        for (const char* balls : {"board", "marked board", "lucky", "falling", "stacked"}) {
            QTest::addRow("%s, 96 dpi", balls) << QString(balls) << 1.0;
            QTest::addRow("%s, scale 2", balls) << QString(balls) << 2.0;
        }
    }
    void numbersAreCentredOnTheirBalls() {
        QFETCH(QString, balls);
        QFETCH(qreal, dpr);
        const QList<int> numbers{1, 7, 11, 44, 80};
        test::Table t;
        vostrel::vostrel& w = *t.w;
        QMap<int, QPointF> off;  // number -> how far off the middle
        if (balls == "board") {
            for (int n : numbers) off[n] = numberOffCentre(w.a[n], dpr);
        } else if (balls == "marked board" || balls == "lucky") {
            t.mark({1, 7, 11, 44, 80});
            for (int i = 1; i <= 5; ++i) {
                const int n = w.engine.spotNumbers(i);
                off[n] = numberOffCentre(balls == "lucky" ? w.ball[i] : w.a[n], dpr);
            }
        } else {
            t.mark({1, 7, 11, 44, 80});
            t.drawNext({{1, 7, 11, 44, 80}});
            t.mod.record.reelSpeed = 60;
            if (balls == "falling") {
                // caught halfway down the flute, at a step of its fall
                t.pacer.onYield = [&] {
                    if (w.engine.nextDropBall() < 1) return;  // the click's first yield: no play yet
                    PictureBox* b = w.dropball[w.engine.nextDropBall()];
                    if (!b->isVisible() || b->y() <= 150) return;
                    PrintReader shown(b);
                    for (int n : numbers)
                        if (!off.contains(n) && shown.showsNumber(n, Qt::black)) off[n] = numberOffCentre(b, dpr);
                };
            }
            w.PLAY_Click(1);
            t.pacer.onYield = nullptr;
            if (balls == "stacked")
                for (int p = 1; p <= 5; ++p) off[w.engine.stackNumber(1, p)] = numberOffCentre(w.dropball[w.engine.stackBall(1, p)], dpr);
        }
        for (int n : numbers) {
            QVERIFY2(off.contains(n), qPrintable(QStringLiteral("no ball showed %1").arg(n)));
            QVERIFY2(std::abs(off[n].x()) <= 1.0 && std::abs(off[n].y()) <= 1.0,
                     qPrintable(QStringLiteral("%1 lies (%2, %3) px off the middle").arg(n).arg(off[n].x()).arg(off[n].y())));
        }
    }

    // A lucky ball's square is cut out of the tube without a seam: its corners
    // show what the empty tube shows there.
    void luckyBallsSitInTheTubeWithoutASquare_data() {
        addScaleRows();
    }
    void luckyBallsSitInTheTubeWithoutASquare() {
        QFETCH(qreal, dpr);
        test::Table t;
        vostrel::vostrel& w = *t.w;
        t.mark({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
        const QImage shown = render(w.table, dpr);
        for (int i = 1; i <= 10; ++i) w.ball[i]->hide();
        const QImage empty = render(w.table, dpr);
        for (int i = 1; i <= 10; ++i) {
            const QRect r = w.ball[i]->geometry();
            for (const QPoint corner : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()})
                QVERIFY2(pixelAt(shown, corner.x(), corner.y()) == pixelAt(empty, corner.x(), corner.y()),
                         qPrintable(QStringLiteral("ball(%1) at (%2,%3): %4, the tube %5").arg(i)
                                        .arg(corner.x()).arg(corner.y())
                                        .arg(pixelAt(shown, corner.x(), corner.y()), 6, 16, QLatin1Char('0'))
                                        .arg(pixelAt(empty, corner.x(), corner.y()), 6, 16, QLatin1Char('0'))));
        }
    }

    // The money panels show a figure of any length whole and inside the
    // window: wider for a longer figure, in a smaller font at the window's edge.
    void moneyFiguresShowWholeInsideTheWindow_data() {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("figure");
        QTest::addColumn<qreal>("dpr");
        for (qreal dpr : {1.0, 2.0}) {
            const char* scale = dpr == 1.0 ? "96 dpi" : "scale 2";
            for (const char* figure : {"17", "99999999", "-2147483648", "2147483647"})
                QTest::addRow("credit %s, %s", figure, scale) << "credit" << QString(figure) << dpr;
            QTest::addRow("winnings 200000, %s", scale) << "winnings" << "200000" << dpr;
            QTest::addRow("bet 100, %s", scale) << "betpan" << "100" << dpr;
        }
    }
    void moneyFiguresShowWholeInsideTheWindow() {
        QFETCH(QString, panel);
        QFETCH(QString, figure);
        QFETCH(qreal, dpr);
        test::Table t;
        vostrel::vostrel& w = *t.w;
        Panel3D* p = panel == "credit" ? w.credit : panel == "winnings" ? w.winnings : w.betpan;
        const QRect before = p->geometry();
        p->setCaption(figure);
        QCOMPARE(p->geometry().topLeft(), before.topLeft());
        QCOMPARE(p->height(), before.height());
        QVERIFY(p->width() >= before.width());
        QVERIFY2(w.table->rect().contains(p->geometry()),
                 qPrintable(QStringLiteral("right edge at %1").arg(p->geometry().right())));
        // the ink keeps clear of the panel's edges: nothing of it is cut
        const QImage shown = render(p, dpr);
        QImage bare(shown.size(), shown.format());
        bare.fill(shown.pixel(0, 0));  // the panel's plain ground
        const QRect ink = inkBox(shown, bare);
        QVERIFY(!ink.isEmpty());
        QVERIFY2(ink.left() > 0 && ink.top() > 0 && ink.right() < shown.width() - 1 && ink.bottom() < shown.height() - 1,
                 qPrintable(QStringLiteral("ink (%1,%2)-(%3,%4) in %5 x %6 device pixels").arg(ink.left()).arg(ink.top())
                                .arg(ink.right()).arg(ink.bottom()).arg(shown.width()).arg(shown.height())));
    }
};

QTEST_MAIN(DrawingTest)
#include "drawing_test.moc"

// What a player sees: the controls are rendered offscreen, at one and at two
// device pixels per pixel, and their pixels are read back.
#include <QApplication>
#include <QImage>
#include <QtTest>

#include "platform/controls.h"
#include "platform/controls3d.h"
#include "tablefixture.h"

using namespace vostrel;

namespace {

// Renders `w` as a screen with `dpr` device pixels per pixel would show it.
QImage render(QWidget* w, qreal dpr = 1.0) {
    QImage img((QSizeF(w->size()) * dpr).toSize(), QImage::Format_RGB32);
    img.setDevicePixelRatio(dpr);
    img.fill(Qt::magenta);  // shows through wherever a control leaves a hole
    w->render(&img);
    return img;
}

int colourDistance(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// The pixels where two renderings differ, in device pixels.
QList<QPoint> differences(const QImage& a, const QImage& b) {
    QList<QPoint> out;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) out << QPoint(x, y);
    return out;
}

// The colour at pixel (x, y) of a rendering, read in the middle of its device pixels.
QRgb pixelAt(const QImage& img, int x, int y) {
    const qreal dpr = img.devicePixelRatio();
    return img.pixel(int((x + 0.5) * dpr), int((y + 0.5) * dpr)) & 0xFFFFFF;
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
        QTest::addColumn<qreal>("dpr");
        QTest::newRow("96 dpi") << 1.0;
        QTest::newRow("scale 2") << 2.0;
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
};

QTEST_MAIN(DrawingTest)
#include "drawing_test.moc"

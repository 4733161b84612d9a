// The pictures are laid under sprites at fixed offsets, so their sizes and the
// places where balls land must hold to the pixel.
#include "artwork/pictures.h"

#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QtTest>

namespace pics = vostrel::pictures;

namespace {
QRgb at(const QPixmap& pm, int x, int y) { return pm.toImage().pixel(x, y) & 0xFFFFFF; }

bool blueDominant(QRgb c) { return qBlue(c) > qRed(c) + 40 && qBlue(c) > qGreen(c) + 20; }

// Does any pixel of the square around (cx, cy) pass `test`?
template <typename Test>
bool anyNear(const QImage& img, int cx, int cy, int half, Test test) {
    for (int y = cy - half; y <= cy + half; ++y)
        for (int x = cx - half; x <= cx + half; ++x)
            if (test(img.pixel(x, y) & 0xFFFFFF)) return true;
    return false;
}
}  // namespace

class PicturesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QFont::insertSubstitution(QStringLiteral("Comic Sans MS"), QStringLiteral("Comic Neue"));
    }

    void sizes_data() {
        QTest::addColumn<QPixmap>("picture");
        QTest::addColumn<QSize>("size");
        for (int i = 1; i <= 7; ++i)
            QTest::addRow("ball %d", i) << pics::ball(i) << QSize(40, 40);
        QTest::newRow("miss marker") << pics::missMarker(qRgb(255, 255, 255), qRgb(0x40, 0, 0x40)) << QSize(40, 40);
        for (int lit : {1, 3, 5, 10})
            QTest::addRow("flute board %d", lit) << pics::fluteBoard(lit) << QSize(526, 467);
        QTest::newRow("number board") << pics::numberBoard() << QSize(442, 439);
        QTest::newRow("tube") << pics::tube() << QSize(72, 470);
        QTest::newRow("lucky balls") << pics::luckyBallsBanner() << QSize(92, 52);
        QTest::newRow("select spots") << pics::selectSpotsBanner() << QSize(443, 35);
        QTest::newRow("good luck") << pics::goodLuckBanner() << QSize(200, 30);
        QTest::newRow("credit") << pics::creditLabel() << QSize(110, 30);
        QTest::newRow("bet label") << pics::betLabel() << QSize(60, 30);
        QTest::newRow("win") << pics::winLabel() << QSize(80, 30);
        for (int bet : {1, 2, 5})
            QTest::addRow("bet %d", bet) << pics::betButton(bet) << QSize(80, 30);
        QTest::newRow("bet 10") << pics::betButton(10) << QSize(90, 30);
        for (int n : {1, 5, 10})
            QTest::addRow("play %d", n) << pics::playButton(n) << QSize(90, 30);
        QTest::newRow("play 3") << pics::playButton(3) << QSize(80, 30);
        QTest::newRow("coins") << pics::coinsButton() << QSize(100, 70);
        QTest::newRow("erase") << pics::eraseButton() << QSize(100, 70);
        QTest::newRow("auto select") << pics::autoSelectButton() << QSize(100, 70);
        QTest::newRow("extra balls") << pics::extraBallsButton() << QSize(100, 70);
        QTest::newRow("extra balls frame") << pics::extraBallsFrame() << QSize(105, 75);
        QTest::newRow("banknote") << pics::banknote() << QSize(50, 50);
        QTest::newRow("fast money") << pics::fastMoneyButton() << QSize(100, 40);
        for (int s : {30, 32})
            QTest::addRow("icon %d", s) << pics::iconPicture(s) << QSize(s, s);
    }
    void sizes() {
        QFETCH(QPixmap, picture);
        QFETCH(QSize, size);
        QCOMPARE(picture.size(), size);
        QCOMPARE(picture.devicePixelRatio(), 1.0);
    }

    void fluteBoardLitFlutes_data() {
        QTest::addColumn<int>("lit");
        for (int lit : {1, 3, 5, 10}) QTest::addRow("%d lit", lit) << lit;
    }
    void fluteBoardLitFlutes() {
        QFETCH(int, lit);
        const QImage img = pics::fluteBoard(lit).toImage();
        constexpr int kMid = 234;
        for (int k = 1; k <= 10; ++k) {
            const int left = 13 + 51 * (k - 1);
            const QRgb want = k <= lit ? 0x840084 : 0x420042;
            // the centre and near both walls, top and bottom of the inside
            for (const QPoint pt : {QPoint(left + 21, kMid), QPoint(left + 2, 15), QPoint(left + 40, 454)}) {
                QVERIFY2((img.pixel(pt) & 0xFFFFFF) == want,
                         qPrintable(QStringLiteral("flute %1 at (%2,%3)").arg(k).arg(pt.x()).arg(pt.y())));
            }
            if (k == 10) continue;
            for (int x = left + 42; x <= left + 50; ++x)
                QVERIFY2(blueDominant(img.pixel(x, kMid)),
                         qPrintable(QStringLiteral("bar after flute %1 at x %2").arg(k).arg(x)));
        }
        // the frame closes just outside the insides
        for (const QPoint pt : {QPoint(12, kMid), QPoint(515, kMid), QPoint(200, 12), QPoint(200, 456)})
            QVERIFY2(blueDominant(img.pixel(pt)), qPrintable(QStringLiteral("frame at (%1,%2)").arg(pt.x()).arg(pt.y())));
    }

    void ballCornersShowGround_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<uint>("ground");
        for (int i = 1; i <= 5; ++i) QTest::addRow("ball %d", i) << i << uint(0x840084);
        QTest::newRow("ball 6") << 6 << uint(0x420042);
        QTest::newRow("ball 7") << 7 << uint(0x420042);
    }
    void ballCornersShowGround() {
        QFETCH(int, index);
        QFETCH(uint, ground);
        const QPixmap pm = pics::ball(index);
        for (const QPoint pt : {QPoint(0, 0), QPoint(39, 0), QPoint(0, 39), QPoint(39, 39)})
            QCOMPARE(at(pm, pt.x(), pt.y()), QRgb(ground));
        if (index != 5) {  // a round ball reaches nearly to every edge
            for (const QPoint pt : {QPoint(20, 1), QPoint(1, 20), QPoint(38, 20), QPoint(20, 38)})
                QVERIFY(at(pm, pt.x(), pt.y()) != QRgb(ground));
        }
    }

    void ballsBearTheirW() {
        const QImage red = pics::ball(3).toImage();
        const QImage blue = pics::ball(7).toImage();
        QVERIFY(anyNear(red, 20, 20, 5, [](QRgb c) { return qBlue(c) > 180 && qRed(c) < 80; }));
        QVERIFY(anyNear(blue, 20, 20, 5, [](QRgb c) { return qRed(c) > 200 && qBlue(c) < 80; }));
        // and the plain red ball has no blue in it
        QVERIFY(!anyNear(pics::ball(2).toImage(), 20, 20, 5, [](QRgb c) { return qBlue(c) > 180 && qRed(c) < 80; }));
    }

    void numberBoardWellsHoldTheBalls() {
        const QImage img = pics::numberBoard().toImage();
        // every ball cell's corners, in both frames, lie on the dark well
        for (int top : {20, 262}) {
            for (const QPoint pt : {QPoint(24, top), QPoint(423, top), QPoint(24, top + 159), QPoint(423, top + 159)}) {
                const QRgb c = img.pixel(pt) & 0xFFFFFF;
                QVERIFY2(blueDominant(c) && qBlue(c) < 0x80,
                         qPrintable(QStringLiteral("well at (%1,%2)").arg(pt.x()).arg(pt.y())));
            }
        }
        // the banner's strip between the frames stays purple
        QCOMPARE(img.pixel(5, 224) & 0xFFFFFF, QRgb(0x7F007F));
        QCOMPARE(img.pixel(220, 224) & 0xFFFFFF, QRgb(0x7F007F));
    }

    // The lucky balls stand in the tube at x 16..55 of its picture, one above
    // the other from y 40 to 439: there the hollow is the ground of the ball
    // pictures, so no square shows around a ball. The glass is blue around it.
    void tubeHollowIsTheBallsGround() {
        const QImage img = pics::tube().toImage();
        for (int y = 40; y <= 439; ++y)
            for (int x = 16; x <= 55; ++x)
                QVERIFY2((img.pixel(x, y) & 0xFFFFFF) == pics::kGround,
                         qPrintable(QStringLiteral("hollow at (%1,%2)").arg(x).arg(y)));
        for (const QPoint pt : {QPoint(6, 240), QPoint(65, 240), QPoint(36, 3), QPoint(36, 466)})
            QVERIFY2(blueDominant(img.pixel(pt)), qPrintable(QStringLiteral("wall at (%1,%2)").arg(pt.x()).arg(pt.y())));
    }

    void extraBallsFrameShowsOnlyItsEdge() {
        const QImage img = pics::extraBallsFrame().toImage();
        for (const QPoint pt : {QPoint(1, 37), QPoint(52, 1), QPoint(103, 37), QPoint(52, 73)})
            QCOMPARE(img.pixel(pt) & 0xFFFFFF, QRgb(0xFFFF00));
        // under the button's own corner it is the button's ground, not yellow
        QCOMPARE(img.pixel(4, 4) & 0xFFFFFF, QRgb(pics::kGround));
    }
};

QTEST_MAIN(PicturesTest)
#include "pictures_test.moc"

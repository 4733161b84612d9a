// What a player sees: the controls are rendered offscreen, at one and at two
// device pixels per pixel, and their pixels are read back.
#include <QApplication>
#include <QImage>
#include <QtTest>

#include "platform/controls.h"
#include "platform/controls3d.h"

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
};

QTEST_MAIN(DrawingTest)
#include "drawing_test.moc"

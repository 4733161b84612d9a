#pragma once
// Reading back what a control shows: render it offscreen as a screen of a
// given device pixel ratio would, and look at its pixels.
#include <QImage>
#include <QTest>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QWidget>
#include <algorithm>
#include <cstdlib>

namespace vostrel::test {

// The two screens every picture test looks at: a column "dpr" with a row for
// 96 dpi and one for a scale factor of 2.
inline void addScaleRows() {
    QTest::addColumn<qreal>("dpr");
    QTest::newRow("96 dpi") << 1.0;
    QTest::newRow("scale 2") << 2.0;
}

// Renders `w` as a screen with `dpr` device pixels per pixel would show it.
inline QImage render(QWidget* w, qreal dpr = 1.0) {
    QImage img((QSizeF(w->size()) * dpr).toSize(), QImage::Format_RGB32);
    img.setDevicePixelRatio(dpr);
    img.fill(Qt::magenta);  // shows through wherever a control leaves a hole
    w->render(&img);
    return img;
}

inline int colourDistance(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// The pixels where two renderings differ, in device pixels.
inline QList<QPoint> differences(const QImage& a, const QImage& b) {
    QList<QPoint> out;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) out << QPoint(x, y);
    return out;
}

// The colour at pixel (x, y) of a rendering, read in the middle of its device pixels.
inline QRgb pixelAt(const QImage& img, int x, int y) {
    const qreal dpr = img.devicePixelRatio();
    return img.pixel(int((x + 0.5) * dpr), int((y + 0.5) * dpr)) & 0xFFFFFF;
}

// Ink: the pixels where `with` differs from `without` by at least half the
// largest difference between them, i.e. what was drawn over a picture or ground.
struct Ink {
    Ink(const QImage& with, const QImage& without) : with_(with), without_(without) {
        for (int y = 0; y < with.height(); ++y)
            for (int x = 0; x < with.width(); ++x) most_ = std::max(most_, distance(x, y));
    }
    bool at(int x, int y) const { return most_ > 0 && 2 * distance(x, y) >= most_; }
    // The box of all ink, in device pixels.
    QRect box() const {
        QRect b;
        for (int y = 0; y < with_.height(); ++y)
            for (int x = 0; x < with_.width(); ++x)
                if (at(x, y)) b |= QRect(x, y, 1, 1);
        return b;
    }
    // The runs of rows that hold ink, first and last row of each: a line of
    // text each, in device pixels.
    QList<std::pair<int, int>> bands() const {
        QList<std::pair<int, int>> out;
        for (int y = 0; y < with_.height(); ++y) {
            bool any = false;
            for (int x = 0; x < with_.width() && !any; ++x) any = at(x, y);
            if (!any) continue;
            if (!out.isEmpty() && out.back().second == y - 1)
                out.back().second = y;
            else
                out.append({y, y});
        }
        return out;
    }

private:
    int distance(int x, int y) const { return colourDistance(with_.pixel(x, y), without_.pixel(x, y)); }
    const QImage& with_;
    const QImage& without_;
    int most_ = 0;
};

inline QRect inkBox(const QImage& with, const QImage& without) { return Ink(with, without).box(); }

}  // namespace vostrel::test

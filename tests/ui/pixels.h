#pragma once
// Reading back what a control shows: render it offscreen as a screen of a
// given device pixel ratio would, and look at its pixels.
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QWidget>
#include <algorithm>
#include <cstdlib>

namespace vostrel::test {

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

// The box of the pixels where `with` differs from `without` by at least half
// the largest difference between them: the ink of what was drawn over a picture.
inline QRect inkBox(const QImage& with, const QImage& without) {
    int most = 0;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            most = std::max(most, colourDistance(with.pixel(x, y), without.pixel(x, y)));
    QRect box;
    if (most == 0) return box;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (2 * colourDistance(with.pixel(x, y), without.pixel(x, y)) >= most) box |= QRect(x, y, 1, 1);
    return box;
}

}  // namespace vostrel::test

#pragma once
// Reading what is printed on a picture box as a player reads it: from its
// pixels. The box is rendered once and compared with a box of our own that
// shows the same picture on the same ground, printed as the test expects; the
// colour of the ink is read from the pixels on its own, so that a box that
// paints every print in one colour cannot pass for its twin.
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QString>
#include <algorithm>

#include "pixels.h"
#include "widgets/controls.h"

namespace vostrel::test {

// A ball's number as every ball prints it: a blank where a sign would go, then
// the digits, from x 125 twips for one digit and from x 50 for two, at y 135.
inline QString numberText(int n) { return QLatin1Char(' ') + QString::number(n); }
inline QPoint numberAt(int n) { return QPoint(n < 10 ? 125 : 50, 135); }

class PrintReader {
public:
    explicit PrintReader(PictureBox* box) : shown_(render(box)) {
        like_.setAutoSize(false);
        like_.setPicture(box->picture());
        like_.resize(box->size());
        like_.setPrintFont(box->printFont());
        // The ground is whatever shows where the picture leaves the box open:
        // read at its top left corner, which a round ball leaves open and no
        // number reaches.
        const QImage picture = box->picture().toImage();
        if (picture.isNull() || qAlpha(picture.pixel(0, 0)) == 0) like_.setBackColor(shown_.pixelColor(0, 0));
        blank_ = render(&like_);
    }

    // Whether the box shows exactly `text` printed at `atTwips` in `colour`.
    bool shows(const QString& text, const QColor& colour, QPoint atTwips) {
        like_.setForeColor(colour);
        like_.setPrintPos(atTwips.x(), atTwips.y());
        like_.print(text);
        return render(&like_) == shown_ && inkIn(colour);
    }
    bool showsNumber(int n, const QColor& colour) { return shows(numberText(n), colour, numberAt(n)); }
    bool showsNothing() const { return shown_ == blank_; }

    // The number from 1 to 80 printed on it as a ball's number in `colour`;
    // 0 when nothing is printed, -1 when what is printed is no such number.
    int number(const QColor& colour) {
        if (showsNothing()) return 0;
        for (int n = 1; n <= 80; ++n)
            if (showsNumber(n, colour)) return n;
        return -1;
    }

private:
    // Every pixel the print changed lies between the bare picture and
    // `colour`, channel by channel, as ink of that colour laid over it does
    // however much of the pixel it covers.
    bool inkIn(const QColor& colour) const {
        const QRgb ink = colour.rgb();
        auto between = [](int shown, int bare, int ink) {
            return shown >= std::min(bare, ink) - 1 && shown <= std::max(bare, ink) + 1;
        };
        for (int y = 0; y < shown_.height(); ++y)
            for (int x = 0; x < shown_.width(); ++x) {
                const QRgb s = shown_.pixel(x, y), b = blank_.pixel(x, y);
                if (s != b && !(between(qRed(s), qRed(b), qRed(ink)) && between(qGreen(s), qGreen(b), qGreen(ink)) &&
                                 between(qBlue(s), qBlue(b), qBlue(ink))))
                    return false;
            }
        return true;
    }

    QImage shown_;
    PictureBox like_;
    QImage blank_;
};

inline int numberShown(PictureBox* box, const QColor& colour) { return PrintReader(box).number(colour); }
inline bool showsPrint(PictureBox* box) { return !PrintReader(box).showsNothing(); }

}  // namespace vostrel::test

/*
 * Provides the twip-to-pixel helpers and the three plain controls the windows are built from. px
 * turns twips into pixels at kTwipsPerPixel to one, and fitFont makes a caption fit its room by
 * narrowing the font and then shrinking it. fitLabelToText, Panel3D and PictureBox all call these.
 * A PictureBox holds one bitmap and one printed string. print captures the colour, font and
 * position in force at that moment, so later setter calls change nothing on screen until the next
 * print. Panel3D widens itself for its caption when auto width is on, and fits the font again at
 * every paint.
 */
#include "widgets/controls.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace vostrel {

// Rounds to the nearest pixel, halves away from zero: 22 twips is 1.47 and gives 1 px, while 23
// twips is 1.53 and gives 2 px.
int px(int twips) { return static_cast<int>(std::lround(twips / double(kTwipsPerPixel))); }

QRect twipsRect(int left, int top, int width, int height) {
    // Each of the four values is rounded on its own, so the width is not worked out from rounded
    // edges.
    return QRect(px(left), px(top), px(width), px(height));
}

QFont fitFont(const QFont& font, const QString& text, int room, int smallest) {
    constexpr int kMostSqueeze = 75;  // per cent of the letters' width
    QFont f = font;
    auto fits = [&] { return QFontMetrics(f).horizontalAdvance(text) <= room; };
    // Narrower letters read better than smaller ones: squeeze first, then shrink.
    for (int stretch = 95; stretch >= kMostSqueeze && !fits(); stretch -= 5) f.setStretch(stretch);
    // Starts from the font's resolved pixel size and drops one pixel per try, so 12 px with
    // smallest 6 tries 11 down to 6. The text may still be too wide at the smallest size.
    for (int size = QFontInfo(f).pixelSize(); size > smallest && !fits();) f.setPixelSize(--size);
    return f;
}

void fitLabelToText(QLabel* label, const QFont& font, int room) {
    label->setFont(font);
    const int needed = label->sizeHint().width();
    // Raising room to the minimum width keeps std::clamp's bounds in order, which it requires.
    room = std::max(room, label->minimumWidth());
    label->resize(std::clamp(needed, label->minimumWidth(), room), label->height());
    if (needed <= room) return;
    // The frame and the indent around the text stay what they are.
    const int around = needed - label->fontMetrics().horizontalAdvance(label->text());
    label->setFont(fitFont(font, label->text(), room - around));
}

void fillBevel(QPainter& p, const QRect& r, int width, const QColor& topLeft, const QColor& bottomRight) {
    for (int i = 0; i < width; ++i) {
        const QRect ring = r.adjusted(i, i, -i, -i);
        // A bevel wider than half the rectangle stops as soon as its rings collapse.
        if (ring.width() <= 0 || ring.height() <= 0) return;
        p.fillRect(QRect(ring.left(), ring.top(), ring.width(), 1), topLeft);
        p.fillRect(QRect(ring.left(), ring.top(), 1, ring.height()), topLeft);
        // With an invalid colour only the top and left are drawn. Otherwise bottom and right are
        // painted after them, which is why they win at the shared corners.
        if (!bottomRight.isValid()) continue;
        p.fillRect(QRect(ring.left(), ring.bottom(), ring.width(), 1), bottomRight);
        p.fillRect(QRect(ring.right(), ring.top(), 1, ring.height()), bottomRight);
    }
}

// ---- PictureBox ---------------------------------------------------------------

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {}

void PictureBox::setBackColor(const QColor& c) {
    backColor_ = c;
    update();
}

void PictureBox::setPicture(const QPixmap& picture, int index) {
    picture_ = picture;
    pictureIndex_ = index;
    clearPrint();
    // A null picture leaves the size as it was.
    if (autoSize_ && !picture.isNull()) resize(picture.size());
    update();
}

void PictureBox::setPrintPos(int xTwips, int yTwips) {
    printX_ = xTwips;
    printY_ = yTwips;
}

void PictureBox::print(const QString& text) {
    printed_ = text;
    // These values are captured now; the setters alone do not repaint what is printed.
    printedColor_ = foreColor_;
    printedFont_ = printFont_;
    printedAt_ = QPoint(printX_, printY_);
    update();
}

void PictureBox::printNumber(int n) {
    // For example, 7 prints " 7" from x 125, and 42 prints " 42" from x 50.
    setPrintPos(n < 10 ? kNumberLeftBelowTen : kNumberLeftFromTen, kNumberTop);
    print(QLatin1Char(' ') + QString::number(n));
}

void PictureBox::clearPrint() {
    // Skips the repaint when nothing is printed.
    if (printed_.isEmpty()) return;
    printed_.clear();
    update();
}

void PictureBox::moveTwips(int left, int top) {
    if (!persistent_) clearPrint();
    move(px(left), px(top));
}

void PictureBox::setVisible(bool visible) {
    if (!visible && !persistent_) clearPrint();
    QWidget::setVisible(visible);
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (backColor_.isValid()) p.fillRect(rect(), backColor_);
    if (!picture_.isNull()) p.drawPixmap(0, 0, picture_);
    if (!printed_.isEmpty()) {
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(printedFont_);
        p.setPen(printedColor_);
        const QFontMetricsF fm(printedFont_);
        // 150 twips give a 10 px cell for every digit.
        const double pitch = kFigurePitch / double(kTwipsPerPixel);
        double x = printedAt_.x() / double(kTwipsPerPixel);
        const double baseline = printedAt_.y() / double(kTwipsPerPixel) + fm.ascent();
        // Each figure in the middle of a cell of one pitch; anything else at its own width.
        for (const QChar c : printed_) {
            const double advance = fm.horizontalAdvance(c);
            if (c.isDigit()) {
                // A digit 7 px wide starts 1.5 px into its 10 px cell.
                p.drawText(QPointF(x + (pitch - advance) / 2, baseline), QString(c));
                x += pitch;
            } else {
                // The leading blank takes up its own width but draws nothing.
                if (!c.isSpace()) p.drawText(QPointF(x, baseline), QString(c));
                x += advance;
            }
        }
    }
}

void PictureBox::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) pressed_ = true;
}

void PictureBox::mouseReleaseEvent(QMouseEvent* e) {
    // The button must have been pressed on this box, and the release must land inside it.
    const bool click = pressed_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    pressed_ = false;
    if (click) emit clicked();
}

// ---- Panel3D --------------------------------------------------------------------

Panel3D::Panel3D(QWidget* parent) : QWidget(parent) {}

void Panel3D::setCaption(const QString& caption) {
    caption_ = caption;
    fitWidth();
    update();
}

void Panel3D::setForeColor(const QColor& c) {
    foreColor_ = c;
    update();
}

void Panel3D::setBackColor(const QColor& c) {
    backColor_ = c;
    update();
}

void Panel3D::setCaptionFont(const QFont& f) {
    setFont(f);
    fitWidth();
    update();
}

void Panel3D::setBevel(Bevel b) {
    bevel_ = b;
    update();
}

void Panel3D::setAlign(Align a) {
    align_ = a;
    update();
}

void Panel3D::setAutoWidth(int minWidth) {
    minWidth_ = minWidth;
    fitWidth();
}

void Panel3D::fitWidth() {
    if (minWidth_ < 0) return;
    // Wider for a longer figure, as far as the window's edge; past that the
    // caption takes a smaller font (paintEvent), so it still shows whole.
    const int room = parentWidget() ? std::max(minWidth_, parentWidget()->width() - x()) : QWIDGETSIZE_MAX;
    const int needed = QFontMetrics(font()).horizontalAdvance(caption_) + 2 * kCaptionMargin;
    resize(std::clamp(needed, minWidth_, room), height());
}

void Panel3D::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), backColor_);
    // Two rows of light and two of shadow, out to the panel's very edge.
    if (bevel_ == Bevel::Raised) fillBevel(p, rect(), 2, backColor_.lighter(170), backColor_.darker(200));
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(foreColor_);
    p.setFont(fitFont(font(), caption_, width() - 2 * kCaptionMargin));
    const QRect text = align_ == Align::Center ? rect() : rect().adjusted(kCaptionMargin, 0, 0, 0);
    p.drawText(text, (align_ == Align::Center ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter),
               caption_);
}

// ---- LineControl ------------------------------------------------------------------

LineControl::LineControl(QWidget* parent, int x1Twips, int x2Twips, int yTwips, const QColor& color)
    : QWidget(parent), color_(color) {
    // Starting one pixel above y with a height of 3 centres the line on y. The width comes from
    // the two ends rounded separately.
    setGeometry(px(x1Twips), px(yTwips) - 1, px(x2Twips) - px(x1Twips), 3);
    // Clicks pass through the line to the controls beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LineControl::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), color_);
}

}  // namespace vostrel

#pragma once
// The plain controls the windows are built from: picture boxes that print
// numbers, bevelled caption panels, lines. Places and sizes are given in twips
// (1/1440 inch), the unit every window of the game is laid out in, at 15 to a
// pixel (96 dpi).
#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QWidget>

#include "artwork/fonts.h"

class QLabel;
class QPainter;

namespace vostrel {

inline constexpr int kTwipsPerPixel = 15;
int px(int twips);
QRect twipsRect(int left, int top, int width, int height);

// `font`, or when `text` is wider than `room` px in it, the font squeezed
// sideways to three quarters at most and then made smaller, down to `smallest`
// px, until it fits: a caption keeps to one line and shows whole rather than
// wrap or lose its ends.
QFont fitFont(const QFont& font, const QString& text, int room, int smallest = 6);

// The money panels' rule for a label showing a figure: it grows to the right
// to show its text whole, from its minimum width as far as `room` px; past
// that, its text takes `font` narrowed and made smaller (fitFont), so it still
// shows whole. Call it after every change of the text.
void fitLabelToText(QLabel* label, const QFont& font, int room);

// A bevel `width` px wide just inside `r`: `topLeft` along the top and left,
// `bottomRight` (when valid) along the bottom and right, which wins at the two
// corners where they meet. Filled as rectangles, so it covers whole pixels out
// to the edge at any device pixel ratio, as lines would not.
void fillBevel(QPainter& p, const QRect& r, int width, const QColor& topLeft, const QColor& bottomRight);


// How a number is printed on a 40 px ball, on the board, the lucky balls and
// the falling balls alike: from x kNumberLeftBelowTen (numbers 1 to 9) or
// kNumberLeftFromTen (10 and up) and y kNumberTop twips, with a blank before
// the digits where a sign would go. Printed figures share one pitch,
// kFigurePitch twips, so where a number lands depends only on how many digits
// it has.
//
// In Comic Sans MS, whose figures share a pitch of their own, the numbers are
// printed from x 100 or 0 and y 80 twips. Comic Neue stands in for it on our
// desktops: its figures differ in width ("1" is two thirds of "0") and its
// digits stand 4 px higher in their line, so it is set on a pitch of 10 px and
// printed where its digits come out in the middle of the ball, half a pitch
// further left for a second digit, as Comic Sans MS is.
inline constexpr int kNumberLeftBelowTen = 125;
inline constexpr int kNumberLeftFromTen = 50;
inline constexpr int kNumberTop = 135;
inline constexpr int kFigurePitch = 150;

// A picture control: shows one bitmap and takes its size, takes clicks, and
// prints text over the bitmap at a position in twips.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    // `index` records which picture of an image list it shows (0: none or own).
    void setPicture(const QPixmap& picture, int index = 0);
    const QPixmap& picture() const { return picture_; }
    int pictureIndex() const { return pictureIndex_; }
    void setAutoSize(bool on) { autoSize_ = on; }

    // Persistent boxes keep what is printed on them; the others lose it when
    // hidden, moved or given a new picture, like a drawing made on the screen.
    void setPersistent(bool on) { persistent_ = on; }

    void setForeColor(const QColor& c) { foreColor_ = c; }
    QColor foreColor() const { return foreColor_; }
    void setBackColor(const QColor& c);
    void setPrintFont(const QFont& f) { printFont_ = f; }
    QFont printFont() const { return printFont_; }

    void setPrintPos(int xTwips, int yTwips);
    // Draws text transparently at the print position in the fore colour.
    void print(const QString& text);
    // Prints n by the rule above, in the numeric print format: the place of the
    // sign (a blank) before the digits.
    void printNumber(int n);
    void clearPrint();

    void moveTwips(int left, int top);

    void setVisible(bool visible) override;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    QPixmap picture_;
    int pictureIndex_ = 0;
    bool autoSize_ = true;
    bool persistent_ = false;
    bool pressed_ = false;
    QColor foreColor_{Qt::black};
    QColor backColor_;
    QFont printFont_;
    int printX_ = 0, printY_ = 0;
    QString printed_;
    QColor printedColor_;
    QFont printedFont_;
    QPoint printedAt_;
};

// A bevelled caption panel.
class Panel3D : public QWidget {
    Q_OBJECT
public:
    enum class Bevel { None, Raised };
    enum class Align { Center, LeftMiddle };
    explicit Panel3D(QWidget* parent = nullptr);

    void setCaption(const QString& caption);
    QString caption() const { return caption_; }
    void setForeColor(const QColor& c);
    QColor foreColor() const { return foreColor_; }
    void setBackColor(const QColor& c);
    void setCaptionFont(const QFont& f);
    void setBevel(Bevel b);
    void setAlign(Align a);
    // The panel grows to the right when its caption needs more than `minWidth`
    // px, up to its parent's right edge.
    void setAutoWidth(int minWidth);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    static constexpr int kCaptionMargin = 3;  // px at either side of a caption
    void fitWidth();
    QString caption_;
    QColor foreColor_{Qt::black};
    QColor backColor_{0xC0, 0xC0, 0xC0};
    Bevel bevel_ = Bevel::Raised;
    Align align_ = Align::Center;
    int minWidth_ = -1;
};

// A straight line of the board, 3 px thick.
class LineControl : public QWidget {
    Q_OBJECT
public:
    LineControl(QWidget* parent, int x1Twips, int x2Twips, int yTwips, const QColor& color);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor color_;
};

}  // namespace vostrel

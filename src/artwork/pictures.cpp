#include "artwork/pictures.h"

#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <QStringList>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "artwork/colours.h"

namespace vostrel::pictures {
namespace {

// ---- palette -----------------------------------------------------------------
const QColor kPurple{colours::kPicturePurple};
const QColor kDarkPurple{colours::kDarkPurple};
const QColor kBoardPurple{0x7F, 0x00, 0x7F};
const QColor kYellow{colours::kYellow};

// Blue of the frames, tube and bars, from the lit edge to the deep shadow.
const QColor kBlueLight{0x9C, 0xB0, 0xFF};
const QColor kBlueHigh{0x58, 0x74, 0xF4};
const QColor kBlueFace{0x28, 0x40, 0xCC};
const QColor kBlueShade{0x16, 0x22, 0x88};
const QColor kBlueDark{0x08, 0x0C, 0x4C};

// Every picture is an opaque image at one device pixel per pixel.
QImage canvas(int w, int h, const QColor& ground) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(ground);
    return img;
}

// A picture without a ground: it shows on whatever colour lies behind it.
QImage clearCanvas(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

QPixmap finish(const QImage& img) {
    QPixmap pm = QPixmap::fromImage(img);
    pm.setDevicePixelRatio(1.0);
    return pm;
}

// ---- lettering -----------------------------------------------------------------
enum class Face { Rounded, Plain };

QFont letterFont(Face face) {
    QFont font;
    // The rounded face is the game's look; Comic Neue stands in where the
    // desktop has no Comic Sans and nobody mapped it.
    if (face == Face::Rounded)
        font.setFamilies({QStringLiteral("Comic Sans MS"), QStringLiteral("Comic Neue")});
    else
        font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    font.setBold(true);
    font.setPixelSize(100);  // outlines are scaled to fit afterwards
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

struct Fire {
    QColor top = kYellow;
    QColor middle = QColor(0xFF, 0xA0, 0x00);
    QColor bottom = QColor(0xFF, 0x30, 0x00);
    QColor outline = QColor(0x70, 0x00, 0x00);
    qreal outlineWidth = 1.0;  // in pixels, outside the letters
    qreal weight = 0.045;      // extra stroke, as a share of the letter height
};

// Letters as outlines scaled to fill `box`, one line per entry, so the words
// fill the picture the same way whatever the font's own metrics are.
// Squeezes the letters sideways a little before it gives up height.
void drawLetters(QPainter& p, const QStringList& lines, const QRectF& box, Face face,
                 const Fire& fire = {}, qreal lineGap = 2.0) {
    const QFont font = letterFont(face);
    QList<QPainterPath> paths;
    qreal widest = 0, tallest = 0;
    for (const QString& line : lines) {
        QPainterPath path;
        path.addText(0, 0, font, line);
        paths.append(path);
        widest = std::max(widest, path.boundingRect().width());
        tallest = std::max(tallest, path.boundingRect().height());
    }
    if (paths.isEmpty() || widest <= 0 || tallest <= 0) return;

    const int n = int(paths.size());
    // leave room for the thickening and the outline around the letters
    const qreal grow = fire.outlineWidth + 0.5 * fire.weight * box.height() / n;
    const QRectF fit = box.adjusted(grow, grow, -grow, -grow);
    const qreal slot = (fit.height() - lineGap * (n - 1)) / n;
    qreal sy = slot / tallest;
    qreal sx = std::min(sy, fit.width() / widest);
    constexpr qreal kMostSqueeze = 0.8;
    if (sx < kMostSqueeze * sy) sy = sx / kMostSqueeze;

    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    for (int i = 0; i < n; ++i) {
        const QRectF b = paths[i].boundingRect();
        const qreal w = b.width() * sx, h = b.height() * sy;
        const qreal left = fit.left() + (fit.width() - w) / 2;
        const qreal top = fit.top() + i * (slot + lineGap) + (slot - h) / 2;
        QTransform t;
        t.translate(left, top);
        t.scale(sx, sy);
        t.translate(-b.left(), -b.top());
        const QPainterPath glyphs = t.map(paths[i]);

        // The rounded face is light for a title; a stroke in the fill's own
        // colours thickens it, and the outline goes around that.
        const qreal thicken = fire.weight * h;
        p.setPen(QPen(fire.outline, thicken + 2 * fire.outlineWidth, Qt::SolidLine,
                      Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(glyphs);

        QLinearGradient g(0, top, 0, top + h);
        g.setColorAt(0.0, fire.top);
        g.setColorAt(0.5, fire.middle);
        g.setColorAt(1.0, fire.bottom);
        p.setPen(QPen(QBrush(g), thicken, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(g);
        p.drawPath(glyphs);
    }
    p.restore();
}

// ---- shapes ------------------------------------------------------------------
// A raised (or, with the colours swapped, sunken) edge `width` px wide just
// inside `r`, mitred at the corners like a 3-D window border.
void bevel(QPainter& p, const QRect& r, int width, const QColor& topLeft,
           const QColor& bottomRight) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    const qreal x0 = r.left(), y0 = r.top();
    const qreal x1 = r.right() + 1.0, y1 = r.bottom() + 1.0;
    const qreal w = width;
    p.setBrush(bottomRight);
    p.drawPolygon(QPolygonF{{x1, y0}, {x1, y1}, {x0, y1}, {x0 + w, y1 - w}, {x1 - w, y1 - w},
                            {x1 - w, y0 + w}});
    p.setBrush(topLeft);
    p.drawPolygon(QPolygonF{{x0, y0}, {x1, y0}, {x1 - w, y0 + w}, {x0 + w, y0 + w},
                            {x0 + w, y1 - w}, {x0, y1}});
    p.restore();
}

struct BallColours {
    QColor light, base, dark;
};

// A glossy ball: lit from the upper left, falling off to the lower right,
// with a soft specular spot and a faint bounce light on the shadow side.
// `print` draws whatever the ball bears, under the gloss.
void drawBall(QPainter& p, const QRectF& r, const BallColours& c,
              const std::function<void()>& print = {}) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const QPointF centre = r.center();
    const qreal rad = r.width() / 2;

    QRadialGradient body(centre + QPointF(-0.32 * rad, -0.36 * rad), 1.38 * rad);
    body.setColorAt(0.00, c.light);
    body.setColorAt(0.30, c.base);
    body.setColorAt(0.78, c.base.darker(135));
    body.setColorAt(1.00, c.dark);
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawEllipse(r);

    // bounce light along the lower right rim
    QRadialGradient bounce(centre + QPointF(0.55 * rad, 0.6 * rad), 0.5 * rad);
    QColor glow = c.base.lighter(120);
    glow.setAlpha(90);
    bounce.setColorAt(0.0, glow);
    glow.setAlpha(0);
    bounce.setColorAt(1.0, glow);
    p.setBrush(bounce);
    p.drawEllipse(r);

    if (print) {
        p.save();
        print();
        p.restore();
    }

    // specular spot
    const QPointF spot = centre + QPointF(-0.42 * rad, -0.46 * rad);
    QRadialGradient shine(spot, 0.34 * rad);
    shine.setColorAt(0.0, QColor(255, 255, 255, 235));
    shine.setColorAt(0.45, QColor(255, 255, 255, 120));
    shine.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setBrush(shine);
    p.drawEllipse(spot, 0.34 * rad, 0.30 * rad);

    // a crisp edge against the ground
    QColor edge = c.dark.darker(130);
    edge.setAlpha(200);
    p.setPen(QPen(edge, 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(r.adjusted(0.5, 0.5, -0.5, -0.5));
    p.restore();
}

const BallColours kWhiteBall{QColor(0xFF, 0xFF, 0xFF), QColor(0xEC, 0xEC, 0xF2), QColor(0x70, 0x70, 0x88)};
const BallColours kRedBall{QColor(0xFF, 0xB8, 0xB0), QColor(0xF0, 0x18, 0x10), QColor(0x58, 0x00, 0x00)};
const BallColours kYellowBall{QColor(0xFF, 0xFF, 0xD0), QColor(0xFF, 0xE0, 0x00), QColor(0xB8, 0x40, 0x00)};
const BallColours kGreyBall{QColor(0xF8, 0xF8, 0xF8), QColor(0xB0, 0xB0, 0xB8), QColor(0x38, 0x38, 0x40)};
const BallColours kBlueBall{QColor(0xC0, 0xD0, 0xFF), QColor(0x20, 0x40, 0xF0), QColor(0x00, 0x08, 0x50)};
const BallColours kGoldBall{QColor(0xFF, 0xFF, 0xC8), QColor(0xF8, 0xC0, 0x10), QColor(0x80, 0x48, 0x00)};

// Outline of a bold W, filling `box`.
QPainterPath letterW(const QRectF& box) {
    QPainterPath path;
    path.addText(0, 0, letterFont(Face::Plain), QStringLiteral("W"));
    const QRectF b = path.boundingRect();
    QTransform t;
    t.translate(box.left(), box.top());
    t.scale(box.width() / b.width(), box.height() / b.height());
    t.translate(-b.left(), -b.top());
    return t.map(path);
}

void drawW(QPainter& p, const QRectF& box, const QColor& fill, const QColor& outline,
           qreal outlineWidth) {
    const QPainterPath w = letterW(box);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(outline, 2 * outlineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(w);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(w);
    p.restore();
}

// Eight short strokes radiating around the edge of a 40 x 40 cell.
void drawBurst(QPainter& p, const QColor& stroke) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(stroke, 3.2, Qt::SolidLine, Qt::RoundCap));
    const QPointF c(20, 20);
    for (int k = 0; k < 8; ++k) {
        const double a = k * std::numbers::pi / 4;
        const QPointF dir(std::cos(a), std::sin(a));
        p.drawLine(c + 10.5 * dir, c + 17.5 * dir);
    }
    p.restore();
}

// A flat-ish plate on the purple ground: raised by a two-tone purple edge.
void raisedPlate(QPainter& p, int w, int h) {
    bevel(p, QRect(0, 0, w, h), 1, QColor(0xD0, 0x50, 0xD0), QColor(0x30, 0x00, 0x30));
    bevel(p, QRect(1, 1, w - 2, h - 2), 1, QColor(0xA8, 0x28, 0xA8), QColor(0x5A, 0x00, 0x5A));
}

QPixmap banner(int w, int h, const QStringList& lines, Face face = Face::Rounded,
               qreal margin = 1.0) {
    QImage img = canvas(w, h, kPurple);
    QPainter p(&img);
    drawLetters(p, lines, QRectF(margin, margin, w - 2 * margin, h - 2 * margin), face);
    p.end();
    return finish(img);
}

QPixmap plateButton(int w, int h, const QString& text) {
    QImage img = canvas(w, h, kPurple);
    QPainter p(&img);
    raisedPlate(p, w, h);
    drawLetters(p, {text}, QRectF(4, 3, w - 8, h - 6), Face::Rounded);
    p.end();
    return finish(img);
}

struct OvalColours {
    QColor light, base, dark;
};

// The round push buttons: a domed oval with a bright rim on the lit side.
void drawOval(QPainter& p, const QRectF& r, const OvalColours& c) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);

    // drop shadow on the ground
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x30, 0x00, 0x30, 150));
    p.drawEllipse(r.translated(1.5, 2.0));

    // In object coordinates the radial fill stretches to the oval's proportions.
    QRadialGradient dome(QPointF(0.32, 0.24), 0.95);
    dome.setCoordinateMode(QGradient::ObjectMode);
    dome.setColorAt(0.0, c.light);
    dome.setColorAt(0.35, c.base);
    dome.setColorAt(0.75, c.base.darker(140));
    dome.setColorAt(1.0, c.dark);
    p.setBrush(dome);
    p.drawEllipse(r);

    // rim: bright at the upper left, dark at the lower right
    QLinearGradient rim(r.topLeft(), r.bottomRight());
    rim.setColorAt(0.0, c.light.lighter(110));
    rim.setColorAt(0.45, c.base);
    rim.setColorAt(1.0, c.dark.darker(150));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QBrush(rim), 2.0));
    p.drawEllipse(r.adjusted(1, 1, -1, -1));

    // glossy reflection across the top
    QLinearGradient gloss(0, r.top(), 0, r.top() + r.height() * 0.45);
    gloss.setColorAt(0.0, QColor(255, 255, 255, 150));
    gloss.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(gloss);
    p.drawEllipse(QRectF(r.left() + r.width() * 0.16, r.top() + 3, r.width() * 0.68,
                         r.height() * 0.42));
    p.restore();
}

QPixmap ovalButton(const QStringList& lines, const OvalColours& c) {
    QImage img = canvas(100, 70, kPurple);
    QPainter p(&img);
    drawOval(p, QRectF(2, 2, 95, 65), c);
    const QRectF words = lines.size() > 1 ? QRectF(13, 13, 74, 44) : QRectF(12, 21, 76, 28);
    Fire fire;
    fire.outline = QColor(0x50, 0x00, 0x00);
    fire.outlineWidth = 1.3;
    drawLetters(p, lines, words, Face::Rounded, fire, 3.0);
    p.end();
    return finish(img);
}

const OvalColours kGoldOval{QColor(0xFF, 0xE8, 0x90), QColor(0xE8, 0x90, 0x10), QColor(0x70, 0x30, 0x00)};
const OvalColours kPinkOval{QColor(0xFF, 0xB8, 0xF0), QColor(0xD0, 0x40, 0xB8), QColor(0x50, 0x00, 0x48)};
const OvalColours kBlueOval{QColor(0xA8, 0xC8, 0xFF), QColor(0x28, 0x58, 0xE8), QColor(0x00, 0x10, 0x58)};
const OvalColours kGreenOval{QColor(0xB8, 0xFF, 0xA8), QColor(0x18, 0xB0, 0x20), QColor(0x00, 0x40, 0x00)};

}  // namespace

// ---- balls -----------------------------------------------------------------
QPixmap ball(int index) {
    if (index < 1 || index > 7) return {};
    if (index == 5) return missMarker(colours::kYellow, kGround);

    QImage img = canvas(40, 40, index >= 6 ? kDarkPurple : kPurple);
    QPainter p(&img);
    const QRectF r(0.5, 0.5, 39, 39);
    switch (index) {
    case 1: drawBall(p, r, kWhiteBall); break;
    case 2: drawBall(p, r, kRedBall); break;
    case 3:
        drawBall(p, r, kRedBall, [&p] {
            drawW(p, QRectF(6, 9, 28, 22), QColor(0x10, 0x30, 0xFF), QColor(0x00, 0x00, 0x40), 1.0);
        });
        break;
    case 4: drawBall(p, r, kYellowBall); break;
    case 6: drawBall(p, r, kGreyBall); break;
    case 7:
        drawBall(p, r, kBlueBall, [&p] {
            drawW(p, QRectF(6, 9, 28, 22), QColor(0xFF, 0x48, 0x00), QColor(0x50, 0x00, 0x00), 1.0);
        });
        break;
    default: break;
    }
    p.end();
    return finish(img);
}

QPixmap missMarker(QRgb stroke, QRgb ground) {
    QImage img = canvas(40, 40, QColor::fromRgb(ground));
    QPainter p(&img);
    drawBurst(p, QColor::fromRgb(stroke));
    p.end();
    return finish(img);
}

// ---- boards ----------------------------------------------------------------
QPixmap fluteBoard(int litFlutes) {
    constexpr int kW = 526, kH = 467;
    constexpr int kTop = 13, kBottom = 455;  // flute insides, inclusive
    QImage img = canvas(kW, kH, kBlueFace);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);

    // a soft vertical sheen over the blue so the bars read as rounded rods
    QLinearGradient sheen(0, 0, 0, kH);
    sheen.setColorAt(0.0, kBlueFace.lighter(125));
    sheen.setColorAt(0.5, kBlueFace);
    sheen.setColorAt(1.0, kBlueFace.darker(130));
    p.fillRect(img.rect(), sheen);
    bevel(p, img.rect(), 3, kBlueLight, kBlueDark);
    bevel(p, img.rect().adjusted(3, 3, -3, -3), 1, kBlueHigh, kBlueShade);

    for (int k = 1; k <= 10; ++k) {
        const int x0 = 13 + 51 * (k - 1);
        const int x1 = (k == 10) ? 514 : x0 + 41;
        const QRect inside(QPoint(x0, kTop), QPoint(x1, kBottom));

        // a ridge down the middle of each bar to the right of this flute
        if (k < 10) {
            QLinearGradient rod(x1 + 3, 0, x1 + 8, 0);
            rod.setColorAt(0.0, kBlueFace);
            rod.setColorAt(0.4, kBlueLight);
            rod.setColorAt(1.0, kBlueShade);
            p.fillRect(QRect(QPoint(x1 + 3, kTop - 2), QPoint(x1 + 7, kBottom + 2)), rod);
        }

        // the flute is sunk into the board: shadow top-left, light bottom-right
        bevel(p, inside.adjusted(-2, -2, 2, 2), 2, kBlueDark, kBlueLight);

        const bool lit = k <= litFlutes;
        p.fillRect(inside, lit ? kPurple : kDarkPurple);
        // the rim's shadow falls one pixel into the flute
        const QColor shadow = lit ? QColor(0x62, 0x00, 0x62) : QColor(0x2C, 0x00, 0x2C);
        p.fillRect(QRect(x0, kTop, x1 - x0 + 1, 1), shadow);
        p.fillRect(QRect(x0, kTop, 1, kBottom - kTop + 1), shadow);
    }
    p.end();
    return finish(img);
}

QPixmap numberBoard() {
    QImage img = canvas(442, 439, kBoardPurple);
    QPainter p(&img);
    // Balls sit at x 24..424, rows 20..180 above and 262..422 below.
    for (const QRect frame : {QRect(QPoint(10, 6), QPoint(438, 194)),
                              QRect(QPoint(10, 248), QPoint(438, 436))}) {
        // soft shadow on the purple ground
        p.fillRect(frame.translated(3, 3), QColor(0x50, 0x00, 0x50));
        p.fillRect(frame, kBlueFace);
        bevel(p, frame, 3, kBlueLight, kBlueDark);
        bevel(p, frame.adjusted(3, 3, -3, -3), 1, kBlueHigh, kBlueShade);
        const QRect well = frame.adjusted(9, 9, -9, -9);
        bevel(p, well.adjusted(-2, -2, 2, 2), 2, kBlueDark, kBlueLight);
        QLinearGradient deep(0, well.top(), 0, well.bottom());
        deep.setColorAt(0.0, QColor(0x00, 0x00, 0x28));
        deep.setColorAt(1.0, QColor(0x08, 0x08, 0x58));
        p.fillRect(well, deep);
    }
    p.end();
    return finish(img);
}

QPixmap tube() {
    QImage img = canvas(72, 470, kPurple);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);

    // The glass wall: a capsule lit across like a cylinder.
    const QRectF outer(3, 1.5, 66, 467);
    QLinearGradient wall(outer.left(), 0, outer.right(), 0);
    wall.setColorAt(0.00, kBlueShade);
    wall.setColorAt(0.04, kBlueHigh);
    wall.setColorAt(0.08, kBlueLight);
    wall.setColorAt(0.30, kBlueHigh);
    wall.setColorAt(0.70, kBlueFace);
    wall.setColorAt(0.92, kBlueHigh);
    wall.setColorAt(1.00, kBlueDark);
    p.setPen(QPen(QColor(0x04, 0x06, 0x30), 1.0));
    p.setBrush(wall);
    p.drawRoundedRect(outer, 33, 22);

    // The hollow shows the purple the ball pictures stand on, so a lucky ball
    // sits in it without a square around it. The lucky balls fill x 16..55,
    // y 40..439 of this picture; the glass only darkens the hollow outside them.
    const QRectF inside(10, 7, 52, 456);
    QLinearGradient hollow(inside.left(), 0, inside.right(), 0);
    hollow.setColorAt(0.0, QColor(0x30, 0x00, 0x38));
    hollow.setColorAt(6.0 / 52, kPurple);
    hollow.setColorAt(46.0 / 52, kPurple);
    hollow.setColorAt(1.0, QColor(0x28, 0x00, 0x30));
    p.setPen(QPen(QColor(0x00, 0x00, 0x18), 1.0));
    p.setBrush(hollow);
    p.drawRoundedRect(inside, 26, 16);

    // A highlight down the lit side of the glass, beside the balls.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 150));
    p.drawRoundedRect(QRectF(12.5, 26, 3.0, 418), 1.5, 1.5);
    p.setBrush(QColor(255, 255, 255, 60));
    p.drawRoundedRect(QRectF(5.0, 30, 2.5, 410), 1.25, 1.25);
    // and a glint on each rounded end, above and below the balls
    p.setBrush(QColor(255, 255, 255, 110));
    p.drawEllipse(QRectF(20, 10, 18, 6));
    p.drawEllipse(QRectF(20, 454, 18, 5));
    p.end();
    return finish(img);
}

// ---- banners and buttons ----------------------------------------------------
QPixmap luckyBallsBanner() {
    QImage img = canvas(92, 52, kPurple);
    QPainter p(&img);
    drawLetters(p, {QStringLiteral("LUCKY"), QStringLiteral("BALLS")}, QRectF(3, 2, 86, 48),
                Face::Rounded, {}, 3.0);
    p.end();
    return finish(img);
}

QPixmap selectSpotsBanner() {
    return banner(443, 35, {QStringLiteral("SELECT 3 TO 10 SPOTS")}, Face::Rounded, 2.0);
}
QPixmap goodLuckBanner() { return banner(200, 30, {QStringLiteral("GOOD LUCK")}); }
QPixmap creditLabel() { return banner(110, 30, {QStringLiteral("CREDIT")}); }
QPixmap betLabel() { return banner(60, 30, {QStringLiteral("BET")}); }
QPixmap winLabel() { return banner(80, 30, {QStringLiteral("WIN")}); }

QPixmap betButton(int bet) {
    return plateButton(bet >= 10 ? 90 : 80, 30, QStringLiteral("BET %1").arg(bet));
}

QPixmap playButton(int flutes) {
    return plateButton(flutes == 3 ? 80 : 90, 30, QStringLiteral("PLAY %1").arg(flutes));
}

QPixmap coinsButton() { return ovalButton({QStringLiteral("COINS")}, kGoldOval); }
QPixmap eraseButton() { return ovalButton({QStringLiteral("ERASE")}, kPinkOval); }
QPixmap autoSelectButton() {
    return ovalButton({QStringLiteral("AUTO"), QStringLiteral("SELECT")}, kBlueOval);
}
QPixmap extraBallsButton() {
    return ovalButton({QStringLiteral("EXTRA"), QStringLiteral("BALLS")}, kGreenOval);
}

QPixmap extraBallsFrame() {
    QImage img = canvas(105, 75, kYellow);
    QPainter p(&img);
    // The button itself lies 3 px in, so only the yellow edge shows around it.
    p.drawPixmap(3, 3, extraBallsButton());
    p.setPen(Qt::NoPen);
    p.setBrush(kYellow);
    p.drawRect(0, 0, 105, 3);
    p.drawRect(0, 72, 105, 3);
    p.drawRect(0, 0, 3, 75);
    p.drawRect(102, 0, 3, 75);
    p.end();
    return finish(img);
}

// ---- options window ---------------------------------------------------------
// Drawn without a ground: the banknote stands on the window, FAST MONEY on the
// face of its button, in whatever colours the desktop gives them.
QPixmap banknote() {
    QImage img = clearCanvas(50, 50);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);

    // Folded once down the middle: the left half faces us, the right half
    // turns away into shade.
    const QPolygonF front{{4, 12}, {26, 9}, {26, 41}, {4, 43}};
    const QPolygonF back{{26, 9}, {46, 14}, {46, 40}, {26, 41}};

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x60, 0x60, 0x60, 110));  // shadow on the panel
    p.drawPolygon(front.translated(2, 2));
    p.drawPolygon(back.translated(2, 2));

    const QColor ink(0x10, 0x48, 0x18);
    QLinearGradient paperL(4, 0, 26, 0);
    paperL.setColorAt(0.0, QColor(0x9C, 0xD8, 0x90));
    paperL.setColorAt(1.0, QColor(0x78, 0xC0, 0x70));
    QLinearGradient paperR(26, 0, 46, 0);
    paperR.setColorAt(0.0, QColor(0x38, 0x78, 0x38));
    paperR.setColorAt(1.0, QColor(0x60, 0xA8, 0x5C));
    p.setPen(QPen(ink, 1.0));
    p.setBrush(paperL);
    p.drawPolygon(front);
    p.setBrush(paperR);
    p.drawPolygon(back);

    // engraved inner borders
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x20, 0x68, 0x28), 1.0));
    p.drawPolygon(QPolygonF{{7, 15}, {26, 12.5}, {26, 37.5}, {7, 40}});
    p.drawPolygon(QPolygonF{{26, 12.5}, {43, 16.5}, {43, 37.5}, {26, 37.5}});

    // the crease catches the light
    p.setPen(QPen(QColor(0xD0, 0xF8, 0xC8), 1.0));
    p.drawLine(QPointF(26.5, 10), QPointF(26.5, 40));

    // a portrait medallion on the front, a seal on the back
    QRadialGradient medal(QPointF(15, 24), 7);
    medal.setColorAt(0.0, QColor(0xD8, 0xF0, 0xC8));
    medal.setColorAt(1.0, QColor(0x50, 0x98, 0x50));
    p.setPen(QPen(ink, 1.0));
    p.setBrush(medal);
    p.drawEllipse(QRectF(10, 19, 11, 14));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x28, 0x70, 0x30));
    p.drawEllipse(QRectF(13.5, 21.5, 4, 4.5));          // head
    p.drawChord(QRectF(11.5, 26, 8, 8), 0, 180 * 16);   // shoulders
    p.setPen(QPen(QColor(0x18, 0x58, 0x20), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(31, 21, 8, 9));
    p.drawEllipse(QRectF(33.5, 23.5, 3, 4));

    // value marks in the corners
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    for (const QPointF c : {QPointF(9.5, 17.5), QPointF(9.5, 36.5), QPointF(40, 19.5), QPointF(40, 34.5)})
        p.drawEllipse(c, 1.5, 1.5);
    p.end();
    return finish(img);
}

QPixmap fastMoneyButton() {
    QImage img = clearCanvas(100, 40);
    QPainter p(&img);
    Fire fire;
    fire.middle = QColor(0xFF, 0x90, 0x00);
    fire.bottom = QColor(colours::kRed);
    fire.outline = QColor(0x60, 0x00, 0x00);
    drawLetters(p, {QStringLiteral("FAST"), QStringLiteral("MONEY")}, QRectF(6, 2, 88, 36),
                Face::Rounded, fire, 2.0);
    p.end();
    return finish(img);
}

// ---- icon -------------------------------------------------------------------
QPixmap iconPicture(int size) {
    if (size <= 0) return {};
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    const qreal s = size;
    drawBall(p, QRectF(0.5, 0.5, s - 1, s - 1), kGoldBall, [&p, s] {
        // The W: blue stroke on the left, red on the right.
        const QPainterPath w = letterW(QRectF(s * 0.14, s * 0.24, s * 0.72, s * 0.52));
        const qreal pen = std::max(0.6, s / 32.0);
        p.setPen(QPen(QColor(0x20, 0x00, 0x20), 2 * pen, Qt::SolidLine, Qt::RoundCap,
                      Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(w);
        p.setPen(Qt::NoPen);
        p.setClipRect(QRectF(0, 0, s / 2, s));
        p.setBrush(QColor(0x10, 0x30, 0xF0));
        p.drawPath(w);
        p.setClipRect(QRectF(s / 2, 0, s / 2, s));
        p.setBrush(QColor(0xF0, 0x18, 0x10));
        p.drawPath(w);
    });
    p.end();

    QPixmap pm = QPixmap::fromImage(img);
    pm.setDevicePixelRatio(1.0);
    return pm;
}

}  // namespace vostrel::pictures

/*
 * Paints the whole pay sheet onto one RGB32 image, in layers: the sky gradient and clouds, a white
 * edge along the top and left, the black frame, then the grid, headings and footnotes on top. Each
 * grid cell and figure comes from the pay table's multiplier() and inExtraBallBand(). Text is
 * placed by its ink (tightBoundingRect) rather than by its baseline. Font sizes are searched until
 * each label fills a fixed box. Antialiasing is on only for the clouds, so lines and letters keep
 * their exact colours.
 */
#include "sidewindows/paysheetpicture.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QStringList>

#include "artwork/colours.h"
#include "core/paytable.h"

namespace vostrel {

namespace {

const QColor kYellow(colours::kYellow);
const QColor kCellBlue(colours::kBlue);
const QColor kFigureBlue(colours::kNavy);
const QColor kRed(colours::kRed);
const QColor kLetterBlue(colours::kBlue);

// Grid: one column per spot count, one row per hit count, 59 x 23 px cells
// between 1 px lines.
constexpr int kGridLeft = 96;
constexpr int kGridTop = 73;
constexpr int kColumnStep = 60;
constexpr int kRowStep = 24;
constexpr int kMinHits = 2;
constexpr int kMaxHits = 10;
constexpr int kGridRight = kGridLeft + kColumnStep * (kMaxSpots - kMinSpots + 1);  // 576
constexpr int kGridBottom = kGridTop + kRowStep * (kMaxHits - kMinHits + 1);       // 289

// The inside of a cell, one pixel past its left and top lines. Spots 3, hits 2 gives (97, 74,
// 59x23). Spots 10, hits 10 gives x 517..575 and y 266..288, just inside the lines at 576 and 289.
QRect cellRect(int spots, int hits) {
    return QRect(kGridLeft + 1 + kColumnStep * (spots - kMinSpots), kGridTop + 1 + kRowStep * (hits - kMinHits),
                 kColumnStep - 1, kRowStep - 1);
}

// The figure drawn in red: the first hit count of the spot count's extra-ball band.
int firstBandCount(int spots) {
    // Scans from 0 hits upward. It returns -1 when no count is in the band, so no figure of that
    // column turns red. A first count below kMinHits has no row either.
    for (int h = 0; h <= spots; ++h)
        if (inExtraBallBand(spots, h)) return h;
    return -1;
}

// Letters are drawn without smoothing so every pixel of a figure or heading has
// exactly its colour, as on the rest of the sheet.
QFont letterFont(bool rounded) {
    QFont f;
    if (rounded)
        f.setFamilies({QStringLiteral("Comic Sans MS"), QStringLiteral("Comic Neue")});
    else
        f.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    f.setBold(true);
    f.setStyleStrategy(QFont::NoAntialias);
    f.setPixelSize(12);
    return f;
}

// The largest pixel size at which `sample` stays within `box` (ink, not advance).
QFont fitFont(QFont f, const QString& sample, QSize box) {
    // Climbs from 6 px and stops at the first size whose ink overflows. If even 6 px overflows, it
    // still returns 6. It never goes above 60.
    int best = 6;
    for (int size = 6; size <= 60; ++size) {
        f.setPixelSize(size);
        const QRect ink = QFontMetrics(f).tightBoundingRect(sample);
        if (ink.width() > box.width() || ink.height() > box.height()) break;
        best = size;
    }
    f.setPixelSize(best);
    return f;
}

// Draws `text` so that its ink starts at (`inkLeft`, `inkTop`).
void drawInk(QPainter& p, const QString& text, int inkLeft, int inkTop) {
    // tightBoundingRect is measured from the baseline origin, so ink.top() is negative above the
    // baseline. An ink rect of left 1, top -9, asked to start at (101, 80), gives the origin (100,
    // 89).
    const QRect ink = QFontMetrics(p.font()).tightBoundingRect(text);
    p.drawText(QPoint(inkLeft - ink.left(), inkTop - ink.top()), text);
}

QSize inkSize(const QFont& f, const QString& text) { return QFontMetrics(f).tightBoundingRect(text).size(); }

void drawSky(QPainter& p) {
    QLinearGradient sky(0, 0, 0, kPaySheetHeight);
    sky.setColorAt(0.0, QColor(0x8E, 0xC8, 0xF2));
    sky.setColorAt(1.0, QColor(0xC6, 0xE6, 0xFB));
    p.fillRect(0, 0, kPaySheetWidth, kPaySheetHeight, sky);

    // Clouds: soft white puffs, each a few overlapping blobs. Mostly in the
    // margins, where the grid does not cover them.
    struct Puff {
        int x, y, rx, ry;
    };
    static const Puff puffs[] = {
        {40, 30, 34, 16},   {66, 22, 28, 14},   {92, 34, 30, 12},   {470, 26, 40, 15},
        {505, 18, 30, 13},  {540, 32, 34, 12},  {180, 52, 26, 10},  {205, 46, 20, 9},
        {36, 120, 26, 14},  {24, 210, 22, 12},  {48, 222, 26, 11},  {30, 300, 28, 13},
        {590, 110, 22, 14}, {596, 190, 18, 16}, {588, 262, 20, 12}, {150, 300, 40, 10},
        {420, 296, 46, 11}, {460, 304, 34, 9},  {560, 380, 38, 14}, {60, 388, 44, 12},
        {300, 398, 50, 9},
    };
    p.setPen(Qt::NoPen);
    p.setRenderHint(QPainter::Antialiasing);
    for (const Puff& c : puffs) {
        // The gradient has radius 1 about the puff's centre. The translate-scale-translate
        // stretches that unit circle to rx by ry while keeping the centre fixed: {40, 30, 34, 16}
        // covers x 6..74 and y 14..46. save/restore keeps one puff's scale off the next.
        QRadialGradient g(QPointF(c.x, c.y), 1.0);
        g.setColorAt(0.0, QColor(255, 255, 255, 235));
        g.setColorAt(0.6, QColor(255, 255, 255, 170));
        g.setColorAt(1.0, QColor(255, 255, 255, 0));
        p.save();
        p.translate(c.x, c.y);
        p.scale(c.rx, c.ry);
        p.translate(-c.x, -c.y);
        p.setBrush(g);
        p.drawEllipse(QPointF(c.x, c.y), 1.0, 1.0);
        p.restore();
    }
    // Off again before the grid, so its lines and cells stay pixel-exact.
    p.setRenderHint(QPainter::Antialiasing, false);
}

void drawGrid(QPainter& p) {
    // All figures share one size, the largest at which the digits stand within 12 px. The 200 px
    // width never binds.
    const QFont figureFont = fitFont(letterFont(false), QStringLiteral("0123456789"), QSize(200, 12));
    p.setFont(figureFont);
    for (int spots = kMinSpots; spots <= kMaxSpots; ++spots) {
        const int red = firstBandCount(spots);
        for (int hits = kMinHits; hits <= kMaxHits; ++hits) {
            const QRect cell = cellRect(spots, hits);
            const auto m = multiplier(spots, hits);
            // Cells without a multiplier stay blue and empty.
            p.fillRect(cell, m ? kYellow : kCellBlue);
            if (!m) continue;
            const QString figure = QString::number(*m);
            const QSize ink = inkSize(figureFont, figure);
            p.setPen(hits == red ? kRed : kFigureBlue);
            // The figure starts 5 px into the cell and is centred by its ink height: ink 9 px tall
            // in a 23 px cell starts 7 px down.
            drawInk(p, figure, cell.left() + 5, cell.top() + (cell.height() - ink.height()) / 2);
        }
    }
    p.setPen(Qt::black);
    // The lines are drawn after the fills so they lie over the cell edges: 9 vertical lines
    // (96..576) and 10 horizontal lines (73..289).
    for (int x = kGridLeft; x <= kGridRight; x += kColumnStep) p.drawLine(x, kGridTop, x, kGridBottom);
    for (int y = kGridTop; y <= kGridBottom; y += kRowStep) p.drawLine(kGridLeft, y, kGridRight, y);
}

void drawHeadings(QPainter& p) {
    p.setPen(kLetterBlue);
    const QFont base = letterFont(true);

    const QString title = QStringLiteral("spots marked");
    p.setFont(fitFont(base, title, QSize(183, 24)));
    const QSize titleInk = inkSize(p.font(), title);
    // Centred on the grid's middle, (96 + 576) / 2 = 336, with its ink top at y 13.
    drawInk(p, title, (kGridLeft + kGridRight - titleInk.width()) / 2, 13);

    // Counts share one size: the tallest of them, "10", fills 17 px.
    p.setFont(fitFont(base, QStringLiteral("10"), QSize(50, 17)));
    for (int spots = kMinSpots; spots <= kMaxSpots; ++spots) {
        const QString n = QString::number(spots);
        const QRect column = cellRect(spots, kMinHits);
        const QSize ink = inkSize(p.font(), n);
        // Each spot count is centred over its column, inside a 17 px band that starts at y 50.
        drawInk(p, n, column.left() + (column.width() - ink.width()) / 2, 50 + (17 - ink.height()) / 2);
    }
    for (int hits = kMinHits; hits <= kMaxHits; ++hits) {
        const QString n = QString::number(hits);
        const QRect row = cellRect(kMinSpots, hits);
        const QSize ink = inkSize(p.font(), n);
        // Right-aligned, so each count's ink ends at x 90, 6 px left of the grid.
        drawInk(p, n, 90 - ink.width(), row.top() + (row.height() - ink.height()) / 2);
    }

    const QString hitsWord = QStringLiteral("hits");
    p.setFont(fitFont(base, hitsWord, QSize(47, 23)));
    const QSize hitsInk = inkSize(p.font(), hitsWord);
    // Centred in a 47 x 23 box at (8, 156), beside the hit counts.
    drawInk(p, hitsWord, 8 + (47 - hitsInk.width()) / 2, 156 + (23 - hitsInk.height()) / 2);
}

void drawFootnotes(QPainter& p) {
    const QStringList lines = {
        QStringLiteral("The numbers marked in RED signify the hits needed to win"),
        QStringLiteral("the 3 extra balls."),
        QStringLiteral("Balls marked with a W are wild balls and pay double when"),
        QStringLiteral("used."),
    };
    // Letters with ascenders stand 12 px tall; the four lines end at y 391.
    constexpr int kAscender = 12;
    constexpr int kFirstTop = 310;
    constexpr int kLineStep = 23;
    // The size at which letters with ascenders stand 12 px tall.
    QFont f = fitFont(letterFont(true), QStringLiteral("Tbhkld"), QSize(400, kAscender));
    // The longest line must still end inside the frame.
    while (f.pixelSize() > 6 && QFontMetrics(f).horizontalAdvance(lines[0]) > 603 - kGridLeft - 4)
        f.setPixelSize(f.pixelSize() - 1);
    p.setFont(f);
    p.setPen(kLetterBlue);
    const QRect asc = QFontMetrics(f).tightBoundingRect(QStringLiteral("Tbhkld"));
    for (int i = 0; i < lines.size(); ++i) {
        // asc.top() is negative, so each line's ascender tops sit at 310 + 23 * i: 310, 333, 356,
        // 379.
        const int baseline = kFirstTop + kLineStep * i - asc.top();
        p.drawText(QPoint(kGridLeft, baseline), lines[i]);
    }
}

}  // namespace

QPixmap paySheetPicture() {
    // Has no alpha. The sky fills every pixel first, so nothing is left uninitialised.
    QImage img(kPaySheetWidth, kPaySheetHeight, QImage::Format_RGB32);
    QPainter p(&img);
    drawSky(p);
    // A two-pixel white edge along the top and the left.
    p.setPen(Qt::white);
    p.drawLine(0, 0, kPaySheetWidth - 1, 0);
    p.drawLine(0, 1, kPaySheetWidth - 1, 1);
    p.drawLine(0, 0, 0, kPaySheetHeight - 1);
    p.drawLine(1, 0, 1, kPaySheetHeight - 1);
    p.setPen(Qt::black);
    // With a one-pixel pen this outline covers x 2..603 and y 2..402. The footnote width limit
    // uses that same 603.
    p.drawRect(2, 2, 603 - 2, 402 - 2);
    drawGrid(p);
    drawHeadings(p);
    drawFootnotes(p);
    // Painting must be finished before the image is converted.
    p.end();
    QPixmap pm = QPixmap::fromImage(img);
    // One picture pixel is one logical pixel, so paintEvent draws it at its fixed 609 x 408 size.
    pm.setDevicePixelRatio(1.0);
    return pm;
}

}  // namespace vostrel

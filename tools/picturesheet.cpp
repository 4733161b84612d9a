// Draws every picture of the table onto one PNG so the artwork can be looked
// over at a glance: vostrel_picturesheet sheet.png
#include "artwork/pictures.h"
#include "usage.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace pics = vostrel::pictures;

// Builds a list of named pictures, lays them out in wrapping rows, paints them onto one image and
// saves it; returns 2 on a wrong argument count, 1 if the PNG cannot be written, 0 otherwise.
int main(int argc, char** argv) {
    constexpr const char* kUsage = "SHEET.png\nDraws every picture of the table onto one PNG.\n";
    vostrel::tools::answerOptions(argc, argv, kUsage);
    if (argc != 2) {
        // Falls back to a fixed program name when argv is empty, so argv[0] is never read past its
        // end.
        std::fprintf(stderr, "usage: %s %s", argc > 0 ? argv[0] : "vostrel_picturesheet", kUsage);
        return 2;
    }
    // Qt needs the QGuiApplication before any QPixmap or QFont is made, so it comes ahead of the
    // pictures and the label font.
    QGuiApplication app(argc, argv);
    // The game maps this family too; do the same so the sheet matches the table.
    QFont::insertSubstitution(QStringLiteral("Comic Sans MS"), QStringLiteral("Comic Neue"));

    // The order of this list is the order on the sheet, left to right and then row by row.
    std::vector<std::pair<QString, QPixmap>> all;
    for (int i = 1; i <= 7; ++i) all.emplace_back(QStringLiteral("ball(%1)").arg(i), pics::ball(i));
    all.emplace_back("missMarker(white, #800080)", pics::missMarker(qRgb(255, 255, 255), qRgb(0x80, 0, 0x80)));
    all.emplace_back("missMarker(white, #400040)", pics::missMarker(qRgb(255, 255, 255), qRgb(0x40, 0, 0x40)));
    all.emplace_back("missMarker(yellow, #800080)", pics::missMarker(qRgb(255, 255, 0), qRgb(0x80, 0, 0x80)));
    all.emplace_back("luckyBallsBanner", pics::luckyBallsBanner());
    all.emplace_back("selectSpotsBanner", pics::selectSpotsBanner());
    all.emplace_back("goodLuckBanner", pics::goodLuckBanner());
    all.emplace_back("creditLabel", pics::creditLabel());
    all.emplace_back("betLabel", pics::betLabel());
    all.emplace_back("winLabel", pics::winLabel());
    for (int n : {1, 2, 5, 10}) all.emplace_back(QStringLiteral("betButton(%1)").arg(n), pics::betButton(n));
    for (int n : {1, 3, 5, 10}) all.emplace_back(QStringLiteral("playButton(%1)").arg(n), pics::playButton(n));
    all.emplace_back("coinsButton", pics::coinsButton());
    all.emplace_back("eraseButton", pics::eraseButton());
    all.emplace_back("autoSelectButton", pics::autoSelectButton());
    all.emplace_back("extraBallsButton", pics::extraBallsButton());
    all.emplace_back("extraBallsFrame", pics::extraBallsFrame());
    all.emplace_back("banknote", pics::banknote());
    all.emplace_back("fastMoneyButton", pics::fastMoneyButton());
    for (int n : {16, 30, 32, 48}) all.emplace_back(QStringLiteral("iconPicture(%1)").arg(n), pics::iconPicture(n));
    all.emplace_back("numberBoard", pics::numberBoard());
    all.emplace_back("tube", pics::tube());
    for (int n : {1, 3, 5, 10}) all.emplace_back(QStringLiteral("fluteBoard(%1)").arg(n), pics::fluteBoard(n));

    // Lay the pictures out in rows no wider than the sheet, each with its name below.
    constexpr int kSheetWidth = 1800, kGap = 14, kLabel = 16;
    QFont labelFont(QStringLiteral("Liberation Sans"));
    labelFont.setPixelSize(11);
    // Labels are measured with the same font they are drawn in, so a slot is as wide as the wider
    // of its picture and its name.
    const QFontMetrics metrics(labelFont);

    struct Place { int x, y; };
    std::vector<Place> places;
    int x = kGap, y = kGap, rowHeight = 0;
    for (const auto& [name, pm] : all) {
        const int w = std::max(pm.width(), metrics.horizontalAdvance(name));
        // Wraps only when the row already holds something, so a picture wider than the sheet takes
        // a row to itself rather than leaving an empty row above it.
        if (x + w > kSheetWidth - kGap && x > kGap) {
            x = kGap;
            // The next row starts below the tallest picture of this one, its label band and a gap:
            // a row 60 high moves y down by 60 + 16 + 14 = 90.
            y += rowHeight + kLabel + kGap;
            rowHeight = 0;
        }
        places.push_back({x, y});
        x += w + kGap;
        rowHeight = std::max(rowHeight, pm.height());
    }
    const int height = y + rowHeight + kLabel + kGap;

    QImage sheet(kSheetWidth, height, QImage::Format_RGB32);
    sheet.fill(QColor(0x9A, 0x9A, 0x9A));
    QPainter p(&sheet);
    p.setFont(labelFont);
    for (std::size_t i = 0; i < all.size(); ++i) {
        const auto& [name, pm] = all[i];
        p.drawPixmap(places[i].x, places[i].y, pm);
        p.setPen(Qt::black);
        // drawText at a point sets the text's baseline, so 12 px below the picture keeps the name
        // inside the 16 px label band.
        p.drawText(places[i].x, places[i].y + pm.height() + 12, name);
    }
    // Painting is finished before the image is saved.
    p.end();

    if (!sheet.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}

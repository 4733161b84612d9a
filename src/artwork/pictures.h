#pragma once
// Every picture of the game, drawn by our own code at the pixel size the
// windows show it at. tools/picturegen renders them at build time into the
// pack the program embeds (artwork/artwork.h); only the flute boards are drawn
// while the game runs, each when the first PLAY needs it. Every call draws
// afresh.
#include <QPixmap>

#include "artwork/colours.h"

namespace vostrel::pictures {

// The purple ground of all banners and buttons.
inline constexpr QRgb kGround = colours::kPicturePurple;

// Ball sprites of the first image list, 40 x 40 px, index 1..7:
// 1 white, 2 red, 3 red with a blue W, 4 yellow shading to orange,
// 5 burst of eight short yellow strokes, 6 grey on dark purple #420042,
// 7 blue with a red-orange W on dark purple #420042.
// 1..5 stand on purple #840084.
QPixmap ball(int index);

// Flute boards of the second image list, 526 x 467 px; `litFlutes` is 10, 1, 3 or 5:
// flutes 1..litFlutes are purple #840084 inside, the others dark purple #420042.
QPixmap fluteBoard(int litFlutes);

// Miss markers, 40 x 40 px: a burst of eight short strokes.
QPixmap missMarker(QRgb stroke, QRgb ground);

QPixmap numberBoard();        // 442 x 439
QPixmap tube();               // 72 x 470, its hollow the purple the lucky balls stand on
QPixmap luckyBallsBanner();   // 92 x 52, LUCKY BALLS on two lines
QPixmap selectSpotsBanner();  // 443 x 35, SELECT 3 TO 10 SPOTS
QPixmap goodLuckBanner();     // 200 x 30
QPixmap creditLabel();        // 110 x 30, CREDIT
QPixmap betLabel();           // 60 x 30, BET (also the bet indicator's picture until start-up shows BET 1)
QPixmap winLabel();           // 80 x 30, WIN
QPixmap betButton(int bet);   // BET 1/2/5 80 x 30, BET 10 90 x 30
QPixmap playButton(int flutes);  // PLAY 1/5/10 90 x 30, PLAY 3 80 x 30
QPixmap coinsButton();        // 100 x 70, COINS on an oval
QPixmap eraseButton();        // 100 x 70, ERASE on a pink-violet oval
QPixmap autoSelectButton();   // 100 x 70, AUTO SELECT on two lines on an oval
QPixmap extraBallsButton();   // 100 x 70, EXTRA BALLS on two lines on an oval
QPixmap extraBallsFrame();    // 105 x 75, the EXTRA BALLS oval inside a yellow frame

// Without a ground of their own, for the options window's own colours:
QPixmap banknote();           // 50 x 50, a folded banknote
QPixmap fastMoneyButton();    // 100 x 40, FAST MONEY on two rows

// The game's icon: a golden ball bearing a large W in blue and red.
QPixmap iconPicture(int size);  // 30 for the windows, 32 for the about box

}  // namespace vostrel::pictures

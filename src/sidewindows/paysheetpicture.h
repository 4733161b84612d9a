#pragma once
// The pay sheet: the whole pay table as one picture, for the pay-sheet window.
#include <QPixmap>

namespace vostrel {

inline constexpr int kPaySheetWidth = 609;
inline constexpr int kPaySheetHeight = 408;

// Sky and clouds, a black frame, the grid of 3..10 spots (columns) by 2..10 hits
// (rows) with every multiplier of the pay table on yellow, the first count of
// each extra-ball band in red, the headings and the footnotes. Every figure is
// read from the pay table, so the sheet cannot disagree with what the game pays.
QPixmap paySheetPicture();

}  // namespace vostrel

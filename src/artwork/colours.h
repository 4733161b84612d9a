#pragma once
// The game's colours by what they are, one set for the pictures and the
// windows alike. Values are 0xRRGGBB; QColor(colour) makes them opaque.
#include <QRgb>

namespace vostrel::colours {

inline constexpr QRgb kYellow = 0xFFFF00;
inline constexpr QRgb kBlue = 0x0000FF;
inline constexpr QRgb kRed = 0xFF0000;
inline constexpr QRgb kNavy = 0x000080;
inline constexpr QRgb kWhite = 0xFFFFFF;
inline constexpr QRgb kTablePurple = 0x800080;    // the table's ground and the stop lines
inline constexpr QRgb kPicturePurple = 0x840084;  // the ground of every button, banner and ball
inline constexpr QRgb kDarkPurple = 0x420042;     // an unplayed flute, and what stands in it
inline constexpr QRgb kUnplayedMissGround = 0x400040;

}  // namespace vostrel::colours

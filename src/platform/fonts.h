#pragma once
#include <QFont>
#include <QString>

namespace vostrel {

// A font of the design, sized in pixels at the design's 96 dpi so every screen
// draws the table alike.
QFont designFont(const QString& family, double points, bool bold);

// Maps the designed font families onto fonts that Debian ships.
void installFontSubstitutes();

}  // namespace vostrel

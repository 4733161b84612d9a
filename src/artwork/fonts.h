#pragma once
#include <QFont>
#include <QString>

namespace vostrel {

// A font of the windows, its size given in points at 96 dpi and set in pixels,
// so every screen draws the table alike whatever dpi it reports.
QFont designFont(const QString& family, double points, bool bold);

// Maps the font families the windows ask for (Comic Sans MS, Times New Roman,
// MS Sans Serif) onto look-alikes that Debian ships.
void installFontSubstitutes();

}  // namespace vostrel

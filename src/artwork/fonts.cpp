/*
 * Builds window fonts sized in pixels from points at 96 dpi, and maps the requested families onto
 * substitutes.
 */
#include "artwork/fonts.h"

#include <cmath>

namespace vostrel {

QFont designFont(const QString& family, double points, bool bold) {
    QFont f(family);
    // 12 points gives lround(16.0) = 16 pixels.
    f.setPixelSize(static_cast<int>(std::lround(points * 96.0 / 72.0)));
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

void installFontSubstitutes() {
    QFont::insertSubstitution(QStringLiteral("Comic Sans MS"), QStringLiteral("Comic Neue"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
}

}  // namespace vostrel

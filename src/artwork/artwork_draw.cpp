#include <QtEndian>
#include <cstring>

#include "artwork/artwork.h"
#include "artwork/pictures.h"

namespace vostrel::artwork {

QStringList names() {
    QStringList n;
    for (int i = 1; i <= 7; ++i) n << QStringLiteral("ball%1").arg(i);
    n << QStringLiteral("numberboard") << QStringLiteral("tube") << QStringLiteral("luckyballs")
      << QStringLiteral("selectspots") << QStringLiteral("goodluck") << QStringLiteral("credit")
      << QStringLiteral("bet") << QStringLiteral("win");
    for (int b : {1, 2, 5, 10}) n << QStringLiteral("bet%1").arg(b);
    for (int p : {1, 3, 5, 10}) n << QStringLiteral("play%1").arg(p);
    n << QStringLiteral("coins") << QStringLiteral("erase") << QStringLiteral("autoselect")
      << QStringLiteral("extraballs") << QStringLiteral("extraframe") << QStringLiteral("misswhite")
      << QStringLiteral("missblack") << QStringLiteral("missyellow") << QStringLiteral("banknote")
      << QStringLiteral("fastmoney");
    for (int s : {16, 30, 32, 48}) n << QStringLiteral("icon%1").arg(s);
    return n;
}

QImage draw(const QString& name) {
    using namespace pictures;
    QPixmap p;
    auto numberAfter = [&](const char* prefix) { return name.mid(int(qstrlen(prefix))).toInt(); };
    if (name.startsWith(QLatin1String("ball"))) p = ball(numberAfter("ball"));
    else if (name == QLatin1String("numberboard")) p = numberBoard();
    else if (name == QLatin1String("tube")) p = tube();
    else if (name == QLatin1String("luckyballs")) p = luckyBallsBanner();
    else if (name == QLatin1String("selectspots")) p = selectSpotsBanner();
    else if (name == QLatin1String("goodluck")) p = goodLuckBanner();
    else if (name == QLatin1String("credit")) p = creditLabel();
    else if (name == QLatin1String("bet")) p = betLabel();
    else if (name == QLatin1String("win")) p = winLabel();
    else if (name.startsWith(QLatin1String("bet"))) p = betButton(numberAfter("bet"));
    else if (name.startsWith(QLatin1String("play"))) p = playButton(numberAfter("play"));
    else if (name == QLatin1String("coins")) p = coinsButton();
    else if (name == QLatin1String("erase")) p = eraseButton();
    else if (name == QLatin1String("autoselect")) p = autoSelectButton();
    else if (name == QLatin1String("extraballs")) p = extraBallsButton();
    else if (name == QLatin1String("extraframe")) p = extraBallsFrame();
    else if (name == QLatin1String("misswhite")) p = missMarker(0xFFFFFF, 0x800080);
    else if (name == QLatin1String("missblack")) p = missMarker(0xFFFFFF, 0x400040);
    else if (name == QLatin1String("missyellow")) p = missMarker(0xFFFF00, 0x800080);
    else if (name == QLatin1String("banknote")) p = banknote();
    else if (name == QLatin1String("fastmoney")) p = fastMoneyButton();
    else if (name.startsWith(QLatin1String("icon"))) p = iconPicture(numberAfter("icon"));
    return p.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

namespace {
bool opaque(const QImage& img) {
    for (int y = 0; y < img.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(row[x]) != 255) return false;
    }
    return true;
}
}  // namespace

QByteArray toRaw(const QImage& image) {
    const QImage img = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Opaque pictures say so, which spares the loader a scan for transparency.
    QByteArray out(opaque(img) ? "VPIO" : "VPIC");
    for (quint32 v : {quint32(img.width()), quint32(img.height())}) {
        const quint32 le = qToLittleEndian(v);
        out.append(reinterpret_cast<const char*>(&le), 4);
    }
    for (int y = 0; y < img.height(); ++y)
        out.append(reinterpret_cast<const char*>(img.constScanLine(y)), img.width() * 4);
    return out;
}

QImage fromRaw(const uchar* data, qsizetype size) {
    if (!data || size < 12) return {};
    const bool isOpaque = std::memcmp(data, "VPIO", 4) == 0;
    if (!isOpaque && std::memcmp(data, "VPIC", 4) != 0) return {};
    const quint32 w = qFromLittleEndian<quint32>(data + 4);
    const quint32 h = qFromLittleEndian<quint32>(data + 8);
    if (w == 0 || h == 0 || w > 4096 || h > 4096 || qsizetype(w) * h * 4 != size - 12) return {};
    // Points into `data`; the caller copies it before the bytes go away.
    return QImage(data + 12, int(w), int(h), int(w) * 4,
                  isOpaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
}

namespace {
void putLength(QByteArray& out, quint32 v) {
    const quint32 le = qToLittleEndian(v);
    out.append(reinterpret_cast<const char*>(&le), 4);
}
bool takeLength(const QByteArray& in, qsizetype& at, quint32& v) {
    if (at + 4 > in.size()) return false;
    v = qFromLittleEndian<quint32>(in.constData() + at);
    at += 4;
    return true;
}
}  // namespace

QByteArray pack(const QList<QPair<QString, QImage>>& pictures) {
    QByteArray out("VPAK");
    putLength(out, quint32(pictures.size()));
    for (const auto& [name, image] : pictures) {
        const QByteArray n = name.toUtf8(), raw = toRaw(image);
        putLength(out, quint32(n.size()));
        out += n;
        putLength(out, quint32(raw.size()));
        out += raw;
    }
    return out;
}

QHash<QString, QPair<qsizetype, qsizetype>> unpackIndex(const QByteArray& pack) {
    QHash<QString, QPair<qsizetype, qsizetype>> index;
    if (!pack.startsWith("VPAK")) return {};
    qsizetype at = 4;
    quint32 count = 0;
    if (!takeLength(pack, at, count)) return {};
    for (quint32 i = 0; i < count; ++i) {
        quint32 nameLen = 0, rawLen = 0;
        if (!takeLength(pack, at, nameLen) || at + nameLen > pack.size()) return {};
        const QString name = QString::fromUtf8(pack.constData() + at, nameLen);
        at += nameLen;
        if (!takeLength(pack, at, rawLen) || at + rawLen > pack.size()) return {};
        index.insert(name, {at, qsizetype(rawLen)});
        at += rawLen;
    }
    return index;
}

}  // namespace vostrel::artwork

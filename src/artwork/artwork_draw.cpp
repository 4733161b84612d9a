/*
 * Holds the list of pictures the build renders and the byte formats they are stored in. draw finds
 * a picture by name in that list and returns it as premultiplied ARGB32. toRaw turns such an image
 * into a tagged header followed by rows, and pack strings name and raw pairs together behind
 * 32-bit little-endian lengths. unpackIndex walks a pack without copying it and records where each
 * raw form starts; fromRaw checks one such span and wraps it as an image.
 */
#include <QtEndian>
#include <cstring>
#include <functional>
#include <vector>

#include "artwork/artwork.h"
#include "artwork/colours.h"
#include "artwork/pictures.h"

namespace vostrel::artwork {

namespace {

struct Picture {
    QString name;
    std::function<QPixmap()> draw;
};

// Every picture the build renders, by name: the one list to extend.
const std::vector<Picture>& everyPicture() {
    using namespace pictures;
    // Built once on first use by a thread-safe static initialiser; the order here is the order
    // names() reports.
    static const std::vector<Picture> all = [] {
        std::vector<Picture> v;
        auto add = [&v](const QString& name, std::function<QPixmap()> draw) { v.push_back({name, std::move(draw)}); };
        // Seven balls, ball1 to ball7; i is captured by value so each lambda draws its own ball.
        for (int i = 1; i <= 7; ++i) add(QStringLiteral("ball%1").arg(i), [i] { return ball(i); });
        add(QStringLiteral("numberboard"), numberBoard);
        add(QStringLiteral("tube"), tube);
        add(QStringLiteral("luckyballs"), luckyBallsBanner);
        add(QStringLiteral("selectspots"), selectSpotsBanner);
        add(QStringLiteral("goodluck"), goodLuckBanner);
        add(QStringLiteral("credit"), creditLabel);
        add(QStringLiteral("bet"), betLabel);
        add(QStringLiteral("win"), winLabel);
        // The amount comes from the name's suffix, for example bet10 or play3.
        for (int b : {1, 2, 5, 10}) add(QStringLiteral("bet%1").arg(b), [b] { return betButton(b); });
        for (int p : {1, 3, 5, 10}) add(QStringLiteral("play%1").arg(p), [p] { return playButton(p); });
        add(QStringLiteral("coins"), coinsButton);
        add(QStringLiteral("erase"), eraseButton);
        add(QStringLiteral("autoselect"), autoSelectButton);
        add(QStringLiteral("extraballs"), extraBallsButton);
        add(QStringLiteral("extraframe"), extraBallsFrame);
        using namespace colours;
        add(QStringLiteral("misswhite"), [] { return missMarker(kWhite, kTablePurple); });
        add(QStringLiteral("missblack"), [] { return missMarker(kWhite, kUnplayedMissGround); });
        add(QStringLiteral("missyellow"), [] { return missMarker(kYellow, kTablePurple); });
        add(QStringLiteral("banknote"), banknote);
        add(QStringLiteral("fastmoney"), fastMoneyButton);
        // These are the sizes icon() asks for.
        for (int s : {16, 30, 32, 48}) add(QStringLiteral("icon%1").arg(s), [s] { return iconPicture(s); });
        return v;
    }();
    return all;
}

}  // namespace

QStringList names() {
    QStringList n;
    for (const Picture& p : everyPicture()) n << p.name;
    return n;
}

QImage draw(const QString& name) {
    // Linear search over the list; the conversion gives every result the pixel format toRaw and
    // fromRaw work in.
    for (const Picture& p : everyPicture())
        if (p.name == name) return p.draw().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return QImage();
}

namespace {
// Reads each row as 32-bit pixels, as toRaw provides; an empty image counts as opaque.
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
    // Copies only width*4 bytes of each row, dropping any scanline padding, so the rows lie
    // tightly packed.
    for (int y = 0; y < img.height(); ++y)
        out.append(reinterpret_cast<const char*>(img.constScanLine(y)), img.width() * 4);
    return out;
}

QImage fromRaw(const uchar* data, qsizetype size) {
    // Twelve bytes hold the tag plus the two lengths, so anything shorter cannot be a picture.
    if (!data || size < 12) return {};
    const bool isOpaque = std::memcmp(data, "VPIO", 4) == 0;
    if (!isOpaque && std::memcmp(data, "VPIC", 4) != 0) return {};
    const quint32 w = qFromLittleEndian<quint32>(data + 4);
    const quint32 h = qFromLittleEndian<quint32>(data + 8);
    // The size must match exactly: a 2 x 3 picture needs 12 + 2*3*4 = 36 bytes. The 4096 cap keeps
    // w*4 within int.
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
    // Leaves at and v untouched when fewer than four bytes remain.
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
        // Name lengths are counted in UTF-8 bytes, not characters.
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
    // Offsets count from the start of the pack, past the four-byte tag.
    qsizetype at = 4;
    quint32 count = 0;
    if (!takeLength(pack, at, count)) return {};
    for (quint32 i = 0; i < count; ++i) {
        quint32 nameLen = 0, rawLen = 0;
        // Each length is checked against the end of the pack before use; any overrun drops the
        // whole index.
        if (!takeLength(pack, at, nameLen) || at + nameLen > pack.size()) return {};
        const QString name = QString::fromUtf8(pack.constData() + at, nameLen);
        at += nameLen;
        if (!takeLength(pack, at, rawLen) || at + rawLen > pack.size()) return {};
        // A repeated name keeps the span of the later entry.
        index.insert(name, {at, qsizetype(rawLen)});
        at += rawLen;
    }
    return index;
}

}  // namespace vostrel::artwork

/*
 * Serves pictures by name from the embedded pack, which is read and indexed once on first use. A
 * name the pack lacks, or bytes that don't decode, fall back to drawing the picture on the spot.
 */
#include <QResource>

#include "artwork/artwork.h"

namespace vostrel::artwork {

namespace {
struct Pack {
    QByteArray bytes;
    QHash<QString, QPair<qsizetype, qsizetype>> index;
    Pack() {
        const QResource res(QStringLiteral(":/artwork/artwork.vpack"));
        if (!res.isValid()) return;
        bytes = res.uncompressedData();
        index = unpackIndex(bytes);
    }
};
const Pack& embedded() {
    // Lives until program exit, so images pointing into its bytes stay valid.
    static const Pack pack;
    return pack;
}
}  // namespace

QPixmap get(const QString& name) {
    const Pack& pack = embedded();
    QImage img;
    const auto it = pack.index.constFind(name);
    if (it != pack.index.constEnd())
        img = fromRaw(reinterpret_cast<const uchar*>(pack.bytes.constData()) + it->first, it->second);
    if (img.isNull()) img = draw(name);
    return QPixmap::fromImage(img);
}

QIcon icon() {
    QIcon i;
    for (int s : {16, 30, 32, 48}) i.addPixmap(get(QStringLiteral("icon%1").arg(s)));
    return i;
}

}  // namespace vostrel::artwork

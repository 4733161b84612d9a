#pragma once
// The game's fixed pictures by name. They are drawn by our own code at build
// time and embedded in the program as raw pixels, so start-up only copies them.
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QStringList>

namespace vostrel::artwork {

// Every picture the build renders.
QStringList names();
// Draws the picture called `name`; a null picture for an unknown name.
QImage draw(const QString& name);

// Raw form: "VPIC" ("VPIO" when fully opaque), width, height (32-bit little-endian),
// then premultiplied ARGB32 rows.
QByteArray toRaw(const QImage& image);
QImage fromRaw(const uchar* data, qsizetype size);  // null when the bytes are no picture

// All pictures in one pack: "VPAK", count, then per picture its name and its raw form,
// each preceded by its length (32-bit little-endian).
QByteArray pack(const QList<QPair<QString, QImage>>& pictures);
// name -> (start, length) of its raw form inside `pack`; empty when the pack is damaged
QHash<QString, QPair<qsizetype, qsizetype>> unpackIndex(const QByteArray& pack);

// The embedded picture (drawn on the spot should it be missing).
QPixmap get(const QString& name);
QIcon icon();

}  // namespace vostrel::artwork

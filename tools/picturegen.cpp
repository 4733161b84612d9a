// Renders every fixed picture of the game into one pack of raw pixels for the
// build to embed: picturegen OUT.vpack
#include <QFile>
#include <QGuiApplication>
#include <cstdio>

#include "artwork/artwork.h"
#include "artwork/fonts.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT.vpack\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    vostrel::installFontSubstitutes();
    QList<QPair<QString, QImage>> pictures;
    for (const QString& name : vostrel::artwork::names()) {
        pictures.append({name, vostrel::artwork::draw(name)});
        if (pictures.back().second.isNull()) {
            std::fprintf(stderr, "picturegen: nothing drawn for %s\n", qPrintable(name));
            return 1;
        }
    }
    QFile f(QString::fromLocal8Bit(argv[1]));
    if (!f.open(QIODevice::WriteOnly) || f.write(vostrel::artwork::pack(pictures)) < 0) {
        std::fprintf(stderr, "picturegen: could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}

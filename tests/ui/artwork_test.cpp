/*
 * Qt Test checks for the artwork module. They check that every embedded picture equals what
 * artwork::draw renders now, and that a pixel-exact image survives the raw form. They also check
 * that the pack index reports each entry's size and yields nothing for damaged input, and that an
 * unknown name gives a null image from both draw and get. initTestCase installs the font
 * substitutes before any test slot draws.
 */
#include <QtTest>

#include "artwork/artwork.h"
#include "artwork/fonts.h"

using namespace vostrel;

class ArtworkTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { installFontSubstitutes(); }

    // What the build embedded is what our drawing code draws today.
    void embeddedPicturesMatchTheDrawing() {
        const QStringList names = artwork::names();
        // A floor on the count, so an empty or mostly empty name list cannot let the loop below
        // pass with nothing checked.
        QVERIFY(names.size() > 30);
        for (const QString& name : names) {
            // QImage equality also compares formats, so the embedded picture is converted to
            // premultiplied ARGB32 before comparing it with the drawn one.
            const QImage embedded =
                artwork::get(name).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            const QImage drawn = artwork::draw(name);
            QVERIFY2(!drawn.isNull(), qPrintable(name));
            QVERIFY2(embedded == drawn, qPrintable(name));
        }
    }

    void rawFormRoundTripsAndRejectsDamage() {
        QImage img(3, 2, QImage::Format_ARGB32_Premultiplied);
        img.fill(qRgba(10, 20, 30, 255));
        // One fully transparent pixel, so the round trip is checked on zero alpha as well as
        // opaque colour.
        img.setPixel(1, 1, qRgba(0, 0, 0, 0));
        const QByteArray raw = artwork::toRaw(img);
        const QImage back = artwork::fromRaw(reinterpret_cast<const uchar*>(raw.constData()), raw.size());
        QCOMPARE(back, img);

        const QByteArray pack = artwork::pack({{"a", img}, {"bb", img}});
        const auto index = artwork::unpackIndex(pack);
        QCOMPARE(index.size(), 2);
        // The index pairs each name with a value whose second part is the entry's byte length,
        // equal to the toRaw size.
        QCOMPARE(index.value("bb").second, raw.size());
        // Input cut short by even one byte gives an empty index rather than a partial one.
        QVERIFY(artwork::unpackIndex(pack.left(pack.size() - 1)).isEmpty());
        QVERIFY(artwork::unpackIndex(QByteArray("VPAK\xff\xff\xff\x7f", 8)).isEmpty());
        QVERIFY(artwork::fromRaw(reinterpret_cast<const uchar*>(raw.constData()), raw.size() - 1).isNull());
    }

    void unknownNameFallsBackToNothing() {
        QVERIFY(artwork::draw("no such picture").isNull());
        QVERIFY(artwork::get("no such picture").isNull());
    }
};

QTEST_MAIN(ArtworkTest)
#include "artwork_test.moc"

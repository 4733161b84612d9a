/*
 * Fills each bank image from the embedded resource named after its id, clearing it first so a
 * missing resource leaves it empty.
 */
#include "shared/soundbank_qt.h"

#include <QResource>
#include <cstring>

namespace vostrel {

void loadSoundBank(SoundBank& bank) {
    for (std::size_t i = 0; i < bank.images.size(); ++i) {
        // Index 0 is id 101, index 10 is id 111.
        const int id = SoundBank::firstId + static_cast<int>(i);
        const QResource res(QStringLiteral(":/sounds/RESOURCE_ID_%1.wav").arg(id));
        SoundImage& image = bank.images[i];
        image.clear();
        if (!res.isValid()) continue;
        const QByteArray bytes = res.uncompressedData();
        image.resize(std::size_t(bytes.size()));
        if (!bytes.isEmpty()) std::memcpy(image.data(), bytes.constData(), image.size());
    }
}

}  // namespace vostrel

#include "shared/soundbank_qt.h"

#include <QResource>
#include <cstring>

namespace vostrel {

void loadSoundBank(SoundBank& bank) {
    for (int id = SoundBank::firstId; id <= SoundBank::lastId; ++id) {
        const QResource res(QStringLiteral(":/sounds/RESOURCE_ID_%1.wav").arg(id));
        SoundImage& image = bank.byId(id);
        image.clear();
        if (!res.isValid()) continue;
        const QByteArray bytes = res.uncompressedData();
        image.resize(std::size_t(bytes.size()));
        if (!bytes.isEmpty()) std::memcpy(image.data(), bytes.constData(), image.size());
    }
}

}  // namespace vostrel

#include "shared/soundbank_qt.h"

#include <QFile>

namespace vostrel {

void loadSoundBank(SoundBank& bank) {
    for (int id = SoundBank::firstId; id <= SoundBank::lastId; ++id) {
        QFile f(QStringLiteral(":/sounds/RESOURCE_ID_%1.wav").arg(id));
        SoundImage& image = bank.byId(id);
        image.clear();
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QByteArray bytes = f.readAll();
        image.assign(bytes.begin(), bytes.end());
    }
}

}  // namespace vostrel

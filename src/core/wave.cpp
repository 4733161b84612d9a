/*
 * Checks a RIFF WAVE image by walking its chunks from byte 12 up to the end that the RIFF header
 * declares. It lists every chunk, keeps the format fields of a "fmt " chunk and the size of a
 * "data" chunk, and counts the bytes that lie past that end. A chunk that runs past the end, or
 * the lack of either chunk, rejects the image.
 */
#include "core/wave.h"

namespace vostrel {

namespace {
std::uint32_t le32(const SoundImage& b, std::size_t at) {
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}
std::uint16_t le16(const SoundImage& b, std::size_t at) {
    return std::uint16_t(b[at] | b[at + 1] << 8);
}
std::string tag(const SoundImage& b, std::size_t at) {
    return std::string(reinterpret_cast<const char*>(&b[at]), 4);
}
}  // namespace

std::optional<WaveInfo> readWave(const SoundImage& image) {
    // The size check comes first, so the two tag reads never go past the image.
    if (image.size() < 12 || tag(image, 0) != "RIFF" || tag(image, 8) != "WAVE") return std::nullopt;
    WaveInfo info;
    info.riffSize = le32(image, 4);
    // The size is widened before 8 is added, so a declared size near 2^32 cannot wrap around and
    // slip through the check below.
    const std::size_t riffEnd = std::size_t{info.riffSize} + 8;
    if (riffEnd > image.size()) return std::nullopt;
    info.trailingBytes = image.size() - riffEnd;
    bool haveFmt = false, haveData = false;
    std::size_t at = 12;
    while (at + 8 <= riffEnd) {
        WaveChunk chunk{tag(image, at), std::uint32_t(at), le32(image, at + 4)};
        const std::size_t payload = at + 8;
        if (payload + chunk.size > riffEnd) return std::nullopt;
        // A "fmt " chunk shorter than 16 bytes is listed but not read; on its own it leaves the
        // image rejected. When there are several, the last one read wins.
        if (chunk.id == "fmt " && chunk.size >= 16) {
            info.fmtSize = chunk.size;
            info.formatTag = le16(image, payload);
            info.channels = le16(image, payload + 2);
            info.sampleRate = le32(image, payload + 4);
            info.byteRate = le32(image, payload + 8);
            info.blockAlign = le16(image, payload + 12);
            info.bitsPerSample = le16(image, payload + 14);
            haveFmt = true;
        } else if (chunk.id == "data") {
            info.dataSize = chunk.size;
            haveData = true;
        }
        info.chunks.push_back(chunk);
        // An odd payload is followed by one pad byte: a 5-byte chunk whose header starts at 12
        // puts the next header at 26.
        at = payload + chunk.size + (chunk.size & 1);  // chunks are word aligned
    }
    if (!haveFmt || !haveData) return std::nullopt;
    return info;
}

}  // namespace vostrel

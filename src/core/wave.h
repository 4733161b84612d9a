#pragma once
// Reading the layout of a RIFF WAVE image: what the sound bank checks and
// what the sound generator writes.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/soundimage.h"

namespace vostrel {

struct WaveChunk {
    std::string id;         // four characters
    std::uint32_t offset;   // of the chunk header in the image
    std::uint32_t size;     // payload bytes, as the header says
};

struct WaveInfo {
    std::uint16_t formatTag = 0;  // 1: PCM
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint32_t byteRate = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint32_t fmtSize = 0;    // 16, or 18 with the extension size field
    std::uint32_t dataSize = 0;
    std::uint32_t riffSize = 0;   // as the RIFF header says
    std::vector<WaveChunk> chunks;  // in the order they stand
    std::size_t trailingBytes = 0;  // bytes of the image beyond the RIFF chunk

    double seconds() const { return byteRate ? double(dataSize) / byteRate : 0.0; }
};

// nullopt when the image is no RIFF WAVE with a "fmt " and a "data" chunk
std::optional<WaveInfo> readWave(const SoundImage& image);

}  // namespace vostrel

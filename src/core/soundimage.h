#pragma once
// A recording as the game carries it: the bytes of a RIFF WAVE file. On its
// own, so that the sound generator, which makes them, depends on nothing else.
#include <cstdint>
#include <vector>

namespace vostrel {

using SoundImage = std::vector<std::uint8_t>;

}  // namespace vostrel

#pragma once
#include <map>

#include "platform/services.h"

struct Mix_Chunk;

namespace vostrel {

// One sound at a time on one fixed SDL_mixer channel. Images are decoded on
// their first play and kept: the bank never changes them. When no audio
// device opens, SDL's dummy driver takes over and the game stays silent.
class SdlSoundPlayer final : public SoundPlayer {
public:
    SdlSoundPlayer();
    ~SdlSoundPlayer() override;
    SdlSoundPlayer(const SdlSoundPlayer&) = delete;
    SdlSoundPlayer& operator=(const SdlSoundPlayer&) = delete;

    void play(const SoundImage& image, bool loop) override;
    void stop() override;

    bool audioOpen() const { return open_; }
    // The decoded sound for an image, nullptr when SDL_mixer refuses it.
    Mix_Chunk* chunkFor(const SoundImage& image);

    static constexpr int kChannel = 0;

private:
    bool open_ = false;
    std::map<const SoundImage*, Mix_Chunk*> chunks_;
};

}  // namespace vostrel

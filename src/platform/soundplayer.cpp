#include "platform/soundplayer.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace vostrel {

namespace {
bool openDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0) return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}
}  // namespace

SdlSoundPlayer::SdlSoundPlayer() {
    open_ = openDevice();
    if (!open_) {
        // No sound card, no server: play into nothing rather than complain.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        open_ = openDevice();
    }
    if (open_) Mix_AllocateChannels(1);
}

SdlSoundPlayer::~SdlSoundPlayer() {
    if (!open_) return;
    Mix_HaltChannel(kChannel);
    for (auto& [image, chunk] : chunks_)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlSoundPlayer::chunkFor(const SoundImage& image) {
    if (!open_ || image.empty()) return nullptr;
    auto it = chunks_.find(&image);
    if (it != chunks_.end()) return it->second;
    SDL_RWops* rw = SDL_RWFromConstMem(image.data(), static_cast<int>(image.size()));
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    chunks_.emplace(&image, chunk);  // a refusal is remembered too: no retry loop
    return chunk;
}

void SdlSoundPlayer::play(const SoundImage& image, bool loop) {
    Mix_Chunk* chunk = chunkFor(image);
    if (!chunk) return;
    // Playing on the busy channel halts the sound there and starts anew.
    Mix_PlayChannel(kChannel, chunk, loop ? -1 : 0);
}

void SdlSoundPlayer::stop() {
    if (open_) Mix_HaltChannel(kChannel);
}

}  // namespace vostrel

#include "platform/soundplayer.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

namespace vostrel {

// The handful of SDL calls the player makes, looked up at run time.
struct MixerApi {
    void* lib = nullptr;
    decltype(&SDL_InitSubSystem) initSubSystem = nullptr;
    decltype(&SDL_QuitSubSystem) quitSubSystem = nullptr;
    decltype(&SDL_Quit) quit = nullptr;
    decltype(&SDL_TLSCleanup) tlsCleanup = nullptr;
    decltype(&SDL_SetHintWithPriority) setHint = nullptr;
    decltype(&SDL_RWFromConstMem) rwFromConstMem = nullptr;
    decltype(&Mix_OpenAudio) openAudio = nullptr;
    decltype(&Mix_CloseAudio) closeAudio = nullptr;
    decltype(&Mix_AllocateChannels) allocateChannels = nullptr;
    decltype(&Mix_LoadWAV_RW) loadWav = nullptr;
    decltype(&Mix_FreeChunk) freeChunk = nullptr;
    decltype(&Mix_PlayChannelTimed) playChannel = nullptr;
    decltype(&Mix_HaltChannel) haltChannel = nullptr;

    bool load() {
        for (const char* name : {"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"}) {
            lib = dlopen(name, RTLD_NOW | RTLD_LOCAL);
            if (lib) break;
        }
        if (!lib) return false;
        auto sym = [this](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
            return fn != nullptr;
        };
        // SDL's own calls resolve through the mixer's dependency on SDL.
        return sym(initSubSystem, "SDL_InitSubSystem") && sym(quitSubSystem, "SDL_QuitSubSystem") &&
               sym(quit, "SDL_Quit") && sym(tlsCleanup, "SDL_TLSCleanup") &&
               sym(setHint, "SDL_SetHintWithPriority") && sym(rwFromConstMem, "SDL_RWFromConstMem") &&
               sym(openAudio, "Mix_OpenAudio") && sym(closeAudio, "Mix_CloseAudio") &&
               sym(allocateChannels, "Mix_AllocateChannels") && sym(loadWav, "Mix_LoadWAV_RW") &&
               sym(freeChunk, "Mix_FreeChunk") && sym(playChannel, "Mix_PlayChannelTimed") &&
               sym(haltChannel, "Mix_HaltChannel");
    }

    bool openDevice() {
        if (initSubSystem(SDL_INIT_AUDIO) != 0) return false;
        if (openAudio(44100, AUDIO_S16SYS, 2, 1024) == 0) return true;
        quitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
};

SdlSoundPlayer::SdlSoundPlayer() = default;

void SdlSoundPlayer::begin() {
    std::call_once(begun_, [this] { opener_ = std::thread([this] { openInBackground(); }); });
}

void SdlSoundPlayer::openInBackground() {
    auto api = std::make_unique<MixerApi>();
    bool open = false;
    if (api->load()) {
        // SDL would take SIGINT and SIGTERM for a quit event this game never
        // reads; the game ends on them itself, as Exit does.
        api->setHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_OVERRIDE);
        open = api->openDevice();
        if (!open) {
            // No sound card, no server: play into nothing rather than complain.
            api->setHint(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
            open = api->openDevice();
        }
        if (open) api->allocateChannels(1);
        api->tlsCleanup();  // what SDL kept for this thread goes with it
    }
    std::lock_guard lock(mutex_);
    api_ = std::move(api);
    open_ = open;
    ready_ = true;
    if (open_ && pending_) startLocked(*pending_, pendingLoop_);
    pending_ = nullptr;
}

SdlSoundPlayer::~SdlSoundPlayer() {
    if (opener_.joinable()) opener_.join();
    if (!api_ || !api_->quit) return;  // SDL was never loaded
    if (open_) {
        api_->haltChannel(kChannel);
        for (auto& [image, chunk] : chunks_)
            if (chunk) api_->freeChunk(chunk);
        api_->closeAudio();
        api_->quitSubSystem(SDL_INIT_AUDIO);
    }
    api_->quit();  // hints and the rest SDL keeps for the process
}

bool SdlSoundPlayer::audioOpen() {
    begin();
    if (opener_.joinable()) opener_.join();
    std::lock_guard lock(mutex_);
    return open_;
}

Mix_Chunk* SdlSoundPlayer::chunkFor(const SoundImage& image) {
    begin();
    if (opener_.joinable()) opener_.join();
    std::lock_guard lock(mutex_);
    return chunkLocked(image);
}

Mix_Chunk* SdlSoundPlayer::chunkLocked(const SoundImage& image) {
    if (!open_ || image.empty()) return nullptr;
    auto it = chunks_.find(&image);
    if (it != chunks_.end()) return it->second;
    SDL_RWops* rw = api_->rwFromConstMem(image.data(), static_cast<int>(image.size()));
    Mix_Chunk* chunk = rw ? api_->loadWav(rw, 1) : nullptr;
    chunks_.emplace(&image, chunk);  // a refusal is remembered too: no retry loop
    return chunk;
}

void SdlSoundPlayer::startLocked(const SoundImage& image, bool loop) {
    Mix_Chunk* chunk = chunkLocked(image);
    if (!chunk) return;
    // Playing on the busy channel halts the sound there and starts anew.
    api_->playChannel(kChannel, chunk, loop ? -1 : 0, -1);
}

void SdlSoundPlayer::play(const SoundImage& image, bool loop) {
    if (image.empty()) return;
    std::lock_guard lock(mutex_);
    if (!ready_) {
        pending_ = &image;  // the newest request wins, as it would cut the older
        pendingLoop_ = loop;
        return;
    }
    startLocked(image, loop);
}

void SdlSoundPlayer::stop() {
    std::lock_guard lock(mutex_);
    pending_ = nullptr;
    if (open_) api_->haltChannel(kChannel);
}

}  // namespace vostrel

#include "platform/soundplayer.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstring>

namespace vostrel {

namespace {

// The shape of ALSA's error handler (snd_lib_error_handler_t), without its header.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler);

void alsaSaysNothing(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

// The handful of SDL calls the player makes, looked up at run time.
struct MixerApi {
    void* lib = nullptr;
    decltype(&SDL_InitSubSystem) initSubSystem = nullptr;
    decltype(&SDL_QuitSubSystem) quitSubSystem = nullptr;
    decltype(&SDL_Quit) quit = nullptr;
    decltype(&SDL_TLSCleanup) tlsCleanup = nullptr;
    decltype(&SDL_SetHintWithPriority) setHint = nullptr;
    decltype(&SDL_RWFromConstMem) rwFromConstMem = nullptr;
    decltype(&SDL_GetAudioDeviceStatus) deviceStatus = nullptr;
    decltype(&SDL_LockAudioDevice) lockDevice = nullptr;
    decltype(&SDL_UnlockAudioDevice) unlockDevice = nullptr;
    decltype(&Mix_OpenAudio) openAudio = nullptr;
    decltype(&Mix_CloseAudio) closeAudio = nullptr;
    decltype(&Mix_AllocateChannels) allocateChannels = nullptr;
    decltype(&Mix_LoadWAV_RW) loadWav = nullptr;
    decltype(&Mix_FreeChunk) freeChunk = nullptr;
    decltype(&Mix_PlayChannelTimed) playChannel = nullptr;
    decltype(&Mix_HaltChannel) haltChannel = nullptr;
    decltype(&Mix_Playing) playing = nullptr;
    decltype(&Mix_QuerySpec) querySpec = nullptr;
    decltype(&Mix_RegisterEffect) registerEffect = nullptr;
    void* alsa = nullptr;
    AlsaSetErrorHandler alsaSetErrorHandler = nullptr;

    // Where there is no sound card, ALSA's library prints eight lines of
    // "ALSA lib ... cannot find card '0'" to stderr while SDL tries it, and
    // then the game goes on silent, as it should. ALSA prints what goes wrong
    // through a handler a program may replace; the player replaces it with
    // one that says nothing. The handler belongs to the library, which SDL
    // opens again by the same name: the one copy in the process serves both.
    // Where ALSA is not installed there is nothing to quiet.
    void quietAlsa() {
        alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!alsa) return;
        alsaSetErrorHandler = reinterpret_cast<AlsaSetErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
        if (alsaSetErrorHandler) alsaSetErrorHandler(alsaSaysNothing);
    }
    // Once SDL is done with sound: ALSA's own handler again, and our hold on the library goes.
    void restoreAlsa() {
        if (alsaSetErrorHandler) alsaSetErrorHandler(nullptr);
        if (alsa) dlclose(alsa);
        alsa = nullptr;
        alsaSetErrorHandler = nullptr;
    }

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
               sym(deviceStatus, "SDL_GetAudioDeviceStatus") && sym(lockDevice, "SDL_LockAudioDevice") &&
               sym(unlockDevice, "SDL_UnlockAudioDevice") &&
               sym(openAudio, "Mix_OpenAudio") && sym(closeAudio, "Mix_CloseAudio") &&
               sym(allocateChannels, "Mix_AllocateChannels") && sym(loadWav, "Mix_LoadWAV_RW") &&
               sym(freeChunk, "Mix_FreeChunk") && sym(playChannel, "Mix_PlayChannelTimed") &&
               sym(haltChannel, "Mix_HaltChannel") && sym(playing, "Mix_Playing") &&
               sym(querySpec, "Mix_QuerySpec") && sym(registerEffect, "Mix_RegisterEffect");
    }

    bool openDevice() {
        if (initSubSystem(SDL_INIT_AUDIO) != 0) return false;
        if (openAudio(44100, AUDIO_S16SYS, 2, 1024) == 0) return true;
        quitSubSystem(SDL_INIT_AUDIO);
        return false;
    }

    // SDL_mixer does not say which device it opened, and its own lock is not
    // exported. SDL numbers open devices from 1 up to 16 and the player is
    // the only one in the game to open any, so the one device that is not
    // stopped is the mixer's; 0 when there is not exactly one.
    SDL_AudioDeviceID mixerDevice() {
        SDL_AudioDeviceID found = 0;
        for (SDL_AudioDeviceID id = 1; id <= 16; ++id) {
            if (deviceStatus(id) == SDL_AUDIO_STOPPED) continue;
            if (found) return 0;
            found = id;
        }
        return found;
    }
};

namespace {

// Holds the audio device's lock: the mixer's thread mixes nothing meanwhile,
// so it sees all of what is done under it, or none. SDL's lock is recursive,
// and the SDL_mixer calls made under it take it again.
class DeviceLock {
public:
    DeviceLock(MixerApi& api, SDL_AudioDeviceID device) : api_(api), device_(device) {
        api_.lockDevice(device_);
    }
    ~DeviceLock() { api_.unlockDevice(device_); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    MixerApi& api_;
    SDL_AudioDeviceID device_;
};

}  // namespace

SdlSoundPlayer::SdlSoundPlayer() = default;

void SdlSoundPlayer::begin() {
    std::call_once(begun_, [this] { opener_ = std::thread([this] { openInBackground(); }); });
}

void SdlSoundPlayer::openInBackground() {
    auto api = std::make_unique<MixerApi>();
    bool open = false;
    SDL_AudioDeviceID device = 0;
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (api->load()) {
        // SDL would take SIGINT and SIGTERM for a quit event this game never
        // reads; the game ends on them itself, as Exit does.
        api->setHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_OVERRIDE);
        api->quietAlsa();  // before SDL tries its drivers, ALSA among them
        open = api->openDevice();
        if (!open) {
            // No sound card, no server: play into nothing rather than complain.
            api->setHint(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
            open = api->openDevice();
        }
        if (open) api->allocateChannels(kChannels);
        // Asking after devices that are not open leaves an error message in
        // SDL's keeping for this thread: asked before the clean-up below.
        if (open && api->querySpec(&rate, &format, &channels) && format == AUDIO_S16SYS && channels > 0)
            device = api->mixerDevice();
        api->tlsCleanup();  // what SDL kept for this thread goes with it
    }
    std::lock_guard lock(mutex_);
    api_ = std::move(api);
    open_ = open;
    device_ = device;
    fadeFrames_ = std::max(1, rate * kFadeMillis / 1000);
    frameWidth_ = channels;
    ready_ = true;
    if (open_ && pending_) startLocked(*pending_, pendingLoop_);
    pending_ = nullptr;
}

SdlSoundPlayer::~SdlSoundPlayer() {
    if (opener_.joinable()) opener_.join();
    if (!api_ || !api_->quit) return;  // SDL was never loaded
    if (open_) {
        api_->haltChannel(-1);
        for (auto& [image, chunk] : chunks_)
            if (chunk) api_->freeChunk(chunk);
        api_->closeAudio();
        api_->quitSubSystem(SDL_INIT_AUDIO);
    }
    api_->quit();  // hints and the rest SDL keeps for the process
    api_->restoreAlsa();
}

bool SdlSoundPlayer::audioOpen() {
    begin();
    if (opener_.joinable()) opener_.join();
    std::lock_guard lock(mutex_);
    return open_;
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

void SdlSoundPlayer::applyVoice(int, void* stream, int bytes, void* data) {
    Voice& voice = *static_cast<Voice*>(data);
    auto* sample = static_cast<Sint16*>(stream);
    const int frames = bytes / (2 * voice.width);
    int frame = 0;
    switch (voice.phase) {
    case Voice::Phase::Fresh:
        voice.phase = Voice::Phase::Sounding;
        return;
    case Voice::Phase::Sounding:
        return;
    case Voice::Phase::Fading:
        // Linear, frame by frame, down to exactly 0 on the fade's last frame.
        for (; frame < frames && voice.left > 0; ++frame) {
            --voice.left;
            for (int c = 0; c < voice.width; ++c) {
                Sint16& s = sample[frame * voice.width + c];
                s = Sint16(s * voice.left / voice.fadeFrames);
            }
        }
        if (voice.left == 0) voice.phase = Voice::Phase::Silent;
        break;
    case Voice::Phase::Silent:
        break;
    }
    std::memset(sample + frame * voice.width, 0, std::size_t(frames - frame) * voice.width * 2);
}

int SdlSoundPlayer::freeChannelLocked() {
    int chosen = -1;
    for (int channel = 0; channel < kChannels; ++channel) {
        // A faded sound is silent already; a looped one would go on unheard.
        if (api_->playing(channel) && voices_[channel].phase == Voice::Phase::Silent)
            api_->haltChannel(channel);
        if (chosen < 0 && !api_->playing(channel)) chosen = channel;
    }
    if (chosen >= 0) return chosen;
    // Every channel still fading, which takes more sounds than channels
    // within one of the mixer's buffers: the one nearest silence stops short.
    chosen = 0;
    for (int channel = 1; channel < kChannels; ++channel)
        if (voices_[channel].left < voices_[chosen].left) chosen = channel;
    api_->haltChannel(chosen);
    return chosen;
}

void SdlSoundPlayer::startLocked(const SoundImage& image, bool loop) {
    Mix_Chunk* chunk = chunkLocked(image);
    if (!chunk) return;
    const int loops = loop ? -1 : 0;
    if (!device_) {
        // Playing on the busy channel halts the sound there and starts anew.
        api_->playChannel(0, chunk, loops, -1);
        newest_ = 0;
        return;
    }
    // The fade of the old sound and the start of the new one reach the mixer
    // together, so the new one begins in the very frame the old one starts to fall.
    const DeviceLock hold(*api_, device_);
    if (newest_ >= 0 && api_->playing(newest_)) {
        Voice& old = voices_[newest_];
        if (old.phase == Voice::Phase::Fresh) {
            api_->haltChannel(newest_);  // never mixed: there is nothing to fade
        } else if (old.phase == Voice::Phase::Sounding) {
            old.phase = Voice::Phase::Fading;
            old.left = old.fadeFrames;
        }
    }
    const int channel = freeChannelLocked();
    // A channel that stops (or is halted) drops its effects, so this one has none.
    voices_[channel] = Voice{Voice::Phase::Fresh, fadeFrames_, 0, frameWidth_};
    if (!api_->registerEffect(channel, &SdlSoundPlayer::applyVoice, nullptr, &voices_[channel])) {
        // Out of memory in SDL_mixer. The sound plays all the same, but
        // with nothing to fade it, the next play halts it dead.
        voices_[channel].phase = Voice::Phase::Silent;
    }
    api_->playChannel(channel, chunk, loops, -1);
    newest_ = channel;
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
    if (open_) api_->haltChannel(-1);  // at once: this is the game's end
}

}  // namespace vostrel

#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/services.h"

struct Mix_Chunk;

namespace vostrel {

struct MixerApi;

// One sound at a time on one fixed SDL_mixer channel. Images are decoded on
// their first play and kept: the bank never changes them. When no audio
// device opens, SDL's dummy driver takes over and the game stays silent.
//
// SDL_mixer and the many codec libraries it pulls in are loaded, and the
// device opened, on a thread of their own once begin() is called: the game
// does that as soon as the table is on screen, so the first frame waits for
// none of it. A sound asked for before the device is open starts once it is.
class SdlSoundPlayer final : public SoundPlayer {
public:
    SdlSoundPlayer();
    ~SdlSoundPlayer() override;
    SdlSoundPlayer(const SdlSoundPlayer&) = delete;
    SdlSoundPlayer& operator=(const SdlSoundPlayer&) = delete;

    void play(const SoundImage& image, bool loop) override;
    void stop() override;

    // Starts loading and opening in the background; later calls do nothing.
    void begin();
    // Waits for the device; true when sound (or the silent dummy) is ready.
    bool audioOpen();
    // The decoded sound for an image, nullptr when SDL_mixer refuses it.
    Mix_Chunk* chunkFor(const SoundImage& image);

    static constexpr int kChannel = 0;

private:
    void openInBackground();
    Mix_Chunk* chunkLocked(const SoundImage& image);
    void startLocked(const SoundImage& image, bool loop);

    std::mutex mutex_;
    std::unique_ptr<MixerApi> api_;
    bool ready_ = false;  // the opener has finished, whatever it found
    bool open_ = false;
    const SoundImage* pending_ = nullptr;
    bool pendingLoop_ = false;
    std::map<const SoundImage*, Mix_Chunk*> chunks_;
    std::once_flag begun_;
    std::thread opener_;
};

}  // namespace vostrel

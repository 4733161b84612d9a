#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "core/services.h"

struct Mix_Chunk;

namespace vostrel {

struct MixerApi;

// One sound at a time. Images are decoded on their first play and kept: the
// bank never changes them. When no audio device opens, SDL's dummy driver
// takes over and the game stays silent.
//
// A new sound cuts the one before, but a sound stopped dead between two
// samples is a step in the waveform, heard as a click across the whole band.
// So the cut sound fades out over a few milliseconds on its own SDL_mixer
// channel while the new one starts, on the other channel, from its beginning
// in the same sample frame. Two channels take turns.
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

    static constexpr int kChannels = 2;
    // How long a cut sound takes to fall to nothing.
    static constexpr int kFadeMillis = 5;

private:
    // What the mixer does with one channel's sound, sample frame by frame.
    // Only the mixer's thread and a caller holding the audio device's lock
    // touch it.
    struct Voice {
        enum class Phase {
            Fresh,     // started, not mixed yet: nothing of it was heard
            Sounding,  // as it is
            Fading,    // falling to nothing, `left` frames to go
            Silent,    // faded out: its channel only waits to be halted
        };
        Phase phase = Phase::Fresh;
        int fadeFrames = 0;  // the length of a whole fade
        int left = 0;
        int width = 2;       // samples in a frame
    };

    // Runs on the mixer's thread for every stretch of a channel's sound.
    static void applyVoice(int channel, void* stream, int bytes, void* voice);

    void openInBackground();
    Mix_Chunk* chunkLocked(const SoundImage& image);
    void startLocked(const SoundImage& image, bool loop);
    int freeChannelLocked();

    std::mutex mutex_;
    std::unique_ptr<MixerApi> api_;
    bool ready_ = false;  // the opener has finished, whatever it found
    bool open_ = false;
    // The device SDL_mixer plays on, for its lock. 0 when it cannot be told
    // (or the mixer's samples are not 16-bit): a new sound then cuts the old
    // one dead on channel 0.
    std::uint32_t device_ = 0;
    int fadeFrames_ = 0;
    int frameWidth_ = 2;
    int newest_ = -1;
    std::array<Voice, kChannels> voices_{};
    const SoundImage* pending_ = nullptr;
    bool pendingLoop_ = false;
    std::map<const SoundImage*, Mix_Chunk*> chunks_;
    std::once_flag begun_;
    std::thread opener_;
};

}  // namespace vostrel

#pragma once
// Module-level state shared by every window: the player record of the current
// slot and the sound bank. Whether a play is on, and what it has won, the play
// engine keeps.
#include <array>
#include <cstdint>
#include <string>

#include "core/soundimage.h"

namespace vostrel {

struct PlayerRecord {
    std::int32_t bank = 0;            // credit in coins
    std::int32_t amountInvested = 0;  // coins put in
    std::int32_t totalWagered = 0;
    std::int32_t totalWon = 0;
    std::int32_t gamesPlayed = 0;
    std::int16_t reelSpeed = 0;       // twips per step of a falling ball
    std::string currentPlayer;        // empty: a vacant slot

    bool operator==(const PlayerRecord&) const = default;
};

// The recordings, named by what they sound for; each value is the number the
// recording is carried under (RESOURCE_ID_101 and on).
enum class Sound : int {
    SuspenseHit = 101,    // a spot lands in a flute on its line or above
    Sweep = 102,          // AUTO SELECT and ERASE
    Coins = 103,          // coins inserted
    Win = 104,            // start-up, and a main draw that won something
    ExtraPhaseEnd = 105,  // the extra balls are over, won or not
    ExtraHit = 106,       // an extra ball lands: a spot or the WILD
    ExtraBalls = 107,     // a flute's extra balls start; loops until the next sound
    Mark = 108,           // a number marked
    Spare = 109,          // carried and loaded, never played
    ExtraOffer = 110,     // extra balls are offered
    MissingSpot = 111,    // a spot missing from a flute lights up before its extra balls
};

// The eleven recordings, loaded once at start-up and never changed afterwards:
// a sound may still be playing from any of them.
struct SoundBank {
    static constexpr int firstId = static_cast<int>(Sound::SuspenseHit);
    static constexpr int lastId = static_cast<int>(Sound::MissingSpot);
    std::array<SoundImage, lastId - firstId + 1> images;  // recording firstId + i at i

    const SoundImage& operator[](Sound s) const { return images[indexOf(s)]; }
    SoundImage& operator[](Sound s) { return images[indexOf(s)]; }

private:
    static std::size_t indexOf(Sound s) { return static_cast<std::size_t>(static_cast<int>(s) - firstId); }
};

struct MODvostrel {
    PlayerRecord record;
    std::string currentSlot = "1";      // "1".."6", never stored
    bool saveFailureReported = false;   // told of the refused saves since the last good one
    SoundBank sounds;
};

// 32-bit additions that would wrap are refused: the value stays as it was.
bool addChecked(std::int32_t& target, std::int64_t amount);

}  // namespace vostrel

#pragma once
// Module-level state shared by every window: the player record of the current
// slot, the play flags and the sound bank.
#include <cstdint>
#include <string>

#include "platform/services.h"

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

// The eleven recordings, loaded once at start-up and never changed afterwards:
// a sound may still be playing from any of them.
struct SoundBank {
    SoundImage sndRes101, sndRes102, sndRes103, sndRes104, sndRes105, sndRes106,
        sndRes107, sndRes108, sndRes109, sndRes110, sndRes111;

    static constexpr int firstId = 101;
    static constexpr int lastId = 111;
    // 101..111; an unknown id gives an empty image
    const SoundImage& byId(int id) const;
    SoundImage& byId(int id);
};

struct MODvostrel {
    PlayerRecord record;
    std::string currentSlot = "1";      // "1".."6", never stored
    std::int16_t gameInProgress = 0;    // 1 from an accepted PLAY until it is settled
    std::int32_t playWinnings = 0;      // coins won by the current play
    bool saveFailureReported = false;   // the player has been told once that a save failed
    SoundBank sounds;
};

// 32-bit additions that would wrap are refused: the value stays as it was.
bool addChecked(std::int32_t& target, std::int64_t amount);

}  // namespace vostrel

#pragma once
// The six player slots in the settings store. This module owns every key name
// and the text form of every figure; nothing else touches the store.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/modstate.h"
#include "core/services.h"

namespace vostrel {

inline constexpr std::string_view kStoreApp = "Marvet";
inline constexpr int kSlotCount = 6;

// "player1".."player6"
std::string slotSection(int slot);

// Stored figures are untrusted text: a value is taken only when the whole text
// is a plain decimal integer (an optional minus, then digits) that fits.
std::optional<std::int32_t> parseInt32(std::string_view text);
std::optional<std::int16_t> parseInt16(std::string_view text);

// What the records file may hold: a slot's section, one of its seven keys and,
// for a figure, a text that reads as its field's integer. The settings store
// keeps a copy of a file that holds anything else before it saves over it.
bool isRecordEntry(std::string_view section, std::string_view key, std::string_view value);

// Tells the player of every damaged records file the store kept a copy of
// since it was last asked, once each, in an information box.
void tellKeptCopies(SettingsStore& store, MessageBox& messages);
// The words that tell it, naming the file and its copy.
std::string keptCopyText(const KeptCopy& kept);

// Writes the record into the section of `currentSlot`, seven keys in their fixed
// order, then flushes the store: the program may end at any moment after. The
// first save that the disk refuses after a good one (or the start) is reported
// in an information box, and so is a damaged file kept aside on the way; the
// record in play stays as it is either way.
void saveslot(MODvostrel& mod, SettingsStore& store, MessageBox& messages);
// The same save, silent, for any record, into `slot` ("1".."6"); says why
// the disk refused it.
std::optional<StoreFailure> saveRecord(const PlayerRecord& record, const std::string& slot,
                                       SettingsStore& store);
// The words that tell the player a save failed, naming the file and the reason.
std::string saveFailureText(const StoreFailure& failure);

// Makes slot n current and replaces the whole record by what slot n holds.
void loadslot(MODvostrel& mod, SettingsStore& store, int n);

// The stored name of slot n, empty when there is none.
std::string slotname(SettingsStore& store, int n);

// A record whose speed no player chose falls a twip a step, slower than any
// of the five speeds the options window offers. The two repairs differ, and
// stay apart: the start-up raises any speed below 1, a vacant slot's 0 or a
// negative figure read from the file; the options window, closing, only a 0,
// the speed of a slot that never had one, so that it is saved with one, and
// leaves a negative figure of a slot chosen there as the file holds it. No
// play goes differently for it: a fall steps at least a twip whatever the
// speed, so 0 and a negative figure fall like 1. Only the figure saved differs.
void raiseReelSpeedAtStartUp(PlayerRecord& record);  // below 1: 1
void raiseUnsetReelSpeed(PlayerRecord& record);      // 0: 1

// FAST MONEY: 500 coins into the credit, counted as put in (where that would
// not wrap). Refused, changing nothing, when the credit would pass 5000.
bool takeFastMoney(PlayerRecord& record);

// Deleting a player's details: the credit and every statistic back to 0; the
// name and the reel speed stay.
void clearFigures(PlayerRecord& record);

// bank - amountInvested; no value when the difference leaves 32 bits.
std::optional<std::int32_t> winLoseFigure(const PlayerRecord& record);

// Whole percentage returned to the player, floor(100 * won / wagered);
// no value when nothing was wagered.
std::optional<std::int64_t> returnedpercent(const PlayerRecord& record);

}  // namespace vostrel

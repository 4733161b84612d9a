// Reads a player record from arbitrary stored texts and checks every field
// against an independent strict reading of the same texts.
//
// Input layout:
//   byte 0   bit k set: key k is missing from the store (k = 0..6, key order below)
//   byte 1   which slot is loaded: 1 + byte % 6
//   rest     the seven texts, split on '\n'; the last one (the name) takes
//            everything left, newlines included. Texts past the end are empty.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "players/records.h"
#include "testdoubles.h"

namespace {

using namespace vostrel;

constexpr int kKeys = 7;
constexpr std::string_view kKeyNames[kKeys] = {"reelspeed", "amountinvested", "wager", "total",
                                               "bank",      "games",          "currentplayer"};

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "records_fuzz: %s\n", what);
    std::abort();
}

void check(bool ok, const char* what) {
    if (!ok) fail(what);
}

// Optional '-', then one or more ASCII digits, value inside [lo, hi]; anything
// else is no value. Written digit by digit so it shares nothing with the game.
std::optional<std::int64_t> strictValue(std::string_view text, std::int64_t lo, std::int64_t hi) {
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) i = 1;
    if (i == text.size()) return std::nullopt;
    // Saturates far above any 32-bit magnitude, so long digit runs cannot wrap.
    constexpr std::uint64_t kCeiling = std::uint64_t{1} << 40;
    std::uint64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < '0' || c > '9') return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > kCeiling) magnitude = kCeiling;
    }
    const std::int64_t value =
        negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    if (value < lo || value > hi) return std::nullopt;
    return value;
}

template <class T>
T expectedFigure(const std::optional<std::string>& text) {
    if (!text) return 0;
    return static_cast<T>(strictValue(*text, std::numeric_limits<T>::min(), std::numeric_limits<T>::max())
                              .value_or(0));
}

template <class T>
void checkParser(const std::optional<std::string>& text, std::optional<T> parsed, const char* what) {
    if (!text) return;
    const auto strict =
        strictValue(*text, std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
    check(parsed.has_value() == strict.has_value(), what);
    if (parsed) check(*parsed == *strict, what);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const unsigned missing = data[0];
    const int slot = 1 + data[1] % kSlotCount;
    std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);

    std::optional<std::string> texts[kKeys];
    for (int k = 0; k < kKeys; ++k) {
        std::string_view piece = rest;
        if (k < kKeys - 1) {
            const std::size_t nl = rest.find('\n');
            piece = rest.substr(0, nl);
            rest = nl == std::string_view::npos ? std::string_view{} : rest.substr(nl + 1);
        }
        if (!(missing & (1u << k))) texts[k] = std::string(piece);
    }

    MemorySettingsStore store;
    const std::string section = slotSection(slot);
    for (int k = 0; k < kKeys; ++k)
        if (texts[k]) store.put(section, kKeyNames[k], *texts[k]);
    // A neighbour's record must neither leak into the load nor be touched by the save.
    const std::string neighbour = slotSection(slot % kSlotCount + 1);
    for (int k = 0; k < kKeys; ++k) store.put(neighbour, kKeyNames[k], k == kKeys - 1 ? "decoy" : "7");
    const auto neighbourBefore = store.values;

    MODvostrel mod;
    mod.record = {-1, -2, -3, -4, -5, -6, "left over"};  // the load must replace all of it
    mod.currentSlot = std::to_string(kSlotCount + 3);  // no slot of its own
    loadslot(mod, store, slot);
    const PlayerRecord& r = mod.record;

    check(store.writes.empty() && store.flushes == 0, "loading wrote to the store");
    check(mod.currentSlot == std::to_string(slot), "current slot");
    check(r.reelSpeed == expectedFigure<std::int16_t>(texts[0]), "reelspeed");
    check(r.amountInvested == expectedFigure<std::int32_t>(texts[1]), "amountinvested");
    check(r.totalWagered == expectedFigure<std::int32_t>(texts[2]), "wager");
    check(r.totalWon == expectedFigure<std::int32_t>(texts[3]), "total");
    check(r.bank == expectedFigure<std::int32_t>(texts[4]), "bank");
    check(r.gamesPlayed == expectedFigure<std::int32_t>(texts[5]), "games");
    check(r.currentPlayer == texts[6].value_or(std::string{}), "name not kept byte for byte");
    check(slotname(store, slot) == r.currentPlayer, "slotname");

    // The public parsers agree with the strict reading on every text, including
    // the 32-bit reading of the speed text and the 16-bit reading of the others.
    for (int k = 0; k < kKeys; ++k) {
        checkParser(texts[k], parseInt32(texts[k].value_or("")), "parseInt32");
        checkParser(texts[k], parseInt16(texts[k].value_or("")), "parseInt16");
    }

    // Saving and loading again gives the same record, in the same slot only.
    const PlayerRecord loaded = r;
    RecordingMessageBox messages;
    saveslot(mod, store, messages);
    check(store.flushes == 1, "save did not flush");
    check(messages.boxes.empty(), "a save that went through was reported");
    MODvostrel again;
    loadslot(again, store, slot);
    check(again.record == loaded, "save then load changed the record");
    check(again.currentSlot == mod.currentSlot, "slot after reload");
    for (const auto& [key, value] : neighbourBefore)
        if (std::get<1>(key) == neighbour) check(store.values.at(key) == value, "neighbour slot touched");
    return 0;
}

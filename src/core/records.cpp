/*
 * Keeps the six player slots in the settings store as decimal text under seven fixed keys, in
 * sections "player1" to "player6". Loading first resets the record, then takes each figure only
 * when its whole text parses within its field's type, so a missing or unreadable figure stays 0.
 * Saving writes all seven keys, flushes, and reports a refusal once for each run of refusals,
 * along with any damaged file the store kept aside. The rest are small operations on a record:
 * fast money, clearing the figures, the win/lose figure and the returned percentage.
 */
#include "core/records.h"

#include <charconv>
#include <limits>

#include "core/gametitle.h"

namespace vostrel {

namespace {

constexpr std::string_view kReelSpeed = "reelspeed";
constexpr std::string_view kInvested = "amountinvested";
constexpr std::string_view kWager = "wager";
constexpr std::string_view kTotal = "total";
constexpr std::string_view kBank = "bank";
constexpr std::string_view kGames = "games";
constexpr std::string_view kPlayer = "currentplayer";

// A twip a step: the speed of a record that has none a player chose.
constexpr std::int16_t kSlowestReelSpeed = 1;

// The digit check turns away what from_chars alone would not: an empty text, a lone "-", or
// trailing junk such as "12a". from_chars then catches a text too long for 64 bits, and the bounds
// catch one too long for the field, so "40000" gives no int16.
std::optional<std::int64_t> parseInteger(std::string_view text, std::int64_t lo, std::int64_t hi) {
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '-') digits.remove_prefix(1);
    if (digits.empty()) return std::nullopt;
    for (char c : digits)
        if (c < '0' || c > '9') return std::nullopt;
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    if (value < lo || value > hi) return std::nullopt;
    return value;
}

// A missing key reads as empty text and fails to parse, so the field keeps what it held. A figure
// beyond T's range, 70000 for a 16-bit field, is dropped rather than wrapped.
template <class T>
void readFigure(SettingsStore& store, const std::string& section, std::string_view key, T& field) {
    const auto text = store.read(kStoreApp, section, key);
    const auto value = parseInteger(text.value_or(std::string{}), std::numeric_limits<T>::min(),
                                    std::numeric_limits<T>::max());
    if (value) field = static_cast<T>(*value);
}

// A current slot that is not a whole number from 1 to 6, empty or "7", falls back to slot 1, so
// the save still lands in "player1".
int slotNumber(const std::string& currentSlot) {
    const auto n = parseInteger(currentSlot, 1, kSlotCount);
    return n ? static_cast<int>(*n) : 1;
}

}  // namespace

std::string slotSection(int slot) { return "player" + std::to_string(slot); }

bool isRecordEntry(std::string_view section, std::string_view key, std::string_view value) {
    bool slot = false;
    // The section must be exactly one of the six slot names; any other section in the file marks
    // the file as holding something else.
    for (int n = 1; n <= kSlotCount; ++n) slot = slot || section == slotSection(n);
    if (!slot) return false;
    // A figure that does not read is no record of anything: the game reads it
    // as 0 and the next save of the slot writes 0 over it.
    if (key == kReelSpeed) return parseInt16(value).has_value();
    if (key == kInvested || key == kWager || key == kTotal || key == kBank || key == kGames)
        return parseInt32(value).has_value();
    return key == kPlayer;  // any name at all
}

// The store hands each kept copy out once, so each damaged file is told of in one box.
void tellKeptCopies(SettingsStore& store, MessageBox& messages) {
    for (const KeptCopy& kept : store.takeKeptCopies())
        messages.show(keptCopyText(kept), MessageIcon::Information, kGameTitle);
}

std::string keptCopyText(const KeptCopy& kept) {
    return "The player records in\r" + kept.file + "\rheld something the game cannot read.\r"
           "The file as it was is kept in\r" + kept.copy + "\rThe game goes on with what it could read.";
}

std::optional<std::int32_t> parseInt32(std::string_view text) {
    const auto v = parseInteger(text, std::numeric_limits<std::int32_t>::min(),
                                std::numeric_limits<std::int32_t>::max());
    if (!v) return std::nullopt;
    return static_cast<std::int32_t>(*v);
}

std::optional<std::int16_t> parseInt16(std::string_view text) {
    const auto v = parseInteger(text, std::numeric_limits<std::int16_t>::min(),
                                std::numeric_limits<std::int16_t>::max());
    if (!v) return std::nullopt;
    return static_cast<std::int16_t>(*v);
}

void saveslot(MODvostrel& mod, SettingsStore& store, MessageBox& messages) {
    const auto failure = saveRecord(mod.record, mod.currentSlot, store);
    tellKeptCopies(store, messages);  // kept on the way, when it could not be before
    if (!failure) {
        mod.saveFailureReported = false;  // the next refusal is news again
        return;
    }
    // Silent until a successful save clears the flag.
    if (mod.saveFailureReported) return;
    // Once for each run of refusals: the store tries again at every save, and
    // saying so at every settled play would stand between the player and the game.
    mod.saveFailureReported = true;
    messages.show(saveFailureText(*failure), MessageIcon::Information, kGameTitle);
}

std::string saveFailureText(const StoreFailure& failure) {
    return "The player records could not be saved to\r" + failure.file + "\r(" + failure.reason +
           ").\rThe game goes on with the figures on screen and tries again at the next save.";
}

std::optional<StoreFailure> saveRecord(const PlayerRecord& r, const std::string& slot, SettingsStore& store) {
    const std::string section = slotSection(slotNumber(slot));
    store.write(kStoreApp, section, kReelSpeed, std::to_string(r.reelSpeed));
    store.write(kStoreApp, section, kInvested, std::to_string(r.amountInvested));
    store.write(kStoreApp, section, kWager, std::to_string(r.totalWagered));
    store.write(kStoreApp, section, kTotal, std::to_string(r.totalWon));
    store.write(kStoreApp, section, kBank, std::to_string(r.bank));
    store.write(kStoreApp, section, kGames, std::to_string(r.gamesPlayed));
    store.write(kStoreApp, section, kPlayer, r.currentPlayer);
    // The writes themselves report nothing, so the flush's answer is the only sign that the disk
    // refused the record.
    return store.flush();
}

void loadslot(MODvostrel& mod, SettingsStore& store, int n) {
    // A slot number out of range changes neither the current slot nor the record.
    if (n < 1 || n > kSlotCount) return;
    mod.currentSlot = std::to_string(n);
    // Reset first, so a key the slot lacks gives 0, or an empty name, rather than the figure of
    // the slot loaded before.
    mod.record = PlayerRecord{};
    const std::string section = slotSection(n);
    PlayerRecord& r = mod.record;
    readFigure(store, section, kReelSpeed, r.reelSpeed);
    readFigure(store, section, kInvested, r.amountInvested);
    readFigure(store, section, kWager, r.totalWagered);
    readFigure(store, section, kTotal, r.totalWon);
    readFigure(store, section, kBank, r.bank);
    readFigure(store, section, kGames, r.gamesPlayed);
    r.currentPlayer = store.read(kStoreApp, section, kPlayer).value_or(std::string{});
}

std::string slotname(SettingsStore& store, int n) {
    return store.read(kStoreApp, slotSection(n), kPlayer).value_or(std::string{});
}

void raiseReelSpeedAtStartUp(PlayerRecord& record) {
    if (record.reelSpeed < kSlowestReelSpeed) record.reelSpeed = kSlowestReelSpeed;
}

void raiseUnsetReelSpeed(PlayerRecord& record) {
    if (record.reelSpeed == 0) record.reelSpeed = kSlowestReelSpeed;
}

bool takeFastMoney(PlayerRecord& record) {
    constexpr std::int32_t kFastMoney = 500;
    constexpr std::int64_t kCreditLimit = 5000;
    // Summed in 64 bits so that a bank near the 32-bit limit cannot wrap past the check. A bank of
    // 4500 becomes 5000 and is taken, while a bank of 4600 would reach 5100 and is refused.
    if (std::int64_t{record.bank} + kFastMoney > kCreditLimit) return false;
    record.bank += kFastMoney;  // at most 5000 after it: cannot wrap
    addChecked(record.amountInvested, kFastMoney);
    return true;
}

void clearFigures(PlayerRecord& record) {
    record.amountInvested = 0;
    record.totalWagered = 0;
    record.totalWon = 0;
    record.bank = 0;
    record.gamesPlayed = 0;
}

std::optional<std::int32_t> winLoseFigure(const PlayerRecord& record) {
    std::int32_t figure = record.bank;
    // The negation is done in 64 bits, so even the most negative amountInvested negates without
    // overflow. A difference that addChecked refuses gives no figure.
    if (!addChecked(figure, -std::int64_t{record.amountInvested})) return std::nullopt;
    return figure;
}

std::optional<std::int64_t> returnedpercent(const PlayerRecord& record) {
    // Nothing wagered gives no percentage, which also keeps the division below from dividing by 0.
    if (record.totalWagered == 0) return std::nullopt;
    // Example: won -5 and wagered 3 give num -500; the division truncates to -166 with remainder
    // -2, and since the signs differ q steps down to -167, the floor of -166.67.
    const std::int64_t num = std::int64_t{100} * record.totalWon;
    const std::int64_t den = record.totalWagered;
    // floor division: C++ truncates toward zero, so step down when the signs differ
    std::int64_t q = num / den;
    if ((num % den != 0) && ((num < 0) != (den < 0))) --q;
    return q;
}

}  // namespace vostrel

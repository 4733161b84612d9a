/*
 * Tests of the player-record code. loadslot reads one of six slots from a settings store into a
 * MODvostrel; each figure must be plain decimal text that fits its field's width. saveslot writes
 * seven keys back in a fixed order and flushes once. A refused flush, or a damaged file kept aside
 * by the store, is told through a message box once per run of failures, and the told state travels
 * with the MODvostrel. Other tests cover which entries count as record entries, exact slot names,
 * reel-speed repairs, the credit limit of fast money, and the overflow rules of the win-lose and
 * returned-percent figures.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/records.h"
#include "testdoubles.h"

using namespace vostrel;

namespace vostrel {
// Lets GoogleTest print a PlayerRecord field by field when a check on records fails; it has to sit
// in the record's namespace to be found.
void PrintTo(const PlayerRecord& r, std::ostream* os) {
    *os << "{bank " << r.bank << ", invested " << r.amountInvested << ", wagered " << r.totalWagered << ", won "
        << r.totalWon << ", games " << r.gamesPlayed << ", speed " << r.reelSpeed << ", \"" << r.currentPlayer << "\"}";
}
}  // namespace vostrel

namespace {

// One stored text and what it must read as in the 32-bit bank and in the 16-bit reel speed.
struct FigureCase {
    const char* stored;  // nullptr: key missing
    std::int32_t bank;
    std::int16_t reelSpeed;
};

// Names each parameter by its stored text in the test output.
void PrintTo(const FigureCase& c, std::ostream* os) { *os << (c.stored ? c.stored : "(missing)"); }

class RecordCodec : public ::testing::TestWithParam<FigureCase> {};

TEST_P(RecordCodec, StoredTextReadsAsItsValueOnlyWhenItFits) {
    const FigureCase c = GetParam();
    MemorySettingsStore store;
    // The same text goes into both keys, so each case checks one text against both field widths.
    if (c.stored) {
        store.put("player2", "bank", c.stored);
        store.put("player2", "reelspeed", c.stored);
    }
    MODvostrel mod;
    mod.record.bank = 77;  // leftovers of another slot must not survive
    mod.record.reelSpeed = 9;
    // Slot 2 reads section "player2" of the store.
    loadslot(mod, store, 2);
    EXPECT_EQ(mod.record.bank, c.bank);
    EXPECT_EQ(mod.record.reelSpeed, c.reelSpeed);
    // The slot is kept as its decimal text, which saveslot uses to pick the section.
    EXPECT_EQ(mod.currentSlot, "2");
    EXPECT_TRUE(store.writes.empty()) << "loading never writes";
}

// Only an exact decimal with an optional minus sign reads as a number. Blanks, trailing letters or
// a bare sign read as 0. A value beyond a field's range reads as 0 in that field only, so "32768"
// gives a bank of 32768 but a speed of 0.
INSTANTIATE_TEST_SUITE_P(Texts, RecordCodec, ::testing::Values(
    FigureCase{nullptr, 0, 0},
    FigureCase{"", 0, 0},
    FigureCase{"abc", 0, 0},
    FigureCase{"12abc", 0, 0},
    FigureCase{" 12", 0, 0},
    FigureCase{"-", 0, 0},
    FigureCase{"-20", -20, -20},
    FigureCase{"60", 60, 60},
    FigureCase{"32767", 32767, 32767},
    FigureCase{"32768", 32768, 0},        // beyond 16 bits: the speed stays 0, the bank keeps it
    FigureCase{"-32769", -32769, 0},
    FigureCase{"2147483647", 2147483647, 0},
    FigureCase{"2147483648", 0, 0},       // beyond 32 bits
    FigureCase{"-2147483648", std::numeric_limits<std::int32_t>::min(), 0},
    FigureCase{"-2147483649", 0, 0},
    FigureCase{"99999999999999999999999", 0, 0}));

// Saving slot "4" goes to section "player4". The keys follow an order unlike the record's field
// order, and one flush comes after all seven.
TEST(Records, SaveWritesSevenKeysInOrderAndFlushes) {
    MemorySettingsStore store;
    MODvostrel mod;
    mod.currentSlot = "4";
    // In order: bank, amount invested, total wagered, total won, games played, reel speed, current
    // player.
    mod.record = {5000, 20, 150, 75, 3, 60, "Ann Lee"};
    RecordingMessageBox messages;
    saveslot(mod, store, messages);
    EXPECT_TRUE(messages.boxes.empty());
    const std::vector<std::string> order{"reelspeed", "amountinvested", "wager", "total",
                                         "bank", "games", "currentplayer"};
    EXPECT_EQ(store.writes, order);
    EXPECT_EQ(store.flushes, 1);
    EXPECT_EQ(store.get("player4", "bank"), "5000");
    EXPECT_EQ(store.get("player4", "reelspeed"), "60");
    EXPECT_EQ(store.get("player4", "currentplayer"), "Ann Lee");

    // A fresh MODvostrel loading the same slot gets every field back unchanged.
    MODvostrel back;
    loadslot(back, store, 4);
    EXPECT_EQ(back.record, mod.record);
}

TEST(Records, RefusedSaveIsToldOnceForEachRunOfFailuresAndTheFiguresStay) {
    MemorySettingsStore store;
    // Every flush now answers with this failure, while the written values stay readable.
    store.failure = StoreFailure{"/home/ann/.config/Marvet/Marvet.ini", "Permission denied"};
    MODvostrel mod;
    mod.currentSlot = "2";
    mod.record = {49, 15, 0, 0, 0, 60, "Ann"};
    RecordingMessageBox messages;
    saveslot(mod, store, messages);
    ASSERT_EQ(messages.boxes.size(), 1u);
    // Carriage returns split the box into lines; it names the file and the reason given by the
    // store.
    EXPECT_EQ(messages.boxes[0].text,
              "The player records could not be saved to\r/home/ann/.config/Marvet/Marvet.ini\r"
              "(Permission denied).\rThe game goes on with the figures on screen and tries again at the "
              "next save.");
    EXPECT_EQ(messages.boxes[0].icon, MessageIcon::Information);
    EXPECT_EQ(messages.boxes[0].title, "Slot_Vostrel");
    EXPECT_EQ(store.writes.size(), 7u) << "every key is still handed to the store";
    // A refused save leaves the record in memory as it was.
    EXPECT_EQ(mod.record, (PlayerRecord{49, 15, 0, 0, 0, 60, "Ann"}));

    // Refused again: the store tries, the player is not asked again.
    mod.record.bank = 54;
    // A second refusal in a row is still flushed but shows no further box.
    saveslot(mod, store, messages);
    EXPECT_EQ(store.flushes, 2);
    EXPECT_EQ(messages.boxes.size(), 1u);
    MODvostrel back;
    // The store keeps the written values even though the flush was refused.
    loadslot(back, store, 2);
    EXPECT_EQ(back.record.bank, 54) << "what was refused is still what the slot reads";

    // A save that goes through says nothing; the next refusal is told again,
    // once, however long it lasts: the player must never think a play is kept
    // when it is not.
    store.failure.reset();
    // A save that goes through resets the told state, so the next refusal shows a box again.
    saveslot(mod, store, messages);
    EXPECT_EQ(messages.boxes.size(), 1u);
    store.failure = StoreFailure{"/x/Marvet.ini", "No space left on device"};
    saveslot(mod, store, messages);
    ASSERT_EQ(messages.boxes.size(), 2u);
    EXPECT_NE(messages.boxes[1].text.find("/x/Marvet.ini\r(No space left on device)"), std::string::npos);
    saveslot(mod, store, messages);
    EXPECT_EQ(messages.boxes.size(), 2u);

    // A new run of the program starts untold.
    MODvostrel nextRun;
    // A new MODvostrel carries no told state, so its first refusal shows a box.
    saveslot(nextRun, store, messages);
    EXPECT_EQ(messages.boxes.size(), 3u);
}

TEST(Records, SaveRecordSaysWhyAndShowsNothing) {
    MemorySettingsStore store;
    // An empty optional means the save went through.
    EXPECT_FALSE(saveRecord(PlayerRecord{}, "1", store));
    store.failure = StoreFailure{"f.ini", "Is a directory"};
    const auto failure = saveRecord(PlayerRecord{7, 0, 0, 0, 0, 2, "x"}, "3", store);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->reason, "Is a directory");
    // The values are written even when the flush is refused.
    EXPECT_EQ(store.get("player3", "bank"), "7");
}

// What the records file may hold; the store keeps a copy of one that holds anything else.
TEST(Records, RecordEntriesAreTheSevenKeysOfTheSixSlots) {
    // record says whether the entry is one the records file may hold.
    struct Case { const char* section; const char* key; std::string value; bool record; };
    const Case cases[] = {
        {"player1", "bank", "40", true},
        {"player6", "games", "-2147483648", true},
        {"player3", "reelspeed", "32767", true},
        {"player3", "reelspeed", "32768", false},  // beyond the speed's 16 bits, though a bank holds it
        {"player3", "amountinvested", "32768", true},
        {"player2", "wager", "2147483648", false},
        {"player2", "total", "007", true},         // reads as 7
        {"player2", "total", "", false},
        {"player2", "bank", "12abc", false},
        {"player2", "bank", " 12", false},
        {"player4", "currentplayer", "", true},
        {"player4", "currentplayer", std::string("a=\"b\";\0[c]", 10), true},
        {"player0", "bank", "1", false},
        {"player7", "bank", "1", false},
        {"Player1", "bank", "1", false},
        {"player1 ", "bank", "1", false},
        {"", "bank", "1", false},                  // outside every section: [General]
        {"General", "bank", "1", false},
        {"player1", "Bank", "1", false},
        {"player1", "colour", "blue", false},
        {"player1", "bank/x", "1", false},
    };
    // Sections must be exactly player1 to player6, and keys one of the seven lowercase names. A
    // number must read back within its field's width, while currentplayer accepts any text, empty
    // or holding a NUL byte.
    for (const Case& c : cases)
        EXPECT_EQ(isRecordEntry(c.section, c.key, c.value), c.record)
            << c.section << "/" << c.key << "=" << c.value;
}

TEST(Records, ACopyKeptOnTheWayIsToldOnceAndBeforeARefusal) {
    MemorySettingsStore store;
    store.kept = {{"/home/ann/.config/Marvet/Marvet.ini", "/home/ann/.config/Marvet/Marvet.ini.damaged"}};
    store.failure = StoreFailure{"/home/ann/.config/Marvet/Marvet.ini", "Permission denied"};
    MODvostrel mod;
    RecordingMessageBox messages;
    // One save shows two boxes: the kept copy first, then the refused flush.
    saveslot(mod, store, messages);
    ASSERT_EQ(messages.boxes.size(), 2u);
    EXPECT_EQ(messages.boxes[0].text,
              "The player records in\r/home/ann/.config/Marvet/Marvet.ini\rheld something the game cannot read.\r"
              "The file as it was is kept in\r/home/ann/.config/Marvet/Marvet.ini.damaged\r"
              "The game goes on with what it could read.");
    EXPECT_EQ(messages.boxes[0].icon, MessageIcon::Information);
    EXPECT_EQ(messages.boxes[0].title, "Slot_Vostrel");
    EXPECT_NE(messages.boxes[1].text.find("(Permission denied)"), std::string::npos);
    store.failure.reset();
    saveslot(mod, store, messages);
    // takeKeptCopies emptied the list and the flush now succeeds, so this save shows nothing.
    EXPECT_EQ(messages.boxes.size(), 2u);

    store.kept = {{"a.ini", "a.ini.damaged"}, {"b.ini", "b.ini.damaged-2"}};
    // Each kept copy gets its own box, so two copies add the third and fourth boxes.
    tellKeptCopies(store, messages);
    ASSERT_EQ(messages.boxes.size(), 4u);
    EXPECT_NE(messages.boxes[3].text.find("\rb.ini.damaged-2\r"), std::string::npos);
    // The previous call took and emptied the list, so nothing more is shown.
    tellKeptCopies(store, messages);
    EXPECT_EQ(messages.boxes.size(), 4u);
}

TEST(Records, NamesAreKeptExactly) {
    MemorySettingsStore store;
    const std::string longName(300, 'x');
    const std::string odd = "a=b;[c]\\\"%&<i>\xC3\xA9";
    store.put("player1", "currentplayer", "   ");
    store.put("player2", "currentplayer", longName);
    store.put("player3", "currentplayer", odd);
    // slotname returns the stored name untrimmed, and a slot with no name reads as empty.
    EXPECT_EQ(slotname(store, 1), "   ") << "blanks only is a name, not a vacant slot";
    EXPECT_EQ(slotname(store, 2), longName);
    EXPECT_EQ(slotname(store, 3), odd);
    EXPECT_EQ(slotname(store, 5), "");

    MODvostrel mod;
    // loadslot sets currentSlot to "2", so the save below writes back to slot 2.
    loadslot(mod, store, 2);
    EXPECT_EQ(mod.record.currentPlayer, longName);
    mod.record.currentPlayer = "mary";
    RecordingMessageBox messages;
    saveslot(mod, store, messages);
    EXPECT_EQ(slotname(store, 2), "mary") << "case kept as typed";
    EXPECT_EQ(mod.currentSlot, "2");
}

TEST(Records, SavingAVacantSlotKeepsItVacant) {
    MemorySettingsStore store;
    MODvostrel mod;
    loadslot(mod, store, 6);
    // A slot with nothing stored loads as a default-constructed record.
    EXPECT_EQ(mod.record, PlayerRecord{});
    RecordingMessageBox messages;
    saveslot(mod, store, messages);
    // The empty name is written back, so the slot still reads as vacant.
    EXPECT_EQ(store.get("player6", "currentplayer"), "");
    EXPECT_EQ(store.get("player6", "reelspeed"), "0");
    EXPECT_EQ(slotname(store, 6), "");
}

// The start-up repairs any speed below 1; the options window, closing, only a 0.
TEST(Records, ReelSpeedRepairs) {
    // The stored speed, then the speed after the start-up repair, then after the repair on
    // closing.
    struct Case { std::int16_t stored, atStartUp, atClose; };
    const std::int16_t min = std::numeric_limits<std::int16_t>::min();
    for (const Case& c : {Case{0, 1, 1}, Case{-5, 1, -5}, Case{min, 1, min}, Case{1, 1, 1}, Case{2, 2, 2},
                          Case{60, 60, 60}}) {
        PlayerRecord startUp{7, 8, 9, 10, 11, c.stored, "ann"};
        PlayerRecord close = startUp;
        // -5 and the minimum become 1 here but stay as they are after raiseUnsetReelSpeed; no
        // other field changes.
        raiseReelSpeedAtStartUp(startUp);
        raiseUnsetReelSpeed(close);
        EXPECT_EQ(startUp, (PlayerRecord{7, 8, 9, 10, 11, c.atStartUp, "ann"})) << c.stored;
        EXPECT_EQ(close, (PlayerRecord{7, 8, 9, 10, 11, c.atClose, "ann"})) << c.stored;
    }
}

// FAST MONEY up to a credit of 5000 and no further; what is put in counts
// on, left as it is where it would wrap, as COINS leaves it.
TEST(Records, FastMoneyStopsAtTheCreditLimit) {
    // The bank, the amount invested before, whether FAST MONEY is granted, and the amount invested
    // after.
    struct Case { std::int32_t bank, invested; bool taken; std::int32_t investedAfter; };
    const std::int32_t max = std::numeric_limits<std::int32_t>::max();
    const std::int32_t min = std::numeric_limits<std::int32_t>::min();
    // 4500 + 500 reaches exactly 5000 and is granted, while 4501 is refused; a negative bank, even
    // the minimum, is granted. An invested total of max - 499 plus 500 would pass the 32-bit
    // maximum, so it stays.
    for (const Case& c : {Case{0, 20, true, 520}, Case{4500, 0, true, 500}, Case{4501, 0, false, 0},
                          Case{5000, 7, false, 7}, Case{max, 0, false, 0}, Case{-300, 0, true, 500},
                          Case{min, 0, true, 500}, Case{0, max, true, max}, Case{0, max - 499, true, max - 499}}) {
        PlayerRecord r{c.bank, c.invested, 3, 4, 5, 60, "ann"};
        EXPECT_EQ(takeFastMoney(r), c.taken) << c.bank;
        EXPECT_EQ(r, (PlayerRecord{c.taken ? c.bank + 500 : c.bank, c.investedAfter, 3, 4, 5, 60, "ann"}))
            << c.bank << ", " << c.invested << " put in";
    }
}

TEST(Records, ClearingTheFiguresKeepsNameAndSpeed) {
    PlayerRecord r{-40, 300, 90, 120, 9, -5, "Bo"};
    // The bank, the three totals and the game count go to 0; the name and the speed stay, even a
    // speed below 1.
    clearFigures(r);
    EXPECT_EQ(r, (PlayerRecord{0, 0, 0, 0, 0, -5, "Bo"}));
}

TEST(Records, WinLoseFigure) {
    struct Case { std::int32_t bank, invested; std::optional<std::int32_t> figure; };
    const std::int32_t max = std::numeric_limits<std::int32_t>::max();
    const std::int32_t min = std::numeric_limits<std::int32_t>::min();
    // The figure is bank minus invested, empty where it does not fit 32 bits: max - (-1)
    // overflows, while -1 - max is exactly the minimum.
    for (const Case& c : {Case{0, 20, -20}, Case{500, 20, 480}, Case{max, -1, std::nullopt},
                          Case{min, 1, std::nullopt}, Case{-1, max, min}}) {
        PlayerRecord r;
        r.bank = c.bank;
        r.amountInvested = c.invested;
        EXPECT_EQ(winLoseFigure(r), c.figure) << c.bank << " - " << c.invested;
    }
}

TEST(Records, ReturnedPercentIsTheExactFloor) {
    struct Case { std::int32_t won, wagered; std::optional<std::int64_t> percent; };
    const std::int32_t max = std::numeric_limits<std::int32_t>::max();
    // The percent is won × 100 / wagered in 64 bits, rounded toward minus infinity: 1 of 3 gives
    // 33, and -1 of 3 gives -33.3, which floors to -34. Nothing wagered gives empty, and max × 100
    // needs the 64-bit result.
    for (const Case& c : {Case{29, 100, 29}, Case{57, 100, 57}, Case{113, 100, 113},
                          Case{23, 10, 230}, Case{1, 3, 33}, Case{2, 3, 66}, Case{15, 100, 15},
                          Case{7, 10, 70}, Case{0, 5, 0}, Case{5, 0, std::nullopt},
                          Case{max, 1, std::int64_t{max} * 100}, Case{-1, 3, -34}, Case{1, -3, -34}}) {
        PlayerRecord r;
        r.totalWon = c.won;
        r.totalWagered = c.wagered;
        EXPECT_EQ(returnedpercent(r), c.percent) << c.won << " of " << c.wagered;
    }
}

}  // namespace

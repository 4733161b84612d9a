// Reads a player record from arbitrary stored texts and checks every field
// against an independent strict reading of the same texts; or reads a whole
// records file through the settings store the game uses, saves a slot and
// checks that nothing the game read is lost, and that a file is copied aside
// whenever a save could lose anything of it.
//
// Input layout, stored texts (byte 0 below 128):
//   byte 0   bit k set: key k is missing from the store (k = 0..6, key order below)
//   byte 1   which slot is loaded: 1 + byte % 6
//   rest     the seven texts, split on '\n'; the last one (the name) takes
//            everything left, newlines included. Texts past the end are empty.
// Input layout, a whole file (byte 0 from 128 on):
//   byte 1   which slot is saved: 1 + byte % 6
//   rest     the records file
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/records.h"
#include "platform/settingsstore.h"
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

// ---- a whole file through the settings store ------------------------------------

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
}

void putFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    check(QDir().mkpath(path.section(QLatin1Char('/'), 0, -2)) && f.open(QIODevice::WriteOnly) &&
              f.write(bytes) == bytes.size(),
          "scratch file not written");
}

// Every "section/key" of an INI file and its text, as QSettings reads it from
// the disk: the file goes to a path never read before, so nothing comes from
// what QSettings remembers.
std::map<QString, QString> iniValues(const QByteArray& bytes, const QString& scratch) {
    static int reads = 0;
    const QString path = scratch + "/oracle-" + QString::number(++reads) + ".ini";
    putFile(path, bytes);
    std::map<QString, QString> values;
    {
        const QSettings s(path, QSettings::IniFormat);
        for (const QString& key : s.allKeys()) {
            const QVariant v = s.value(key);
            values[key] = v.typeId() == QMetaType::QStringList ? v.toStringList().join(QLatin1Char(','))
                                                                : v.toString();
        }
    }
    QFile::remove(path);
    return values;
}

// Whether the game reads "section/key" `path` holding `text` as part of a record.
bool recordEntry(const QString& path, const QString& text) {
    const QStringList parts = path.split(QLatin1Char('/'));
    if (parts.size() != 2) return false;
    bool slot = false;
    for (int n = 1; n <= kSlotCount; ++n) slot = slot || parts[0] == QString("player%1").arg(n);
    const std::string key = parts[1].toStdString(), value = text.toStdString();
    if (!slot) return false;
    if (key == kKeyNames[0]) return strictValue(value, -32768, 32767).has_value();
    if (key == kKeyNames[kKeys - 1]) return true;
    for (int k = 1; k < kKeys - 1; ++k)
        if (key == kKeyNames[k]) return strictValue(value, INT32_MIN, INT32_MAX).has_value();
    return false;
}

// The lines of an INI text with every blank, byte order mark and empty line
// gone, each with the section heading above it.
std::vector<std::pair<QByteArray, QByteArray>> blanklessLines(QByteArray text) {
    text.replace("\xEF\xBB\xBF", "");
    text.replace('\r', '\n');
    std::vector<std::pair<QByteArray, QByteArray>> lines;
    QByteArray section;
    for (QByteArray line : text.split('\n')) {
        line.replace(' ', "").replace('\t', "");
        if (line.isEmpty()) continue;
        if (line.startsWith('[')) section = line;
        lines.emplace_back(section, line);
    }
    return lines;
}

// Qt's remarks on what it could not read say nothing the checks do not.
void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

void throughTheStore(const QByteArray& bytes, int slot) {
    static const QtMessageHandler silenced = qInstallMessageHandler(quiet);
    (void)silenced;
    static QTemporaryDir scratch;
    static int runs = 0;
    check(scratch.isValid(), "no scratch folder");
    const QString home = scratch.path() + "/" + QString::number(++runs);
    const QString folder = home + "/Marvet", file = folder + "/Marvet.ini";
    putFile(file, bytes);
    const std::map<QString, QString> found = iniValues(bytes, scratch.path());

    std::vector<PlayerRecord> read;
    std::vector<KeptCopy> kept;
    {
        QtSettingsStore store(home);
        store.keepDamaged(kStoreApp, isRecordEntry);
        read = allSlots(store);
        kept = store.takeKeptCopies();
        check(bytesOf(file) == bytes, "reading the records changed them");
        const bool damaged = !kept.empty();
        check(kept.size() <= 1, "more than one copy kept");
        if (damaged) {
            check(kept[0].copy == (file + ".damaged").toStdString(), "copy not named after the file");
            check(bytesOf(file + ".damaged") == bytes, "copy differs from the file");
        } else {
            for (const auto& [path, text] : found)
                check(recordEntry(path, text), "a file with more than records in it was judged sound");
        }
        const QStringList left = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        check(left.size() == (damaged ? 2 : 1), "the check left something in the folder");

        MODvostrel mod;
        loadslot(mod, store, slot);
        mod.record.bank ^= 1;
        RecordingMessageBox messages;
        saveslot(mod, store, messages);
        check(messages.boxes.empty(), "the save was refused or told twice");
        if (damaged) check(bytesOf(file + ".damaged") == bytes, "the copy changed at the save");
        read[static_cast<std::size_t>(slot - 1)] = mod.record;

        const QByteArray saved = bytesOf(file);
        // A sound file loses nothing at a save but what it saves over.
        const std::map<QString, QString> after = iniValues(saved, scratch.path());
        const QString section = QString::fromStdString(slotSection(slot)) + "/";
        if (!damaged) {
            for (const auto& [path, text] : found)
                if (!path.startsWith(section))
                    check(after.count(path) && after.at(path) == text, "a value was lost");
            const auto savedLines = blanklessLines(saved);
            const QByteArray heading = "[" + QByteArray::fromStdString(slotSection(slot)) + "]";
            for (const auto& line : blanklessLines(bytes))
                if (line.first != heading)
                    check(std::find(savedLines.begin(), savedLines.end(), line) != savedLines.end(),
                          "a line was lost");
        }
        for (const auto& [path, text] : after)
            check(recordEntry(path, text), "a save left more than records in the file");
    }

    // The next start finds a sound file that reads as this run left it.
    const QString next = home + "/next";
    putFile(next + "/Marvet/Marvet.ini", bytesOf(file));
    QtSettingsStore store(next);
    store.keepDamaged(kStoreApp, isRecordEntry);
    check(allSlots(store) == read, "the records read back differ from the ones the game had");
    check(store.takeKeptCopies().empty(), "the game's own file was judged damaged");
    QDir(home).removeRecursively();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    if (data[0] >= 128) {
        throughTheStore(QByteArray(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2)),
                        1 + data[1] % kSlotCount);
        return 0;
    }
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

#include <QtTest>

#include <QTemporaryDir>

#include <csignal>
#include <limits>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>

#include "core/records.h"
#include "permissionbits.h"
#include "platform/settingsstore.h"
#include "testdoubles.h"

using namespace vostrel;
using vostrel::test::PermissionBitsBind;

namespace {

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
}

bool putFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return QDir().mkpath(QFileInfo(path).absolutePath()) && f.open(QIODevice::WriteOnly) &&
           f.write(bytes) == bytes.size();
}

QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// The store as the game sets it up: a damaged records file is kept aside.
void asTheGame(QtSettingsStore& store) { store.keepDamaged(kStoreApp, isRecordEntry); }

// What the next start of the game makes of the records `file`: its bytes in a
// folder never read before, so that they are read from the disk and not from
// what QSettings remembers writing.
struct NextStart {
    std::vector<KeptCopy> kept;
    std::vector<PlayerRecord> records;  // slots 1..6
};
NextStart nextStart(const QString& file) {
    QTemporaryDir home;
    QDir().mkpath(home.path() + "/Marvet");
    QFile::copy(file, home.path() + "/Marvet/Marvet.ini");
    QtSettingsStore store(home.path());
    asTheGame(store);
    NextStart next;
    next.records = allSlots(store);
    next.kept = store.takeKeptCopies();
    return next;
}

// A records file of `bytes` in a config home of its own, read as the game
// reads it at start.
struct RecordsFile {
    QTemporaryDir home;
    QString file = home.path() + "/Marvet/Marvet.ini";
    bool written;
    QtSettingsStore store;
    std::vector<PlayerRecord> read;  // slots 1..6 as the start found them

    explicit RecordsFile(const QByteArray& bytes) : written(putFile(file, bytes)), store(home.path()) {
        asTheGame(store);
        read = allSlots(store);
    }
    // Slot 1 saved with a new bank, as a play would; the record saved.
    PlayerRecord saveFirstSlot(MessageBox& messages) {
        MODvostrel mod;
        loadslot(mod, store, 1);
        mod.record.bank = 45;
        saveslot(mod, store, messages);
        return mod.record;
    }
    // The next start finds no damage, slot 1 as `saved` and every other slot
    // as this start read it.
    void nextStartReads(const PlayerRecord& saved) {
        const NextStart next = nextStart(file);
        QVERIFY2(next.kept.empty(), contents(file).constData());
        QVERIFY(next.records[0] == saved);
        for (int n = 2; n <= kSlotCount; ++n)
            QVERIFY2(next.records[n - 1] == read[n - 1], qPrintable(QString::number(n)));
    }
};

}  // namespace

// The records file as the game keeps it: a file with anything the game cannot
// read in it is copied aside before anything is written over it.
class RecordsFileTest : public QObject {
    Q_OBJECT

private slots:
    // A records file with anything the game cannot read is copied aside, byte
    // for byte, before anything is written over it; the player is told once,
    // and the game goes on with what it could read. The first save leaves a
    // file that the next start reads as sound, and as the game read it.
    void damagedRecordsAreKeptAndTold_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("name");  // slot 1 as read
        QTest::addColumn<int>("bank");
        const QByteArray ann = "[player1]\nbank=40\ncurrentplayer=Ann\n";
        QByteArray junk;
        for (int i = 0; i < 600; ++i) junk += char((i * 37 + 11) % 256 == '=' ? 0 : (i * 37 + 11) % 256);
        junk.replace('[', '\xfe');
        QTest::newRow("open quote") << ann + "[player2]\njunk=\"unclosed\n[player3]\nbank=7\ncurrentplayer=Third\n"
                                    << "Ann" << 40;
        QTest::newRow("binary junk") << junk << "" << 0;
        QTest::newRow("unknown section") << ann + "[extras]\ncolour=blue\n" << "Ann" << 40;
        QTest::newRow("no records at all") << QByteArray("Things to buy:\nmilk\neggs: 12\n") << "" << 0;
        QTest::newRow("comment") << "; my own notes\n" + ann << "Ann" << 40;
        QTest::newRow("figure that does not read") << QByteArray("[player1]\nbank=12abc\ncurrentplayer=Ann\n")
                                                   << "Ann" << 0;
        QTest::newRow("speed beyond 16 bits") << ann + "reelspeed=40000\n" << "Ann" << 40;
        QTest::newRow("key twice") << "[player1]\nbank=30\n" + ann.mid(10) << "Ann" << 40;
        QTest::newRow("section twice") << QByteArray("[player1]\nbank=40\n[player1]\ncurrentplayer=Ann\n")
                                       << "Ann" << 40;
        QTest::newRow("[General]") << "[General]\nlastslot=2\n" + ann << "Ann" << 40;
        QTest::newRow("unknown key") << ann + "colour=blue\n" << "Ann" << 40;
        QTest::newRow("unquoted list") << QByteArray("[player1]\nbank=40\ncurrentplayer=Ann, Bob\n") << "Ann,Bob"
                                       << 40;
        QTest::newRow("line carried on") << QByteArray("[player1]\nbank=4\\\n0\ncurrentplayer=Ann\n") << "Ann"
                                         << 40;
    }
    void damagedRecordsAreKeptAndTold() {
        QFETCH(QByteArray, bytes);
        RecordsFile records(bytes);
        QVERIFY(records.written);
        const QString& file = records.file;
        QTEST(QString::fromStdString(records.read[0].currentPlayer), "name");
        QTEST(int(records.read[0].bank), "bank");
        QCOMPARE(contents(file), bytes);

        RecordingMessageBox messages;
        tellKeptCopies(records.store, messages);  // as the table comes on screen
        QCOMPARE(messages.boxes.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(messages.boxes[0].text),
                 QString::fromStdString(keptCopyText({file.toStdString(), (file + ".damaged").toStdString()})));
        QCOMPARE(messages.boxes[0].icon, MessageIcon::Information);
        QCOMPARE(QString::fromStdString(messages.boxes[0].title), QString("Slot_Vostrel"));
        QCOMPARE(contents(file + ".damaged"), bytes);

        records.saveFirstSlot(messages);
        const PlayerRecord saved = records.saveFirstSlot(messages);
        QCOMPARE(messages.boxes.size(), std::size_t(1));  // told once
        QCOMPARE(contents(file + ".damaged"), bytes);
        QCOMPARE(entries(records.home.path() + "/Marvet"), QStringList({"Marvet.ini", "Marvet.ini.damaged"}));
        records.nextStartReads(saved);
    }

    // Files that hold nothing but records, however they are laid out, are left
    // as they are: no copy, no word; a save changes only what it saves.
    void soundRecordsAreLeftAlone_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("as the game writes them")
            << QByteArray("[player1]\namountinvested=20\nbank=5000\ncurrentplayer=Ann Lee\ngames=3\nreelspeed=60\n"
                          "total=75\nwager=150\n\n[player2]\namountinvested=0\nbank=0\ncurrentplayer=\"a, b\"\n"
                          "games=0\nreelspeed=1\ntotal=0\nwager=0\n");
        QTest::newRow("line ends, blank lines, blanks")
            << QByteArray("\r\n[player2]\r\n\r\n  bank = 40  \r\n\tcurrentplayer= Ann\r\n\r\n[ player3 ]\r\nbank=1");
        QTest::newRow("keys missing") << QByteArray("[player3]\nbank=34\ncurrentplayer=unguarded\n");
        QTest::newRow("leading zeros, minus") << QByteArray("[player1]\nbank=007\ntotal=-20\n");
        QTest::newRow("sections and keys in any order")
            << QByteArray("[player2]\nbank=1\n[player1]\ncurrentplayer=x\nbank=2\n");
        QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF[player1]\nbank=40\n");
        // The reader drops a byte order mark that begins a value: the game
        // writes such a name and reads it back without it. No more is lost.
        QTest::newRow("name that begins with a byte order mark")
            << QByteArray("[player1]\ncurrentplayer=\xEF\xBB\xBF" "Ann\n");
    }
    void soundRecordsAreLeftAlone() {
        QFETCH(QByteArray, bytes);
        RecordsFile records(bytes);
        QVERIFY(records.written);
        QVERIFY(records.store.takeKeptCopies().empty());
        QCOMPARE(contents(records.file), bytes);  // the check writes nothing there
        RecordingMessageBox messages;
        const PlayerRecord saved = records.saveFirstSlot(messages);
        QVERIFY(messages.boxes.empty());
        QCOMPARE(entries(records.home.path() + "/Marvet"), QStringList({"Marvet.ini"}));
        records.nextStartReads(saved);
    }

    // Whatever the names and figures hold, the file the game writes is read
    // back as sound, record for record.
    void everyFileTheGameWritesIsSound() {
        // Pieces of names: everything the INI format quotes, escapes or reads
        // specially. Not a byte order mark: the reader drops one that begins a
        // value (see above).
        const std::vector<std::string> pieces = {
            "a", "Z", "0", "9", " ", "  ", "\"", "'", ",", "\\", "=", ";", "#", "@", "[", "]", "%", "/", "&",
            "\t", "\n", "\r", std::string(1, '\0'), "\x7f", "\xC3\xA9", "\xC3\x9F", "\xD0\xB6", "\xE6\xBC\xA2",
            "\xF0\x9F\x98\x80", "\xC2\xA0", "\xE2\x80\xA8", "\xEF\xBF\xBE", "@Variant(", "@String(", "@@",
            "\\x41", "\\0", "()", "\"\"", "x"};
        std::mt19937 random(20240611);
        auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        auto figure = [&]() -> std::int32_t {
            switch (pick(4)) {
            case 0: return std::numeric_limits<std::int32_t>::min() + pick(3);
            case 1: return std::numeric_limits<std::int32_t>::max() - pick(3);
            case 2: return pick(2001) - 1000;
            default: return static_cast<std::int32_t>(random());
            }
        };
        QTemporaryDir home;
        const QString file = home.path() + "/Marvet/Marvet.ini";
        QtSettingsStore store(home.path());
        asTheGame(store);
        std::vector<PlayerRecord> saved(kSlotCount);
        for (int round = 0; round < 40; ++round) {
            for (int slot = 1; slot <= kSlotCount; ++slot) {
                PlayerRecord& r = saved[static_cast<std::size_t>(slot - 1)];
                r = {figure(), figure(), figure(), figure(), figure(),
                     static_cast<std::int16_t>(figure()), std::string()};
                for (int n = pick(16); n > 0; --n)
                    r.currentPlayer += pieces[static_cast<std::size_t>(pick(int(pieces.size())))];
                QVERIFY(!saveRecord(r, std::to_string(slot), store));
            }
            QVERIFY(store.takeKeptCopies().empty());
            const NextStart next = nextStart(file);
            QVERIFY2(next.kept.empty(), contents(file).constData());
            for (int slot = 1; slot <= kSlotCount; ++slot) {
                const auto i = static_cast<std::size_t>(slot - 1);
                QVERIFY2(next.records[i] == saved[i],
                         QByteArray::fromStdString(saved[i].currentPlayer).toHex().constData());
            }
        }
    }

    // A second start on a damaged file makes a second copy; the first stays.
    void aSecondDamagedStartKeepsTheFirstCopy() {
        QTemporaryDir home;
        const QString file = home.path() + "/Marvet/Marvet.ini";
        const QByteArray first = "[player1]\nbank=\"40\n", second = "[player1]\nbank=40\n; later\n";
        QVERIFY(putFile(file, first));
        {
            QtSettingsStore store(home.path());
            asTheGame(store);
            allSlots(store);
            const auto kept = store.takeKeptCopies();
            QCOMPARE(kept.size(), std::size_t(1));
            QCOMPARE(QString::fromStdString(kept[0].copy), file + ".damaged");
        }  // ended before any save
        QVERIFY(putFile(file, second));
        QtSettingsStore store(home.path());
        asTheGame(store);
        allSlots(store);
        const auto kept = store.takeKeptCopies();
        QCOMPARE(kept.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(kept[0].copy), file + ".damaged-2");
        QCOMPARE(contents(file + ".damaged"), first);
        QCOMPARE(contents(file + ".damaged-2"), second);
    }

    // Where no copy can be made, nothing is written over the damaged file: the
    // save is refused and told as refused saves are, once, and each save
    // tries to keep the copy again. Once it is kept the player is told then.
    void noCopyNoSave_data() {
        QTest::addColumn<QString>("obstacle");
        QTest::addColumn<QString>("reason");
        QTest::newRow("read-only folder") << "folder" << "Permission denied";
        QTest::newRow("no room for the copy") << "file size" << "File too large";
    }
    void noCopyNoSave() {
        QFETCH(QString, obstacle);
        QFETCH(QString, reason);
        QTemporaryDir home;
        const QString folder = home.path() + "/Marvet", file = folder + "/Marvet.ini";
        // Larger than the file size limit below; the records a save writes are not.
        const QByteArray bytes = "[player1]\nbank=40\ncurrentplayer=Ann\n[player2]\njunk=\"open\n" +
                                 QByteArray(40000, 'x') + "\n[player3]\nbank=7\n";
        QVERIFY(putFile(file, bytes));
        rlimit before{};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &before), 0);
        const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        struct Lift {
            QString folder;
            rlimit limit;
            void (*signal)(int);
            ~Lift() {
                ::chmod(QFile::encodeName(folder).constData(), 0755);
                ::setrlimit(RLIMIT_FSIZE, &limit);
                std::signal(SIGXFSZ, signal);
            }
        } lift{folder, before, oldSignal};
        auto block = [&] {
            if (obstacle == "folder") return ::chmod(QFile::encodeName(folder).constData(), 0555) == 0;
            const rlimit small{16384, before.rlim_max};
            return ::setrlimit(RLIMIT_FSIZE, &small) == 0;
        };
        auto unblock = [&] {
            if (obstacle == "folder") return ::chmod(QFile::encodeName(folder).constData(), 0755) == 0;
            return ::setrlimit(RLIMIT_FSIZE, &before) == 0;
        };
        QVERIFY(block());
        PermissionBitsBind bind;
        QtSettingsStore store(home.path());
        asTheGame(store);
        MODvostrel mod;
        loadslot(mod, store, 1);
        QCOMPARE(mod.record.bank, 40);
        QVERIFY(store.takeKeptCopies().empty());
        RecordingMessageBox messages;
        mod.record.bank = 49;
        saveslot(mod, store, messages);
        saveslot(mod, store, messages);
        QCOMPARE(messages.boxes.size(), std::size_t(1));
        const QString text = QString::fromStdString(messages.boxes[0].text);
        QVERIFY2(text.startsWith("The player records could not be saved to\r" + file +
                                 "\r(it holds what cannot be read, and no copy of it could be kept: " + reason + ")."),
                 qPrintable(text));
        QCOMPARE(contents(file), bytes);
        QCOMPARE(entries(folder), QStringList({"Marvet.ini"}));  // nothing half made is left

        QVERIFY(unblock());
        saveslot(mod, store, messages);
        QCOMPARE(messages.boxes.size(), std::size_t(2));
        QCOMPARE(messages.boxes[1].text, keptCopyText({file.toStdString(), (file + ".damaged").toStdString()}));
        QCOMPARE(contents(file + ".damaged"), bytes);
        const NextStart next = nextStart(file);
        QVERIFY(next.kept.empty());
        QCOMPARE(next.records[0].bank, 49);
    }

    // Records reached through a link: the link stays, its target is written,
    // and the copy is kept beside the target, where saves write.
    void linkedRecordsKeepTheirLink() {
        QTemporaryDir home;
        const QString target = home.path() + "/elsewhere/mine.ini", link = home.path() + "/Marvet/Marvet.ini";
        const QByteArray bytes = "[player1]\nbank=40\ncurrentplayer=Ann\n[player2]\njunk=\"open\n[player3]\nbank=7\n";
        QVERIFY(putFile(target, bytes));
        QVERIFY(QDir().mkpath(home.path() + "/Marvet"));
        QVERIFY(QFile::link(target, link));
        QtSettingsStore store(home.path());
        asTheGame(store);
        MODvostrel mod;
        loadslot(mod, store, 1);
        const auto kept = store.takeKeptCopies();
        QCOMPARE(kept.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(kept[0].file), link);
        QCOMPARE(QString::fromStdString(kept[0].copy), QFileInfo(target).canonicalFilePath() + ".damaged");
        mod.record.bank = 45;
        RecordingMessageBox messages;
        saveslot(mod, store, messages);
        QVERIFY(messages.boxes.empty());
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(QFileInfo(link).symLinkTarget(), QFileInfo(target).canonicalFilePath());
        QCOMPARE(contents(target + ".damaged"), bytes);
        QCOMPARE(entries(home.path() + "/Marvet"), QStringList({"Marvet.ini"}));
        const NextStart next = nextStart(link);
        QVERIFY(next.kept.empty());
        QCOMPARE(next.records[0].bank, 45);
    }
};

QTEST_MAIN(RecordsFileTest)
#include "recordsfile_test.moc"

#include <QtTest>

#include <SDL.h>
#include <SDL_mixer.h>
#include <cstring>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <dlfcn.h>
#include <unistd.h>
#include <numbers>
#include <optional>
#include <vector>

#include "core/wave.h"
#include "platform/soundplayer.h"
#include "shared/soundbank_qt.h"

using namespace vostrel;

namespace {
std::atomic<int> mixes{0};
void countMix(void*, Uint8*, int) { ++mixes; }

// Waits until the mixer has run `n` more buffers: it plays in its own thread.
bool mixerRan(int n) {
    const int target = mixes + n;
    return QTest::qWaitFor([&] { return mixes >= target; }, 10000);
}

// A RIFF WAVE image of 16-bit stereo at 44100 Hz, the mixer's own format, so
// that what the recording holds can be compared sample for sample.
SoundImage stereoWave(const std::vector<std::int16_t>& mono) {
    SoundImage image;
    auto put = [&image](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) image.push_back(std::uint8_t(value >> (8 * i)));
    };
    auto tag = [&image](const char* four) {
        for (int i = 0; i < 4; ++i) image.push_back(std::uint8_t(four[i]));
    };
    const std::uint32_t dataBytes = std::uint32_t(mono.size() * 4);
    tag("RIFF"), put(36 + dataBytes, 4), tag("WAVE");
    tag("fmt "), put(16, 4), put(1, 2), put(2, 2), put(44100, 4), put(44100 * 4, 4), put(4, 2), put(16, 2);
    tag("data"), put(dataBytes, 4);
    for (std::int16_t sample : mono) put(std::uint16_t(sample), 2), put(std::uint16_t(sample), 2);
    return image;
}

// The player's audio device: the one device open in this process.
SDL_AudioDeviceID playerDevice() {
    for (SDL_AudioDeviceID id = 1; id <= 16; ++id)
        if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) return id;
    return 0;
}

// What the process writes to its standard error while it lives, file
// descriptor 2 itself, so that what libraries print is caught too.
class StderrCapture {
public:
    StderrCapture() {
        std::fflush(stderr);
        saved_ = ::dup(2);
        if (file_.open() && saved_ >= 0) active_ = ::dup2(file_.handle(), 2) >= 0;
    }
    ~StderrCapture() { release(); }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    bool active() const { return active_; }
    QByteArray text() {
        release();
        file_.seek(0);
        return file_.readAll();
    }

private:
    void release() {
        std::fflush(stderr);
        if (active_) ::dup2(saved_, 2);
        if (saved_ >= 0) ::close(saved_);
        active_ = false;
        saved_ = -1;
    }
    QTemporaryFile file_;
    int saved_ = -1;
    bool active_ = false;
};

// Sets (or with nullopt, unsets) an environment variable for as long as it
// lives and puts back what was there.
class EnvScope {
public:
    EnvScope(const char* name, const std::optional<QByteArray>& value) : name_(name) {
        if (qEnvironmentVariableIsSet(name)) saved_ = qgetenv(name);
        if (value) qputenv(name, *value);
        else qunsetenv(name);
    }
    ~EnvScope() {
        if (saved_) qputenv(name_, *saved_);
        else qunsetenv(name_);
    }
    EnvScope(const EnvScope&) = delete;
    EnvScope& operator=(const EnvScope&) = delete;

private:
    const char* name_;
    std::optional<QByteArray> saved_;
};

// While it lives, what a player made meanwhile hands its sound device is
// recorded: SDL's disk driver writes it to a file, in real time, so a
// recording stays short.
class DiskRecording {
public:
    DiskRecording()
        : file_(dir_.filePath("sound.raw")),
          driver_("SDL_AUDIODRIVER", "disk"),
          output_("SDL_DISKAUDIOFILE", QFile::encodeName(file_)) {}

    // Asked while a player has the device open: whether it records, and in
    // the mixer's own format, 16-bit stereo at 44100 Hz, so that what it holds
    // can be compared sample for sample.
    static bool inMixerFormat() {
        int rate = 0, channels = 0;
        Uint16 format = 0;
        return QByteArray(SDL_GetCurrentAudioDriver()) == "disk" && Mix_QuerySpec(&rate, &format, &channels) &&
               rate == 44100 && format == AUDIO_S16SYS && channels == 2;
    }
    // Read once the player is gone, which closes the device and the file:
    // left and right by turns.
    std::vector<std::int16_t> samples() const {
        QFile raw(file_);
        if (!raw.open(QIODevice::ReadOnly)) return {};
        const QByteArray bytes = raw.readAll();
        std::vector<std::int16_t> out(std::size_t(bytes.size()) / 2);
        std::memcpy(out.data(), bytes.constData(), out.size() * 2);
        return out;
    }

private:
    QTemporaryDir dir_;
    QString file_;
    EnvScope driver_;
    EnvScope output_;
};

// SDL_mixer's own reading of an image in the open device's format: what a
// recording holds of it where it plays alone and untouched. Empty when it is
// refused.
std::vector<std::int16_t> decoded(const SoundImage& image) {
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(image.data(), int(image.size())), 1);
    if (!chunk) return {};
    std::vector<std::int16_t> out(chunk->alen / 2);
    std::memcpy(out.data(), chunk->abuf, out.size() * 2);
    Mix_FreeChunk(chunk);
    return out;
}

bool silent(std::vector<std::int16_t>::const_iterator from, std::vector<std::int16_t>::const_iterator to) {
    return std::all_of(from, to, [](std::int16_t s) { return s == 0; });
}
}  // namespace

class SoundBankTest : public QObject {
    Q_OBJECT
    SoundBank bank;

private slots:
    void initTestCase() { loadSoundBank(bank); }

    void everyRecordingIsEmbeddedWhole() {
        const int bytes[] = {43816, 2256, 17584, 59424, 175140, 76032, 17756, 2340, 1596, 20288, 77712};
        for (int id = 101; id <= 111; ++id) {
            const SoundImage& image = bank[Sound(id)];
            QCOMPARE(int(image.size()), bytes[id - 101]);
            QVERIFY2(readWave(image).has_value(), qPrintable(QString::number(id)));
        }
    }

    // Each recording as SDL_mixer reads it, from its first frame, and a stop
    // between them: the next starts afresh.
    void everyRecordingIsHeardFromItsStart() {
        DiskRecording disk;
        std::vector<std::vector<std::int16_t>> openings;
        {
            SdlSoundPlayer player;
            QVERIFY(player.audioOpen());
            QVERIFY(DiskRecording::inMixerFormat());
            Mix_SetPostMix(countMix, nullptr);
            for (int id = 101; id <= 111; ++id) {
                std::vector<std::int16_t> opening = decoded(bank[Sound(id)]);
                QVERIFY2(!opening.empty(), qPrintable(QString::number(id)));
                opening.resize(std::min(opening.size(), std::size_t(2 * 2048)));
                QVERIFY2(!silent(opening.begin(), opening.end()), qPrintable(QString::number(id)));
                openings.push_back(opening);
                player.play(bank[Sound(id)], false);
                QVERIFY(mixerRan(2));  // two buffers of 1024 frames, all of them its own
                player.stop();
            }
            Mix_SetPostMix(nullptr, nullptr);
        }
        const std::vector<std::int16_t> heard = disk.samples();
        auto from = heard.begin();
        for (int id = 101; id <= 111; ++id) {
            const auto& opening = openings[std::size_t(id - 101)];
            const auto at = std::search(from, heard.end(), opening.begin(), opening.end());
            QVERIFY2(at != heard.end(), qPrintable(QString("%1 is not heard from its start in its turn").arg(id)));
            from = at + std::ptrdiff_t(opening.size());
        }
    }

    // An empty image is skipped and one SDL_mixer cannot read is too: what
    // sounds goes on to its end as if nothing had been asked.
    void skippedImageLeavesTheSoundAlone_data() {
        QTest::addColumn<QByteArray>("skipped");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("unreadable") << QByteArray("RIFF\x01\x02\x03", 7);
    }
    void skippedImageLeavesTheSoundAlone() {
        QFETCH(QByteArray, skipped);
        const SoundImage image(skipped.begin(), skipped.end());
        constexpr int level = 12000;
        constexpr int frames = 4410;  // 0.1 s, five buffers at most
        const SoundImage held = stereoWave(std::vector<std::int16_t>(frames, level));
        DiskRecording disk;
        {
            SdlSoundPlayer player;
            QVERIFY(player.audioOpen());
            QVERIFY(DiskRecording::inMixerFormat());
            QCOMPARE(decoded(image).empty(), true);
            Mix_SetPostMix(countMix, nullptr);
            player.play(held, false);
            QVERIFY(mixerRan(2));
            player.play(image, false);
            QVERIFY(mixerRan(6));  // and the held sound is over
            Mix_SetPostMix(nullptr, nullptr);
        }
        const std::vector<std::int16_t> heard = disk.samples();
        const auto start = std::find(heard.begin(), heard.end(), level);
        QVERIFY2(start != heard.end(), "the held sound is missing from the recording");
        const auto stop = std::find_if(start, heard.end(), [](std::int16_t s) { return s != level; });
        QCOMPARE(int(stop - start), 2 * frames);  // whole, not faded
        QVERIFY(silent(stop, heard.end()));
    }

    // The mark lasts 0.1 s: looped it goes on round after round until the
    // next sound, played once it is over within a few buffers.
    void loopGoesOnUntilTheNextSound() {
        DiskRecording disk;
        std::vector<std::int16_t> mark;
        {
            SdlSoundPlayer player;
            QVERIFY(player.audioOpen());
            QVERIFY(DiskRecording::inMixerFormat());
            mark = decoded(bank[Sound::Mark]);
            QVERIFY(!mark.empty());
            Mix_SetPostMix(countMix, nullptr);
            player.play(bank[Sound::Mark], true);
            QVERIFY(mixerRan(16));  // 0.37 s
            player.play(bank[Sound::Mark], false);
            QVERIFY(mixerRan(20));
            Mix_SetPostMix(nullptr, nullptr);
        }
        const std::vector<std::int16_t> heard = disk.samples();
        std::vector<std::int16_t> thrice;
        for (int round = 0; round < 3; ++round) thrice.insert(thrice.end(), mark.begin(), mark.end());
        QVERIFY2(std::search(heard.begin(), heard.end(), thrice.begin(), thrice.end()) != heard.end(),
                 "the loop does not go round three times without a seam");
        // The one played once, past its first 10 ms, over which the cut loop
        // fades, and nothing after it for more than ten buffers.
        const auto rest = mark.begin() + 2 * 441;
        const auto last = std::find_end(heard.begin(), heard.end(), rest, mark.end());
        QVERIFY2(last != heard.end(), "the mark played once is missing from the recording");
        const auto after = last + (mark.end() - rest);
        QVERIFY(heard.end() - after > 2 * 10 * 1024);
        QVERIFY(silent(after, heard.end()));
    }

    // stop() ends the game's sound at once: the newest and the one fading
    // out under it alike.
    void stopSilencesEveryChannelAtOnce() {
        constexpr int level = 16000;
        const SoundImage held = stereoWave(std::vector<std::int16_t>(300, level));
        const SoundImage next = stereoWave(std::vector<std::int16_t>(4410, -level));
        DiskRecording disk;
        {
            SdlSoundPlayer player;
            QVERIFY(player.audioOpen());
            QVERIFY(DiskRecording::inMixerFormat());
            Mix_SetPostMix(countMix, nullptr);
            player.play(held, true);
            QVERIFY(mixerRan(4));
            // The next sound and the stop within one of the mixer's buffers,
            // made certain by holding the mixer meanwhile, as in the fade's
            // test: the held one is fading then and the next not yet heard.
            const SDL_AudioDeviceID device = playerDevice();
            QVERIFY(device != 0);
            SDL_LockAudioDevice(device);
            player.play(next, false);
            player.stop();
            SDL_UnlockAudioDevice(device);
            QVERIFY(mixerRan(4));
            Mix_SetPostMix(nullptr, nullptr);
        }
        const std::vector<std::int16_t> heard = disk.samples();
        const auto start = std::find(heard.begin(), heard.end(), level);
        QVERIFY2(start != heard.end(), "the held sound is missing from the recording");
        const auto stop = std::find_if(start, heard.end(), [](std::int16_t s) { return s != level; });
        QVERIFY(heard.end() - stop >= 2 * 1024);
        QVERIFY2(silent(stop, heard.end()), "sound after the stop");
    }

    // SDL would catch SIGINT and SIGTERM for a quit event that nobody reads.
    void openingSoundLeavesTheSignalsAlone() {
        for (int signal : {SIGINT, SIGTERM}) std::signal(signal, SIG_DFL);
        SdlSoundPlayer player;
        QVERIFY(player.audioOpen());
        for (int signal : {SIGINT, SIGTERM}) {
            struct sigaction now {};
            QCOMPARE(::sigaction(signal, nullptr, &now), 0);
            QVERIFY2(now.sa_handler == SIG_DFL, qPrintable(QString("signal %1 taken").arg(signal)));
        }
    }

    void fallsBackToSilenceWithoutADevice() {
        qputenv("SDL_AUDIODRIVER", "no-such-driver");
        SdlSoundPlayer player;
        QVERIFY(player.audioOpen());
        QCOMPARE(QByteArray(SDL_GetCurrentAudioDriver()), QByteArray("dummy"));
        player.play(bank[Sound::SuspenseHit], false);  // silent, no hang
        player.stop();
    }

    // A sound cut by the next one must fall to nothing over a few milliseconds
    // rather than stop dead: a dead stop is a step in the waveform, heard as a
    // click across the whole band. SDL's disk driver records what the mixer
    // hands the device, in real time, so the recording stays short.
    void cutSoundFadesOutInTheRecording_data() {
        QTest::addColumn<bool>("loop");
        QTest::addColumn<bool>("twice");  // a third sound comes and goes between two buffers
        QTest::newRow("held") << false << false;   // one long sound
        QTest::newRow("looped") << true << false;  // a short loop: the fade crosses its seam
        QTest::newRow("cut twice at once") << false << true;
    }
    void cutSoundFadesOutInTheRecording() {
        QFETCH(bool, loop);
        QFETCH(bool, twice);
        // The sound that is cut holds one level, the worst case for a dead stop
        // (it steps by all of it) and one where what is left of it shows plainly.
        constexpr int level = 16000;
        const SoundImage held = stereoWave(std::vector<std::int16_t>(loop ? 300 : 44100, level));
        // The newcomer: 25 periods of 250 Hz, 0.1 s, falling from zero first
        // (so the two add up below the level) and ending on zero.
        std::vector<std::int16_t> dip(4410);
        for (std::size_t k = 0; k < dip.size(); ++k)
            dip[k] = std::int16_t(std::lround(-8000 * std::sin(2 * std::numbers::pi * 250 * double(k) / 44100)));
        const SoundImage next = stereoWave(dip);

        DiskRecording disk;
        {
            SdlSoundPlayer player;
            QVERIFY(player.audioOpen());
            QVERIFY(DiskRecording::inMixerFormat());

            Mix_SetPostMix(countMix, nullptr);
            player.play(held, loop);
            QVERIFY(mixerRan(4));  // the level is reached and held by now
            if (twice) {
                // As when the game plays two sounds within one of the mixer's
                // buffers, made certain by holding the mixer meanwhile: the
                // first of the two must not be heard at all. (The player's
                // lock is taken inside the device's here, the other way round
                // from play's own order; nothing else plays meanwhile, and the
                // opener is done.)
                const SoundImage between = stereoWave(std::vector<std::int16_t>(4410, -level));
                const SDL_AudioDeviceID device = playerDevice();
                QVERIFY(device != 0);
                SDL_LockAudioDevice(device);
                player.play(between, false);
                player.play(next, false);
                SDL_UnlockAudioDevice(device);
            } else {
                player.play(next, false);
            }
            QVERIFY(mixerRan(8));  // and the newcomer is over: 4410 frames are 5 buffers at most
            Mix_SetPostMix(nullptr, nullptr);
        }  // the player closes the device, and with it the recording

        const std::vector<std::int16_t> heard = disk.samples();
        std::vector<std::int16_t> left(heard.size() / 2), right(left.size());
        for (std::size_t i = 0; i < left.size(); ++i) left[i] = heard[2 * i], right[i] = heard[2 * i + 1];
        QVERIFY(left == right);  // both sides carry the same mono sound

        const auto atLevel = std::find(left.begin(), left.end(), level);
        QVERIFY2(atLevel != left.end(), "the held sound is missing from the recording");
        const auto cutAt = std::find_if(atLevel, left.end(), [](std::int16_t s) { return s != level; });
        QVERIFY2(left.end() - cutAt >= std::ptrdiff_t(dip.size()), "the recording ends before the newcomer does");
        const std::size_t cut = std::size_t(cutAt - left.begin());

        // No step from the last frame at the level to the end of the newcomer.
        // The signals themselves move by at most about 290 a frame; a dead stop
        // moves by the whole level.
        int step = 0;
        std::size_t stepAt = cut;
        for (std::size_t n = cut; n < cut + dip.size(); ++n) {
            const int d = std::abs(left[n] - left[n - 1]);
            if (d > step) step = d, stepAt = n;
        }
        QVERIFY2(step < 1000, qPrintable(QString("a step of %1 at frame %2, %3 after the cut")
                                             .arg(step).arg(stepAt).arg(stepAt - cut)));

        // The newcomer sounds whole from the cut's first frame on, and what is
        // left of the cut sound over it falls steadily to nothing within 10 ms.
        int before = level;
        for (std::size_t k = 0; k < dip.size(); ++k) {
            const int rest = left[cut + k] - dip[k];
            QVERIFY2(rest >= 0 && rest <= before,
                     qPrintable(QString("frame %1 after the cut holds %2 of the cut sound, after %3")
                                    .arg(k).arg(rest).arg(before)));
            if (k >= 441) QVERIFY2(rest == 0, qPrintable(QString("still %1 of the cut sound %2 frames on").arg(rest).arg(k)));
            before = rest;
        }
        // And after the newcomer, silence: the loop too is gone.
        QVERIFY(std::all_of(left.begin() + std::ptrdiff_t(cut + dip.size()), left.end(),
                            [](std::int16_t s) { return s == 0; }));
    }

    // Without a sound card ALSA's library prints its failures ("ALSA lib
    // confmisc.c ... cannot find card '0'") while SDL tries it, though the
    // game carries on silent as it should. The player quiets ALSA's library
    // and nothing else: what the game prints meanwhile still comes through.
    // (Nothing is played: where there is a device, this opens it for real.)
    void alsaFailuresStayQuiet_data() {
        QTest::addColumn<QByteArray>("driver");  // empty: SDL picks as it does in the game
        QTest::addColumn<QByteArray>("device");
        QTest::newRow("SDL's own choice") << QByteArray() << QByteArray();
        QTest::newRow("ALSA, a device that is not there") << QByteArray("alsa") << QByteArray("vostrel-no-such-pcm");
    }
    void alsaFailuresStayQuiet() {
        QFETCH(QByteArray, driver);
        QFETCH(QByteArray, device);
        void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!alsa) QSKIP("no ALSA library here");
        dlclose(alsa);

        auto unlessEmpty = [](const QByteArray& v) { return v.isEmpty() ? std::nullopt : std::optional(v); };
        const EnvScope sdlDriver("SDL_AUDIODRIVER", unlessEmpty(driver));
        const EnvScope alsaDevice("AUDIODEV", unlessEmpty(device));  // what SDL's ALSA driver opens

        QByteArray printed;
        {
            StderrCapture capture;
            QVERIFY(capture.active());
            {
                SdlSoundPlayer player;
                QVERIFY(player.audioOpen());
                std::fprintf(stderr, "the game's own line\n");
            }
            printed = capture.text();
        }

        QVERIFY2(printed.contains("the game's own line\n"), printed.constData());
        QVERIFY2(!printed.contains("ALSA lib"), printed.constData());
    }
};

QTEST_GUILESS_MAIN(SoundBankTest)
#include "soundbank_test.moc"

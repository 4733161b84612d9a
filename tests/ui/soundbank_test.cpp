#include <QtTest>

#include <SDL.h>
#include <SDL_mixer.h>
#include <atomic>
#include <csignal>

#include "platform/soundplayer.h"
#include "shared/soundbank_qt.h"
#include "shared/wave.h"

using namespace vostrel;

namespace {
std::atomic<int> mixes{0};
void countMix(void*, Uint8*, int) { ++mixes; }

// Waits until the mixer has run `n` more buffers: it plays in its own thread.
bool mixerRan(int n) {
    const int target = mixes + n;
    return QTest::qWaitFor([&] { return mixes >= target; }, 10000);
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

    void playerAcceptsAllElevenAndCutsLoopsStops() {
        SdlSoundPlayer player;
        QVERIFY(player.audioOpen());
        Mix_SetPostMix(countMix, nullptr);
        for (int id = 101; id <= 111; ++id)
            QVERIFY2(player.chunkFor(bank[Sound(id)]) != nullptr, qPrintable(QString::number(id)));

        player.play(bank[Sound::Win], false);
        QCOMPARE(Mix_GetChunk(SdlSoundPlayer::kChannel), player.chunkFor(bank[Sound::Win]));
        QVERIFY(Mix_Playing(SdlSoundPlayer::kChannel));

        player.play(bank[Sound::Coins], false);  // cuts 104
        QCOMPARE(Mix_GetChunk(SdlSoundPlayer::kChannel), player.chunkFor(bank[Sound::Coins]));

        const SoundImage empty;
        player.play(empty, false);  // skipped: 103 goes on
        QCOMPARE(Mix_GetChunk(SdlSoundPlayer::kChannel), player.chunkFor(bank[Sound::Coins]));

        player.stop();
        QVERIFY(!Mix_Playing(SdlSoundPlayer::kChannel));

        // 108 lasts 0.1 s: played once it is over within a few buffers, looped it goes on.
        player.play(bank[Sound::Mark], true);
        QVERIFY(mixerRan(20));
        QVERIFY(Mix_Playing(SdlSoundPlayer::kChannel));
        player.play(bank[Sound::Mark], false);
        QVERIFY(mixerRan(20));
        QVERIFY(!Mix_Playing(SdlSoundPlayer::kChannel));
        Mix_SetPostMix(nullptr, nullptr);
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

    void unreadableImageIsSkipped() {
        SdlSoundPlayer player;
        const SoundImage garbage{'R', 'I', 'F', 'F', 1, 2, 3};
        QCOMPARE(player.chunkFor(garbage), nullptr);
        player.play(garbage, false);
        QVERIFY(!Mix_Playing(SdlSoundPlayer::kChannel));
    }
};

QTEST_GUILESS_MAIN(SoundBankTest)
#include "soundbank_test.moc"

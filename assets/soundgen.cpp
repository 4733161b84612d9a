// Synthesises the game's eleven recordings and writes them as RIFF WAVE files:
//   vostrel_soundgen <outdir> [--levels]
// Everything is computed from fixed numbers (no clock, no system random), so
// every run writes the same bytes. --levels prints peak and RMS per file.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/wave.h"

namespace {

using vostrel::SoundImage;
constexpr double pi = std::numbers::pi;

// Equal temperament from A4 = 440 Hz; n counts semitones from A4.
double pitch(int n) { return 440.0 * std::pow(2.0, n / 12.0); }
enum : int { C5 = 3, D5 = 5, E5 = 7, F5 = 8, G5 = 10, A5 = 12, B5 = 14, C6 = 15, D6 = 17,
             E6 = 19, G6 = 22, A6 = 24, C7 = 27, D7 = 29, E7 = 31, G7 = 34, G4 = -2, B4 = 2 };

// One buffer per channel, samples as floating point until the file is written.
struct Sound {
    int rate;
    std::vector<std::vector<double>> channels;
    Sound(int rate, int channelCount, std::size_t frames)
        : rate(rate), channels(channelCount, std::vector<double>(frames, 0.0)) {}
    std::size_t frames() const { return channels[0].size(); }
    double seconds() const { return double(frames()) / rate; }
};

// Raised-cosine ramp: 0 at x <= 0, 1 at x >= 1, with no corner at either end.
double ramp(double x) { return x <= 0 ? 0.0 : x >= 1 ? 1.0 : 0.5 - 0.5 * std::cos(pi * x); }

struct Note {
    double start;           // seconds
    double length;          // seconds, release included
    double freq;            // Hz
    double gain = 1.0;
    double decay = 0.0;     // exponential decay rate, 1/s
    double attack = 0.005;  // seconds
    double release = 0.05;  // seconds, at the end of `length`
    double pan = 0.0;       // -1 left .. 1 right; ignored in mono
};

using Partials = std::vector<std::pair<double, double>>;  // frequency ratio, gain
const Partials pure = {{1.0, 1.0}};

// Equal-power panning, so a note keeps its loudness wherever it stands.
double panGain(const Sound& s, std::size_t channel, double pan) {
    if (s.channels.size() == 1) return 1.0;
    const double angle = (pan + 1.0) * pi / 4.0;
    return channel == 0 ? std::cos(angle) : std::sin(angle);
}

// Adds a note made of `partials`, leaving out any that would fold back above
// the file's Nyquist frequency.
void tone(Sound& s, const Note& n, const Partials& partials = pure) {
    const std::size_t first = std::size_t(n.start * s.rate);
    const std::size_t last = std::min(s.frames(), std::size_t((n.start + n.length) * s.rate));
    for (std::size_t i = first; i < last; ++i) {
        const double t = double(i - first) / s.rate;
        const double env = n.gain * ramp(t / n.attack) * ramp((n.length - t) / n.release) *
                           std::exp(-n.decay * t);
        double v = 0.0;
        for (const auto& [ratio, gain] : partials)
            if (n.freq * ratio < 0.45 * s.rate) v += gain * std::sin(2 * pi * n.freq * ratio * t);
        for (std::size_t c = 0; c < s.channels.size(); ++c) s.channels[c][i] += env * v * panGain(s, c, n.pan);
    }
}

// Fixed-seed xorshift: the same noise on every machine and every run.
class Noise {
public:
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_ / 2147483648.0 - 1.0;
    }
private:
    std::uint32_t state_ = 0x2545F491u;
};

// Adds noise shaped like a note; `brightness(t)` in (0, 1] sets a one-pole
// low-pass (1 lets everything through) so a sweep can make a whoosh.
void noise(Sound& s, const Note& n, const std::function<double(double)>& brightness) {
    Noise source;
    double low = 0.0;
    const std::size_t first = std::size_t(n.start * s.rate);
    const std::size_t last = std::min(s.frames(), std::size_t((n.start + n.length) * s.rate));
    for (std::size_t i = first; i < last; ++i) {
        const double t = double(i - first) / s.rate;
        low += brightness(t) * (source.next() - low);
        const double env = n.gain * ramp(t / n.attack) * ramp((n.length - t) / n.release) *
                           std::exp(-n.decay * t);
        for (std::size_t c = 0; c < s.channels.size(); ++c) s.channels[c][i] += env * low * panGain(s, c, n.pan);
    }
}

// Scales the whole sound so its loudest sample sits at -6 dBFS.
void normalise(Sound& s) {
    double peak = 0.0;
    for (const auto& ch : s.channels)
        for (double v : ch) peak = std::max(peak, std::abs(v));
    if (peak == 0.0) return;
    for (auto& ch : s.channels)
        for (double& v : ch) v *= 0.5 / peak;
}

// ---- the recordings ---------------------------------------------------------

const Partials glassy = {{1, 1.0}, {2, 0.35}, {3, 0.12}, {4.2, 0.06}};
const Partials brassy = {{1, 1.0}, {2, 0.5}, {3, 0.3}, {4, 0.18}, {5, 0.1}};
const Partials metal = {{1, 1.0}, {1.52, 0.6}, {2.27, 0.4}, {2.93, 0.25}};

void ding(Sound& s) {  // 101
    tone(s, {0.0, s.seconds(), pitch(E6), 1.0, 7.0, 0.003, 0.08}, glassy);
    tone(s, {0.0, s.seconds(), pitch(E7) * 1.5, 0.15, 14.0, 0.003, 0.08});
}

void whoosh(Sound& s) {  // 102
    const double len = s.seconds();
    noise(s, {0.0, len, 0, 1.0, 0.0, 0.06, 0.12},
          [len](double t) { return 0.05 + 0.4 * std::sin(pi * t / len); });
    tone(s, {0.0, 0.03, pitch(A5), 0.4, 0.0, 0.002, 0.02});
}

void coins(Sound& s) {  // 103
    const double hits[][3] = {{0.00, 2100, -0.5}, {0.06, 2480, 0.4}, {0.11, 1950, -0.2},
                              {0.17, 2620, 0.6},  {0.22, 2250, -0.6}, {0.28, 2050, 0.2}};
    double gain = 1.0;
    for (const auto& [at, freq, pan] : hits) {
        const double len = s.seconds() - at;
        tone(s, {at, len, freq, gain, 22.0, 0.001, 0.04, pan}, metal);
        noise(s, {at, 0.015, 0, 0.3 * gain, 0.0, 0.001, 0.01, pan}, [](double) { return 0.8; });
        gain *= 0.85;
    }
}

void fanfare(Sound& s) {  // 104
    const int chord[] = {C5, E5, G5, C6};
    const double pans[] = {-0.6, -0.2, 0.2, 0.6};
    for (int i = 0; i < 4; ++i) {
        const double at = 0.05 * i;
        tone(s, {at, s.seconds() - at, pitch(chord[i]), 0.8, 2.0, 0.01, 0.09, pans[i]}, brassy);
    }
}

void jingle(Sound& s) {  // 105
    // a rising line over the dominant, then the home chord rings out
    const int line[] = {G5, A5, B5, D6};
    for (int i = 0; i < 4; ++i)
        tone(s, {0.12 * i, 0.14, pitch(line[i]), 0.7, 3.0, 0.005, 0.04, 0.3}, brassy);
    for (int n : {G4, B4, D5})
        tone(s, {0.0, 0.5, pitch(n), 0.35, 1.5, 0.02, 0.08, -0.3}, brassy);
    const double end = s.seconds();
    tone(s, {0.5, end - 0.5, pitch(C6), 0.8, 2.5, 0.005, 0.3, 0.2}, glassy);
    for (int n : {C5, E5, G5})
        tone(s, {0.5, end - 0.5, pitch(n), 0.4, 1.8, 0.01, 0.3, -0.2}, brassy);
}

void bell(Sound& s) {  // 106
    // church-bell partials: hum, prime, minor third, fifth, nominal
    const double f = pitch(A5), len = s.seconds();
    const double parts[][3] = {{0.5, 0.5, 2.5}, {1.0, 1.0, 4.0}, {1.2, 0.45, 5.0},
                               {1.5, 0.3, 6.0}, {2.0, 0.4, 7.0}, {2.5, 0.15, 9.0}};
    for (const auto& [ratio, gain, decay] : parts) tone(s, {0.0, len, f * ratio, gain, decay, 0.002, 0.1});
}

void suspense(Sound& s) {  // 107, looped
    // Every component makes a whole number of cycles over the file, so the
    // last sample runs straight into the first one: no click when it loops.
    const double n = double(s.frames()), cycle = double(s.rate) / n;
    const double hum = 177 * cycle;  // about 110 Hz
    for (std::size_t i = 0; i < s.frames(); ++i) {
        const double t = double(i) / s.rate;
        const double roll = std::pow(0.5 - 0.5 * std::cos(2 * pi * 16 * cycle * t), 3);  // ~10 beats/s
        const double swell = 0.75 - 0.25 * std::cos(2 * pi * 2 * cycle * t);
        const double v = std::sin(2 * pi * hum * t) + 0.5 * std::sin(2 * pi * 2 * hum * t) +
                         0.25 * std::sin(2 * pi * 3 * hum * t);
        s.channels[0][i] = v * swell * (0.35 + 0.65 * roll);
    }
}

void blip(Sound& s, int note) {  // 108, 109
    tone(s, {0.0, s.seconds() * 0.8, pitch(note), 1.0, 12.0, 0.003, 0.04}, glassy);
}

void arpeggio(Sound& s) {  // 110
    const int steps[] = {C5, E5, G5, C6, E6, G6};
    const double end = s.seconds();
    for (int i = 0; i < 6; ++i) {
        const double at = 0.2 * i;
        const bool lastOne = i == 5;
        tone(s, {at, lastOne ? end - at : 0.55, pitch(steps[i]), 0.6 + 0.08 * i, lastOne ? 2.0 : 3.5,
                 0.01, lastOne ? 0.35 : 0.15}, glassy);
    }
}

void sparkle(Sound& s) {  // 111
    // quick high tinkles from a pentatonic scale, thinning out towards the end
    const int scale[] = {C7, D7, E7, G7, A6, E6, G6, C7};
    Noise dice;
    const double len = s.seconds();
    for (int i = 0; i < 14; ++i) {
        const double at = 0.04 * i + 0.015 * (dice.next() + 1.0);
        const int note = scale[int((dice.next() + 1.0) * 4.0) % 8];
        tone(s, {at, len - at, pitch(note), std::exp(-2.0 * at), 16.0, 0.002, 0.1, 0.0}, glassy);
    }
}

// ---- the files --------------------------------------------------------------

struct Recording {
    int id;
    int channels, rate, bits;
    std::size_t totalBytes;  // the file must come out at exactly this size
    bool fmtExtension;       // 18-byte "fmt " chunk
    bool infoList;           // "LIST"/"INFO" chunk after the data
    std::function<void(Sound&)> synth;
};

const std::vector<Recording> bank = {
    {101, 1, 44100, 16, 43816, false, false, ding},
    {102, 1, 11025, 8, 2256, false, false, whoosh},
    {103, 2, 22050, 8, 17584, false, false, coins},
    {104, 2, 44100, 16, 59424, true, false, fanfare},
    {105, 2, 44100, 16, 175140, true, false, jingle},
    {106, 1, 44100, 16, 76032, false, false, bell},
    {107, 1, 11025, 8, 17756, false, false, suspense},
    {108, 2, 11025, 8, 2340, false, true, [](Sound& s) { blip(s, E6); }},
    {109, 1, 11025, 8, 1596, false, false, [](Sound& s) { blip(s, C6); }},
    {110, 1, 11025, 8, 20288, false, false, arpeggio},
    {111, 1, 44100, 16, 77712, false, false, sparkle},
};

void putBytes(SoundImage& b, std::uint32_t v, int count) {  // little-endian
    for (int i = 0; i < count; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
}
void put16(SoundImage& b, unsigned v) { putBytes(b, v, 2); }
void put32(SoundImage& b, std::uint32_t v) { putBytes(b, v, 4); }
void putTag(SoundImage& b, std::string_view t) {
    for (char c : t) b.push_back(std::uint8_t(c));
}

SoundImage infoList() {
    const std::string software = "vostrel_soundgen";
    const std::uint32_t textSize = std::uint32_t(software.size() + 1);  // with its NUL
    SoundImage list;
    putTag(list, "LIST");
    put32(list, 4 + 8 + textSize + (textSize & 1));
    putTag(list, "INFO");
    putTag(list, "ISFT");
    put32(list, textSize);
    putTag(list, software);
    list.resize(list.size() + 1 + (textSize & 1), 0);  // NUL, then the pad byte of an odd sub-chunk
    return list;
}

// Lays out the file; the frame count is whatever fills `totalBytes`, and a
// remainder too small for a whole frame is left as zero bytes past the RIFF chunk.
SoundImage render(const Recording& r) {
    const unsigned blockAlign = r.channels * r.bits / 8;
    const std::uint32_t fmtSize = r.fmtExtension ? 18 : 16;
    const SoundImage list = r.infoList ? infoList() : SoundImage{};
    const std::size_t room = r.totalBytes - (12 + 8 + fmtSize + 8 + list.size());
    const std::size_t frames = room / blockAlign, trailing = room % blockAlign;
    const std::uint32_t dataSize = std::uint32_t(frames * blockAlign);
    if (dataSize & 1) throw std::runtime_error("odd data chunk would need a pad byte");

    Sound sound(r.rate, r.channels, frames);
    r.synth(sound);
    normalise(sound);

    SoundImage b;
    putTag(b, "RIFF");
    put32(b, std::uint32_t(r.totalBytes - 8 - trailing));
    putTag(b, "WAVE");
    putTag(b, "fmt ");
    put32(b, fmtSize);
    put16(b, 1);  // PCM
    put16(b, r.channels);
    put32(b, r.rate);
    put32(b, r.rate * blockAlign);
    put16(b, blockAlign);
    put16(b, r.bits);
    if (r.fmtExtension) put16(b, 0);
    putTag(b, "data");
    put32(b, dataSize);
    for (std::size_t i = 0; i < frames; ++i)
        for (const auto& ch : sound.channels) {
            if (r.bits == 8)
                b.push_back(std::uint8_t(128 + std::lround(ch[i] * 127.0)));
            else
                put16(b, unsigned(std::lround(ch[i] * 32767.0)) & 0xFFFF);
        }
    for (std::uint8_t byte : list) b.push_back(byte);
    b.resize(b.size() + trailing, 0);
    return b;
}

// The game reads these with the same reader, so a layout it would refuse
// stops the build here rather than at start-up.
void check(const Recording& r, const SoundImage& image) {
    const auto info = vostrel::readWave(image);
    if (!info || image.size() != r.totalBytes || info->channels != r.channels ||
        info->sampleRate != std::uint32_t(r.rate) || info->bitsPerSample != r.bits ||
        info->dataSize % info->blockAlign != 0)
        throw std::runtime_error("RESOURCE_ID_" + std::to_string(r.id) + " came out malformed");
}

void printLevels(const Recording& r, const SoundImage& image) {
    const auto info = vostrel::readWave(image);
    std::size_t at = 0;
    for (const auto& c : info->chunks)
        if (c.id == "data") at = c.offset + 8;
    double peak = 0.0, sum = 0.0;
    const std::size_t step = r.bits / 8, count = info->dataSize / step;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = &image[at + i * step];
        const double v = r.bits == 8 ? (p[0] - 128) / 128.0 : std::int16_t(p[0] | p[1] << 8) / 32768.0;
        peak = std::max(peak, std::abs(v));
        sum += v * v;
    }
    std::printf("RESOURCE_ID_%d  %.3f s  peak %6.1f dBFS  rms %6.1f dBFS\n", r.id, info->seconds(),
                20 * std::log10(peak), 10 * std::log10(sum / double(count)));
}

}  // namespace

int main(int argc, char** argv) {
    const bool levels = argc == 3 && std::string(argv[2]) == "--levels";
    if (argc != 2 && !levels) {
        std::fprintf(stderr, "usage: %s <outdir> [--levels]\n", argv[0]);
        return 2;
    }
    try {
        const std::filesystem::path dir = argv[1];
        std::filesystem::create_directories(dir);
        for (const auto& r : bank) {
            const SoundImage image = render(r);
            check(r, image);
            const auto path = dir / ("RESOURCE_ID_" + std::to_string(r.id) + ".wav");
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
            if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
            if (levels) printLevels(r, image);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vostrel_soundgen: %s\n", e.what());
        return 1;
    }
    return 0;
}

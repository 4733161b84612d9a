/*
 * Checks each generated sound file against the layout readWave reports and against its samples,
 * then feeds readWave hand-made images. load reads a file as raw bytes, and readWave parses those
 * bytes into a WaveInfo with the format fields and the chunk list with offsets. samples then uses
 * the data chunk's offset and size to pull out the raw sample values. A clip is a sample at either
 * end of its range; a click is a sound that starts or ends away from silence, or a loop whose wrap
 * jumps further than any step inside it. put32, chunk and riff build little-endian RIFF images
 * byte by byte.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "core/wave.h"

using namespace vostrel;

namespace {

// ---- the generated sound bank -----------------------------------------------

struct Expected {
    int id;
    int channels, rate, bits;
    std::size_t totalBytes;
    int centiseconds;         // length, rounded to 1/100 s
    std::uint32_t fmtSize;
    std::size_t trailing;     // zero bytes past the RIFF chunk
    bool listAfterData;
    bool looped;              // played over and over: the wrap must not click
};

// One row per sound file; each row is loaded and checked by both parameterised tests.
const Expected bank[] = {
    {101, 1, 44100, 16, 43816, 50, 16, 0, false, false},
    {102, 1, 11025, 8, 2256, 20, 16, 0, false, false},
    {103, 2, 22050, 8, 17584, 40, 16, 0, false, false},
    {104, 2, 44100, 16, 59424, 34, 18, 2, false, false},
    {105, 2, 44100, 16, 175140, 99, 18, 2, false, false},
    {106, 1, 44100, 16, 76032, 86, 16, 0, false, false},
    {107, 1, 11025, 8, 17756, 161, 16, 0, false, true},
    {108, 2, 11025, 8, 2340, 10, 16, 0, true, false},
    {109, 1, 11025, 8, 1596, 14, 16, 0, false, false},
    {110, 1, 11025, 8, 20288, 184, 16, 0, false, false},
    {111, 1, 44100, 16, 77712, 88, 16, 0, false, false},
};

void PrintTo(const Expected& e, std::ostream* os) { *os << "RESOURCE_ID_" << e.id; }

// An unreadable file gives an empty image, which the size check then fails on.
SoundImage load(int id) {
    std::ifstream in(std::string(VOSTREL_SOUND_DIR) + "/RESOURCE_ID_" + std::to_string(id) + ".wav",
                     std::ios::binary);
    // istreambuf_iterator copies every byte, including the bytes a formatted read would skip as
    // whitespace.
    return SoundImage(std::istreambuf_iterator<char>(in), {});
}

// Raw sample values, interleaved, as stored (8-bit unsigned or 16-bit signed).
std::vector<int> samples(const SoundImage& image, const WaveInfo& info) {
    std::size_t at = 0;
    // offset points at the chunk's id; the id and the four-byte size come before the payload,
    // hence + 8.
    for (const auto& c : info.chunks)
        if (c.id == "data") at = c.offset + 8;
    std::vector<int> out;
    // A 16-bit sample is two bytes, low byte first, and the int16_t cast restores its sign.
    for (std::size_t i = at; i < at + info.dataSize; i += info.bitsPerSample / 8)
        out.push_back(info.bitsPerSample == 8 ? image[i] : std::int16_t(image[i] | image[i + 1] << 8));
    return out;
}

class WaveBank : public ::testing::TestWithParam<Expected> {};

TEST_P(WaveBank, LayoutIsWhatThePlayerAccepts) {
    const Expected& e = GetParam();
    const SoundImage image = load(e.id);
    ASSERT_EQ(image.size(), e.totalBytes);
    const auto info = readWave(image);
    ASSERT_TRUE(info);

    EXPECT_EQ(info->formatTag, 1);
    EXPECT_EQ(info->channels, e.channels);
    EXPECT_EQ(info->sampleRate, std::uint32_t(e.rate));
    EXPECT_EQ(info->bitsPerSample, e.bits);
    // A frame holds one sample per channel, so 2 channels × 16 bits / 8 give 4 bytes.
    EXPECT_EQ(info->blockAlign, e.channels * e.bits / 8);
    EXPECT_EQ(info->byteRate, info->sampleRate * info->blockAlign);
    EXPECT_EQ(info->fmtSize, e.fmtSize);
    // The data must hold whole frames only.
    EXPECT_EQ(info->dataSize % info->blockAlign, 0u);
    EXPECT_EQ(std::lround(info->seconds() * 100), e.centiseconds);
    EXPECT_EQ(info->trailingBytes, e.trailing);

    std::vector<std::string> ids;
    for (const auto& c : info->chunks) ids.push_back(c.id);
    // Only rows marked listAfterData carry a third chunk, LIST, after the data.
    const std::vector<std::string> layout = e.listAfterData
                                                ? std::vector<std::string>{"fmt ", "data", "LIST"}
                                                : std::vector<std::string>{"fmt ", "data"};
    EXPECT_EQ(ids, layout);
}

TEST_P(WaveBank, NeitherClipsNorClicks) {
    const Expected& e = GetParam();
    const SoundImage image = load(e.id);
    const auto info = readWave(image);
    ASSERT_TRUE(info);
    const std::vector<int> s = samples(image, *info);
    ASSERT_FALSE(s.empty());

    // Silence sits mid-range: 128 for unsigned 8-bit samples, 0 for signed 16-bit samples.
    const int lowest = e.bits == 8 ? 0 : -32768, highest = e.bits == 8 ? 255 : 32767;
    const int silence = e.bits == 8 ? 128 : 0, fullScale = e.bits == 8 ? 128 : 32768;
    // The bounds are strict, so a sample at the very end of its range counts as clipped.
    for (std::size_t i = 0; i < s.size(); ++i)
        ASSERT_TRUE(s[i] > lowest && s[i] < highest) << "sample " << i << " clipped: " << s[i];

    // A sound that starts or stops away from silence clicks; a loop clicks
    // when its last frame does not run smoothly into its first.
    const std::size_t ch = std::size_t(e.channels), frames = s.size() / ch;
    for (std::size_t c = 0; c < ch; ++c) {
        SCOPED_TRACE("channel " + std::to_string(c));
        if (e.looped) {
            int steepest = 0;
            for (std::size_t f = 1; f < frames; ++f)
                steepest = std::max(steepest, std::abs(s[f * ch + c] - s[(f - 1) * ch + c]));
            // The jump from the last frame back to the first may be no larger than the steepest
            // step between neighbouring frames.
            EXPECT_LE(std::abs(s[c] - s[(frames - 1) * ch + c]), steepest);
        } else {
            // "Near silence" means within fullScale / 100, which is 1 for 8-bit and 327 for 16-bit
            // in integer division.
            EXPECT_LE(std::abs(s[c] - silence), fullScale / 100);
            EXPECT_LE(std::abs(s[(frames - 1) * ch + c] - silence), fullScale / 100);
        }
    }
}

// Names each instance after its file, for example Id101.
INSTANTIATE_TEST_SUITE_P(Sounds, WaveBank, ::testing::ValuesIn(bank),
                         [](const auto& info) { return "Id" + std::to_string(info.param.id); });

// ---- readWave on hand-made images -------------------------------------------

void put32(SoundImage& b, std::uint32_t v) {
    // Writes v low byte first, as RIFF sizes are little-endian.
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
}
SoundImage chunk(const char* id, SoundImage payload, bool pad = true) {
    // A chunk is its four-character id, its payload size, the payload, and a zero pad byte after
    // an odd payload unless pad is false. The size never counts the pad.
    SoundImage b(id, id + 4);
    put32(b, std::uint32_t(payload.size()));
    b.insert(b.end(), payload.begin(), payload.end());
    if (pad && (payload.size() & 1)) b.push_back(0);
    return b;
}
// Mono 8-bit 11025 Hz PCM.
const SoundImage fmt = chunk("fmt ", {1, 0, 1, 0, 0x11, 0x2B, 0, 0, 0x11, 0x2B, 0, 0, 1, 0, 8, 0});

// The RIFF size counts the WAVE tag and every chunk, but not the 8-byte RIFF header itself; tag
// lets a test write another form.
SoundImage riff(std::initializer_list<SoundImage> chunks, const char* tag = "RIFF") {
    SoundImage body = {'W', 'A', 'V', 'E'};
    for (const auto& c : chunks) body.insert(body.end(), c.begin(), c.end());
    SoundImage b(tag, tag + 4);
    put32(b, std::uint32_t(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

TEST(ReadWave, RefusesBrokenImages) {
    SoundImage cutShort = riff({fmt, chunk("data", {128, 128, 128, 128})});
    cutShort.resize(cutShort.size() - 2);  // the RIFF header promises more than is there

    SoundImage overrun = riff({fmt, chunk("data", {128, 128, 128, 128})});
    overrun[overrun.size() - 8] = 9;  // the data chunk now claims to run past the RIFF end

    const struct {
        const char* what;
        SoundImage image;
    } cases[] = {
        {"not RIFF", riff({fmt, chunk("data", {128, 128})}, "RIFX")},
        {"empty", {}},
        {"RIFF cut short", cutShort},
        {"chunk past the RIFF end", overrun},
        {"no data chunk", riff({fmt})},
        {"no fmt chunk", riff({chunk("data", {128, 128})})},
    };
    // readWave gives an empty optional for each broken image.
    for (const auto& c : cases) EXPECT_FALSE(readWave(c.image)) << c.what;
}

TEST(ReadWave, StepsOverThePadByteOfAnOddChunk) {
    const SoundImage image = riff({fmt, chunk("note", {'a', 'b', 'c'}), chunk("data", {1, 2, 3, 4})});
    const auto info = readWave(image);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->dataSize, 4u);
    ASSERT_EQ(info->chunks.size(), 3u);
    EXPECT_EQ(info->chunks[1].size, 3u);
    EXPECT_EQ(info->chunks[2].id, "data");
    // The data chunk starts after 12 bytes of RIFF header and WAVE tag, the 24-byte fmt chunk, and
    // 12 bytes of "note" (8 of header, 3 of payload, 1 pad byte): 48 in all.
    EXPECT_EQ(info->chunks[2].offset, 12u + 24u + 12u);
    EXPECT_EQ(info->trailingBytes, 0u);
}

}  // namespace

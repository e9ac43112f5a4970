// The clip format: writer and reader round trips, the checks that refuse
// damaged files before anything is sized from them, damaged frames, and the
// test pattern's frame counter.

#include "Kits/Video/Clip/ClipPatterns.h"
#include "Kits/Video/Clip/ClipReader.h"
#include "Tests/Kits/Video/ClipTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace Nuvra::Video
{
namespace
{
// Open is handed its bytes as a temporary or through std::move, so passing a copy leaves the
// caller's own array as it was.
dynamic_array<uint8_t> Copy(const dynamic_array<uint8_t>& bytes)
{
    dynamic_array<uint8_t> copy(kMemTexture);
    copy.resize_uninitialized(bytes.size());
    std::memcpy(copy.data(), bytes.data(), bytes.size());
    return copy;
}

// Writes the value with its low byte first, the order of the clip header and frame table:
// PutU32(b, 4, 2) stores 02 00 00 00 at bytes 4 to 7. There is no bounds check, so at + 3 must lie
// inside the array.
void PutU32(dynamic_array<uint8_t>& bytes, size_t at, uint32_t value)
{
    for (int byte = 0; byte < 4; ++byte)
        bytes[at + byte] = uint8_t(value >> (8 * byte));
}

// Compares all four channels, alpha included. The length comes from expected, so the reader must
// be open on a clip of the same frame size.
bool SameFrame(const ClipReader& reader, const FramePixels& expected)
{
    return std::memcmp(reader.GetPixels(), expected.data(), expected.size()) == 0;
}

struct RoundTripCase
{
    const char* name;
    // Frame index is a key frame when index % keyInterval is 0: an interval of 4 gives keys 0, 4
    // and 8 in a ten-frame clip, and 1 makes each frame a key.
    uint32_t keyInterval;
    bool onePixelSteps; // each frame differs from the one before in one pixel
};

class ClipRoundTrip : public testing::TestWithParam<RoundTripCase>
{
};

TEST_P(ClipRoundTrip, EveryFrameDecodesAsWrittenInOrderAndAfterSeeks)
{
    const RoundTripCase& c = GetParam();
    constexpr uint32_t kWidth = 24, kHeight = 8, kFrames = 10;
    std::vector<FramePixels> frames;
    if (c.onePixelSteps)
    {
        // Every frame starts as flat 40s, so frame 0 stays plain and the loop alone makes the
        // differences.
        frames.assign(kFrames, FramePixels(kWidth * kHeight * 4, 40));
        for (uint32_t index = 1; index < kFrames; ++index)
        {
            // Building on the previous frame makes the changes pile up, so a decoder that drops
            // one difference is wrong in the frames after it as well.
            frames[index] = frames[index - 1];
            // Wrapping below zero too: differences are taken modulo 256.
            frames[index][(index * 7 % (kWidth * kHeight)) * 4 + index % 3] -= uint8_t(60 + index);
        }
    }
    else
    {
        frames = PatternFrames(kWidth, kHeight, kFrames);
    }
    ClipReader reader;
    EngineString error;
    ASSERT_TRUE(reader.Open(MakeClip(kWidth, kHeight, 15, c.keyInterval, frames), error)) << error.c_str();
    EXPECT_EQ(reader.GetInfo().m_FrameCount, kFrames);
    // The key flags come from the frame table, so they can be checked before any frame is decoded.
    for (uint32_t index = 0; index < kFrames; ++index)
        EXPECT_EQ(reader.GetFrameEntry(index).IsKey(), index % c.keyInterval == 0) << index;

    // In order, each difference frame is applied to the picture that the call before it left in
    // the reader.
    for (uint32_t index = 0; index < kFrames; ++index)
    {
        ASSERT_TRUE(reader.DecodeFrame(index, error)) << error.c_str();
        EXPECT_TRUE(SameFrame(reader, frames[index])) << "frame " << index;
    }
    // Backwards, and forwards past a key frame, from wherever the reader is.
    for (uint32_t index : {2u, 7u, 1u, 9u, 0u, 5u})
    {
        // With an interval of 4, frame 7 rests on frames 4, 5 and 6, so coming from 2 the reader
        // has to build it up from there, while going from 1 to 9 can start at key frame 8. A
        // difference applied to the wrong base picture shows up in the comparison.
        ASSERT_TRUE(reader.DecodeFrame(index, error)) << error.c_str();
        EXPECT_TRUE(SameFrame(reader, frames[index])) << "seek to " << index;
    }
}

// The lambda turns each case's name into the test's suffix, so names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Clips, ClipRoundTrip,
                         testing::Values(RoundTripCase{"OnePixelDifferences", 4, true},
                                         RoundTripCase{"AllKeyFrames", 1, false},
                                         RoundTripCase{"PatternWithDifferences", 3, false}),
                         [](const testing::TestParamInfo<RoundTripCase>& info) { return info.param.name; });

// A well-formed clip of 4 frames of 16 x 8, key frames 0 and 2; cases
// damage it in one place.
struct DamageCase
{
    const char* name;
    // A plain function pointer, which is why the lambdas in the table capture nothing. It may
    // shrink the array as well as overwrite fields.
    void (*damage)(dynamic_array<uint8_t>& bytes);
    const char* expected; // part of the error text
};

// The frame table follows the header directly in the clips made here. Each entry takes 16 bytes: a
// 64-bit data offset, the data size at + 8 and the key flag at + 12, so kTableAt + 16 is where
// frame 1's entry begins.
constexpr size_t kTableAt = kClipHeaderSize;

// Each case breaks one check and leaves the earlier ones satisfied, so the expected text shows
// which check refused the file. HugeSide has just 5000 pixels, so its refusal rests on the side
// and not on the area. TableOffsetHigh sets the upper half of a 64-bit offset, which is lost if
// the offset is cut to 32 bits. FrameSizeBeyondEnd uses a size near 2^32, where a 32-bit sum of
// offset and size would wrap round to a small number. Truncated cuts three bytes off the last
// frame's data.
const DamageCase kDamages[] = {
    {"Empty", [](dynamic_array<uint8_t>& b) { b.resize_uninitialized(0); }, "not a clip file"},
    {"ShortHeader", [](dynamic_array<uint8_t>& b) { b.resize_uninitialized(kClipHeaderSize - 1); }, "not a clip file"},
    {"Signature", [](dynamic_array<uint8_t>& b) { b[0] = 'X'; }, "not a clip file"},
    {"Version", [](dynamic_array<uint8_t>& b) { PutU32(b, 4, 2); }, "unsupported clip version 2"},
    {"ZeroWidth", [](dynamic_array<uint8_t>& b) { PutU32(b, 8, 0); }, "bad frame size"},
    {"HugeFrame", [](dynamic_array<uint8_t>& b) { PutU32(b, 8, 4096), PutU32(b, 12, 4096); }, "bad frame size"},
    {"HugeSide", [](dynamic_array<uint8_t>& b) { PutU32(b, 8, 5000), PutU32(b, 12, 1); }, "bad frame size"},
    {"ZeroRate", [](dynamic_array<uint8_t>& b) { PutU32(b, 16, 0); }, "bad frame rate"},
    {"ZeroRateDivisor", [](dynamic_array<uint8_t>& b) { PutU32(b, 20, 0); }, "bad frame rate"},
    {"ZeroFrames", [](dynamic_array<uint8_t>& b) { PutU32(b, 24, 0); }, "bad frame count"},
    {"TooManyFrames", [](dynamic_array<uint8_t>& b) { PutU32(b, 24, 1000); }, "frame table lies outside"},
    {"TableBeyondEnd", [](dynamic_array<uint8_t>& b) { PutU32(b, 32, uint32_t(b.size())); }, "frame table lies outside"},
    {"TableOffsetHigh", [](dynamic_array<uint8_t>& b) { PutU32(b, 36, 1); }, "frame table lies outside"},
    {"FrameBeyondEnd", [](dynamic_array<uint8_t>& b) { PutU32(b, kTableAt + 16, uint32_t(b.size())); },
     "frame 1 lies outside"},
    {"FrameSizeBeyondEnd", [](dynamic_array<uint8_t>& b) { PutU32(b, kTableAt + 16 + 8, 0xFFFFFFF0u); },
     "frame 1 lies outside"},
    {"FrameInHeader", [](dynamic_array<uint8_t>& b) { PutU32(b, kTableAt, 0); }, "frame 0 lies outside"},
    {"Truncated", [](dynamic_array<uint8_t>& b) { b.resize_uninitialized(b.size() - 3); }, "frame 3 lies outside"},
    {"FirstNotKey", [](dynamic_array<uint8_t>& b) { PutU32(b, kTableAt + 12, 0); }, "first frame is not a key frame"},
};

class ClipDamage : public testing::TestWithParam<DamageCase>
{
};

TEST_P(ClipDamage, IsRefusedWithItsReason)
{
    // The clip is built anew for each case, so one case's damage cannot reach another.
    dynamic_array<uint8_t> bytes = MakeClip(16, 8, 15, 2, PatternFrames(16, 8, 4));
    GetParam().damage(bytes);
    ClipReader reader;
    EngineString error;
    EXPECT_FALSE(reader.Open(std::move(bytes), error));
    // A refused file must not leave the reader half open.
    EXPECT_FALSE(reader.IsOpen());
    EXPECT_NE(std::string(error.c_str()).find(GetParam().expected), std::string::npos) << error.c_str();
}

INSTANTIATE_TEST_SUITE_P(Clips, ClipDamage, testing::ValuesIn(kDamages),
                         [](const testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

// A frame entry claiming far less data than any deflate stream of a whole
// frame needs is refused, so a tiny file cannot make the reader size a
// large frame buffer.
TEST(ClipDamage, FrameTooSmallForItsPictureIsRefused)
{
    // The picture is 4 MiB of zeros. Deflate shrinks data by at most about 1032 to 1, so even this
    // picture needs roughly 4 KB and a claim of 3 bytes cannot be true.
    dynamic_array<uint8_t> bytes = MakeClip(1024, 1024, 15, 1, {FramePixels(1024 * 1024 * 4, 0)});
    // Read before the entry is overwritten, so the last check can show that 3 really understates
    // the stored size.
    const uint32_t size = ReadClipU32(bytes.data() + kTableAt + 8);
    PutU32(bytes, kTableAt + 8, 3);
    ClipReader reader;
    EngineString error;
    EXPECT_FALSE(reader.Open(std::move(bytes), error));
    EXPECT_NE(std::string(error.c_str()).find("too small"), std::string::npos) << error.c_str();
    EXPECT_GT(size, 3u) << "the real frame is larger than the claim";
}

TEST(ClipDecode, DamagedFrameKeepsThePictureBeforeItUntilTheNextKeyFrame)
{
    // Six frames with an interval of 3 give key frames 0 and 3; frames 1 and 2 both depend on
    // frame 0.
    const std::vector<FramePixels> frames = PatternFrames(16, 8, 6);
    dynamic_array<uint8_t> bytes = MakeClip(16, 8, 15, 3, frames);
    // Frame 1 (a difference frame) is overwritten with bytes that are no zlib stream.
    const uint64_t at = ReadClipU64(bytes.data() + kTableAt + 16);
    const uint32_t size = ReadClipU32(bytes.data() + kTableAt + 16 + 8);
    // The table entry stays intact and just the data it points at changes, so Open still succeeds
    // and the damage comes to light in DecodeFrame.
    std::memset(bytes.data() + at, 0xA5, size);
    ClipReader reader;
    EngineString error;
    ASSERT_TRUE(reader.Open(Copy(bytes), error)) << error.c_str();
    ASSERT_TRUE(reader.DecodeFrame(0, error));

    // Frame 2 is itself undamaged but needs frame 1 first, so both requests fail with an error
    // that names frame 1.
    for (uint32_t index : {1u, 2u})
    {
        EXPECT_FALSE(reader.DecodeFrame(index, error)) << index;
        EXPECT_NE(std::string(error.c_str()).find("frame 1 is damaged"), std::string::npos) << error.c_str();
        EXPECT_TRUE(SameFrame(reader, frames[0])) << "the picture stays at frame 0";
        EXPECT_EQ(reader.GetDecodedIndex(), 0);
    }
    // Frame 4 is built from key frame 3, so the damaged frame 1 is not needed on the way.
    ASSERT_TRUE(reader.DecodeFrame(4, error)) << error.c_str();
    EXPECT_TRUE(SameFrame(reader, frames[4]));
    // Valid indices run from 0 to 5. A refused index leaves the current picture alone, just as a
    // damaged frame does.
    EXPECT_FALSE(reader.DecodeFrame(6, error)) << "past the end";
    EXPECT_TRUE(SameFrame(reader, frames[4]));
}

TEST(ClipPattern, CounterReadsBackTheFrameNumber)
{
    constexpr uint32_t kWidth = 48, kHeight = 16;
    FramePixels pixels(kWidth * kHeight * 4);
    // 1365 is 010101010101 in binary and 4095 sets all twelve bits, so swapped, stuck or dropped
    // counter bits are noticed.
    for (uint32_t frame : {0u, 1u, 2u, 29u, 1365u, 4095u})
    {
        DrawTestPatternFrame(frame, kWidth, kHeight, pixels.data());
        EXPECT_EQ(ReadTestPatternCounter(pixels.data(), kWidth, kHeight), int32_t(frame));
    }
    // The bars move: consecutive frames differ below the counter band.
    FramePixels next(pixels.size());
    // 4096 + 4095 modulo 4096 is 4095, the number that the last loop pass left in pixels. Both
    // pictures carry the same counter, so a difference has to come from the bars.
    DrawTestPatternFrame(4096 + 4095, kWidth, kHeight, next.data());
    EXPECT_EQ(ReadTestPatternCounter(next.data(), kWidth, kHeight), 4095) << "the counter wraps at 12 bits";
    // Skips the top 8 of the 16 rows, 48 * 4 * 8 = 1536 bytes, and compares the 8 rows below.
    EXPECT_NE(std::memcmp(pixels.data() + kWidth * 4 * 8, next.data() + kWidth * 4 * 8, kWidth * 4 * 8), 0);
    // A grey picture is not a pattern frame.
    FramePixels grey(pixels.size(), 128);
    // -1 lies outside the counter's range of 0 to 4095, so it cannot be taken for a frame number.
    EXPECT_EQ(ReadTestPatternCounter(grey.data(), kWidth, kHeight), -1);
}
} // namespace
} // namespace Nuvra::Video

/*
 * Checks conversion between pixel formats, half-float coding, scaling, clearing and flipping. For
 * integer formats a small table and ReferenceConvert predict each pixel independently of the code
 * under test; the other tests use numbers worked out by hand or a second route to the same result.
 * The mode given to BlitPixels runs through most of them: 0 converts the common area without
 * scaling, 1 takes the nearest pixel and 2 interpolates. Refused operations are checked by their
 * log message and an untouched destination.
 */
#include "Runtime/Textures/BlitPixels.h"
#include "Runtime/Textures/HalfFloat.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace Nuvra
{
namespace
{
// Copies the text in logging order, so comparing with a one-element vector also proves that
// nothing else was logged.
std::vector<std::string> Messages(const LogCapture& log)
{
    std::vector<std::string> out;
    for (const LogCapture::Entry& entry : log.Entries())
        out.push_back(entry.m_Message);
    return out;
}

// The pixel layouts written out independently of the product: bytes per
// pixel and (bits, shift) of A, R, G, B in the little-endian pixel word.
struct ReferenceFormat
{
    TextureFormat format;
    int bpp;
    // When set, the single byte is brightness and the bits and shift arrays are not used.
    bool luminance;
    // 0 bits means that the format lacks the channel; its shift is then meaningless.
    int bits[4];
    int shift[4];
};

// Shifts count from the low end of the word, and the first byte in memory is the lowest. ARGB32
// therefore has alpha at shift 0 and blue at 24, while RGB565 keeps red in the top five bits at
// shift 11.
const ReferenceFormat kReferenceFormats[] = {
    {kTexFormatLuminance8, 1, true, {0, 0, 0, 0}, {0, 0, 0, 0}},
    {kTexFormatAlpha8, 1, false, {8, 0, 0, 0}, {0, 0, 0, 0}},
    {kTexFormatRGB565, 2, false, {0, 5, 6, 5}, {0, 11, 5, 0}},
    {kTexFormatRGB24, 3, false, {0, 8, 8, 8}, {0, 0, 8, 16}},
    {kTexFormatARGB4444, 2, false, {4, 4, 4, 4}, {12, 8, 4, 0}},
    {kTexFormatARGB32, 4, false, {8, 8, 8, 8}, {0, 8, 16, 24}},
    {kTexFormatBGR24, 3, false, {0, 8, 8, 8}, {0, 16, 8, 0}},
    {kTexFormatABGR32, 4, false, {8, 8, 8, 8}, {0, 24, 16, 8}},
    {kTexFormatRGBA4444, 2, false, {4, 4, 4, 4}, {0, 12, 8, 4}},
    {kTexFormatBGRA32, 4, false, {8, 8, 8, 8}, {24, 16, 8, 0}},
    {kTexFormatRGBA32, 4, false, {8, 8, 8, 8}, {24, 0, 8, 16}},
};

// Example with 5 bits: 16 is first shifted left by 3 to give 128, then right by 2 to give 4, so
// the result is 132. The largest value, 31, reaches 255. The bit count must be above 0, or the
// loop would not end; ReferenceConvert skips missing channels for that reason.
uint32_t ReferenceWiden(uint32_t v, int bits)
{
    // Replicate the top bits into the new low bits.
    uint32_t out = 0;
    int filled = 0;
    while (filled < 8)
    {
        const int shift = 8 - filled - bits;
        out |= shift >= 0 ? v << shift : v >> -shift;
        filled += bits;
    }
    return out & 0xFF;
}

// One pixel through the conversion rules: widen every channel to 8 bits
// (missing alpha opaque, missing colour 0), then keep the top bits.
void ReferenceConvert(const ReferenceFormat& s, const ReferenceFormat& d, const uint8_t* in, uint8_t* out)
{
    // Building the word byte by byte gives the little-endian value whatever the byte order of the
    // machine.
    uint32_t w = 0;
    for (int i = 0; i < s.bpp; ++i)
        w |= uint32_t(in[i]) << (8 * i);
    // Indexed as A, R, G, B, the same order as the bits and shift arrays.
    uint32_t argb[4];
    if (s.luminance)
        argb[0] = 255, argb[1] = argb[2] = argb[3] = w & 0xFF;
    else
        for (int c = 0; c < 4; ++c)
            argb[c] = s.bits[c] ? ReferenceWiden((w >> s.shift[c]) & ((1u << s.bits[c]) - 1), s.bits[c])
                                : (c == 0 ? 255u : 0u);
    // For luminance each weighted channel is cut to an integer before the sum, so up to three
    // fractions are lost. Adding first and rounding once would give other values.
    uint32_t o = 0;
    if (d.luminance)
        o = uint32_t(int(float(argb[1]) * 0.299f)) + uint32_t(int(float(argb[2]) * 0.587f)) +
            uint32_t(int(float(argb[3]) * 0.114f));
    else
        for (int c = 0; c < 4; ++c)
            if (d.bits[c])
                o |= (argb[c] >> (8 - d.bits[c])) << d.shift[c];
    for (int i = 0; i < d.bpp; ++i)
        out[i] = uint8_t(o >> (8 * i));
}

TEST(PixelConversion, EveryIntegerPairMatchesThePerPixelRules)
{
    // An odd width leaves a remainder for any loop that handles several pixels at a time, and
    // three rows check the step from row to row.
    constexpr int kWidth = 37, kHeight = 3;
    for (const ReferenceFormat& s : kReferenceFormats)
        for (const ReferenceFormat& d : kReferenceFormats)
        {
            OwnedImage source(kWidth, kHeight, s.format);
            OwnedImage destination(kWidth, kHeight, d.format);
            // ABGR32 and Luminance8 are not image formats; view raw buffers instead.
            std::vector<uint8_t> srcBytes(kWidth * kHeight * s.bpp + 16),
                dstBytes(kWidth * kHeight * d.bpp + 16);
            // The seed depends on both formats, so each pair sees its own data and a failure can
            // be repeated.
            uint32_t seed = 12345u + s.format * 31u + d.format;
            for (uint8_t& b : srcBytes)
                b = uint8_t((seed = seed * 1103515245u + 12345u) >> 16);
            // Deriving gives access to the fields, so the record can carry a format that an image
            // would not accept. The vectors keep ownership of the bytes.
            struct View : ImageRef
            {
                View(int w, int h, int rb, TextureFormat f, uint8_t* p)
                {
                    m_Width = w, m_Height = h, m_RowBytes = rb, m_Format = f, m_Image = p;
                }
            };
            View src(kWidth, kHeight, kWidth * s.bpp, s.format, srcBytes.data());
            View dst(kWidth, kHeight, kWidth * d.bpp, d.format, dstBytes.data());
            BlitPixels(src, dst, 0);
            for (int i = 0; i < kWidth * kHeight; ++i)
            {
                // Four bytes are enough for the widest format in the table.
                uint8_t expected[4] = {};
                if (s.format == d.format) // the same format is a byte copy
                    std::memcpy(expected, &srcBytes[i * s.bpp], s.bpp);
                else
                    ReferenceConvert(s, d, &srcBytes[i * s.bpp], expected);
                ASSERT_EQ(0, std::memcmp(expected, &dstBytes[i * d.bpp], d.bpp))
                    << "source " << s.format << " destination " << d.format << " pixel " << i;
            }
        }
}

TEST(PixelConversion, NamedValues)
{
    struct Case
    {
        TextureFormat from;
        std::vector<uint8_t> in;
        TextureFormat to;
        std::vector<uint8_t> out;
    };
    // The ARGB4444 bytes C4 F8 form the word 0xF8C4, so A is F, R is 8, G is C and B is 4, each
    // doubled into a byte. RGB24 has no alpha, so an Alpha8 target gets 255.
    const Case cases[] = {
        {kTexFormatRGB565, {0xFF, 0xFF}, kTexFormatRGB24, {255, 255, 255}},
        {kTexFormatARGB4444, {0xC4, 0xF8}, kTexFormatARGB32, {0xFF, 0x88, 0xCC, 0x44}},
        {kTexFormatRGB24, {255, 255, 255}, kTexFormatAlpha8, {255}},
        {kTexFormatARGB32, {0x80, 255, 255, 255}, kTexFormatRGBA32, {255, 255, 255, 0x80}},
        {kTexFormatARGB32, {1, 2, 3, 4}, kTexFormatBGRA32, {4, 3, 2, 1}},
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> in = c.in, out(c.out.size() + 4, 0xEE);
        // Spare input bytes leave room for a kernel that loads a whole word for a short pixel. The
        // output has spare bytes too, which are cut off before the comparison.
        in.resize(in.size() + 16);
        BlitPixels(ImageRef(1, 1, 16, c.from, in.data()), ImageRef(1, 1, 16, c.to, out.data()), 0);
        out.resize(c.out.size());
        EXPECT_EQ(out, c.out) << c.from << " to " << c.to;
    }
}

TEST(PixelConversion, LuminanceTargetOfWhiteIs254AndLuminanceSourceIsOpaqueGrey)
{
    uint8_t white[3] = {255, 255, 255};
    uint8_t lum = 0;
    // The kernel is called directly because Luminance8 is not an image format. White gives 76 +
    // 149 + 29 = 254, each part being cut off: 76.2, 149.7 and 29.1.
    GetBlitKernel(kTexFormatRGB24, kTexFormatLuminance8, 0).convert(PixelSpan{&lum, white, 1});
    EXPECT_EQ(lum, 254);
    uint8_t grey = 128, argb[4] = {};
    GetBlitKernel(kTexFormatLuminance8, kTexFormatARGB32, 0).convert(PixelSpan{argb, &grey, 1});
    EXPECT_EQ(std::vector<uint8_t>(argb, argb + 4), (std::vector<uint8_t>{255, 128, 128, 128}));
}

TEST(PixelConversion, ModeZeroBetweenSizesCopiesOnlyTheCommonArea)
{
    // The common area is 2x2 within a 3x3 target of 36 bytes, so column 2 and row 2 must keep
    // their fill.
    OwnedImage source(2, 2, kTexFormatRGB24);
    std::memset(source.GetImageData(), 0x11, 12);
    OwnedImage destination(3, 3, kTexFormatARGB32);
    std::memset(destination.GetImageData(), 0x77, 36);
    BlitPixels(source, destination, 0);
    EXPECT_EQ(destination.GetRowPtr(0)[0], 255);  // alpha filled
    EXPECT_EQ(destination.GetRowPtr(1)[7], 0x11); // blue of pixel (1, 1)
    EXPECT_EQ(destination.GetRowPtr(0)[8], 0x77); // column 2 untouched
    EXPECT_EQ(destination.GetRowPtr(2)[0], 0x77); // row 2 untouched
}

TEST(PixelConversion, RFloatToRGBAFloatAndARGB32)
{
    const float values[3] = {0.5f, -3.0f, 7.0f};
    OwnedImage source(3, 1, kTexFormatRFloat);
    std::memcpy(source.GetImageData(), values, sizeof(values));
    OwnedImage floats(3, 1, kTexFormatRGBAFloat);
    BlitPixels(source, floats, 0);
    const float* f = reinterpret_cast<const float*>(floats.GetImageData());
    // Channels that RFloat lacks become 1.0, colour as well as alpha. Integer formats differ here,
    // as their missing colours become 0.
    EXPECT_EQ(std::vector<float>(f, f + 4), (std::vector<float>{0.5f, 1.0f, 1.0f, 1.0f}));
    // A float target keeps values outside 0 to 1 unchanged.
    EXPECT_EQ(f[4], -3.0f);
    EXPECT_EQ(f[8], 7.0f);

    OwnedImage bytes(3, 1, kTexFormatARGB32);
    BlitPixels(source, bytes, 0);
    const uint8_t* b = bytes.GetImageData();
    // A byte target clamps: 0.5 gives 128, -3 gives 0 and 7 gives 255. The red value is the second
    // byte of each pixel, after alpha.
    EXPECT_EQ(std::vector<uint8_t>(b, b + 12),
              (std::vector<uint8_t>{255, 128, 255, 255, 255, 0, 255, 255, 255, 255, 255, 255}));
}

TEST(PixelConversion, FloatToHalf)
{
    struct Case
    {
        float value;
        uint16_t half;
    };
    // 65504 is the largest finite half. 65520 lies midway to the next step, 65536, and rounds to
    // infinity. The smallest subnormal is 2^-24, so 2^-26 is under half of it and becomes 0. Zero
    // loses its sign, but -2 and negative infinity keep theirs.
    const Case cases[] = {
        {-0.0f, 0x0000},
        {65520.0f, 0x7C00},
        {1.0f, 0x3C00},
        {65504.0f, 0x7BFF},
        {-2.0f, 0xC000},
        {std::ldexp(1.0f, -24), 0x0001},
        {std::ldexp(1.0f, -26), 0x0000},
        {1e10f, 0x7C00},
        {-std::numeric_limits<float>::infinity(), 0xFC00},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FloatToHalf(c.value), c.half) << c.value;
    // A NaN has all exponent bits set and a mantissa other than 0; with mantissa 0 it would be
    // infinity. The exact mantissa is left open.
    const uint16_t nan = FloatToHalf(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(nan & 0x7C00, 0x7C00);
    EXPECT_NE(nan & 0x03FF, 0);
    // Every half that is not a NaN survives the round trip through float
    // (except -0, whose sign is dropped).
    for (uint32_t h = 0; h < 0x10000; ++h)
    {
        if ((h & 0x7C00) == 0x7C00 && (h & 0x3FF) != 0)
            continue;
        ASSERT_EQ(FloatToHalf(HalfToFloat(uint16_t(h))), h == 0x8000 ? 0 : h) << h;
    }
}

// Lets tests compare exact bits, because -0.0f == 0.0f is true and would hide a lost sign.
uint32_t BitsOf(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

TEST(HalfFloat, TableAndExactConversion)
{
    const struct
    {
        uint16_t half;
        float value;
    } decoded[] = {{0x3C00, 1.0f},
                   {0x0001, std::ldexp(1.0f, -24)},
                   {0xFC00, -std::numeric_limits<float>::infinity()},
                   {0x8000, -0.0f}};
    for (const auto& c : decoded)
    {
        EXPECT_EQ(BitsOf(HalfToFloat(c.half)), BitsOf(c.value)) << std::hex << c.half;
    }

    // The exact conversion differs from FloatToHalf on zero: it keeps the sign and turns -0.0 into
    // 0x8000.
    const struct
    {
        float value;
        uint16_t half;
    } encoded[] = {
        {65504.0f, 0x7BFF},
        {65520.0f, 0x7C00}, // rounding overflows into infinity
        {std::ldexp(1.0f, -24), 0x0001},
        {std::ldexp(1.0f, -25), 0x0001}, // half of the smallest subnormal rounds up
        {-std::ldexp(1.0f, -26), 0x8000},
        {-0.0f, 0x8000},
    };
    for (const auto& c : encoded)
        EXPECT_EQ(FloatBitsToHalf(BitsOf(c.value)), c.half) << c.value;

    // The fast conversion takes 1.0 from the exponent table; 65504's
    // exponent has no entry and goes through the exact conversion.
    const uint16_t* table = GetFloatExponentTable();
    // The index is the sign and exponent, the top nine bits of the float: 127 for 1.0 and 142 for
    // 65504. An entry of 0 marks the exponents that the table cannot serve.
    EXPECT_EQ(table[BitsOf(1.0f) >> 23], 0x3C00);
    EXPECT_EQ(FloatToHalf(1.0f), 0x3C00);
    EXPECT_EQ(table[BitsOf(65504.0f) >> 23], 0);
    EXPECT_EQ(FloatToHalf(65504.0f), 0x7BFF);
    // A tiny negative number keeps its sign when it rounds to zero, unlike -0.0 itself, which
    // FloatToHalf turns into 0x0000.
    EXPECT_EQ(FloatToHalf(-std::ldexp(1.0f, -26)), 0x8000);
}

TEST(ConvertPixelRowTest, TheScratchRowIsReusedAndGrownOnlyForLongerRows)
{
    // RHalf to RGBAFloat through an ARGB32 scratch row.
    PixelConverter converter(GetFloatConversionKernel(kTexFormatRHalf, kTexFormatARGB32),
                             GetFloatConversionKernel(kTexFormatARGB32, kTexFormatRGBAFloat), 4);
    std::vector<uint16_t> source(200, FloatToHalf(0.5f));
    std::vector<float> destination(200 * 4, -1.0f);
    ConvertPixelRow(converter, PixelSpan{destination.data(), source.data(), 100});
    // The capacity is counted in pixels and matches the longest row so far.
    EXPECT_EQ(converter.GetScratchCapacity(), 100u);
    const uint8_t* scratch = converter.GetScratchRow();
    // A shorter row must neither shrink nor move the scratch memory, so the address is compared as
    // well as the capacity.
    ConvertPixelRow(converter, PixelSpan{destination.data(), source.data(), 50});
    EXPECT_EQ(converter.GetScratchCapacity(), 100u);
    EXPECT_EQ(converter.GetScratchRow(), scratch);
    ConvertPixelRow(converter, PixelSpan{destination.data(), source.data(), 200});
    EXPECT_EQ(converter.GetScratchCapacity(), 200u);
    // 0.5 went through a byte: 128 / 255.
    EXPECT_EQ(destination[199 * 4], 128.0f / 255.0f);
    // Entry 199 is the last pixel, so the grown scratch row was used to its end. RHalf has no
    // alpha, and the target's becomes 1.0.
    EXPECT_EQ(destination[199 * 4 + 3], 1.0f);
}

TEST(FloatBlit, RFloatToARGB32AndBilinearResamples)
{
    OwnedImage source(2, 1, kTexFormatRFloat);
    const float values[2] = {0.25f, 1.5f};
    std::memcpy(source.GetImageData(), values, sizeof(values));
    OwnedImage bytes(2, 1, kTexFormatARGB32);
    BlitPixels(source, bytes, 0);
    // 0.25 * 255 = 63.75 rounds to 64 and 1.5 is clamped to 255. The channels missing from the
    // source are filled with 255.
    EXPECT_EQ(std::vector<uint8_t>(bytes.GetImageData(), bytes.GetImageData() + 8),
              (std::vector<uint8_t>{255, 64, 255, 255, 255, 255, 255, 255}));

    // Enlarging lines up the end pixels: from 2 to 3 the step is (2 - 1) / (3 - 1) = 0.5.
    // Shrinking samples at the centre of each target pixel: from 4 to 2 these are 0.5 and 2.5,
    // where 4 and 8 average to 6. From 4 to 1 the only sample is at 1.5, midway between 2 and 4.
    const struct
    {
        std::vector<float> from;
        std::vector<float> to;
    } cases[] = {
        {{1.0f, 3.0f}, {1.0f, 2.0f, 3.0f}},        // the end values and their mean
        {{0.0f, 2.0f, 4.0f, 8.0f}, {1.0f, 6.0f}},  // pairs averaged at x = 0.5 and 2.5
        {{0.0f, 2.0f, 4.0f, 8.0f}, {3.0f}},        // x = 1.5
        {{5.0f}, {5.0f}},                          // step 0
    };
    for (const auto& c : cases)
    {
        OwnedImage from(static_cast<int32_t>(c.from.size()), 1, kTexFormatRFloat);
        std::memcpy(from.GetImageData(), c.from.data(), c.from.size() * sizeof(float));
        OwnedImage to(static_cast<int32_t>(c.to.size()), 1, kTexFormatRFloat);
        BlitPixels(from, to, 2);
        const float* out = reinterpret_cast<const float*>(to.GetImageData());
        EXPECT_EQ(std::vector<float>(out, out + c.to.size()), c.to) << c.from.size() << " to " << c.to.size();
    }
}

TEST(PixelScaling, BilinearTwoToThreeAndNearestFourToTwo)
{
    // Enlarging bytes follows the same rule as floats: both ends are kept and the middle is their
    // mean, 100.
    OwnedImage two(2, 1, kTexFormatAlpha8);
    two.GetImageData()[0] = 0;
    two.GetImageData()[1] = 200;
    OwnedImage three(3, 1, kTexFormatAlpha8);
    BlitPixels(two, three, 2);
    EXPECT_EQ(std::vector<uint8_t>(three.GetImageData(), three.GetImageData() + 3),
              (std::vector<uint8_t>{0, 100, 200}));

    OwnedImage four(4, 1, kTexFormatRGB565);
    // The words only serve as labels for the source pixels. Halving takes the second of each pair,
    // pixels 1 and 3, and not 0 and 2, and equal formats pass through without conversion.
    const uint16_t words[4] = {10, 11, 12, 13};
    std::memcpy(four.GetImageData(), words, 8);
    OwnedImage half(2, 1, kTexFormatRGB565);
    BlitPixels(four, half, 1);
    const uint16_t* out = reinterpret_cast<const uint16_t*>(half.GetImageData());
    EXPECT_EQ(out[0], 11);
    EXPECT_EQ(out[1], 13);
}

// Scaling with conversion runs the kernel in ARGB32 over cached converted
// rows; the result must equal converting first and scaling afterwards.
TEST(PixelScaling, ConvertingRowCacheMatchesConvertThenScale)
{
    // The sizes enlarge both sides, shrink both sides, and keep the width while stretching the
    // height. In the enlarging cases several target rows need the same source rows, so cached ones
    // are used again.
    for (int mode : {1, 2})
        for (auto [w, h, dw, dh] : {std::array<int, 4>{7, 5, 19, 13}, {19, 13, 7, 5}, {8, 9, 8, 20}})
        {
            OwnedImage source(w, h, kTexFormatRGB565);
            uint32_t seed = 7;
            for (int i = 0; i < w * h * 2; ++i)
                source.GetImageData()[i] = uint8_t((seed = seed * 1664525u + 1013904223u) >> 24);
            OwnedImage direct(dw, dh, kTexFormatARGB32);
            BlitPixels(source, direct, mode);

            // Mode 0 at equal size only converts, so the scaling step that follows works from
            // ARGB32 to ARGB32.
            OwnedImage converted(w, h, kTexFormatARGB32);
            BlitPixels(source, converted, 0);
            OwnedImage reference(dw, dh, kTexFormatARGB32);
            BlitPixels(converted, reference, mode);
            EXPECT_EQ(0, std::memcmp(direct.GetImageData(), reference.GetImageData(), size_t(dw) * dh * 4))
                << "mode " << mode << " " << w << "x" << h << " to " << dw << "x" << dh;
        }
}

TEST(PixelScaling, FloatBilinearBetweenDifferentFormatsLeavesDestination)
{
    OwnedImage source(2, 2, kTexFormatRFloat);
    std::memset(source.GetImageData(), 0, 16);
    OwnedImage destination(4, 4, kTexFormatRGBAHalf);
    // 4 x 4 pixels of 8 bytes are 128 bytes, and all must keep this value after the refusal.
    std::memset(destination.GetImageData(), 0x5A, 4 * 4 * 8);
    LogCapture log;
    BlitPixels(source, destination, 2);
    EXPECT_EQ(Messages(log),
              std::vector<std::string>{
                  "Bilinear floating-point blitter is not supported for different pixel formats"});
    for (int i = 0; i < 4 * 4 * 8; ++i)
        ASSERT_EQ(destination.GetImageData()[i], 0x5A);
}

TEST(PixelScaling, HalfBilinearInterpolatesInFloat)
{
    OwnedImage source(2, 1, kTexFormatRHalf);
    // Averaging the raw codes would be wrong: half of 0x3C00 is 0x1E00, which stands for about
    // 0.006 and not 0.5. The values have to be decoded, mixed and encoded again.
    const uint16_t halves[2] = {FloatToHalf(0.0f), FloatToHalf(1.0f)};
    std::memcpy(source.GetImageData(), halves, 4);
    OwnedImage destination(3, 1, kTexFormatRHalf);
    BlitPixels(source, destination, 2);
    const uint16_t* out = reinterpret_cast<const uint16_t*>(destination.GetImageData());
    EXPECT_EQ(HalfToFloat(out[0]), 0.0f);
    EXPECT_EQ(HalfToFloat(out[1]), 0.5f);
    EXPECT_EQ(HalfToFloat(out[2]), 1.0f);
}

TEST(ClearPixelsTest, Cases)
{
    struct Case
    {
        TextureFormat format;
        std::vector<uint8_t> pixel;
        ColorRGBA32 color;
        // Bit 1 clears the colour channels and bit 2 the alpha, so 3 clears both.
        int flags;
        std::vector<uint8_t> expected;
    };
    // The first two cases ask for a channel that the format lacks, so the pixel stays as it was.
    // Full red and blue in RGB565 make 0xF81F, stored low byte first. For ARGB4444 only the top
    // four bits of each channel remain: F, F, 8 and 1 form 0xFF81.
    const Case cases[] = {
        {kTexFormatAlpha8, {0x42}, ColorRGBA32(1, 2, 3, 4), 1, {0x42}},
        {kTexFormatRGB24, {1, 2, 3}, ColorRGBA32(9, 9, 9, 9), 2, {1, 2, 3}},
        {kTexFormatRGB565, {0, 0}, ColorRGBA32(255, 0, 255, 0), 1, {0x1F, 0xF8}},
        {kTexFormatARGB32, {1, 2, 3, 4}, ColorRGBA32(10, 20, 30, 40), 2, {40, 2, 3, 4}},
        {kTexFormatARGB4444, {0x00, 0x00}, ColorRGBA32(0xF0, 0x80, 0x10, 0xFF), 3, {0x81, 0xFF}},
    };
    for (const Case& c : cases)
    {
        OwnedImage image(1, 1, c.format);
        std::memcpy(image.GetImageData(), c.pixel.data(), c.pixel.size());
        ClearPixels(image, c.color, c.flags);
        EXPECT_EQ(std::vector<uint8_t>(image.GetImageData(), image.GetImageData() + c.expected.size()),
                  c.expected)
            << "format " << c.format;
    }
}

TEST(ClearPixelsTest, FloatImagesAreRefused)
{
    OwnedImage image(2, 2, kTexFormatRGBAFloat);
    // Four pixels of 16 bytes, all of which must remain after the refused clear.
    std::memset(image.GetImageData(), 0x3C, 64);
    LogCapture log;
    ClearPixels(image, ColorRGBA32(0, 0, 0, 0), 3);
    EXPECT_EQ(Messages(log), std::vector<std::string>{"Clearing float images not supported in player"});
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(image.GetImageData()[i], 0x3C);
}

TEST(FlipPixels, MirrorsRowsAndKeepsASingleRow)
{
    OwnedImage image(2, 3, kTexFormatRGB24);
    for (int i = 0; i < 18; ++i)
        image.GetImageData()[i] = uint8_t(i);
    FlipPixelsVertical(image);
    // Rows are 6 bytes long, so the last one starts at 12. The middle row stays in place, and row
    // 2 now ends with 5, which shows that the bytes within a row are not reversed.
    EXPECT_EQ(image.GetRowPtr(0)[0], 12);
    EXPECT_EQ(image.GetRowPtr(1)[0], 6);
    EXPECT_EQ(image.GetRowPtr(2)[5], 5);

    // With one row there is nothing to swap, and the content must stay the same.
    OwnedImage row(3, 1, kTexFormatAlpha8);
    std::memcpy(row.GetImageData(), "abc", 3);
    FlipPixelsVertical(row);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(row.GetImageData()), 3), "abc");
}

// Format 21 has 2-byte pixels but answers RGBA32's layout: nothing may touch
// a byte outside its image.
TEST(PixelFormat21, NeverTouchesBytesOutsideTheImage)
{
    constexpr int kGuard = 64;
    // The image takes 4 * 3 * 2 = 24 bytes between two guards. Its last row starts at byte 16;
    // writing four bytes per pixel there would end at 32, 8 bytes into the rear guard.
    std::vector<uint8_t> buffer(kGuard + 4 * 3 * 2 + kGuard, 0xAB);
    uint8_t* pixels = buffer.data() + kGuard;
    ImageRef image(4, 3, 8, kTexFormatYUY2, pixels);
    ASSERT_TRUE(image.HasPixels());
    OwnedImage other(5, 4, kTexFormatRGBA32);
    std::memset(other.GetImageData(), 0x11, 80);
    ClearPixels(image, ColorRGBA32(1, 2, 3, 4), 3);
    FlipPixelsVertical(image);
    // Each mode runs with the image as target and as source, and then between two views of the
    // same format. The last pair shares its memory and differs in size, so it also goes through
    // scaling. The resulting pixel values are not checked.
    for (int mode : {0, 1, 2})
    {
        BlitPixels(other, image, mode);
        BlitPixels(image, other, mode);
        BlitPixels(ImageRef(2, 2, 4, kTexFormatYUY2, pixels), image, mode);
    }
    for (int i = 0; i < kGuard; ++i)
    {
        ASSERT_EQ(buffer[i], 0xAB) << i;
        // Counts back from the end of the buffer, so one loop covers both guards.
        ASSERT_EQ(buffer[buffer.size() - 1 - i], 0xAB) << i;
    }
}
} // namespace
} // namespace Nuvra

/*
 * Covers image size arithmetic, the ImageRef and OwnedImage records, single pixel and block
 * access, format packing, high-quality resampling and mipmap building. Expected values are worked
 * out by hand or produced by a second route, such as a direct stb call or a chain of BlitPixels
 * calls. Refused operations are checked from two sides: Messages collects the logged text, and a
 * prefilled buffer shows that nothing was written.
 */
#include "Runtime/Textures/BlitPixels.h"
#include "Runtime/Textures/Image.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <stb/stb_image_resize.h>

#include <cstring>
#include <vector>

namespace Nuvra
{
namespace
{
// Keeps the order of logging, so one vector comparison checks the wording, the number and the
// sequence of messages.
std::vector<std::string> Messages(const LogCapture& log)
{
    std::vector<std::string> out;
    for (const LogCapture::Entry& entry : log.Entries())
        out.push_back(entry.m_Message);
    return out;
}

// The same seed gives the same bytes, which makes failures repeatable. The seed is taken by value
// and the caller's number does not change.
void FillPattern(OwnedImage& image, uint32_t seed)
{
    const size_t bytes = size_t(image.GetRowBytes()) * image.GetHeight();
    for (size_t i = 0; i < bytes; ++i)
        image.GetImageData()[i] = uint8_t((seed = seed * 1664525u + 1013904223u) >> 24);
}

TEST(ImageSize, Arithmetic)
{
    struct Case
    {
        int32_t w, h;
        TextureFormat format;
        uint32_t size;
    };
    // Block formats round up, so a single pixel in format 10 still takes 8 bytes. Uncompressed
    // ones multiply out: 7 * 3 pixels of 3 bytes are 63. A zero or negative side gives 0 and not a
    // wrapped unsigned number.
    const Case cases[] = {
        {1, 1, 10, 8}, {7, 7, 30, 32}, {5, 5, 49, 16},  {16, 8, 12, 128}, {3, 2, 21, 12},
        {0, 4, 5, 0},  {4, 4, 5, 64},  {20, 4, 31, 40}, {7, 3, 3, 63},    {-1, 4, 5, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CalculateImageSize(c.w, c.h, c.format), c.size)
            << c.w << "x" << c.h << " format " << c.format;

    // The largest side decides: 256 halves down to 1 in 9 levels, and a depth of 33 goes 33, 16,
    // 8, 4, 2, 1, which is 6.
    EXPECT_EQ(CalculateMipMapCount3D(256, 16, 1), 9u);
    EXPECT_EQ(CalculateMipMapCount3D(0, 0, 0), 0u);
    EXPECT_EQ(CalculateMipMapCount3D(1, 1, 33), 6u);
    // 4x2 RGBA32: levels 32 + 8 + 4 bytes.
    EXPECT_EQ(CalculateMipMapOffset(4, 2, kTexFormatRGBA32, 2), 40u);
    // The whole chain is the offset of the last level plus its own size, 40 + 4.
    EXPECT_EQ(CalculateImageMipMapSize(4, 2, kTexFormatRGBA32), 44u);
    EXPECT_EQ(CalculateMipMapOffset(4, 2, kTexFormatRGBA32, 0), 0u);
}

TEST(ImageRecords, CompressedOrEmptyImagesHaveNoPixels)
{
    uint8_t bytes[64] = {};
    ImageRef compressed(4, 4, 8, kTexFormatDXT1, bytes);
    EXPECT_FALSE(compressed.HasPixels());
    OwnedImage source(4, 4, kTexFormatRGBA32);
    FillPattern(source, 1);
    // The destination has no pixels to address, so the blit must return without touching the 64
    // zero bytes behind it.
    BlitImage(source, compressed, 0);
    for (uint8_t b : bytes)
        ASSERT_EQ(b, 0);
    EXPECT_FALSE(ImageRef(0, 4, 0, kTexFormatRGBA32, bytes).HasPixels());
    OwnedImage invalid(4, 4, kTexFormatDXT5);
    EXPECT_FALSE(invalid.HasPixels());
}

TEST(ImageRecords, SubImageIsClippedToTheImage)
{
    OwnedImage image(8, 6, kTexFormatRGB24);
    // The right side is cut at the border, leaving 8 - 5 = 3 columns. The negative y moves to 0
    // but the height stays 4; the two rows above the origin are not subtracted. The data therefore
    // starts at 5 * 3 = 15 bytes.
    const ImageRef sub = image.GetSubImage(5, -2, 10, 4);
    EXPECT_EQ(sub.GetWidth(), 3);
    EXPECT_EQ(sub.GetHeight(), 4);
    EXPECT_EQ(sub.GetImageData(), image.GetImageData() + 15);
    EXPECT_FALSE(image.GetSubImage(9, 0, 2, 2).HasPixels());
}

TEST(ImageRecords, SetImageSizeKeepsALargeEnoughBuffer)
{
    OwnedImage image(8, 8, kTexFormatRGBA32);
    uint8_t* before = image.GetImageData();
    // 4x4 RGBA32 needs 64 bytes and the buffer holds 256, so it is kept. Pointers into it stay
    // valid while the row size shrinks to 16.
    image.SetImageSize(4, 4, kTexFormatRGBA32, false);
    EXPECT_EQ(image.GetImageData(), before);
    EXPECT_EQ(image.GetRowBytes(), 16);
    image.SetImageSize(4, 4, kTexFormatRGB24, true);
    EXPECT_NE(image.GetImageData(), nullptr);
    // A compressed format cannot be held by an image, so the resize leaves it without pixels.
    image.SetImageSize(4, 4, kTexFormatDXT1, true);
    EXPECT_FALSE(image.HasPixels());
}

TEST(ImagePixels, SetImagePixelWrapsOrClamps)
{
    OwnedImage image(4, 2, kTexFormatAlpha8);
    std::memset(image.GetImageData(), 0, 8);
    // Without clamping, coordinates wrap: x = -1 in a width of 4 lands on column 3.
    SetImagePixel(image, -1, 0, false, ColorRGBA(0, 0, 0, 1.0f));
    EXPECT_EQ(image.GetRowPtr(0)[3], 255);
    // With clamping, (-1, 5) becomes (0, 1). An alpha of 0.5 is 127.5 of 255 and rounds up to 128.
    SetImagePixel(image, -1, 5, true, ColorRGBA(0, 0, 0, 0.5f));
    EXPECT_EQ(image.GetRowPtr(1)[0], 128);
}

TEST(ImagePixels, BlockReadsReportTheLastApplicableBound)
{
    OwnedImage image(4, 4, kTexFormatRGBA32);
    std::vector<ColorRGBA> colors(64);
    LogCapture log;
    // Starting at -1 is out of bounds, and so is ending at -1 + 6 = 5. Only the later check is
    // reported.
    EXPECT_FALSE(GetImagePixels(image.GetImageData(), 4, 4, kTexFormatRGBA32, -1, 0, 6, 1, colors.data()));
    // x and y are both negative here; the message names y, the one checked last.
    EXPECT_FALSE(GetImagePixels(image.GetImageData(), 4, 4, kTexFormatRGBA32, -1, -2, 1, 1, colors.data()));
    EXPECT_FALSE(GetImagePixels(image.GetImageData(), 4, 4, kTexFormatRGBA32, 0, 0, 0, 1, colors.data()));
    EXPECT_FALSE(GetImagePixels(image.GetImageData(), 4, 4, kTexFormatDXT1, 0, 0, 1, 1, colors.data()));
    EXPECT_EQ(Messages(log),
              (std::vector<std::string>{
                  "Texture rectangle is out of bounds (-1 + 6 > 4)",
                  "Texture rectangle is out of bounds (-2 < 0)",
                  "Width and height must be positive",
                  "Unsupported texture format - needs to be ARGB32, RGBA32, BGRA32, RGB24, Alpha8, "
                  "RGBAFloat, RGBAHalf or one of supported compressed formats.",
              }));
}

TEST(ImagePixels, BlockWritesCheckInOrderAndWriteNothingOnFailure)
{
    OwnedImage image(4, 4, kTexFormatRGB24);
    std::memset(image.GetImageData(), 7, 48);
    const std::vector<ColorRGBA> colors(16, ColorRGBA(1, 0, 0, 1));
    LogCapture log;
    // This call breaks several rules at once, with no size and no colours, yet only the format is
    // reported because it is tested first.
    SetImagePixels(image.GetImageData(), 4, 4, kTexFormatDXT5, 0, 0, 0, 0, 0, colors.data());
    SetImagePixels(image.GetImageData(), 4, 4, kTexFormatRGB24, 0, 0, 0, 2, 16, colors.data());
    // 4 * 4 needs 16 colours and 15 are offered; the rectangle itself would fit.
    SetImagePixels(image.GetImageData(), 4, 4, kTexFormatRGB24, 0, 0, 4, 4, 15, colors.data());
    // 1 + 4 = 5 passes the right border, although the array is large enough.
    SetImagePixels(image.GetImageData(), 4, 4, kTexFormatRGB24, 1, 0, 4, 1, 16, colors.data());
    SetImagePixels(image.GetImageData(), 4, 4, kTexFormatBGR24, 0, 0, 1, 1, 16, colors.data());
    const char* write =
        "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24, Alpha8 or one of float formats";
    EXPECT_EQ(Messages(log), (std::vector<std::string>{write, "Width and height must be positive",
                                                       "Array size must be at least width*height",
                                                       "Texture rectangle is out of bounds", write}));
    for (int i = 0; i < 48; ++i)
        ASSERT_EQ(image.GetImageData()[i], 7);

    // A valid block that just touches the right border is accepted with exactly 2 * 2 colours.
    // Entry 3 is its last pixel, (3, 2).
    SetImagePixels(image.GetImageData(), 4, 4, kTexFormatRGB24, 2, 1, 2, 2, 4, colors.data());
    std::vector<ColorRGBA32> read(4);
    ASSERT_TRUE(GetImagePixels32(image.GetImageData(), 4, 4, kTexFormatRGB24, 2, 1, 2, 2, read.data()));
    EXPECT_EQ(read[3].GetUInt32(), ColorRGBA32(255, 0, 0, 255).GetUInt32());
}

// RGBA32 blocks are copied a row at a time: each row from its own place, and
// a block outside the image is refused as for any other format.
TEST(ImagePixels, RGBA32BlocksReadRowByRow)
{
    std::vector<uint8_t> pixels(4 * 3 * 4);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint8_t(i);
    std::vector<ColorRGBA32> read(4);
    ASSERT_TRUE(GetImagePixels32(pixels.data(), 4, 3, kTexFormatRGBA32, 1, 1, 2, 2, read.data()));
    // Pixel (1, 1) starts at byte (1 * 4 + 1) * 4 = 20, pixel (2, 2) at 40.
    EXPECT_EQ(read[0].GetUInt32(), ColorRGBA32(20, 21, 22, 23).GetUInt32());
    // Rows are 16 bytes apart in the image but packed in the result. Entry 1 continues the first
    // row, while entry 3 belongs to the second, which starts at byte 36.
    EXPECT_EQ(read[1].GetUInt32(), ColorRGBA32(24, 25, 26, 27).GetUInt32());
    EXPECT_EQ(read[3].GetUInt32(), ColorRGBA32(40, 41, 42, 43).GetUInt32());
    LogCapture log;
    // 3 + 2 = 5 exceeds the width of 4. A plain row copy would run on into the next row.
    EXPECT_FALSE(GetImagePixels32(pixels.data(), 4, 3, kTexFormatRGBA32, 3, 0, 2, 1, read.data()));
    EXPECT_FALSE(Messages(log).empty());
}

TEST(ImagePixels, PackedFormatsReadAndWrite)
{
    uint8_t pixel[2] = {0xC4, 0xF8}; // ARGB4444 0xF8C4
    // Each 4-bit value is repeated to fill a byte: red 8 becomes 0x88 and alpha F becomes 0xFF.
    EXPECT_EQ(UnpackColor32(pixel, kTexFormatARGB4444).GetUInt32(),
              ColorRGBA32(0x88, 0xCC, 0x44, 0xFF).GetUInt32());
    PackColorF(pixel, ColorRGBA(1.0f, 0.5f, 0.0f, 1.0f), kTexFormatRGB565);
    // Green has 6 bits, so 0.5 * 63 = 31.5 rounds to 32. Reading it back gives 32 / 63 and not
    // 0.5, and the missing alpha reads as 1.
    EXPECT_EQ(pixel[0] | pixel[1] << 8, (31 << 11) | (32 << 5));
    const ColorRGBA c = UnpackColorF(pixel, kTexFormatRGB565);
    EXPECT_FLOAT_EQ(c.g, 32.0f / 63.0f);
    EXPECT_EQ(c.a, 1.0f);
}

TEST(ImageBlit, HighQualityEqualsADirectResamplerCall)
{
    OwnedImage source(32, 32, kTexFormatRGBA32);
    FillPattern(source, 3);
    // The width shrinks and the height grows, so one call exercises both filter directions.
    OwnedImage destination(13, 40, kTexFormatRGBA32);
    BlitImage(source, destination, kImageBlitHighQuality);

    std::vector<uint8_t> expected(13 * 40 * 4);
    // These arguments fix the expected settings: rows of 32 * 4 = 128 bytes, four channels with
    // alpha at index 3, clamped edges, Mitchell across and cubic B-spline down. Changing the
    // filters in BlitImage needs the same change here.
    stbir_resize(source.GetImageData(), 32, 32, 128, expected.data(), 13, 40, 13 * 4, STBIR_TYPE_UINT8, 4, 3,
                 0, STBIR_EDGE_CLAMP, STBIR_EDGE_CLAMP, STBIR_FILTER_MITCHELL, STBIR_FILTER_CUBICBSPLINE,
                 STBIR_COLORSPACE_LINEAR, nullptr);
    EXPECT_EQ(0, std::memcmp(expected.data(), destination.GetImageData(), expected.size()));
}

TEST(ImageBlit, HighQualityBetween565ImagesGoesThroughRGB24AndHalfImagesGetNothing)
{
    OwnedImage source(16, 8, kTexFormatRGB565);
    FillPattern(source, 5);
    OwnedImage destination(8, 16, kTexFormatRGB565);
    BlitImage(source, destination, kImageBlitHighQuality);

    // The expected route widens to RGB24, resamples there and packs again. Resampling the packed
    // 16-bit words directly would mix bits of neighbouring channels.
    OwnedImage rgb(16, 8, kTexFormatRGB24);
    BlitPixels(source, rgb, 0);
    OwnedImage resampled(8, 16, kTexFormatRGB24);
    stbir_resize(rgb.GetImageData(), 16, 8, rgb.GetRowBytes(), resampled.GetImageData(), 8, 16, 24,
                 STBIR_TYPE_UINT8, 3, STBIR_ALPHA_CHANNEL_NONE, 0, STBIR_EDGE_CLAMP, STBIR_EDGE_CLAMP,
                 STBIR_FILTER_MITCHELL, STBIR_FILTER_CUBICBSPLINE, STBIR_COLORSPACE_LINEAR, nullptr);
    OwnedImage expected(8, 16, kTexFormatRGB565);
    BlitPixels(resampled, expected, 0);
    EXPECT_EQ(0, std::memcmp(expected.GetImageData(), destination.GetImageData(), 8 * 16 * 2));

    OwnedImage halfSource(4, 4, kTexFormatRHalf);
    FillPattern(halfSource, 9);
    OwnedImage halfDestination(2, 2, kTexFormatRHalf);
    // The fill covers 2 * 2 pixels of 2 bytes. It must survive, because the high-quality path does
    // not write half-float images.
    std::memset(halfDestination.GetImageData(), 0x42, 8);
    BlitImage(halfSource, halfDestination, kImageBlitHighQuality);
    for (int i = 0; i < 8; ++i)
        ASSERT_EQ(halfDestination.GetImageData()[i], 0x42);
}

TEST(ImageBlit, PadImageEdgesRepeatsTheLastColumnAndRow)
{
    OwnedImage image(3, 3, kTexFormatAlpha8);
    const uint8_t content[9] = {1, 2, 0, 3, 4, 0, 0, 0, 0};
    std::memcpy(image.GetImageData(), content, 9);
    // The valid content is the upper left 2x2. Column 2 repeats column 1 and row 2 repeats row 1,
    // so the corner gets 4, copied in both directions.
    PadImageEdges(image, 2, 2);
    EXPECT_EQ(std::vector<uint8_t>(image.GetImageData(), image.GetImageData() + 9),
              (std::vector<uint8_t>{1, 2, 2, 3, 4, 4, 3, 4, 4}));
}

TEST(ImageBlit, CreateMipMapBuildsEachLevelFromThePrevious)
{
    // 4x2 RGBA32 with levels 2x1 and 1x1 behind it.
    std::vector<uint8_t> pixels(CalculateImageMipMapSize(4, 2, kTexFormatRGBA32) + 16, 0);
    for (int i = 0; i < 32; ++i)
        pixels[i] = uint8_t(i * 8);
    CreateMipMap(pixels.data(), 4, 2, 1, kTexFormatRGBA32);
    OwnedImage level0(4, 2, kTexFormatRGBA32);
    std::memcpy(level0.GetImageData(), pixels.data(), 32);
    OwnedImage level1(2, 1, kTexFormatRGBA32);
    // Mode 2 is the bilinear filter. Level 1 follows the 32 bytes of level 0 and takes 2 * 4 = 8
    // bytes.
    BlitPixels(level0, level1, 2);
    EXPECT_EQ(0, std::memcmp(level1.GetImageData(), pixels.data() + 32, 8));
    OwnedImage level2(1, 1, kTexFormatRGBA32);
    // The source is level 1 and not level 0, so rounding from the first step carries into the last
    // pixel, stored at 32 + 8 = 40.
    BlitPixels(level1, level2, 2);
    EXPECT_EQ(0, std::memcmp(level2.GetImageData(), pixels.data() + 40, 4));
}
} // namespace
} // namespace Nuvra

/*
 * Passes JPEG, PNG and undecodable bytes through the image loader and checks the format, size and
 * pixels of the resulting texture. The inputs are built in memory by the JPEG writers, by libpng
 * directly or by EncodeImageToPNG, so no sample files are needed. Files store the top row first
 * while texture row 0 is the bottom one, which is why expected rows are mirrored in many checks.
 * Bytes that cannot be decoded end as a small question mark image, which ExpectQuestionMark
 * recognises. Two tests drive PngDecoder without a texture to reach its target format and row
 * order options.
 */
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Textures/BlitPixels.h"
#include "Runtime/Textures/ImageDecoder.h"
#include "Runtime/Textures/ImageFileLoading.h"
#include "Tests/Runtime/Textures/TextureTestSupport.h"
#include "Tests/Support/JpegWriter.h"

#include <gtest/gtest.h>

#include <png.h>

#include <cstdlib>
#include <cstring>

namespace Nuvra
{
namespace
{
// 16x8 RGB, top row first: the top four rows green, the bottom four red.
std::vector<uint8_t> TwoBandRGB(int width = 16, int height = 8)
{
    std::vector<uint8_t> rgb(size_t(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            uint8_t* p = &rgb[(size_t(y) * width + x) * 3];
            const bool top = y < height / 2;
            p[0] = top ? 0 : 255;
            p[1] = top ? 255 : 0;
            p[2] = 0;
        }
    return rgb;
}

// JPEG is lossy, so each channel may be off by the tolerance. The pixel must be in R, G, B byte
// order.
bool Near(const uint8_t* pixel, int r, int g, int b, int tolerance = 24)
{
    return std::abs(pixel[0] - r) <= tolerance && std::abs(pixel[1] - g) <= tolerance &&
           std::abs(pixel[2] - b) <= tolerance;
}

// The question mark as drawn: rows from the bottom, R red and W white.
void ExpectQuestionMark(Texture2D& texture)
{
    // The first string is the bottom row, matching GetRowPtr(0), so the glyph reads upside down
    // here.
    const char* rows[8] = {"WWWRRWWW", "WWWRRWWW", "WWWWWWWW", "WWWRRWWW",
                           "WWWWRRWW", "WRRWWRRW", "WRRWWRRW", "WWRRRRWW"};
    ASSERT_EQ(texture.GetFormat(), kTexFormatRGB24);
    ASSERT_EQ(texture.GetDataWidth(), 8);
    ASSERT_EQ(texture.GetDataHeight(), 8);
    EXPECT_FALSE(texture.HasMipMap());
    ImageRef image;
    ASSERT_TRUE(texture.GetImageReference(image, 0, 0));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
        {
            const uint8_t* p = image.GetRowPtr(y) + x * 3;
            const bool red = rows[y][x] == 'R';
            // Red and white both have a full red channel; only green and blue tell them apart.
            ASSERT_EQ(p[0], 255) << x << "," << y;
            ASSERT_EQ(p[1], red ? 0 : 255) << x << "," << y;
            ASSERT_EQ(p[2], red ? 0 : 255) << x << "," << y;
        }
}

// A 1-bit grey PNG (top row first), written with libpng directly.
std::vector<uint8_t> WriteOneBitGreyPng(const std::vector<uint8_t>& bitsPerRow, int width)
{
    // Each element is one complete packed row with the leftmost pixel in the top bit, so width
    // must not exceed 8. The number of elements is the image height.
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n)
        {
            // libpng hands over the file in pieces; each is appended to the vector whose address
            // was given as the I/O pointer.
            auto* v = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
            v->insert(v->end(), data, data + n);
        },
        nullptr);
    png_set_IHDR(png, info, width, static_cast<png_uint_32>(bitsPerRow.size()), 1, PNG_COLOR_TYPE_GRAY,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (uint8_t row : bitsPerRow)
        png_write_row(png, &row);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

TEST(ImageFiles, JpegDecodesIntoRGB24WithTheBottomRowFirst)
{
    TextureTestScope scope;
    const std::vector<uint8_t> rgb = TwoBandRGB();
    const std::vector<uint8_t> jpeg = WriteJpeg(rgb.data(), 16, 8, 95);
    Texture2D* texture = scope.Make();
    ASSERT_TRUE(LoadImageIntoTexture(*texture, jpeg.data(), jpeg.size(), false, false));
    ASSERT_EQ(texture->GetFormat(), kTexFormatRGB24);
    ASSERT_EQ(texture->GetDataWidth(), 16);
    ASSERT_EQ(texture->GetDataHeight(), 8);
    ImageRef image;
    ASSERT_TRUE(texture->GetImageReference(image, 0, 0));
    // Row 0 is the file's last row, hence red, and row 7 its first, hence green. Both are the rows
    // farthest from the border between the bands, where lossy compression may mix the colours.
    EXPECT_TRUE(Near(image.GetRowPtr(0) + 3 * 3, 255, 0, 0));
    EXPECT_TRUE(Near(image.GetRowPtr(7) + 3 * 3, 0, 255, 0));
}

TEST(ImageFiles, CmykAndYcckJpegsDecodeToRGB)
{
    // Adobe-inverted ink, as print tools store it: the top half red (no
    // cyan, full magenta and yellow), the bottom half blue (full cyan and
    // magenta), no black.
    std::vector<uint8_t> ink(16 * 8 * 4);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
        {
            uint8_t* p = &ink[(size_t(y) * 16 + x) * 4];
            const bool top = y < 4;
            // Inverted ink means 255 is no ink. With K at 255 the first three bytes can be read
            // directly as R, G, B: 255, 0, 0 is red and 0, 0, 255 is blue.
            p[0] = top ? 255 : 0;
            p[1] = 0;
            p[2] = top ? 0 : 255;
            p[3] = 255;
        }
    // YCCK carries the same inks with the first three channels transformed, so both files must
    // decode to the same colours.
    for (bool ycck : {false, true})
    {
        SCOPED_TRACE(ycck ? "YCCK" : "CMYK");
        TextureTestScope scope;
        const std::vector<uint8_t> jpeg = WriteInkJpeg(ink.data(), 16, 8, 95, ycck);
        Texture2D* texture = scope.Make();
        ASSERT_TRUE(LoadImageIntoTexture(*texture, jpeg.data(), jpeg.size(), false, false));
        // The question mark is 8x8, so the width tells a real decode from the fallback; the height
        // of 8 would fit both.
        ASSERT_EQ(texture->GetDataWidth(), 16) << "not the error image";
        ASSERT_EQ(texture->GetDataHeight(), 8);
        ImageRef image;
        ASSERT_TRUE(texture->GetImageReference(image, 0, 0));
        ASSERT_EQ(texture->GetFormat(), kTexFormatRGB24);
        EXPECT_TRUE(Near(image.GetRowPtr(7) + 3 * 3, 255, 0, 0)) << "top row";
        EXPECT_TRUE(Near(image.GetRowPtr(0) + 3 * 3, 0, 0, 255)) << "bottom row";
    }
}

TEST(ImageFiles, PngDecodesIntoARGB32Exactly)
{
    TextureTestScope scope;
    OwnedImage source(5, 3, kTexFormatRGBA32);
    // The step of 17 gives all 60 bytes different values, alpha included, so a swapped channel, a
    // lost alpha or a shifted row would show.
    for (int i = 0; i < 5 * 3 * 4; ++i)
        source.GetImageData()[i] = uint8_t(i * 17 + 3);
    dynamic_array<uint8_t> png(kMemTempAlloc);
    ASSERT_TRUE(EncodeImageToPNG(source, png));
    Texture2D* texture = scope.Make();
    ASSERT_TRUE(LoadImageIntoTexture(*texture, png.data(), png.size(), false, false));
    ASSERT_EQ(texture->GetFormat(), kTexFormatARGB32);
    ImageRef image;
    ASSERT_TRUE(texture->GetImageReference(image, 0, 0));
    // PNG is lossless, so an exact comparison is possible. Encoding and loading each reverse the
    // row order, which cancels out, and the expected image needs only a change of channel order.
    OwnedImage expected(5, 3, kTexFormatARGB32);
    BlitPixels(source, expected, 0);
    EXPECT_EQ(0, std::memcmp(image.GetImageData(), expected.GetImageData(), 5 * 3 * 4));
}

TEST(ImageFiles, UndecodableBytesGiveTheQuestionMark)
{
    const std::vector<uint8_t> rgb = TwoBandRGB();
    std::vector<uint8_t> damagedJpeg = WriteJpeg(rgb.data(), 16, 8, 90);
    damagedJpeg.resize(20); // the start-of-image marker, then a header cut short
    // Byte 3 is the code of the first marker after the start-of-image marker. Zero is not a valid
    // code, so the header fails at once.
    damagedJpeg[3] = 0x00;
    const std::vector<uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0};
    // The signature is enough to be recognised as PNG, but no header chunk follows, so the failure
    // comes later than for the GIF bytes.
    const std::vector<uint8_t> pngSignatureOnly = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (const std::vector<uint8_t>* bytes :
         {static_cast<const std::vector<uint8_t>*>(&damagedJpeg), &gif, &pngSignatureOnly})
    {
        TextureTestScope scope;
        Texture2D* texture = scope.Make();
        // Starting with another size, another format and mip levels shows that the loader replaced
        // the old contents and did not just leave them.
        ASSERT_TRUE(texture->InitTexture(32, 32, kTexFormatRGBA32, Texture2D::kMipMaps, 1, -1, nullptr));
        // The loader answers true here as well, since the texture did receive an image. A caller
        // cannot use the result to detect undecodable data.
        EXPECT_TRUE(LoadImageIntoTexture(*texture, bytes->data(), bytes->size(), false, false));
        ExpectQuestionMark(*texture);
    }
    TextureTestScope scope;
    Texture2D* empty = scope.Make();
    EXPECT_TRUE(LoadImageIntoTexture(*empty, nullptr, 0, false, false));
    ExpectQuestionMark(*empty);
}

TEST(ImageFiles, TruncatedJpegDecodesTheLinesReceived)
{
    TextureTestScope scope;
    // Noise, so that the scan data (not the tables) makes up most of the file.
    std::vector<uint8_t> rgb(128 * 128 * 3);
    // A fixed seed keeps the noise the same on each run. Taking the top byte of the state avoids
    // the short repeats of a linear generator's low bits.
    uint32_t seed = 99;
    for (uint8_t& b : rgb)
        b = uint8_t((seed = seed * 1664525u + 1013904223u) >> 24);
    const std::vector<uint8_t> jpeg = WriteJpeg(rgb.data(), 128, 128, 90);
    Texture2D* full = scope.Make();
    ASSERT_TRUE(LoadImageIntoTexture(*full, jpeg.data(), jpeg.size(), false, false));
    const std::vector<uint8_t> truncated(jpeg.begin(), jpeg.begin() + jpeg.size() * 2 / 3);
    Texture2D* texture = scope.Make();
    ASSERT_TRUE(LoadImageIntoTexture(*texture, truncated.data(), truncated.size(), false, false));
    // Keeping the full size shows that a partial file is not treated as undecodable, which would
    // give an 8x8 image.
    ASSERT_EQ(texture->GetDataWidth(), 128);
    ASSERT_EQ(texture->GetDataHeight(), 128);
    ImageRef complete, partial;
    ASSERT_TRUE(full->GetImageReference(complete, 0, 0));
    ASSERT_TRUE(texture->GetImageReference(partial, 0, 0));
    // The top of the file arrived: the texture's top rows match the full decode.
    for (int y = 127; y > 100; --y)
        ASSERT_EQ(0, std::memcmp(partial.GetRowPtr(y), complete.GetRowPtr(y), 128 * 3)) << y;
    // Row 0 is the last one in the file and lies in the missing third. The loop above compares
    // only the top 27 rows, well within the two thirds that arrived.
    EXPECT_NE(0, std::memcmp(partial.GetRowPtr(0), complete.GetRowPtr(0), 128 * 3));
}

TEST(ImageFiles, OneBitGreyPngIsOpaqueGrey)
{
    TextureTestScope scope;
    const std::vector<uint8_t> png = WriteOneBitGreyPng({0xA0, 0x50}, 4); // rows 1010 and 0101
    Texture2D* texture = scope.Make();
    ASSERT_TRUE(LoadImageIntoTexture(*texture, png.data(), png.size(), false, false));
    ASSERT_EQ(texture->GetFormat(), kTexFormatARGB32);
    ImageRef image;
    ASSERT_TRUE(texture->GetImageReference(image, 0, 0));
    // Only the upper four bits of each byte are pixels: 0xA0 is 1010, so 255, 0, 255, 0. The
    // second row, 0x50, is its exact inverse, which the last check in the loop uses.
    const uint8_t expectedTop[4] = {255, 0, 255, 0};
    for (int x = 0; x < 4; ++x)
    {
        // Row 1 is the top row of a two-row image. In ARGB32 byte 0 is alpha and bytes 1 to 3 are
        // the colour.
        const uint8_t* top = image.GetRowPtr(1) + x * 4;
        EXPECT_EQ(top[0], 255);
        EXPECT_EQ(top[1], expectedTop[x]);
        EXPECT_EQ(top[2], top[1]);
        EXPECT_EQ(top[3], top[1]);
        EXPECT_EQ(image.GetRowPtr(0)[x * 4 + 1], 255 - expectedTop[x]);
    }
}

TEST(ImageFiles, PngDecoderRefusesThreeByteTargets)
{
    OwnedImage source(2, 2, kTexFormatRGB24);
    std::memset(source.GetImageData(), 9, 12);
    dynamic_array<uint8_t> png(kMemTempAlloc);
    ASSERT_TRUE(EncodeImageToPNG(source, png));
    PngDecoder decoder;
    MemorySource memory;
    // Attaching the source already parses the header, so the width is known before Decode is
    // called.
    SetMemorySource(decoder, memory, png.data(), png.size());
    ASSERT_FALSE(decoder.HasFailed());
    EXPECT_EQ(decoder.GetWidth(), 2);
    uint8_t out[2 * 2 * 3 + 16];
    // The marker value shows whether Decode wrote anything. The refusal must come before the first
    // pixel is stored, and it is reported through HasFailed.
    std::memset(out, 0x77, sizeof(out));
    decoder.Decode(out, 6, true, kTexFormatRGB24);
    EXPECT_TRUE(decoder.HasFailed());
    EXPECT_EQ(out[0], 0x77);
}

TEST(ImageFiles, EncodeToPngRoundTripsWithAndWithoutAlpha)
{
    for (TextureFormat format : {kTexFormatARGB32, kTexFormatRGB565})
    {
        OwnedImage source(7, 4, format);
        for (int i = 0; i < source.GetRowBytes() * 4; ++i)
            source.GetImageData()[i] = uint8_t(i * 29 + 5);
        dynamic_array<uint8_t> png(kMemTempAlloc);
        ASSERT_TRUE(EncodeImageToPNG(source, png));
        ASSERT_GT(png.size(), 8u);
        // The 8-byte signature, 4 of chunk length, 4 of chunk type, 4 each of width and height and
        // 1 of bit depth put the colour type at 8 + 4 + 4 + 4 + 4 + 1 = 25.
        EXPECT_EQ(png[25],
                  HasAlphaChannel(format) ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB); // IHDR colour type

        // Decoded without flipping, the file's first row is the image's last.
        PngDecoder decoder;
        MemorySource memory;
        SetMemorySource(decoder, memory, png.data(), png.size());
        OwnedImage decoded(7, 4, kTexFormatRGBA32);
        decoder.Decode(decoded.GetImageData(), decoded.GetRowBytes(), false, kTexFormatRGBA32);
        ASSERT_FALSE(decoder.HasFailed());
        // BlitPixels supplies the expected widening. For RGB565 it also fills in the opaque alpha
        // that the decoder must add for a file without one.
        OwnedImage expected(7, 4, kTexFormatRGBA32);
        BlitPixels(source, expected, 0);
        for (int y = 0; y < 4; ++y)
            EXPECT_EQ(0, std::memcmp(decoded.GetRowPtr(y), expected.GetRowPtr(3 - y), 7 * 4))
                << format << " row " << y;
    }
    // An image without pixels is refused with false, and no file is produced.
    dynamic_array<uint8_t> none(kMemTempAlloc);
    EXPECT_FALSE(EncodeImageToPNG(ImageRef(), none));
}

// Compression on a device with DXT used to re-initialise the texture as DXT5
// with nothing to compress into it and answer false; the image now stays
// 32-bit.
TEST(ImageFiles, CompressionRequestKeepsTheDecodedImage)
{
    TextureTestScope scope;
    // Device support is switched on and the texture starts as DXT5, so an uncompressed result
    // cannot be put down to a missing capability.
    GetGraphicsCaps().textureFormatSupported[kTexFormatDXT5] = true;
    OwnedImage source(4, 4, kTexFormatRGB24);
    std::memset(source.GetImageData(), 200, 48);
    dynamic_array<uint8_t> png(kMemTempAlloc);
    ASSERT_TRUE(EncodeImageToPNG(source, png));
    Texture2D* texture = scope.Make();
    ASSERT_TRUE(texture->InitTexture(4, 4, kTexFormatDXT5, 0, 1, -1, nullptr));
    EXPECT_TRUE(LoadImageIntoTextureAndApply(*texture, png.data(), png.size(), true, false));
    EXPECT_FALSE(IsCompressedFormat(texture->GetFormat()));
    ColorRGBA32 pixel;
    ASSERT_TRUE(texture->GetPixels32(2, 2, 1, 1, 0, &pixel, 0));
    // The source has no alpha, so the pixel comes back opaque.
    EXPECT_EQ(pixel.GetUInt32(), ColorRGBA32(200, 200, 200, 255).GetUInt32());
    // Applying must send the image to the device exactly once.
    EXPECT_EQ(scope.m_Device.m_Uploads.size(), 1u);
}
} // namespace
} // namespace Nuvra

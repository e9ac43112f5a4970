#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Textures/ETCDecoder.h"
#include "Runtime/Textures/Image.h"
#include "Runtime/Textures/PVRTCDecoder.h"
#include "Runtime/Textures/TextureDecompression.h"
#include "Tests/Support/ConsoleCapture.h"

#include <astcenc.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
constexpr uint8_t kGuard = 0xAB;

void PutBigEndian64(uint8_t* out, uint64_t v)
{
    for (int i = 7; i >= 0; --i, v >>= 8)
        out[i] = static_cast<uint8_t>(v);
}

// A differential ETC block with all three base channels at 16 and zero
// deltas, table 0, no flip; `bit33` is the differential (or opaque) bit and
// `indices` gives each pixel's 2-bit index, pixels in raster order.
uint64_t DifferentialBlock(bool bit33, const std::array<uint32_t, 16>& indices)
{
    uint64_t block = (uint64_t(16) << 59) | (uint64_t(16) << 51) | (uint64_t(16) << 43);
    if (bit33)
        block |= uint64_t(1) << 33;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
        {
            const uint32_t index = indices[y * 4 + x];
            const int bit = x * 4 + y;
            block |= uint64_t(index >> 1) << (16 + bit);
            block |= uint64_t(index & 1) << bit;
        }
    return block;
}

TEST(ETCDecoding, PartialEdgeBlocksStayInsideTheDestination)
{
    // 6 x 6 pixels are 2 x 2 blocks; the right and bottom ones keep two
    // columns and two rows. Guard bytes follow the last row.
    std::vector<uint8_t> blocks(4 * 8);
    for (int i = 0; i < 4; ++i)
        PutBigEndian64(&blocks[i * 8], DifferentialBlock(true, {}));
    std::vector<uint8_t> out(6 * 6 * 4 + 64, kGuard);
    ASSERT_TRUE(DecompressImage(kTexFormatETC_RGB4, 6, 6, blocks.data(), blocks.size(), 6, 6, out.data()));
    for (int p = 0; p < 36; ++p)
    {
        // Index 0 adds the small modifier of table 0 (+2) to 132.
        EXPECT_EQ(out[p * 4 + 0], 134) << p;
        EXPECT_EQ(out[p * 4 + 3], 255) << p;
    }
    for (size_t i = 6 * 6 * 4; i < out.size(); ++i)
        ASSERT_EQ(out[i], kGuard) << "byte " << i << " lies past the image";

    // A source shorter than its four blocks is refused and nothing is written.
    std::vector<uint8_t> untouched(6 * 6 * 4, kGuard);
    EXPECT_FALSE(DecompressImage(kTexFormatETC_RGB4, 6, 6, blocks.data(), 3 * 8, 6, 6, untouched.data()));
    EXPECT_EQ(untouched, std::vector<uint8_t>(6 * 6 * 4, kGuard));
}

TEST(ETCDecoding, PunchThroughAndEACAlpha)
{
    // Format 46, opaque bit clear: index 2 is transparent black and index 0
    // takes no modifier.
    std::array<uint32_t, 16> indices{};
    indices[5] = 2;
    uint8_t block[8];
    PutBigEndian64(block, DifferentialBlock(false, indices));
    std::vector<uint8_t> out(4 * 4 * 4, kGuard);
    ASSERT_TRUE(DecompressImage(kTexFormatETC2_RGBA1, 4, 4, block, sizeof(block), 4, 4, out.data()));
    for (int p = 0; p < 16; ++p)
    {
        const std::array<uint8_t, 4> expected =
            p == 5 ? std::array<uint8_t, 4>{0, 0, 0, 0} : std::array<uint8_t, 4>{132, 132, 132, 255};
        EXPECT_EQ((std::array<uint8_t, 4>{out[p * 4], out[p * 4 + 1], out[p * 4 + 2], out[p * 4 + 3]}), expected)
            << p;
    }

    // Format 47 with multiplier 0: every alpha is the base, whatever the
    // table and the indices.
    uint8_t rgba[16];
    PutBigEndian64(rgba, (uint64_t(0x5A) << 56) | (uint64_t(0) << 52) | (uint64_t(7) << 48) | 0x123456789ABCull);
    PutBigEndian64(rgba + 8, DifferentialBlock(true, {}));
    ASSERT_TRUE(DecompressImage(kTexFormatETC2_RGBA8, 4, 4, rgba, sizeof(rgba), 4, 4, out.data()));
    for (int p = 0; p < 16; ++p)
    {
        EXPECT_EQ(out[p * 4 + 3], 0x5A) << p;
        EXPECT_EQ(out[p * 4 + 0], 134) << p;
    }
}

// A PVRTC block: modulation word, then the colour word (A low, B high).
void PutPVRTCBlock(std::vector<uint8_t>& data, size_t index, uint32_t modulation, uint16_t a, uint16_t b,
                   bool modeBit)
{
    const uint32_t colours = (uint32_t(b) << 16) | a | (modeBit ? 1u : 0u);
    for (int i = 0; i < 4; ++i)
    {
        data[index * 8 + i] = static_cast<uint8_t>(modulation >> (8 * i));
        data[index * 8 + 4 + i] = static_cast<uint8_t>(colours >> (8 * i));
    }
}

constexpr uint16_t kOpaqueRedA = 0x8000 | (31 << 10);  // A: 5-5-4 with the opaque bit
constexpr uint16_t kOpaqueBlueB = 0x8000 | 31;          // B: 5-5-5 with the opaque bit
constexpr uint16_t kOpaqueWhiteA = 0xFFFE;
constexpr uint16_t kOpaqueWhiteB = 0xFFFF;

TEST(PVRTCDecoding, BlocksColoursAndModulation)
{
    struct Case
    {
        const char* name;
        uint32_t modulation;
        uint16_t a, b;
        bool modeBit;
        std::array<uint8_t, 4> pixel;
    };
    const Case cases[] = {
        {"white everywhere", 0, kOpaqueWhiteA, kOpaqueWhiteB, false, {255, 255, 255, 255}},
        {"weight 0 is colour A", 0, kOpaqueRedA, kOpaqueBlueB, false, {255, 0, 0, 255}},
        {"weight 8 is colour B", 0xFFFFFFFF, kOpaqueRedA, kOpaqueBlueB, false, {0, 0, 255, 255}},
        {"punch-through value 2", 0xAAAAAAAA, kOpaqueWhiteA, kOpaqueWhiteB, true, {255, 255, 255, 0}},
    };
    for (const Case& c : cases)
    {
        // A 4 x 4 image still has the minimum 2 x 2 grid: four blocks.
        std::vector<uint8_t> data(4 * 8);
        for (size_t i = 0; i < 4; ++i)
            PutPVRTCBlock(data, i, c.modulation, c.a, c.b, c.modeBit);
        std::vector<uint8_t> out(4 * 4 * 4 + 16, kGuard);
        ASSERT_TRUE(DecompressImage(kTexFormatPVRTC_RGBA4, 4, 4, data.data(), data.size(), 4, 4, out.data()))
            << c.name;
        for (int p = 0; p < 16; ++p)
            EXPECT_EQ((std::array<uint8_t, 4>{out[p * 4], out[p * 4 + 1], out[p * 4 + 2], out[p * 4 + 3]}), c.pixel)
                << c.name << " pixel " << p;
        for (size_t i = 64; i < out.size(); ++i)
            ASSERT_EQ(out[i], kGuard) << c.name;
        EXPECT_FALSE(DecompressImage(kTexFormatPVRTC_RGBA4, 4, 4, data.data(), 3 * 8, 4, 4, out.data()))
            << "three blocks are too few for the 2 x 2 grid";
    }
}

TEST(PVRTCDecoding, BlocksAreReadInTwiddledOrder)
{
    // 16 x 8 pixels at 4 bits: a 4 x 2 grid. The block at grid (2, 0) is
    // stored at Morton index 4 (x bit 0 at bit 1, y bit 0 at bit 0, x bit 1
    // above them); at its centre pixel (10, 2) it is the only contributor.
    std::vector<uint8_t> data(8 * 8);
    for (size_t i = 0; i < 8; ++i)
        PutPVRTCBlock(data, i, 0, i == 4 ? kOpaqueRedA : kOpaqueWhiteA, kOpaqueWhiteB, false);
    std::vector<uint8_t> out(16 * 8 * 4);
    ASSERT_TRUE(DecompressImage(kTexFormatPVRTC_RGB4, 16, 8, data.data(), data.size(), 16, 8, out.data()));
    const uint8_t* centre = &out[(2 * 16 + 10) * 4];
    EXPECT_EQ((std::array<uint8_t, 4>{centre[0], centre[1], centre[2], centre[3]}),
              (std::array<uint8_t, 4>{255, 0, 0, 255}));
    const uint8_t* elsewhere = &out[(6 * 16 + 2) * 4];
    EXPECT_EQ(elsewhere[1], 255) << "blocks away from (2, 0) stay white";
}

TEST(TextureDecompression, FormatsWithoutADecoderWarnAndWriteNothing)
{
    struct Case
    {
        TextureFormat format;
        const char* warning;
    };
    const Case cases[] = {
        {12, "WARNING: DXT texture format is not supported, decompressing texture\n"},
        {29, "WARNING: Crunch texture format is not supported, decompressing texture\n"},
        {36, "WARNING: ATC texture format is not supported, decompressing texture\n"},
        {43, "WARNING: EAC texture format is not supported, decompressing texture\n"},
        {37, "WARNING: Compressed texture format (37) is not supported, decompressing texture\n"},
    };
    const std::vector<uint8_t> source(1024, 0x5C);
    for (const Case& c : cases)
    {
        ConsoleCapture console;
        PrintDecompressionWarning(c.format);
        EXPECT_EQ(console.Text(), c.warning);
        std::vector<uint8_t> out(8 * 8 * 4, kGuard);
        EXPECT_FALSE(DecompressImage(c.format, 8, 8, source.data(), source.size(), 8, 8, out.data())) << c.format;
        EXPECT_EQ(out, std::vector<uint8_t>(8 * 8 * 4, kGuard)) << c.format;
    }

    // The device's capabilities decide what needs decoding.
    GraphicsCaps& caps = GetGraphicsCaps();
    const bool saved = caps.textureFormatSupported[kTexFormatDXT5];
    caps.textureFormatSupported[kTexFormatDXT5] = false;
    EXPECT_TRUE(IsCompressedFormatUnsupported(kTexFormatDXT5));
    caps.textureFormatSupported[kTexFormatDXT5] = true;
    EXPECT_FALSE(IsCompressedFormatUnsupported(kTexFormatDXT5));
    caps.textureFormatSupported[kTexFormatDXT5] = saved;
    EXPECT_FALSE(IsCompressedFormatUnsupported(kTexFormatRGBA32));
}

// Compresses an RGBA32 image with the codec to get real ASTC blocks.
std::vector<uint8_t> CompressASTC(const std::vector<uint8_t>& rgba, int32_t width, int32_t height, int32_t side)
{
    astcenc_config config;
    EXPECT_EQ(astcenc_config_init(ASTCENC_PRF_LDR, side, side, 1, ASTCENC_PRE_FASTEST, 0, &config), ASTCENC_SUCCESS);
    astcenc_context* context = nullptr;
    EXPECT_EQ(astcenc_context_alloc(&config, 1, &context), ASTCENC_SUCCESS);
    void* slices[1] = {const_cast<uint8_t*>(rgba.data())};
    astcenc_image image = {unsigned(width), unsigned(height), 1, ASTCENC_TYPE_U8, slices};
    const astcenc_swizzle identity = {ASTCENC_SWZ_R, ASTCENC_SWZ_G, ASTCENC_SWZ_B, ASTCENC_SWZ_A};
    std::vector<uint8_t> blocks(size_t((width + side - 1) / side) * ((height + side - 1) / side) * 16);
    EXPECT_EQ(astcenc_compress_image(context, &image, &identity, blocks.data(), blocks.size(), 0), ASTCENC_SUCCESS);
    astcenc_context_free(context);
    return blocks;
}

TEST(TextureDecompression, ASTCFiveByFiveAtSevenBySevenCopiesSevenRows)
{
    constexpr int32_t kSide = 7;
    std::vector<uint8_t> source(kSide * kSide * 4);
    for (int32_t i = 0; i < kSide * kSide; ++i)
        for (int c = 0; c < 4; ++c)
            source[i * 4 + c] = static_cast<uint8_t>(c == 3 ? 255 : (i * 5 + c * 60) & 0xFF);
    const std::vector<uint8_t> blocks = CompressASTC(source, kSide, kSide, 5);
    ASSERT_EQ(blocks.size(), 4u * 16) << "2 x 2 blocks";
    ASSERT_EQ(blocks.size(), CalculateImageSize(kSide, kSide, 48 + 1));

    // Destination 8 wide (rows of 32 bytes): 28 bytes per row are written.
    std::vector<uint8_t> out(8 * 8 * 4, kGuard);
    ASSERT_TRUE(DecompressImage(49, kSide, kSide, blocks.data(), blocks.size(), 8, 8, out.data()));
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 8; ++x)
        {
            const uint8_t* p = &out[(y * 8 + x) * 4];
            if (x == kSide || y == kSide)
            {
                EXPECT_EQ(p[0], kGuard) << x << "," << y;
                continue;
            }
            for (int c = 0; c < 4; ++c)
                EXPECT_NEAR(p[c], source[(y * kSide + x) * 4 + c], 40) << x << "," << y << " channel " << c;
        }
    EXPECT_FALSE(DecompressImage(49, kSide, kSide, blocks.data(), blocks.size() - 1, 8, 8, out.data()));
}
} // namespace
} // namespace Nuvra

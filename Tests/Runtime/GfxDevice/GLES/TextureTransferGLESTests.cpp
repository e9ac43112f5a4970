// Uploads with format fallbacks, drawn through the blit program mip by mip
// and read back, and read-backs into images, on a real context.

#include "Runtime/GfxDevice/GLES/BlitProgramGLES.h"
#include "Runtime/GfxDevice/GLES/CapsGLES.h"
#include "Runtime/GfxDevice/GLES/DeviceStateGLES.h"
#include "Runtime/GfxDevice/GLES/FramebufferGLES.h"
#include "Runtime/GfxDevice/GLES/TextureTransferGLES.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/NativeTextureMap.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Textures/Image.h"
#include "Runtime/Textures/TextureDecompression.h"
#include "Tests/Runtime/GfxDevice/GLES/RenderHelpersGLES.h"
#include "Tests/Support/ConsoleCapture.h"

#include <astcenc.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace Nuvra
{
namespace
{
// An ID for the native texture map, not a GL name. DrawMip points it at whichever texture it is
// about to draw, and the blit program looks the texture up through it.
constexpr TextureID kUploadTextureID = 4712;
constexpr int32_t kBaseSize = 8;
constexpr int32_t kMips = 4; // 8, 4, 2, 1

// Every texel differs along x in red and blue and along y in green and alpha, so swapped channels,
// a flipped image or a wrong row length show up. The mip term tells the levels apart. The casts
// lose nothing at base size 8: red tops out at 20 + 7 * 28 = 216, alpha at 90 + 7 * 20 = 230, and
// blue bottoms out at 130 in mip 3.
RGBA8 SourceColor(int32_t x, int32_t y, int32_t mip)
{
    return {static_cast<uint8_t>(20 + x * 28 + mip * 9), static_cast<uint8_t>(40 + y * 25),
            static_cast<uint8_t>(220 - x * 12 - mip * 30), static_cast<uint8_t>(90 + y * 20)};
}

// What GL samples from a texel of the format: missing colour channels read
// 0, a missing alpha reads 1.
RGBA8 AsSampled(ColorRGBA32 c, TextureFormat format)
{
    switch (format)
    {
    case kTexFormatAlpha8:
        return {0, 0, 0, c.a};
    case kTexFormatRHalf:
        return {c.r, 0, 0, 255};
    case kTexFormatRGB24:
    case kTexFormatRGB565:
        return {c.r, c.g, c.b, 255};
    default:
        return {c.r, c.g, c.b, c.a};
    }
}

// Widens 5 bits to 8 by repeating the top bits in the low ones, so the ends of the range stay
// exact: 31 gives 248 | 7 = 255, and 4 gives 32 | 1 = 33.
uint8_t Expand5(int32_t v)
{
    return static_cast<uint8_t>((v << 3) | (v >> 2));
}

// The same widening for 6 bits, where only two low bits need filling: 50 gives 200 | 3 = 203, and
// 63 gives 255.
uint8_t Expand6(int32_t v)
{
    return static_cast<uint8_t>((v << 2) | (v >> 4));
}

// One block of a single colour, and the colour it decodes to.
struct SolidBlock
{
    std::vector<uint8_t> bytes;
    RGBA8 decoded;
};

// Builds a block whose decoded colour can be worked out by hand, so the expected image needs no
// decoder. The colour depends on the mip, which shows when a level was filled from the wrong
// offset of the source data.
SolidBlock MakeSolidBlock(TextureFormat format, int32_t mip)
{
    // The steps keep each channel inside its bit width over mips 0 to 3: red runs 4, 10, 16, 22,
    // green 50, 41, 32, 23 and blue 25, 20, 15, 10. A larger mip count would take blue below zero
    // and spill into the other fields.
    const int32_t r5 = 4 + mip * 6, g6 = 50 - mip * 9, b5 = 25 - mip * 5;
    const uint16_t c565 = static_cast<uint16_t>((r5 << 11) | (g6 << 5) | b5);
    // Both endpoints hold the same 565 colour, low byte first, and the four index bytes are 0, so
    // each pixel picks the first endpoint. For mip 0 the packed value is 4 * 2048 + 50 * 32 + 25 =
    // 9817, or 0x2659, stored as 0x59, 0x26.
    const std::vector<uint8_t> dxt1 = {static_cast<uint8_t>(c565 & 0xFF),
                                       static_cast<uint8_t>(c565 >> 8),
                                       static_cast<uint8_t>(c565 & 0xFF),
                                       static_cast<uint8_t>(c565 >> 8),
                                       0,
                                       0,
                                       0,
                                       0};
    switch (format)
    {
    case kTexFormatDXT1:
        return {dxt1, {Expand5(r5), Expand6(g6), Expand5(b5), 255}};
    case kTexFormatDXT5:
    {
        // The alpha half works like the colour half: two equal endpoints and zero indices, giving
        // 200, 160, 120 and 80 for the four mips. It comes before the colour half in the block.
        const auto alpha = static_cast<uint8_t>(200 - mip * 40);
        std::vector<uint8_t> bytes = {alpha, alpha, 0, 0, 0, 0, 0, 0};
        bytes.insert(bytes.end(), dxt1.begin(), dxt1.end());
        return {bytes, {Expand5(r5), Expand6(g6), Expand5(b5), alpha}};
    }
    case kTexFormatETC_RGB4:
    case kTexFormatETC2_RGB:
    {
        // Differential mode, no delta, table 0, every pixel index 0 (+2).
        const int32_t g5 = g6 >> 1;
        // Each base colour sits in the top five bits of its byte. The low three bits are the delta
        // of the second half-block, and zero there gives both halves the same colour. Green has
        // only five bits here, hence g6 >> 1.
        std::vector<uint8_t> bytes = {static_cast<uint8_t>(r5 << 3),
                                      static_cast<uint8_t>(g5 << 3),
                                      static_cast<uint8_t>(b5 << 3),
                                      0x02,
                                      0,
                                      0,
                                      0,
                                      0};
        // The table adds 2 after the widening to 8 bits, so red 4 becomes 33 + 2 = 35 and green 25
        // becomes 206 + 2 = 208. The clamp matches what a decoder does at the top of the range.
        auto plus2 = [](int32_t v) { return static_cast<uint8_t>(std::min(Expand5(v) + 2, 255)); };
        return {bytes, {plus2(r5), plus2(g5), plus2(b5), 255}};
    }
    default: // ASTC: a void-extent block of one 16-bit-per-channel colour
    {
        const RGBA8 c = {static_cast<uint8_t>(30 + mip * 50), static_cast<uint8_t>(200 - mip * 40),
                         static_cast<uint8_t>(90 + mip * 20), 255};
        std::vector<uint8_t> bytes = {0xFC, 0xFD, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
        // Writing a byte twice makes the 16-bit value v * 257, which is the same fraction of 65535
        // as v is of 255. 30 becomes 7710 and decodes to exactly 30, and byte order does not
        // matter because both halves are equal.
        for (uint8_t channel : {c.r, c.g, c.b, c.a})
            bytes.insert(bytes.end(), {channel, channel});
        return {bytes, c};
    }
    }
}

// The recording device keeps the state slots; the cull mode reaches GL as
// the OpenGL ES device's would.
class CullingDevice final : public RecordingGfxDevice
{
public:
    // The device keeps a reference, so the interface must outlive it. The fixture declares m_Api
    // ahead of m_Device for that reason.
    explicit CullingDevice(GLInterfaceGLES& api) : m_Api(api) {}
    // The base class call keeps the recorded state in step; the second call makes the cull mode
    // take effect in the real context, where a wrong one could drop the blit's geometry.
    void SetRasterState(const DeviceRasterState* state) override
    {
        RecordingGfxDevice::SetRasterState(state);
        m_Api.SetCullMode(state->m_SourceState.m_CullMode);
    }

private:
    GLInterfaceGLES& m_Api;
};
} // namespace

// Gives each test a real context, an interface set up for it and a built blit program. Tests
// create and delete their own textures; the fixture only removes the map entry that DrawMip leaves
// behind.
class TextureTransferGLESRender : public testing::Test
{
protected:
    void SetUp() override
    {
        // Everything after this makes GL calls, so a machine that cannot provide a context stops
        // here instead of failing further on.
        ASSERT_TRUE(m_Context.IsValid());
        InitAndReset(m_Api, 2);
        NativeTextureMap::Create();
        ASSERT_TRUE(m_Blit.Build(m_Api, m_Device, 1, false));
    }
    void TearDown() override
    {
        // DrawMip registers this ID on each call and does not remove it, so by now the entry may
        // name a texture the test has deleted. The blit program is released while the context
        // member is still alive.
        NativeTextureMap::Unregister(kUploadTextureID);
        m_Blit.Release(m_Api);
    }
    // Draws one mip of the texture over the back buffer and reads it back.
    std::vector<uint8_t> DrawMip(uint32_t texture, int32_t mip)
    {
        // The bind must come first: glTexParameteri changes the texture bound to the active unit,
        // not one passed by name.
        m_Api.BindTextureAtUnit(0, texture, kTexDim2D);
        // With base and max level both set to the mip, the sampler has a single level to read,
        // whatever size the quad has on screen. A missing or badly sized level then cannot hide
        // behind its neighbours. The setting stays on the texture until the next call changes it.
        GLES_CALL(m_Api, glTexParameteri)(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, mip);
        GLES_CALL(m_Api, glTexParameteri)(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, mip);
        GLES_CALL(m_Api, glTexParameteri)(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        NativeTextureMap::Register(kUploadTextureID,
                                   reinterpret_cast<void*>(static_cast<uintptr_t>(texture)));
        // Magenta shows through wherever the draw does not land, so a blit that covers too little
        // cannot pass for a correct image unless magenta was expected.
        m_Api.Clear(GL_COLOR_BUFFER_BIT, 1.0f, 0.0f, 1.0f, 1.0f, 0, 1.0f);
        m_Blit.DrawFull(m_Api, m_Device, m_State, kUploadTextureID);
        return m_Context.ReadBackBuffer();
    }

    // Members are destroyed in reverse order, so the context, being first, outlives the objects
    // that use it.
    GLESRenderContext m_Context{kRenderTestSize, kRenderTestSize};
    GLInterfaceGLES m_Api;
    CullingDevice m_Device{m_Api};
    DeviceStateGLES m_State;
    BlitProgramGLES m_Blit;
};

TEST_F(TextureTransferGLESRender, EveryFormatAndMipArrivesIntact)
{
    const TextureFormat uncompressed[] = {kTexFormatRGBA32,   kTexFormatARGB32,    kTexFormatRGB24,
                                          kTexFormatRGB565,   kTexFormatAlpha8,    kTexFormatRHalf,
                                          kTexFormatRGBAHalf, kTexFormatRGBAFloat, kTexFormatARGB4444};
    const TextureFormat compressed[] = {kTexFormatDXT1, kTexFormatDXT5, kTexFormatETC_RGB4,
                                        kTexFormatETC2_RGB, kTexFormatASTC_RGB_4x4};
    std::vector<TextureFormat> formats(std::begin(uncompressed), std::end(uncompressed));
    formats.insert(formats.end(), std::begin(compressed), std::end(compressed));

    std::vector<uint8_t> sheet; // every format's mips side by side, for the PNG
    for (const TextureFormat format : formats)
    {
        SCOPED_TRACE("format " + std::to_string(format));
        const bool isCompressed = IsCompressedFormat(format);
        // Source data, mip after mip, and the sampled colour of every texel.
        std::vector<uint8_t> data;
        std::vector<std::vector<RGBA8>> expected(kMips);
        for (int32_t mip = 0; mip < kMips; ++mip)
        {
            // Shifting gives 8, 4, 2 and 1, which is the full chain of the base size.
            const int32_t size = kBaseSize >> mip;
            const size_t offset = data.size();
            data.resize(offset + CalculateImageSize(size, size, format));
            if (isCompressed)
            {
                // The loop below advances a whole block at a time, so the level's byte size has to
                // be a multiple of the block size. Levels 2 and 1 texels wide also take a full
                // block, of which only the corner is visible; a single colour makes the choice of
                // corner irrelevant.
                const SolidBlock block = MakeSolidBlock(format, mip);
                for (size_t at = offset; at < data.size(); at += block.bytes.size())
                    std::copy(block.bytes.begin(), block.bytes.end(),
                              data.begin() + static_cast<std::ptrdiff_t>(at));
                expected[mip].assign(static_cast<size_t>(size * size), block.decoded);
                continue;
            }
            const int32_t bytesPerPixel = GetBytesPerPixel(format);
            for (int32_t y = 0; y < size; ++y)
                for (int32_t x = 0; x < size; ++x)
                {
                    uint8_t* pixel =
                        data.data() + offset + static_cast<size_t>((y * size + x) * bytesPerPixel);
                    const RGBA8 c = SourceColor(x, y, mip);
                    // Float formats take the colour as fractions of one, the others as bytes. Both
                    // packers write straight into the level's place in the source data.
                    if (IsAnyFloatFormat(format))
                        PackColorF(pixel, ColorRGBA(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f),
                                   format);
                    else
                        PackColor32(pixel, ColorRGBA32{c.r, c.g, c.b, c.a}, format);
                    // The expected colour is read back from the packed pixel rather than taken
                    // from SourceColor. Precision lost in packing is then part of the expectation,
                    // and only the upload and the sampling are under test.
                    expected[mip].push_back(AsSampled(UnpackColor32(pixel, format), format));
                }
        }

        uint32_t texture = m_Api.CreateTextureName();
        // All four levels go up in one call from one tightly packed buffer, so the uploader has to
        // step through the data with the same level sizes as the loop above.
        const int64_t uploaded = UploadTextureGLES(m_Api, texture, kTexDim2D, format, data.data(), kBaseSize,
                                                   kBaseSize, 1, kMips, false);
        EXPECT_GT(uploaded, 0);
        for (int32_t mip = 0; mip < kMips; ++mip)
        {
            const int32_t size = kBaseSize >> mip;
            const std::vector<uint8_t> pixels = DrawMip(texture, mip);
            // The tolerance argument is 9 for the two 16-bit packed formats and 2 for the rest; ||
            // binds tighter than ?:, so the condition covers both comparisons. The coarser formats
            // need the room because one step of a 4-bit channel is 17 in 8 bits, and widening may
            // be rounded differently.
            EXPECT_TRUE(ComparePixels(
                pixels, kRenderTestSize, kRenderTestSize,
                [&](int32_t x, int32_t y)
                {
                    // Maps a screen pixel to its texel. Multiplying before dividing matters, since
                    // x / kRenderTestSize alone is 0 for each pixel on screen. At size 2 the left
                    // half gives column 0 and the right half column 1; at size 1 the whole screen
                    // gives texel 0.
                    return expected[mip][static_cast<size_t>((y * size / kRenderTestSize) * size +
                                                             x * size / kRenderTestSize)];
                },
                format == kTexFormatRGB565 || format == kTexFormatARGB4444 ? 9 : 2, 0.0))
                << "mip " << mip;
            if (mip == 0)
                sheet.insert(sheet.end(), pixels.begin(), pixels.end());
        }
        m_Api.DeleteTexture(texture);
    }
    // The mip 0 images one above the other.
    EXPECT_TRUE(
        WriteRenderPNG(sheet, kRenderTestSize, kRenderTestSize * static_cast<int32_t>(formats.size())));
}

// Formats whose channel order OpenGL ES does not take as client data go to the one with the same
// channels in RGB or RGBA order. The last check makes sure a format that is fine as it is comes
// back unchanged.
TEST_F(TextureTransferGLESRender, UploadFormatsFallBackAsTheDeviceNeeds)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    EXPECT_EQ(ChooseUploadFormatGLES(kTexFormatARGB4444, caps, 2), kTexFormatRGBA4444);
    EXPECT_EQ(ChooseUploadFormatGLES(kTexFormatARGB32, caps, 2), kTexFormatRGBA32);
    EXPECT_EQ(ChooseUploadFormatGLES(kTexFormatBGR24, caps, 2), kTexFormatRGB24);
    EXPECT_EQ(ChooseUploadFormatGLES(kTexFormatRGBA32, caps, 2), kTexFormatRGBA32);
}

TEST_F(TextureTransferGLESRender, AnUnsupportedCompressedFormatIsDecodedOrKeepsNoLevels)
{
    // PVRTC has no support here: it arrives decoded and is drawn. Colour A
    // opaque red, B opaque blue, every modulation value 3 (all B).
    ASSERT_FALSE(GetGraphicsCaps().textureFormatSupported[kTexFormatPVRTC_RGB4]);
    std::vector<uint8_t> data(CalculateImageSize(16, 16, kTexFormatPVRTC_RGB4));
    // Identical blocks keep the expectation simple: PVRTC blends colours between neighbouring
    // blocks and stores blocks in an interleaved order, and neither has an effect when all blocks
    // are equal.
    for (size_t at = 0; at < data.size(); at += 8)
    {
        const uint8_t block[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0xFC, 0x1F, 0x80};
        std::copy(std::begin(block), std::end(block), data.begin() + static_cast<std::ptrdiff_t>(at));
    }
    uint32_t texture = m_Api.CreateTextureName();
    {
        // The inner scope ends this capture before the second one starts further down. Comparing
        // the whole text, not searching in it, also checks that the warning is printed once and
        // nothing else is.
        ConsoleCapture console;
        EXPECT_GT(
            UploadTextureGLES(m_Api, texture, kTexDim2D, kTexFormatPVRTC_RGB4, data.data(), 16, 16, 1, 1, false),
            0);
        EXPECT_EQ(console.Text(), "WARNING: PVRTC texture format is not supported, decompressing texture\n");
    }
    // No tolerance is needed: full blue in 5 bits widens to exactly 255, and the other channels
    // are 0 or full.
    EXPECT_TRUE(ComparePixels(
        DrawMip(texture, 0), kRenderTestSize, kRenderTestSize, [](int32_t, int32_t) { return RGBA8{0, 0, 255, 255}; },
        0, 0.0));
    m_Api.DeleteTexture(texture);

    // DXT has no CPU decoder: the warning stays and nothing is uploaded.
    const bool dxtSupported = GetGraphicsCaps().textureFormatSupported[kTexFormatDXT5];
    // The caps are shared by the whole process, so the old value goes back at the end. Only EXPECT
    // checks stand between here and there; an ASSERT would return early and leave later tests with
    // DXT5 switched off.
    GetGraphicsCaps().textureFormatSupported[kTexFormatDXT5] = false;
    const std::vector<uint8_t> dxt(CalculateImageSize(16, 16, kTexFormatDXT5), 0x33);
    texture = m_Api.CreateTextureName();
    ConsoleCapture console;
    // Counting starts after the texture name exists. The three entries summed below are the ways a
    // 2D level could get storage, so a total of 0 means the texture was left without any.
    CountingEntryTable counting(m_Api);
    EXPECT_EQ(UploadTextureGLES(m_Api, texture, kTexDim2D, kTexFormatDXT5, dxt.data(), 16, 16, 1, 1, false), 0);
    EXPECT_EQ(console.Text(), "WARNING: DXT texture format is not supported, decompressing texture\n");
    EXPECT_EQ(counting.Count("glCompressedTexImage2D") + counting.Count("glTexImage2D") +
                  counting.Count("glTexStorage2D"),
              0);
    m_Api.DeleteTexture(texture);
    GetGraphicsCaps().textureFormatSupported[kTexFormatDXT5] = dxtSupported;
}

// Real ASTC blocks of a gradient, from the codec's compressor.
std::vector<uint8_t> CompressASTCGradient(int32_t size, int32_t side)
{
    std::vector<uint8_t> rgba(static_cast<size_t>(size * size * 4));
    for (int32_t i = 0; i < size * size; ++i)
    {
        // For the 16-texel image used here the values stay in a byte: x * 255 / 16 ends at 239, x
        // * y at 225 and 128 + x * 4 at 188.
        const int32_t x = i % size, y = i / size;
        const uint8_t texel[4] = {static_cast<uint8_t>(x * 255 / size), static_cast<uint8_t>(y * 255 / size),
                                  static_cast<uint8_t>((x * y) & 0xFF), static_cast<uint8_t>(128 + x * 4)};
        std::copy(std::begin(texel), std::end(texel), rgba.begin() + i * 4);
    }
    astcenc_config config;
    astcenc_config_init(ASTCENC_PRF_LDR, side, side, 1, ASTCENC_PRE_FASTEST, 0, &config);
    astcenc_context* context = nullptr;
    // The context is made for one thread, which is why the compress call passes thread index 0.
    astcenc_context_alloc(&config, 1, &context);
    // The codec takes an image as an array of depth slices, and a 2D image has one.
    void* slices[1] = {rgba.data()};
    astcenc_image image = {unsigned(size), unsigned(size), 1, ASTCENC_TYPE_U8, slices};
    const astcenc_swizzle identity = {ASTCENC_SWZ_R, ASTCENC_SWZ_G, ASTCENC_SWZ_B, ASTCENC_SWZ_A};
    // Partial blocks count as whole ones, hence the rounding up. For size 16, side 4 gives 4 by 4
    // blocks, and side 5 gives (16 + 4) / 5 = 4 as well, so both come to 256 bytes.
    std::vector<uint8_t> blocks(static_cast<size_t>((size + side - 1) / side) * ((size + side - 1) / side) * 16);
    astcenc_compress_image(context, &image, &identity, blocks.data(), blocks.size(), 0);
    astcenc_context_free(context);
    return blocks;
}

TEST_F(TextureTransferGLESRender, CPUDecodersMatchTheDevicesOwnDecode)
{
    // The same blocks uploaded natively and decoded on the CPU then uploaded
    // as RGBA32 draw alike; the device's decode is the reference.
    constexpr int32_t kSize = 16;
    const TextureFormat formats[] = {kTexFormatETC_RGB4,   kTexFormatETC2_RGB,     kTexFormatETC2_RGBA1,
                                     kTexFormatETC2_RGBA8, kTexFormatASTC_RGB_4x4, kTexFormatASTC_RGB_4x4 + 1};
    std::vector<uint8_t> sheet;
    // A fixed seed makes the data the same on each run, so a failure can be repeated. The sequence
    // runs on from one format to the next instead of restarting.
    uint32_t seed = 12345;
    auto random = [&seed] {
        // Unsigned arithmetic wraps at 32 bits, which is the modulus of this generator. The top
        // byte is used because the low bits of such a sequence repeat after few steps. From seed
        // 12345 the first state is 87628868, whose top byte is 5.
        seed = seed * 1664525u + 1013904223u;
        return static_cast<uint8_t>(seed >> 24);
    };
    for (const TextureFormat format : formats)
    {
        SCOPED_TRACE("format " + std::to_string(format));
        ASSERT_TRUE(GetGraphicsCaps().textureFormatSupported[format]);
        std::vector<uint8_t> data;
        // The comparison relies on the ETC formats in the list having smaller enum values than the
        // ASTC ones. The entry written as the 4x4 format plus one gets 5 by 5 blocks.
        if (format >= kTexFormatASTC_RGB_4x4)
            data = CompressASTCGradient(kSize, format == kTexFormatASTC_RGB_4x4 ? 4 : 5);
        else
        {
            // Any bits are valid ETC2 data; ETC1 blocks keep to the
            // individual mode, which never overflows into ETC2's modes.
            data.resize(CalculateImageSize(kSize, kSize, format));
            for (size_t i = 0; i < data.size(); ++i)
                data[i] = random();
            // Byte 3 of each 8-byte block holds the mode flag in bit 1. Masking with 0xFD clears
            // that bit alone and leaves the rest of the random block as it was.
            if (format == kTexFormatETC_RGB4)
                for (size_t at = 0; at < data.size(); at += 8)
                    data[at + 3] &= static_cast<uint8_t>(~0x02);
        }
        // Checks the compressor's block count against the engine's own size formula before the
        // buffer goes to the uploader and the decoder, which both rely on that formula or on the
        // size passed in.
        ASSERT_EQ(data.size(), CalculateImageSize(kSize, kSize, format));

        uint32_t native = m_Api.CreateTextureName();
        ASSERT_GT(UploadTextureGLES(m_Api, native, kTexDim2D, format, data.data(), kSize, kSize, 1, 1, false), 0);
        // The reference goes through the same DrawMip as the CPU result, so filtering, blit shader
        // and read-back affect both images alike and only the decoding can differ.
        const std::vector<uint8_t> reference = DrawMip(native, 0);
        m_Api.DeleteTexture(native);

        std::vector<uint8_t> decoded(kSize * kSize * 4);
        ASSERT_TRUE(DecompressImage(format, kSize, kSize, data.data(), data.size(), kSize, kSize, decoded.data()));
        uint32_t cpu = m_Api.CreateTextureName();
        ASSERT_GT(UploadTextureGLES(m_Api, cpu, kTexDim2D, kTexFormatRGBA32, decoded.data(), kSize, kSize, 1, 1,
                                    false),
                  0);
        const std::vector<uint8_t> drawn = DrawMip(cpu, 0);
        m_Api.DeleteTexture(cpu);
        EXPECT_TRUE(ComparePixels(
            drawn, kRenderTestSize, kRenderTestSize,
            [&](int32_t x, int32_t y)
            {
                // Both images are already at screen size, so the pixel is looked up directly,
                // without the scaling to texels that the format test needs.
                const uint8_t* p = &reference[static_cast<size_t>((y * kRenderTestSize + x) * 4)];
                return RGBA8{p[0], p[1], p[2], p[3]};
            },
            2, 0.0));
        sheet.insert(sheet.end(), drawn.begin(), drawn.end());
    }
    EXPECT_TRUE(WriteRenderPNG(sheet, kRenderTestSize, kRenderTestSize * static_cast<int32_t>(std::size(formats))));
}

TEST_F(TextureTransferGLESRender, ReadBackFillsTheImageOrRefusesItsType)
{
    // Black fills the whole target first, so the rows outside the scissor box have a known value.
    // The box limits clears as well as draws, which makes the second clear a cheap way to colour
    // two rows.
    m_Api.Clear(GL_COLOR_BUFFER_BIT, 0.0f, 0.0f, 0.0f, 1.0f, 0, 1.0f);
    GLES_CALL(m_Api, glEnable)(GL_SCISSOR_TEST);
    GLES_CALL(m_Api, glScissor)(0, 0, 4, 2); // bottom rows only
    m_Api.Clear(GL_COLOR_BUFFER_BIT, 1.0f, 0.0f, 0.0f, 1.0f, 0, 1.0f);
    GLES_CALL(m_Api, glDisable)(GL_SCISSOR_TEST);

    // The 0xEE filling differs from both 0 and 255, so a byte the read-back did not write fails
    // whichever check looks at it.
    std::vector<uint8_t> rgb(4 * 4 * 3, 0xEE);
    ImageRef image(4, 4, 12, kTexFormatRGB24, rgb.data());
    ASSERT_TRUE(ReadbackImageGLES(m_Api, image, 0, 0, 4, 4, 0, 0));
    EXPECT_EQ(rgb[0], 255); // row 0 is the bottom row
    EXPECT_EQ(rgb[1], 0);
    // Offset 36 is the first byte of row 3, at 12 bytes a row. Red at the bottom and black here
    // show that the rows come out in GL's order and are not flipped.
    EXPECT_EQ(rgb[12 * 3], 0) << "row 3 is above the scissored red";

    // A 4x4 DXT1 image is one 8-byte block. A framebuffer cannot be read into compressed blocks,
    // so the call must fail and leave all eight bytes alone.
    std::vector<uint8_t> dxt(8, 0xEE);
    ImageRef compressed(4, 4, 8, kTexFormatDXT1, dxt.data());
    EXPECT_FALSE(ReadbackImageGLES(m_Api, compressed, 0, 0, 4, 4, 0, 0));
    EXPECT_EQ(dxt, std::vector<uint8_t>(8, 0xEE));
}
} // namespace Nuvra

namespace Nuvra
{
TEST_F(TextureTransferGLESRender, ColourSurfacesGetStorageUnlessTheirFormatHasNoRow)
{
    // A surface with a texture ID is given a texture, registered under that ID; one without gets a
    // renderbuffer. The second also asks for four samples, so the completeness check below covers
    // both kinds of storage.
    RenderSurfaceGLES textured;
    textured.textureID = 4713;
    textured.width = textured.height = 16;
    ASSERT_TRUE(CreateColorSurfaceGLES(m_Api, textured, 0, false, true));
    RenderSurfaceGLES buffered;
    buffered.width = buffered.height = 16;
    buffered.samples = 4;
    ASSERT_TRUE(CreateColorSurfaceGLES(m_Api, buffered, 0, false, false));
    EXPECT_NE(buffered.renderbuffer, 0u);

    FramebufferManagerGLES targets(m_Api);
    for (RenderSurfaceGLES* surface : {&textured, &buffered})
        EXPECT_TRUE(m_Api.CheckFramebuffer(
            targets.GetFramebuffer(FramebufferManagerGLES::MakeTargetSet(surface, nullptr)), 1));

    // Format 21 has no row: nothing is made and the caller is told.
    RenderSurfaceGLES orphan;
    orphan.textureID = 4714;
    orphan.width = orphan.height = 16;
    // The counter starts just before the refused call and expects no GL call at all, so the format
    // must be rejected before a name is generated.
    CountingEntryTable counting(m_Api);
    EXPECT_FALSE(CreateColorSurfaceGLES(m_Api, orphan, 21, false, false));
    EXPECT_EQ(counting.Total(), 0) << counting.Describe();
    EXPECT_EQ(NativeTextureMap::Find(4714), nullptr);

    // The GL name was not kept anywhere in this test, so it has to be fetched from the map before
    // the entry is removed.
    uint32_t texture = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(NativeTextureMap::Find(4713)));
    NativeTextureMap::Unregister(4713);
    targets.DestroySurface(buffered);
    m_Api.DeleteTexture(texture);
}
} // namespace Nuvra

namespace Nuvra
{
// Adds a framebuffer manager, helpers for 16x16 surfaces and clean-up. Texture surfaces are listed
// in m_Textures and freed by TearDown; renderbuffer surfaces are not, so the tests pass those to
// DestroySurface themselves. Tests may change the caps freely, as they are put back afterwards.
class GrabGLESRender : public TextureTransferGLESRender
{
protected:
    void TearDown() override
    {
        // The manager goes first, while the textures attached to its framebuffers still exist. The
        // base tear-down comes last because the deletions here still need the interface and the
        // context.
        m_Targets.reset();
        for (auto& [id, texture] : m_Textures)
        {
            NativeTextureMap::Unregister(id);
            m_Api.DeleteTexture(texture);
        }
        GetGraphicsCaps() = m_SavedCaps;
        TextureTransferGLESRender::TearDown();
    }
    void SetUp() override
    {
        TextureTransferGLESRender::SetUp();
        // Saved once the base set-up is done and before the test body can alter anything, so the
        // copy holds the values for this context.
        m_SavedCaps = GetGraphicsCaps();
        m_Targets = std::make_unique<FramebufferManagerGLES>(m_Api);
    }
    RenderSurfaceGLES MakeTextureSurface(TextureFormat format)
    {
        // The surface does not pass through CreateColorSurfaceGLES, so the format row is looked up
        // here and also stored in the surface for the code that needs to know its storage.
        const int32_t row = m_Api.Translation().GetTextureFormatRow(format, false);
        const uint32_t texture = m_Api.CreateTexture(kTexDim2D, row, 1, kGrabSize, kGrabSize, 1);
        // The ID grows with the list, 200 for the first surface and 201 for the second, so
        // surfaces made by this helper in one test do not collide.
        const TextureID id = 200 + static_cast<TextureID>(m_Textures.size());
        NativeTextureMap::Register(id, reinterpret_cast<void*>(static_cast<uintptr_t>(texture)));
        m_Textures.emplace_back(id, texture);
        RenderSurfaceGLES surface;
        surface.textureID = id;
        surface.width = surface.height = kGrabSize;
        surface.formatRow = row;
        return surface;
    }
    // An ARGB32 renderbuffer surface: a source without a texture, which the
    // grab copies out of its framebuffer.
    RenderSurfaceGLES MakeRenderbufferSurface()
    {
        RenderSurfaceGLES surface;
        surface.width = surface.height = kGrabSize;
        // This is an EXPECT because the ASSERT macros return without a value, which a function
        // with a result does not allow. A failure is still reported, but the test goes on.
        EXPECT_TRUE(CreateColorSurfaceGLES(m_Api, surface, 0, false, false));
        return surface;
    }
    // Makes the surface the bound target, cleared to the colour.
    void RenderInto(RenderSurfaceGLES& surface, const float color[4])
    {
        m_Targets->SetRenderTargets(FramebufferManagerGLES::MakeTargetSet(&surface, nullptr));
        m_Targets->Clear(1, color, 1.0f, 0);
    }
    // Reads through the read binding and leaves it on this surface. It issues a glReadPixels of
    // its own, so tests that count that entry must finish counting before they call it.
    std::vector<uint8_t> ReadSurface(RenderSurfaceGLES& surface)
    {
        m_Api.BindFramebuffer(
            1, m_Targets->GetFramebuffer(FramebufferManagerGLES::MakeTargetSet(&surface, nullptr)));
        std::vector<uint8_t> pixels(kGrabSize * kGrabSize * 4);
        GLES_CALL(m_Api, glReadPixels)(0, 0, kGrabSize, kGrabSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    static constexpr int32_t kGrabSize = 16;
    // As bytes this is 0, 127.5, 191.25 and 255. Half of 255 falls between two values, so 127 and
    // 128 are both valid results, and the comparisons against 128 allow a difference of 1.
    static constexpr float kTeal[4] = {0.0f, 0.5f, 0.75f, 1.0f};
    GraphicsCaps m_SavedCaps;
    std::unique_ptr<FramebufferManagerGLES> m_Targets;
    std::vector<std::pair<TextureID, uint32_t>> m_Textures;
};

TEST_F(GrabGLESRender, AWholeMultisampledSourceOfTheSameFormatOnlyResolves)
{
    RenderSurfaceGLES source;
    source.width = source.height = kGrabSize;
    source.samples = 4;
    ASSERT_TRUE(CreateColorSurfaceGLES(m_Api, source, 0, false, false));
    RenderSurfaceGLES destination = MakeTextureSurface(kTexFormatRGBA32);
    RenderInto(source, kTeal);
    {
        // The counter sees the grab alone. One blit and no copy means the samples were resolved
        // straight into the destination texture, without an intermediate target.
        CountingEntryTable counting(m_Api);
        GrabIntoRenderTextureGLES(m_Api, *m_Targets, m_Device, m_State, &source, kTexFormatRGBA32,
                                  destination, kTexFormatRGBA32, 0, 0, kGrabSize, kGrabSize);
        EXPECT_EQ(counting.Count("glBlitFramebuffer"), 1);
        EXPECT_EQ(counting.Count("glCopyTexSubImage2D"), 0);
    }
    EXPECT_TRUE(ComparePixels(
        ReadSurface(destination), kGrabSize, kGrabSize,
        [](int32_t, int32_t) {
            return RGBA8{0, 128, 191, 255};
        },
        1, 0.0));
    m_Targets->DestroySurface(source);
}

TEST_F(GrabGLESRender, AnRGB24DestinationWithoutBlitsIsReadBack)
{
    // With blits ruled out, the ways left are a framebuffer copy or a trip through the CPU. The
    // formats passed to the grab below then rule out the copy as well.
    GetGraphicsCaps().hasBlitFramebuffer = false;
    RenderSurfaceGLES source = MakeRenderbufferSurface();
    RenderSurfaceGLES destination = MakeTextureSurface(kTexFormatRGB24);
    RenderInto(source, kTeal);
    {
        CountingEntryTable counting(m_Api);
        // Told the source is red-only, the copy cannot make green and blue.
        GrabIntoRenderTextureGLES(m_Api, *m_Targets, m_Device, m_State, &source, kTexFormatRHalf, destination,
                                  kTexFormatRGB24, 0, 0, kGrabSize, kGrabSize);
        EXPECT_EQ(counting.Count("glReadPixels"), 1);
        EXPECT_EQ(counting.Count("glBlitFramebuffer"), 0);
    }
    // The source really holds all channels, whatever format the grab was told, so the read-back
    // path must still deliver full teal.
    EXPECT_TRUE(ComparePixels(
        ReadSurface(destination), kGrabSize, kGrabSize,
        [](int32_t, int32_t) {
            return RGBA8{0, 128, 191, 255};
        },
        1, 0.0));
    m_Targets->DestroySurface(source);
}

TEST_F(GrabGLESRender, AnUnsupportedGrabFormatIsLoggedAndLeavesTheDestination)
{
    GetGraphicsCaps().hasBlitFramebuffer = false;
    RenderSurfaceGLES source = MakeRenderbufferSurface();
    RenderSurfaceGLES destination = MakeTextureSurface(kTexFormatRGBA32);
    const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    // The destination gets a known colour, so an unwanted write by the refused grab would show as
    // teal.
    RenderInto(destination, black);
    RenderInto(source, kTeal);
    LogCapture log;
    GrabIntoRenderTextureGLES(m_Api, *m_Targets, m_Device, m_State, &source, kTexFormatRGB565, destination,
                              kTexFormatRGBA32, 0, 0, kGrabSize, kGrabSize);
    // An ASSERT, since the next line indexes the first entry. The number at the end of the message
    // is the enum value of the source format, RGB565.
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].m_Message, "Unsupported render texture format :4");
    EXPECT_TRUE(ComparePixels(
        ReadSurface(destination), kGrabSize, kGrabSize,
        [](int32_t, int32_t) {
            return RGBA8{0, 0, 0, 255};
        },
        0, 0.0));
    m_Targets->DestroySurface(source);
}
} // namespace Nuvra

namespace Nuvra
{
TEST_F(GrabGLESRender, DepthSurfacesGetTheirStorage)
{
    // A reference to the shared caps, so these writes take effect at once; TearDown restores them.
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.hasDepthTextures = true;
    caps.hasStencil = true;
    struct Case
    {
        bool packedDepthStencil;
        int32_t depthFormat;
        bool separateStencil;
    };
    // Format 2 comes with stencil, so without a packed format it needs a second renderbuffer, and
    // with one it does not. Format 1 is depth alone and gets no stencil buffer even when packing
    // is off.
    for (const Case& c : {Case{false, 2, true}, Case{true, 2, false}, Case{false, 1, false}})
    {
        caps.hasPackedDepthStencil = c.packedDepthStencil;
        // The translation tables are built from the caps, so they have to be rebuilt after each
        // change or the old depth formats would still be chosen. The same is done after the loop
        // with the original value.
        m_Api.InitTranslation(caps, GetGraphicsCapsGLES());
        RenderSurfaceGLES surface;
        surface.width = surface.height = kGrabSize;
        ASSERT_TRUE(CreateDepthSurfaceGLES(m_Api, surface, c.depthFormat, false));
        EXPECT_NE(surface.renderbuffer, 0u);
        EXPECT_EQ(surface.stencilRenderbuffer != 0, c.separateStencil)
            << c.packedDepthStencil << " " << c.depthFormat;
        const uint32_t stencil = surface.stencilRenderbuffer;
        // Made once: a second call keeps both names.
        ASSERT_TRUE(CreateDepthSurfaceGLES(m_Api, surface, c.depthFormat, false));
        EXPECT_EQ(surface.stencilRenderbuffer, stencil);
        m_Targets->DestroySurface(surface);
    }
    caps.hasPackedDepthStencil = m_SavedCaps.hasPackedDepthStencil;
    m_Api.InitTranslation(caps, GetGraphicsCapsGLES());

    // A shadow map compares; a plain depth texture does not.
    for (const bool shadow : {true, false})
    {
        RenderSurfaceGLES surface;
        surface.textureID = 4720;
        surface.width = surface.height = kGrabSize;
        ASSERT_TRUE(CreateDepthSurfaceGLES(m_Api, surface, 2, shadow));
        auto texture = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(NativeTextureMap::Find(4720)));
        // Listed only while it exists. The loop deletes the texture itself and pops the entry, so
        // TearDown does not delete the name a second time and the next round can use the same ID.
        m_Textures.emplace_back(4720, texture);
        m_Api.BindTextureAtUnit(0, texture, kTexDim2D);
        // Starting at -1, which is neither of the expected values, makes a query that wrote
        // nothing fail the checks.
        GLint mode = -1, function = -1;
        GLES_CALL(m_Api, glGetTexParameteriv)(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, &mode);
        GLES_CALL(m_Api, glGetTexParameteriv)(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, &function);
        EXPECT_EQ(mode, shadow ? GL_COMPARE_REF_TO_TEXTURE : GL_NONE);
        if (shadow)
        {
            EXPECT_EQ(function, GL_LEQUAL);
        }
        EXPECT_TRUE(m_Api.CheckFramebuffer(m_Targets->GetDepthFramebuffer(&surface), 1));
        m_Targets->DestroySurface(surface);
        m_Api.DeleteTexture(texture);
        NativeTextureMap::Unregister(4720);
        m_Textures.pop_back();
    }

    CountingEntryTable counting(m_Api);
    RenderSurfaceGLES none;
    none.width = none.height = kGrabSize;
    // Both ends are tried: 0, which asks for no depth, and 7, which is not a usable depth format.
    // Neither may leave a GL object behind, so no call at all is allowed.
    EXPECT_FALSE(CreateDepthSurfaceGLES(m_Api, none, 0, false));
    EXPECT_FALSE(CreateDepthSurfaceGLES(m_Api, none, 7, false));
    EXPECT_EQ(counting.Total(), 0) << counting.Describe();
}

TEST_F(GrabGLESRender, ASubRegionUploadIsConvertedIntoPlace)
{
    RenderSurfaceGLES destination = MakeTextureSurface(kTexFormatRGBA32);
    const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    RenderInto(destination, black);
    // ARGB32 bytes: alpha first; the texture is RGBA.
    constexpr int32_t kX = 2, kY = 3, kW = 4, kH = 5;
    std::vector<uint8_t> argb;
    for (int32_t i = 0; i < kW * kH; ++i)
        argb.insert(argb.end(), {255, static_cast<uint8_t>(10 * i), 100, 200});
    // This is the only texture surface made in the test, so entry 0 is the destination's GL name.
    ASSERT_TRUE(UploadTextureSubData2DGLES(m_Api, m_Textures[0].second, kTexFormatARGB32, argb.data(), 0, kX, kY,
                                           kW, kH, false));
    EXPECT_TRUE(ComparePixels(
        ReadSurface(destination), kGrabSize, kGrabSize,
        [](int32_t x, int32_t y) {
            if (x < kX || x >= kX + kW || y < kY || y >= kY + kH)
                return RGBA8{0, 0, 0, 255};
            // Turns a pixel back into its place in the source. Pixel (3, 4) gives (4 - 3) * 4 + (3
            // - 2) = 5, so its red must be 50. The last index is 19, whose red of 190 still fits a
            // byte.
            const int32_t i = (y - kY) * kW + (x - kX);
            return RGBA8{static_cast<uint8_t>(10 * i), 100, 200, 255};
        },
        0, 0.0));

    // A compressed format the device cannot sample and that has no CPU
    // decoder is refused with its warning.
    GetGraphicsCaps().textureFormatSupported[kTexFormatDXT1] = false;
    ConsoleCapture console;
    const std::vector<uint8_t> block(8, 0);
    EXPECT_FALSE(UploadTextureSubData2DGLES(m_Api, m_Textures[0].second, kTexFormatDXT1, block.data(), 0, 0, 0, 4,
                                            4, false));
    // Searches the text instead of comparing all of it, so other output would not fail the test.
    EXPECT_NE(console.Text().find("WARNING: DXT texture format is not supported, decompressing texture\n"),
              std::string::npos);
}

TEST_F(GrabGLESRender, DepthIsResolvedIntoADepthTexture)
{
    GetGraphicsCaps().hasBlitFramebuffer = true;
    RenderSurfaceGLES color = MakeTextureSurface(kTexFormatRGBA32);
    RenderSurfaceGLES depth;
    depth.width = depth.height = kGrabSize;
    ASSERT_TRUE(CreateDepthSurfaceGLES(m_Api, depth, 2, false));
    RenderSurfaceGLES destination;
    destination.textureID = 4721;
    destination.width = destination.height = kGrabSize;
    ASSERT_TRUE(CreateDepthSurfaceGLES(m_Api, destination, 2, false));
    // Handing the texture to the list here, before anything else can fail, leaves its deletion to
    // TearDown.
    m_Textures.emplace_back(4721,
                            static_cast<uint32_t>(reinterpret_cast<uintptr_t>(NativeTextureMap::Find(4721))));

    // The resolve is given only the destination and takes its depth from the bound target, so the
    // depth surface has to be bound, along with a colour surface, before it runs.
    m_Targets->SetRenderTargets(FramebufferManagerGLES::MakeTargetSet(&color, &depth));
    // The device's clear opens the depth write mask; here the test does.
    GLES_CALL(m_Api, glDepthMask)(GL_TRUE);
    m_Targets->Clear(2, kTeal, 0.25f, 0);
    ResolveDepthIntoTextureGLES(m_Api, *m_Targets, destination);

    // Sampled without comparison, a depth texture reads its depth as red.
    const uint32_t texture = m_Textures.back().second;
    // DrawMip itself neither binds a framebuffer nor sets a viewport, so after the 16x16 targets
    // both are pointed back at the back buffer and its size.
    m_Api.BindFramebuffer(0, 0);
    GLES_CALL(m_Api, glViewport)(0, 0, kRenderTestSize, kRenderTestSize);
    m_Api.BindTextureAtUnit(0, texture, kTexDim2D);
    // In OpenGL ES 3 a depth texture without comparison counts as incomplete unless both filters
    // are nearest, and an incomplete one reads as black. DrawMip sets the other filter.
    GLES_CALL(m_Api, glTexParameteri)(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    EXPECT_TRUE(ComparePixels(
        DrawMip(texture, 0), kRenderTestSize, kRenderTestSize,
        [](int32_t, int32_t) {
            // A depth of 0.25 is 63.75 in bytes, which rounds to 64. Green and blue read 0 and
            // alpha reads 1, as for any single-channel depth sample.
            return RGBA8{64, 0, 0, 255};
        },
        1, 0.0));
    m_Targets->DestroySurface(depth);
}
} // namespace Nuvra

namespace Nuvra
{
TEST_F(GrabGLESRender, MultisampledGrabsResolveWholeOrThroughATemporaryTarget)
{
    GetGraphicsCaps().hasMultisampleRenderbuffers = true;
    RenderSurfaceGLES source;
    source.width = source.height = kGrabSize;
    source.samples = 4;
    ASSERT_TRUE(CreateColorSurfaceGLES(m_Api, source, 0, false, false));
    const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    constexpr RGBA8 kTealBytes{0, 128, 191, 255};
    struct Case
    {
        TextureFormat destination;
        RectInt region;
        int64_t blits, copies;
    };
    // A whole grab into ARGB32 (stored as RGBA, like the source) only
    // resolves. A part, or an RGB destination whose storage differs (a
    // multisampled blit cannot convert), resolves into the temporary target
    // and copies from there.
    for (const Case& c : {Case{kTexFormatARGB32, {0, 0, kGrabSize, kGrabSize}, 1, 0},
                          Case{kTexFormatRGB24, {0, 0, kGrabSize, kGrabSize}, 1, 1},
                          Case{kTexFormatRGBA32, {4, 4, 8, 8}, 1, 1}})
    {
        // Each round makes a new destination but reuses the source, which is drawn again because
        // clearing the destination has changed the current target.
        RenderSurfaceGLES destination = MakeTextureSurface(c.destination);
        RenderInto(destination, black);
        RenderInto(source, kTeal);
        // Any target change still waiting is carried out now, so that its GL calls stay out of the
        // counts and GL's own binding agrees with the manager when the grab begins.
        m_Targets->FlushPendingTargets();
        CountingEntryTable counting(m_Api);
        GrabIntoRenderTextureGLES(m_Api, *m_Targets, m_Device, m_State, &source, kTexFormatRGBA32,
                                  destination, c.destination, c.region.x, c.region.y, c.region.width,
                                  c.region.height);
        EXPECT_EQ(counting.Count("glBlitFramebuffer"), c.blits) << c.destination;
        EXPECT_EQ(counting.Count("glCopyTexSubImage2D"), c.copies) << c.destination;
        // The temporary target must not stay bound. If GL and the manager disagreed here, later
        // draws would go to the wrong framebuffer.
        EXPECT_EQ(m_Api.GetBoundFramebuffer(0), m_Targets->GetBoundFramebuffer());
        const RectInt r = c.region;
        EXPECT_TRUE(ComparePixels(
            ReadSurface(destination), kGrabSize, kGrabSize,
            [&](int32_t px, int32_t py) {
                // The grabbed region lands at the destination's origin, not at its source
                // position. For the region at (4, 4) with size 8, pixels 0 to 7 on both axes turn
                // teal and the rest stays black.
                return px < r.width && py < r.height ? kTealBytes : RGBA8{0, 0, 0, 255};
            },
            1, 0.0))
            << c.destination;
    }
    m_Targets->DestroySurface(source);
}
} // namespace Nuvra

namespace Nuvra
{
TEST_F(GrabGLESRender, ARead565TargetIsReadStraightIntoA565Image)
{
    RenderSurfaceGLES source;
    source.width = source.height = kGrabSize;
    ASSERT_TRUE(CreateColorSurfaceGLES(m_Api, source, 4, false, false)); // RGB565
    RenderInto(source, kTeal);
    m_Targets->FlushPendingTargets();
    // The preferred read type belongs to the framebuffer bound for reading, so the target has to
    // be bound there before the query.
    m_Api.BindFramebuffer(1, m_Targets->GetBoundFramebuffer());
    GLint preferredType = 0;
    GLES_CALL(m_Api, glGetIntegerv)(GL_IMPLEMENTATION_COLOR_READ_TYPE, &preferredType);
    // The direct path is only possible if the driver offers this type, so the test stops here when
    // it does not.
    ASSERT_EQ(preferredType, GL_UNSIGNED_SHORT_5_6_5);

    std::vector<uint16_t> pixels(kGrabSize * kGrabSize, 0xDEAD);
    // The row length is given in bytes, two for each pixel, so 32 for a row of 16.
    ImageRef image(kGrabSize, kGrabSize, kGrabSize * 2, kTexFormatRGB565, reinterpret_cast<uint8_t*>(pixels.data()));
    CountingEntryTable counting(m_Api);
    ASSERT_TRUE(ReadbackImageGLES(m_Api, image, 0, 0, kGrabSize, kGrabSize, 0, 0));
    EXPECT_EQ(counting.Count("glReadPixels"), 1);
    // Teal (0, 0.5, 0.75) in 5-6-5: red 0, green 32, blue 23 (rounded).
    const uint16_t expected = static_cast<uint16_t>((0 << 11) | (32 << 5) | 23);
    for (const uint16_t pixel : pixels)
        ASSERT_NEAR(pixel, expected, 1);
    m_Targets->DestroySurface(source);
}
} // namespace Nuvra

namespace Nuvra
{
namespace
{
// Mesa has no sparse storage: the tile size and the page commitments are
// answered here, the storage and uploads are real.
struct Commitment
{
    GLint level, x, y, width, height;
    GLboolean commit;
};
std::vector<Commitment> gCommitments;

// Answers 64 for the page width and 32 for any other parameter, which makes tiles that are not
// square, so mixed-up axes become visible.
void GL_APIENTRY AnswerTile64x32(GLenum, GLenum, GLenum parameter, GLsizei, GLint* values)
{
    *values = parameter == GL_VIRTUAL_PAGE_SIZE_X_ARB ? 64 : 32;
}

void GL_APIENTRY RecordCommitment(GLenum, GLint level, GLint x, GLint y, GLint, GLsizei width, GLsizei height,
                                  GLsizei, GLboolean commit)
{
    gCommitments.push_back({level, x, y, width, height, commit});
}
} // namespace

TEST_F(GrabGLESRender, SparseTilesCommitUploadAndRelease)
{
    // The whole function table is copied so that both replaced entries can be put back with one
    // assignment.
    const GLESFunctions saved = m_Api.m_Functions;
    m_Api.m_Functions.glGetInternalformativ = AnswerTile64x32;
    m_Api.m_Functions.glTexPageCommitment = RecordCommitment;
    gCommitments.clear();
    SparseTexturesGLES sparse;
    constexpr TextureID kSparseID = 4730;
    // 96 x 64 is not a multiple of 64 x 32: refused, no record.
    {
        LogCapture log;
        // A refusal is reported as a tile size of (1, 1) with one log entry and no record, so a
        // later upload to this ID would find nothing to work on.
        EXPECT_EQ(sparse.Create(m_Api, kSparseID, 96, 64, kTexFormatRGBA32, 1), std::make_pair(1, 1));
        EXPECT_EQ(sparse.Find(kSparseID), nullptr);
        EXPECT_EQ(log.Entries().size(), 1u);
    }
    ASSERT_EQ(sparse.Create(m_Api, kSparseID, 128, 64, kTexFormatRGBA32, 2), std::make_pair(64, 32));
    const uint32_t texture = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(NativeTextureMap::Find(kSparseID)));
    m_Textures.emplace_back(kSparseID, texture);
    // Drops whatever creation may have recorded, so the count below covers the tile calls alone.
    gCommitments.clear();

    std::vector<uint8_t> tile(64 * 32 * 4);
    for (size_t i = 0; i < tile.size(); i += 4)
        std::copy_n(std::begin({uint8_t{10}, uint8_t{200}, uint8_t{30}, uint8_t{255}}), 4, tile.begin() + i);
    // The arguments are tile column, tile row and mip, and the commitment is in texels: tile (1,
    // 1) of 64 x 32 starts at (64, 32). Three of the five calls must commit or release; the last
    // two have to be ignored.
    sparse.UploadTile(m_Api, kSparseID, 1, 1, 0, tile.data()); // (64, 32) of mip 0
    sparse.UploadTile(m_Api, kSparseID, 0, 0, 1, tile.data()); // mip 1 is 64 x 32: the whole level
    sparse.UploadTile(m_Api, kSparseID, 1, 0, 0, nullptr);     // released
    sparse.UploadTile(m_Api, kSparseID, 0, 0, 2, tile.data()); // past the chain
    sparse.UploadTile(m_Api, 9999, 0, 0, 0, tile.data());      // no record
    ASSERT_EQ(gCommitments.size(), 3u);
    const Commitment expected[] = {{0, 64, 32, 64, 32, GL_TRUE}, {1, 0, 0, 64, 32, GL_TRUE}, {0, 64, 0, 64, 32, GL_FALSE}};
    for (size_t i = 0; i < 3; ++i)
    {
        // The fields are compared as tuples because the struct has no equality operator of its
        // own.
        const Commitment& c = gCommitments[i];
        EXPECT_EQ(std::make_tuple(c.level, c.x, c.y, c.width, c.height, c.commit),
                  std::make_tuple(expected[i].level, expected[i].x, expected[i].y, expected[i].width,
                                  expected[i].height, expected[i].commit))
            << i;
    }
    m_Api.m_Functions = saved;

    // The uploaded tile landed in its quarter of mip 0.
    RenderSurfaceGLES surface;
    surface.textureID = kSparseID;
    surface.width = 128;
    surface.height = 64;
    m_Api.BindFramebuffer(1, m_Targets->GetSurfaceFramebuffer(&surface));
    std::vector<uint8_t> pixels(128 * 64 * 4);
    GLES_CALL(m_Api, glReadPixels)(0, 0, 128, 64, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // Pixel (100, 40) lies inside the tile that covers x 64 to 127 and y 32 to 63. Its offset is
    // (40 * 128 + 100) * 4 = 20880.
    const size_t inside = (40 * 128 + 100) * 4;
    EXPECT_EQ(std::vector<uint8_t>(pixels.begin() + inside, pixels.begin() + inside + 4),
              (std::vector<uint8_t>{10, 200, 30, 255}));

    sparse.Forget(kSparseID);
    gCommitments.clear();
    // The recording entry goes back in so that a commitment made for the forgotten ID would be
    // noticed. None may come, since the record is gone.
    m_Api.m_Functions.glTexPageCommitment = RecordCommitment;
    sparse.UploadTile(m_Api, kSparseID, 0, 0, 0, tile.data());
    m_Api.m_Functions = saved;
    EXPECT_TRUE(gCommitments.empty());
}
} // namespace Nuvra

namespace Nuvra
{
namespace
{
// OpenGL ES 2.0 with the APPLE multisample extension, which Mesa lacks: the
// extension is listed, and its resolve does what the driver's would, a blit
// of the whole read framebuffer into the draw one, noting both bindings.
GLESFunctions gRealFunctions;
// Bindings are not negative, so -1 means the resolve did not run.
GLint gResolvedRead = -1, gResolvedDraw = -1;
int32_t gResolveCalls = 0;

const GLubyte* GL_APIENTRY ListAppleMultisample(GLenum name)
{
    // Only the extension list is replaced; other strings still come from the driver.
    if (name == GL_EXTENSIONS)
        return reinterpret_cast<const GLubyte*>("GL_OES_rgb8_rgba8 GL_APPLE_framebuffer_multisample");
    return gRealFunctions.glGetString(name);
}

void GL_APIENTRY ResolveLikeTheDriver()
{
    ++gResolveCalls;
    // The calls go through the saved table, so they reach the driver directly, whatever entries
    // the interface has at that moment.
    gRealFunctions.glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &gResolvedRead);
    gRealFunctions.glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &gResolvedDraw);
    // The Apple entry takes no rectangle, so the size is taken from the viewport. That works as
    // long as the viewport spans the whole source target.
    GLint viewport[4] = {};
    gRealFunctions.glGetIntegerv(GL_VIEWPORT, viewport);
    gRealFunctions.glBlitFramebuffer(0, 0, viewport[2], viewport[3], 0, 0, viewport[2], viewport[3],
                                     GL_COLOR_BUFFER_BIT, GL_NEAREST);
}
} // namespace

TEST_F(GrabGLESRender, OpenGLES2ResolvesThroughTheAppleEntry)
{
    GetGraphicsCaps().hasMultisampleRenderbuffers = true;
    RenderSurfaceGLES source;
    source.width = source.height = kGrabSize;
    source.samples = 4;
    ASSERT_TRUE(CreateColorSurfaceGLES(m_Api, source, 0, false, false));
    RenderSurfaceGLES destination = MakeTextureSurface(kTexFormatRGBA32);
    RenderInto(source, kTeal);
    m_Targets->FlushPendingTargets();
    const uint32_t bound = m_Api.GetBoundFramebuffer(0);

    // The copy must be taken before the entries are replaced. Taken afterwards,
    // ListAppleMultisample would find itself in the table and call itself without end.
    gRealFunctions = m_Api.m_Functions;
    gResolveCalls = 0;
    m_Api.m_Functions.glGetString = ListAppleMultisample;
    m_Api.m_Functions.glResolveMultisampleFramebufferAPPLE = ResolveLikeTheDriver;
    const int32_t level = m_Api.apiLevel;
    // The lower level steers the resolve away from the blit that newer contexts offer. Level and
    // table are both restored before the checks, as ReadSurface and the manager work on the real
    // context.
    m_Api.apiLevel = 1;
    ResolveColorSurfaceGLES(m_Api, *m_Targets, source, destination);
    m_Api.apiLevel = level;
    m_Api.m_Functions = gRealFunctions;

    EXPECT_EQ(gResolveCalls, 1);
    EXPECT_EQ(static_cast<uint32_t>(gResolvedRead), bound) << "the source, read where it is bound";
    EXPECT_EQ(static_cast<uint32_t>(gResolvedDraw), m_Targets->GetSurfaceFramebuffer(&destination));
    // The destination was bound for drawing during the resolve, so this checks that the previous
    // target is back in place.
    EXPECT_EQ(m_Api.GetBoundFramebuffer(0), bound);
    EXPECT_TRUE(ComparePixels(
        ReadSurface(destination), kGrabSize, kGrabSize,
        [](int32_t, int32_t) {
            return RGBA8{0, 128, 191, 255};
        },
        1, 0.0));
    m_Targets->DestroySurface(source);
}
} // namespace Nuvra

namespace Nuvra
{
// A new colour texture reads zero even where the driver hands it memory an
// earlier texture of its size was drawn into and then gave back. Drivers
// that zero new memory themselves (llvmpipe does) read zero either way, so
// the storage must also have been written: one level-0 image per face.
TEST_F(GrabGLESRender, NewColourTexturesStartClearedWhateverEarlierTargetsLeft)
{
    // One storage call allocates all six faces of a cube map, but each face has to be filled by
    // itself: hence one allocation in both rounds, and one upload for 2D against six for the cube.
    for (const int32_t dimension : {kTexDim2D, kTexDimCube})
    {
        RenderSurfaceGLES written;
        written.textureID = 4719;
        written.width = written.height = kGrabSize;
        written.dimension = dimension;
        CountingEntryTable counting(m_Api);
        ASSERT_TRUE(CreateColorSurfaceGLES(m_Api, written, 0, false, false));
        // Immutable storage here, so the zeros go in as sub-images.
        ASSERT_EQ(counting.Count("glTexStorage2D"), 1) << counting.Describe();
        EXPECT_EQ(counting.Count("glTexSubImage2D"), dimension == kTexDimCube ? 6 : 1) << counting.Describe();
        uint32_t texture = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(NativeTextureMap::Find(4719)));
        // The ID is freed in each round so that the cube map can be registered under it after the
        // 2D texture.
        NativeTextureMap::Unregister(4719);
        m_Api.DeleteTexture(texture);
    }

    constexpr TextureID kFirstID = 4720;
    constexpr int32_t kRounds = 8;
    for (int32_t round = 0; round < kRounds; ++round)
    {
        RenderSurfaceGLES surface;
        surface.textureID = kFirstID + static_cast<TextureID>(round);
        surface.width = surface.height = kGrabSize;
        ASSERT_TRUE(CreateColorSurfaceGLES(m_Api, surface, 0, false, false));
        // Read before anything is drawn, so this is the content the texture was created with.
        // Alpha must be 0 as well.
        const std::vector<uint8_t> fresh = ReadSurface(surface);
        EXPECT_EQ(fresh, std::vector<uint8_t>(fresh.size(), 0)) << "round " << round;
        RenderInto(surface, kTeal);
        // Index 2 is the blue byte of the first pixel, 0.75 * 255 rounded. Without this check, a
        // clear that did nothing would leave zeros behind and the next round would prove nothing.
        EXPECT_EQ(ReadSurface(surface)[2], 191) << "the teal was drawn";
        uint32_t texture =
            static_cast<uint32_t>(reinterpret_cast<uintptr_t>(NativeTextureMap::Find(surface.textureID)));
        // Freeing the teal texture before the next round gives the driver the chance to hand the
        // same memory out again. Eight rounds make that more likely.
        m_Targets->DestroySurface(surface);
        NativeTextureMap::Unregister(surface.textureID);
        m_Api.DeleteTexture(texture);
    }
}
} // namespace Nuvra

/*
 * Follows volume textures and cubemaps from creation through upload to storage and reading back.
 * They come from TextureTestScope::MakeOf, and what they send to the device is read from the
 * scope's captured uploads. Write() and Read() take an object through its own binary transfer in
 * memory, so a test can alter the bytes in between. Refusals are checked by their log message and
 * by what the object still holds afterwards.
 */
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Textures/Cubemap.h"
#include "Runtime/Textures/Texture3D.h"
#include "Tests/Runtime/Textures/TextureTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
dynamic_array<uint8_t> Write(Object& object)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    MemoryCacheWriter provider(bytes);
    BinaryStreamWriter writer;
    writer.GetCachedWriter().Open(&provider);
    object.VirtualTransferWrite(writer);
    // EXPECT rather than ASSERT, since an ASSERT returns without a value and this function has to
    // return the bytes.
    EXPECT_TRUE(writer.GetCachedWriter().Finish());
    return bytes;
}

// True means that the stream was read to its exact end without a reader error. It says nothing
// about the contents: an object that refuses its stored data still gives true if it consumed the
// bytes.
bool Read(const dynamic_array<uint8_t>& bytes, Object& object)
{
    MemoryCacheReader provider(bytes);
    BinaryStreamReader reader(kTransferNoFlags, kMemSerialization);
    reader.GetCachedReader().Open(&provider, 0, bytes.size());
    object.VirtualTransferRead(reader);
    return reader.GetCachedReader().Close() == bytes.size() && !reader.GetCachedReader().HasError();
}

TEST(Texture3DInit, SizesAndRefusals)
{
    struct Case
    {
        int32_t width, height, depth;
        TextureFormat format;
        bool mips;
        const char* error; // null when accepted
        int32_t mipCount;
        uint32_t dataSize;
    };
    // The first size is (4096 + 512 + 64 + 8 + 1) * 4 = 18724 bytes. 2048 cubed is 2^33 bytes,
    // which would wrap to 0 in 32 bits, and 1024 * 1024 * 512 * 4 is exactly 2^31, which is
    // already refused. The size check therefore needs a wider type.
    const Case cases[] = {
        {16, 16, 16, kTexFormatRGBA32, true, nullptr, 5, 18724},
        {4, 2, 8, kTexFormatAlpha8, false, nullptr, 1, 64},
        {2048, 2048, 2048, kTexFormatAlpha8, false, "Texture3D is too large", 0, 0},
        {1024, 1024, 512, kTexFormatRGBA32, false, "Texture3D is too large", 0, 0},
        {16, 16, 16, 10, false, "Invalid texture format for Texture3D", 0, 0},
        {12, 16, 16, kTexFormatRGBA32, false, "Texture3D has non-power of two size", 0, 0},
        {4096, 16, 16, kTexFormatAlpha8, false, "Texture3D has out of range width / height / depth", 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + "x" + std::to_string(c.depth));
        TextureTestScope scope;
        Texture3D* volume = scope.MakeOf<Texture3D>("Volume");
        // Gives the volume a 32-byte buffer first, so that a refused second Init() has something
        // to keep.
        ASSERT_TRUE(volume->Init(2, 2, 2, kTexFormatRGBA32, false));
        const uint8_t* previous = volume->GetPixelData();
        LogCapture log;
        const bool accepted = volume->Init(c.width, c.height, c.depth, c.format, c.mips);
        EXPECT_EQ(accepted, c.error == nullptr);
        if (c.error == nullptr)
        {
            EXPECT_TRUE(LoggedMessages(log).empty());
            EXPECT_EQ(volume->GetMipmapCount(), c.mipCount);
            EXPECT_EQ(volume->GetDataSize(), c.dataSize);
            EXPECT_EQ(volume->GetUsedMemoryBytes(), c.dataSize);
            continue;
        }
        EXPECT_EQ(LoggedMessages(log), std::vector<std::string>{c.error});
        // A refusal keeps the previous buffer.
        EXPECT_EQ(volume->GetPixelData(), previous);
        EXPECT_EQ(volume->GetDataSize(), 2u * 2 * 2 * 4);
    }
}

TEST(Texture3DSize, AnyStoredMipCountIsCountedWithoutOverflowOrALoop)
{
    // 4x4x4 Alpha8: 64 + 8 + 1 bytes, then one byte a further level.
    EXPECT_EQ(CalculateVolumeDataSize(4, 4, 4, kTexFormatAlpha8, 3), 73u);
    // 40 levels are the three real ones plus 37 of a single byte. The count on the next line is
    // far too large to loop over, so the one-byte tail has to be added in one step.
    EXPECT_EQ(CalculateVolumeDataSize(4, 4, 4, kTexFormatAlpha8, 40), 73u + 37u);
    EXPECT_EQ(CalculateVolumeDataSize(4, 4, 4, kTexFormatAlpha8, 0x7FFFFFFF), 73u + (0x7FFFFFFFu - 3u));
    // Sides past 30 halvings are 1, never a shift past the width of the type.
    EXPECT_EQ(CalculateVolumeDataSize(0x40000000, 1, 1, kTexFormatAlpha8, 33), (uint64_t(1) << 31) - 1 + 2);
}

TEST(Texture3DUpload, UnwrittenPixelsUploadAs0xCDAndOnlyWith3DSupport)
{
    for (const bool has3D : {true, false})
    {
        TextureTestScope scope;
        GetGraphicsCaps().has3DTextures = has3D;
        Texture3D* volume = scope.MakeOf<Texture3D>("Volume");
        ASSERT_TRUE(volume->Init(4, 4, 2, kTexFormatRGBA32, true));
        LogCapture log;
        volume->Apply(false);
        EXPECT_TRUE(LoggedMessages(log).empty());
        if (!has3D)
        {
            EXPECT_TRUE(scope.m_Device.m_Uploads.empty());
            EXPECT_FALSE(volume->IsUploaded());
            continue;
        }
        ASSERT_EQ(scope.m_Device.m_Uploads.size(), 1u);
        const CapturingDevice::Upload& upload = scope.m_Device.m_Uploads[0];
        EXPECT_EQ(upload.flags, 2u) << "a first upload is a full one";
        EXPECT_EQ(upload.mipCount, 3);
        // The levels are 4x4x2, 2x2x1 and 1x1x1, so 32 + 4 + 1 texels of 4 bytes; the depth stays
        // at 1 while the other sides go on halving.
        EXPECT_EQ(upload.bytes, std::vector<uint8_t>(4 * (32 + 4 + 1), 0xCD));

        // Written pixels replace them; the stacked slices are one image.
        std::vector<ColorRGBA> colors(4 * 4 * 2, ColorRGBA(1.0f, 0.0f, 0.0f, 1.0f));
        EXPECT_TRUE(volume->SetPixels(static_cast<int32_t>(colors.size()), colors.data(), 0));
        volume->Apply(true);
        ASSERT_EQ(scope.m_Device.m_Uploads.size(), 2u);
        const std::vector<uint8_t>& bytes = scope.m_Device.m_Uploads[1].bytes;
        EXPECT_EQ(scope.m_Device.m_Uploads[1].flags, 0u);
        // The whole chain is compared. SetPixels() wrote level 0 alone, so red in levels 1 and 2,
        // which went up as 0xCD before, has to come from the rebuild that Apply(true) asks for.
        for (size_t texel = 0; texel < bytes.size() / 4; ++texel)
            ASSERT_EQ((std::vector<uint8_t>(bytes.begin() + texel * 4, bytes.begin() + texel * 4 + 4)),
                      (std::vector<uint8_t>{255, 0, 0, 255}))
                << "texel " << texel << " (mips are rebuilt from level 0)";
        EXPECT_FALSE(volume->SetPixels(1, colors.data(), 3));
        EXPECT_EQ(LoggedMessages(log), std::vector<std::string>{"Invalid mip level"});
    }
}

TEST(Texture3DTransfer, RoundTripsAndRefusesInconsistentSizes)
{
    TextureTestScope scope;
    Texture3D* source = scope.MakeOf<Texture3D>("V");
    ASSERT_TRUE(source->Init(4, 2, 2, kTexFormatAlpha8, true));
    std::vector<ColorRGBA> colors(16);
    // The sixteen alpha values are all different, 17 apart as bytes, so a texel out of place would
    // show.
    for (size_t i = 0; i < colors.size(); ++i)
        colors[i] = ColorRGBA(0, 0, 0, float(i) / 15.0f);
    ASSERT_TRUE(source->SetPixels(16, colors.data(), 0));
    const dynamic_array<uint8_t> bytes = Write(*source);

    Texture3D* copy = scope.MakeOf<Texture3D>("Copy");
    ASSERT_TRUE(Read(bytes, *copy));
    EXPECT_EQ(copy->GetDepth(), 2);
    EXPECT_EQ(copy->GetMipmapCount(), 3);
    ASSERT_EQ(copy->GetDataSize(), source->GetDataSize());
    EXPECT_EQ(std::vector<uint8_t>(copy->GetPixelData(), copy->GetPixelData() + copy->GetDataSize()),
              std::vector<uint8_t>(source->GetPixelData(), source->GetPixelData() + source->GetDataSize()));

    // A stored width that disagrees with the stored data size: the texture
    // is named in the error and keeps no pixels. The name "V" takes 8 bytes.
    dynamic_array<uint8_t> corrupt = bytes;
    // The name takes a 4-byte length, one letter and three bytes of padding, so the width starts
    // at byte 8. Its low byte goes from 4 to 8: level 0 alone would then need 8 * 2 * 2 = 32
    // bytes, while 16 + 2 + 1 = 19 are stored.
    corrupt[8] = 8;
    Texture3D* bad = scope.MakeOf<Texture3D>("Bad");
    LogCapture log;
    // The object still consumes the whole stream, so Read() succeeds; the refusal shows in the log
    // and the missing pixels. The 'V' in the message was read from the stream and replaced "Bad".
    EXPECT_TRUE(Read(corrupt, *bad));
    ASSERT_EQ(LoggedMessages(log).size(), 1u);
    EXPECT_NE(LoggedMessages(log)[0].find("Texture3D 'V' has invalid stored data"), std::string::npos);
    EXPECT_EQ(bad->GetPixelData(), nullptr);
    EXPECT_EQ(bad->GetDataSize(), 0u);
}

TEST(CubemapInit, FacesAreSquarePowersOfTwoAndAlwaysSix)
{
    struct Case
    {
        int32_t width, height;
        const char* error;
    };
    // Each bad size breaks one rule alone: 64 and 32 are powers of two but differ, while 48 and 48
    // are equal but not powers of two.
    const Case cases[] = {
        {64, 32, "Cubemap faces must be square"},
        {48, 48, "Texture has non-power of two size"},
        {64, 64, nullptr},
    };
    for (const Case& c : cases)
    {
        TextureTestScope scope;
        Cubemap* cube = scope.MakeOf<Cubemap>("Cube");
        LogCapture log;
        EXPECT_EQ(cube->InitTexture(c.width, c.height, kTexFormatRGBA32, 0, 1, -1, nullptr), c.error == nullptr);
        if (c.error != nullptr)
        {
            EXPECT_EQ(LoggedMessages(log), std::vector<std::string>{c.error});
            continue;
        }
        ASSERT_TRUE(cube->HasCPUPixels());
        EXPECT_EQ(cube->GetSharedTextureData()->m_ImageCount, 6) << "whatever count was asked";
        EXPECT_EQ(cube->GetDataWidth(), 64);
        EXPECT_EQ(cube->GetDataHeight(), 64);
        EXPECT_EQ(cube->GetDimension(), kTexDimCube);
        EXPECT_EQ(cube->GetSourceTextures().size(), 6u);
    }
}

TEST(CubemapUpload, FullSizeUnderTheMasterLimitAndClamped)
{
    TextureTestScope scope;
    SetMasterTextureLimit(2, false);
    Cubemap* cube = scope.MakeOf<Cubemap>("Cube");
    ASSERT_TRUE(cube->InitTexture(2048, 2048, kTexFormatAlpha8, Texture2D::kMipMaps, 6, -1, nullptr));
    cube->SetWrapMode(0);
    cube->Apply(false, false);
    // Put back right after the upload, before the assertions below, so that a failing one cannot
    // leave the limit set for later tests.
    SetMasterTextureLimit(0, false);
    ASSERT_EQ(scope.m_Device.m_Uploads.size(), 1u);
    const CapturingDevice::Upload& upload = scope.m_Device.m_Uploads[0];
    EXPECT_EQ(upload.width, 2048);
    // 2048 is 2^11, so a full chain has 12 levels; the bytes checked below are six such chains in
    // one upload.
    EXPECT_EQ(upload.mipCount, 12);
    EXPECT_EQ(upload.flags, 3u);
    EXPECT_EQ(upload.bytes.size(), 6u * CalculateImageMipMapSize(2048, 2048, kTexFormatAlpha8));
    // Wrap mode 0 was set before Apply(), and by now it has become 1 in the settings themselves,
    // not just on the device.
    EXPECT_EQ(cube->GetSettings().m_WrapMode, 1);
    EXPECT_EQ(TextureIdMapFind(cube->GetTextureID()), cube);

    // A cube without pixel data logs the shape assertion and uploads nothing.
    Cubemap* empty = scope.MakeOf<Cubemap>("Empty");
    LogCapture log;
    empty->UploadTexture(true);
    EXPECT_EQ(LoggedMessages(log), std::vector<std::string>{"GetGLWidth() != GetGLHeight() || GetImageCount() != 6"});
    EXPECT_EQ(scope.m_Device.m_Uploads.size(), 1u);
}

TEST(CubemapTransfer, RoundTripsAndDropsStoredDataOfTheWrongShape)
{
    TextureTestScope scope;
    Cubemap* cube = scope.MakeOf<Cubemap>("C");
    ASSERT_TRUE(cube->InitTexture(4, 4, kTexFormatRGBA32, 0, 6, -1, nullptr));
    // The pixel is on the last face, so a transfer that lost the later faces would be noticed.
    cube->SetPixel(5, 1, 2, ColorRGBA(0, 1, 0, 1));
    const dynamic_array<uint8_t> bytes = Write(*cube);
    Cubemap* copy = scope.MakeOf<Cubemap>("Copy");
    ASSERT_TRUE(Read(bytes, *copy));
    ASSERT_TRUE(copy->HasCPUPixels());
    EXPECT_EQ(copy->GetSharedTextureData()->m_ImageCount, 6);
    EXPECT_EQ(copy->GetSourceTextures().size(), 6u);
    ColorRGBA32 pixel;
    ASSERT_TRUE(copy->GetPixels32(1, 2, 1, 1, 0, &pixel, 5));
    EXPECT_EQ(pixel.g, 255);

    // A single 4 x 4 image stored as a cube: named in the error, no pixels.
    Texture2D* flat = scope.Make("C");
    ASSERT_TRUE(flat->InitTexture(4, 4, kTexFormatRGBA32, 0, 1, -1, nullptr));
    dynamic_array<uint8_t> flatBytes = Write(*flat);
    // A cube's stored form ends with a list of source textures that a flat texture lacks. These
    // four zero bytes are its count; without them the stream would be too short for a cube and
    // Read() could not return true.
    for (int i = 0; i < 4; ++i)
        flatBytes.push_back(0); // an empty source-texture list
    Cubemap* bad = scope.MakeOf<Cubemap>("Bad");
    LogCapture log;
    EXPECT_TRUE(Read(flatBytes, *bad));
    ASSERT_EQ(LoggedMessages(log).size(), 1u);
    EXPECT_NE(LoggedMessages(log)[0].find("Cubemap 'C' has invalid stored data"), std::string::npos);
    EXPECT_FALSE(bad->HasCPUPixels());
}
} // namespace
} // namespace Nuvra

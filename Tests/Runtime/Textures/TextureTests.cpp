/*
 * Checks how 2D textures turn settings and pixels into device calls, by comparing recorded calls,
 * captured bytes and exact log messages. Tests that need a device open a TextureTestScope, act on
 * it and then read its capturing device; tests of plain settings and shared pixel data work on the
 * object directly. The anisotropic mode, its limits and the master texture limit are not part of
 * the scope, so a test that changes them has to set them back. The baseline is mode 1, limits 1 to
 * 16 and master limit 0.
 */
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Textures/BlitPixels.h"
#include "Tests/Runtime/Serialize/TypeTreeTestSupport.h"
#include "Tests/Runtime/Textures/TextureTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Nuvra
{
namespace
{
// Restores the anisotropic options a test changes.
struct AnisoScope
{
    // Writes the fixed baseline rather than saved values, so the cases below rely on mode 1 and
    // limits 1 to 16 being in force at the start.
    ~AnisoScope()
    {
        SetAnisotropicFiltering(1);
        SetGlobalAnisoLimits(1, 16);
    }
};

TEST(TextureSettingsTest, SettingTheCurrentValueMakesNoDeviceCall)
{
    TextureTestScope scope;
    Texture2D* texture = scope.Make();
    scope.m_Device.ClearRecordedCalls();
    // These are the values ResetToDefaults() left, so the three setters find nothing to change.
    // This holds only for a texture straight from Make().
    texture->SetFilterMode(1);
    texture->SetAnisoLevel(1);
    texture->SetWrapMode(0);
    EXPECT_TRUE(scope.m_Device.Calls("SetTextureParams").empty());
    texture->SetFilterMode(2);
    texture->SetWrapMode(1);
    EXPECT_EQ(scope.m_Device.Calls("SetTextureParams").size(), 2u);

    // Without a device (the data writer) a change is kept for the next upload.
    SetGfxDevice(nullptr);
    texture->SetFilterMode(0);
    texture->SetWrapMode(0);
    SetGfxDevice(&scope.m_Device);
    EXPECT_EQ(texture->GetSettings().m_FilterMode, 0);
    EXPECT_EQ(texture->GetSettings().m_WrapMode, 0);
}

TEST(TextureSettingsTest, EffectiveAnisotropyUnderEachMode)
{
    AnisoScope restore;
    struct Case
    {
        int mode, filter, level, expected;
    };
    // Mode 0 turns anisotropy off. Mode 1 uses the texture's level within 1 to 16, so 20 gives 16
    // and 0 gives 1, and filter 0 gives 1 even at level 4. Mode 2 raises low levels to 9, so 2
    // becomes 9, while 12 stays and 30 stops at 16.
    const Case cases[] = {
        {1, 1, 4, 4}, {1, 1, 20, 16}, {1, 0, 4, 1},   {1, 1, 0, 1},
        {0, 1, 4, 1}, {2, 1, 2, 9},   {2, 1, 12, 12}, {2, 1, 30, 16},
    };
    for (const Case& c : cases)
    {
        SetAnisotropicFiltering(c.mode);
        TextureSettings settings;
        settings.m_FilterMode = c.filter;
        settings.m_Aniso = c.level;
        EXPECT_EQ(settings.GetEffectiveAniso(), c.expected) << "mode " << c.mode << " level " << c.level;
    }
}

TEST(TextureSettingsTest, ChangingTheAnisotropicModeReappliesEveryTextureButTheSameModeDoesNothing)
{
    // Declared before the scope so that it is destroyed after it: the mode is reset once the
    // scope's textures and device are gone.
    AnisoScope restore;
    TextureTestScope scope;
    scope.Make("A");
    scope.Make("B");
    scope.m_Device.ClearRecordedCalls();
    SetAnisotropicFiltering(1);
    EXPECT_TRUE(scope.m_Device.Calls("SetTextureParams").empty());
    SetAnisotropicFiltering(2);
    EXPECT_GE(scope.m_Device.Calls("SetTextureParams").size(), 2u);
}

TEST(TextureSettingsTest, OutOfRangeLimitsAreLoggedAndKept)
{
    AnisoScope restore;
    LogCapture log;
    // Both bounds are checked, and a failed check only logs: the values read back are 0 and 17,
    // not clamped ones. AnisoScope then restores 1 and 16 for later tests.
    SetGlobalAnisoLimits(0, 17);
    EXPECT_EQ(LoggedMessages(log), (std::vector<std::string>{"gUserMinAniso < 1", "gUserMaxAniso > 16"}));
    int32_t minimum = 0, maximum = 0;
    GetGlobalAnisoLimits(minimum, maximum);
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, 17);
}

TEST(TextureSettingsTest, NonPowerOfTwoTexturesClampWithoutFullSupport)
{
    // Support level 1 forces wrap mode 1 (clamp), while level 2 leaves the default mode 0. A new
    // scope for each pass keeps their recorded calls apart.
    for (auto [npot, wrap] : {std::pair{1, 1}, {2, 0}})
    {
        TextureTestScope scope(npot);
        TextureSettings settings;
        // The last argument marks the texture as non-power-of-two. The wrap mode is the fourth
        // value in the recorded call, and it changes for texture 77 but not for 78.
        settings.Apply(77, kTexDim2D, false, 0, 2, true);
        settings.Apply(78, kTexDim2D, false, 0, 2, false);
        const std::vector<std::string> calls = scope.m_Device.Calls("SetTextureParams");
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0], "SetTextureParams 77 2 1 " + std::to_string(wrap) + " 1 0 0 2");
        EXPECT_EQ(calls[1], "SetTextureParams 78 2 1 0 1 0 0 2");
    }
}

TEST(TextureSettingsTest, CheckConsistencyClamps)
{
    TextureSettings settings;
    settings.m_FilterMode = -3;
    settings.m_WrapMode = 5;
    // Values outside the range move to the nearest end: filter modes run from 0 to 2 and wrap
    // modes from 0 to 1, so -3 becomes 0 and 5 becomes 1.
    settings.CheckConsistency();
    EXPECT_EQ(settings.m_FilterMode, 0);
    EXPECT_EQ(settings.m_WrapMode, 1);
    settings.m_FilterMode = 7;
    settings.m_WrapMode = -1;
    settings.CheckConsistency();
    EXPECT_EQ(settings.m_FilterMode, 2);
    EXPECT_EQ(settings.m_WrapMode, 0);
}

TEST(TextureSettingsTest, StoredAsFourFieldsWithoutAlignmentAndReadSwapped)
{
    TextureSettings settings;
    settings.m_FilterMode = 2;
    settings.m_Aniso = 9;
    settings.m_MipBias = -0.5f;
    settings.m_WrapMode = 1;
    const TypeTree tree = GenerateTree(settings, "GLTextureSettings");
    // Four 4-byte fields with no padding make up the 16 bytes of the root. A change of order, type
    // or flags would change the stored layout and fail here.
    EXPECT_EQ(DescribeTree(tree), (std::vector<std::string>{
                                      "0 GLTextureSettings Base 16 0 1 0x0",
                                      "1 int m_FilterMode 4 0 1 0x0",
                                      "1 int m_Aniso 4 0 1 0x0",
                                      "1 float m_MipBias 4 0 1 0x0",
                                      "1 int m_WrapMode 4 0 1 0x0",
                                  }));
    const StoredData swapped = StoreWithTree(settings, "GLTextureSettings", true);
    ASSERT_EQ(swapped.m_Bytes.size(), 16u);
    EXPECT_EQ(swapped.m_Bytes[3], 2); // big-endian filter mode
    TextureSettings copy;
    MemoryCacheReader provider(swapped.m_Bytes);
    SwappedBinaryStreamReader reader(kTransferSwapEndian, kMemSerialization);
    reader.GetCachedReader().Open(&provider, 0, 16);
    copy.Transfer(reader);
    // Close() gives the number of bytes consumed; 16 shows that reading ended right behind the
    // last field.
    EXPECT_EQ(reader.GetCachedReader().Close(), 16u);
    EXPECT_EQ(copy.m_FilterMode, 2);
    EXPECT_EQ(copy.m_Aniso, 9);
    EXPECT_EQ(copy.m_MipBias, -0.5f);
    EXPECT_EQ(copy.m_WrapMode, 1);
}

TEST(SharedTextureDataTest, AllocationAndInitialisation)
{
    // 4x4 RGB24 with its three levels (48 + 12 + 3 bytes), two images.
    SharedTextureData* initialised =
        SharedTextureData::Create(kMemTexture, 4, 4, kTexFormatRGB24, 63, 2, 3, true, true);
    // The buffer is three bytes longer than the two images, 129 rather than 126, and the 0xCD fill
    // covers that tail as well.
    ASSERT_EQ(initialised->GetDataSize(), 63u * 2 + 3);
    for (size_t i = 0; i < initialised->GetDataSize(); ++i)
        ASSERT_EQ(initialised->GetData()[i], 0xCD);
    ImageRef second;
    ASSERT_TRUE(initialised->GetImageReference(second, 1, 1));
    EXPECT_EQ(second.GetWidth(), 2);
    // Image 1 begins at byte 63 and its level 1 follows the 48 bytes of level 0, so the view
    // starts at byte 111. It points into the shared buffer and must not be used after Release().
    EXPECT_EQ(second.GetImageData(), initialised->GetData() + 63 + 48);
    EXPECT_FALSE(initialised->GetImageReference(second, 2, 0)); // past the images
    EXPECT_FALSE(initialised->GetImageReference(second, 0, 3)); // past the mip levels
    initialised->m_ImageSize = 100; // sizes that disagree with the buffer give no view past it
    // With an image size of 100, level 2 of image 1 would start at 100 + 48 + 12 = 160, beyond the
    // 129 bytes that exist.
    EXPECT_FALSE(initialised->GetImageReference(second, 1, 2));
    initialised->Release(kMemTexture);

    SharedTextureData* empty =
        SharedTextureData::Create(kMemTexture, 4, 4, kTexFormatDXT1, 8, 1, 1, false, false);
    EXPECT_FALSE(empty->HasPixels());
    ImageRef none;
    EXPECT_FALSE(empty->GetImageReference(none, 0, 0));
    empty->Release(kMemTexture);
}

TEST(Texture2DSizes, DeviceSizes)
{
    {
        // Support level 1 rounds the sides up to powers of two for the device: 100 to 128 and 60
        // to 64. The texel size follows the device width, not the 100 of the data.
        TextureTestScope scope(1);
        Texture2D* texture = scope.Make();
        ASSERT_TRUE(texture->InitTexture(100, 60, kTexFormatRGBA32, Texture2D::kMipMaps, 1, -1, nullptr));
        EXPECT_EQ(texture->GetGLWidth(), 128);
        EXPECT_EQ(texture->GetGLHeight(), 64);
        EXPECT_FLOAT_EQ(texture->GetTexelSizeX(), 1.0f / 128);
    }
    {
        TextureTestScope scope(2);
        Texture2D* texture = scope.Make();
        ASSERT_TRUE(texture->InitTexture(100, 60, kTexFormatRGBA32, Texture2D::kMipMaps, 1, -1, nullptr));
        EXPECT_EQ(texture->GetGLWidth(), 100);
        EXPECT_EQ(texture->GetGLHeight(), 60);
        // 30 is not a whole number of 4-texel DXT1 blocks, so it is rounded up to 32 even with
        // full non-power-of-two support.
        EXPECT_EQ(GetDeviceTextureSize(30, false, kTexFormatDXT1), 32);
    }
}

TEST(Texture2DUpload, MasterTextureLimitSkipsTopLevels)
{
    struct Case
    {
        int32_t side, levels;
        int32_t uploadedSide, uploadedLevels;
    };
    // The limit of 2 drops up to two levels but stops at side 8: 256 goes to 64 and 32 to 8, 16
    // loses a single level, and 8 loses none. A texture with one level has nothing smaller to fall
    // back on and goes up whole.
    const Case cases[] = {{256, 9, 64, 7}, {32, 6, 8, 4}, {16, 5, 8, 4}, {8, 4, 8, 4}, {256, 1, 256, 1}};
    for (const Case& c : cases)
    {
        TextureTestScope scope;
        std::vector<uint8_t> pixels(CalculateImageMipMapSize(c.side, c.side, kTexFormatAlpha8));
        UploadMipChain(5, pixels.data(), pixels.size(), c.side, c.side, c.levels, kTexFormatAlpha8, 3, 0, 0,
                       2);
        ASSERT_EQ(scope.m_Device.m_Uploads.size(), 1u);
        const CapturingDevice::Upload& upload = scope.m_Device.m_Uploads[0];
        EXPECT_EQ(upload.width, c.uploadedSide) << c.side;
        EXPECT_EQ(upload.mipCount, c.uploadedLevels) << c.side;
        // The bytes start at the first uploaded level and run to the end of the image.
        const int32_t skipped = c.levels - c.uploadedLevels;
        // For side 32, levels 0 and 1 take 1024 + 256 = 1280 of the 1365 bytes, which leaves 85,
        // or 64 + 16 + 4 + 1.
        EXPECT_EQ(upload.bytes.size(),
                  pixels.size() - CalculateMipMapOffset(c.side, c.side, kTexFormatAlpha8, skipped))
            << c.side;
    }
}

TEST(Texture2DUpload, TooLargeForTheDeviceUploadsAPlaceholderOrSkipsLevels)
{
    TextureTestScope scope(2, 4096);
    std::vector<uint8_t> pixels(CalculateImageMipMapSize(8192, 8192, kTexFormatAlpha8));
    // With one level there is nothing smaller to fall back on, so a single texel stands in for the
    // image. The second call has 14 levels and drops just the first, which leaves side 4096 and 13
    // levels.
    UploadMipChain(5, pixels.data(), 8192 * 8192, 8192, 8192, 1, kTexFormatAlpha8, 3, 0, 0, 0);
    UploadMipChain(6, pixels.data(), pixels.size(), 8192, 8192, 14, kTexFormatAlpha8, 3, 0, 0, 0);
    ASSERT_EQ(scope.m_Device.m_Uploads.size(), 2u);
    const CapturingDevice::Upload& placeholder = scope.m_Device.m_Uploads[0];
    EXPECT_EQ(placeholder.bytes, (std::vector<uint8_t>{0xFF, 0x80, 0x80, 0xFF}));
    EXPECT_EQ(placeholder.width, 1);
    EXPECT_EQ(placeholder.format, kTexFormatARGB32);
    EXPECT_EQ(placeholder.mipCount, 1);
    const CapturingDevice::Upload& skipped = scope.m_Device.m_Uploads[1];
    EXPECT_EQ(skipped.width, 4096);
    EXPECT_EQ(skipped.mipCount, 13);
}

TEST(Texture2DUpload, NonPowerOfTwoWithoutSupportUploadsScaledAndPaddedCopies)
{
    TextureTestScope scope(1);
    Texture2D* texture = scope.Make();
    ASSERT_TRUE(texture->InitTexture(100, 60, kTexFormatRGBA32, Texture2D::kMipMaps, 1, -1, nullptr));
    ImageRef level0;
    ASSERT_TRUE(texture->GetImageReference(level0, 0, 0));
    // The pattern changes along the row and from row to row, wrapping at 256, so a shifted row or
    // column shows in the comparisons below.
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 100 * 4; ++x)
            level0.GetRowPtr(y)[x] = uint8_t(x * 3 + y * 7);
    texture->Apply(true, false);

    // The main texture is the bilinear scaling to the device size, the
    // second the original in the top-left corner with its edges repeated.
    ASSERT_EQ(scope.m_Device.m_Uploads.size(), 2u);
    const CapturingDevice::Upload& scaled = scope.m_Device.m_Uploads[0];
    const CapturingDevice::Upload& padded = scope.m_Device.m_Uploads[1];
    EXPECT_EQ(scaled.texture, texture->GetTextureID());
    EXPECT_EQ(padded.texture, texture->GetUnscaledTextureID());
    EXPECT_NE(padded.texture, scaled.texture);
    for (const CapturingDevice::Upload* upload : {&scaled, &padded})
    {
        EXPECT_EQ(upload->width, 128);
        EXPECT_EQ(upload->height, 64);
        // 128 halves down to 1 in seven steps, which makes eight levels, one more than a 100x60
        // image has.
        EXPECT_EQ(upload->mipCount, 8);
    }
    OwnedImage expected(128, 64, kTexFormatRGBA32);
    BlitPixels(level0, expected, 2);
    EXPECT_EQ(0, std::memcmp(scaled.bytes.data(), expected.GetImageData(), 128 * 64 * 4));
    // Row 59 is the last source row. A padded row is 128 texels of 4 bytes: the first 100 are the
    // source, and the rest, up to texel 127, repeat texel 99.
    const uint8_t* paddedRow59 = padded.bytes.data() + 59 * 128 * 4;
    EXPECT_EQ(0, std::memcmp(paddedRow59, level0.GetRowPtr(59), 100 * 4));
    EXPECT_EQ(0, std::memcmp(paddedRow59 + 127 * 4, level0.GetRowPtr(59) + 99 * 4, 4));
    // Rows 60 to 63 repeat row 59, side padding included.
    EXPECT_EQ(0, std::memcmp(padded.bytes.data() + 63 * 128 * 4, paddedRow59, 128 * 4));
    EXPECT_FLOAT_EQ(texture->GetTexelSizeX(), 1.0f / 128);
}

TEST(Texture2DUpload, MasterTextureLimitChangeReloadsTexturesOnlyWhenAsked)
{
    TextureTestScope scope;
    Texture2D* texture = scope.Make();
    ASSERT_TRUE(texture->InitTexture(64, 64, kTexFormatAlpha8, Texture2D::kMipMaps, 1, -1, nullptr));
    texture->Apply(false, false);
    scope.m_Device.m_Uploads.clear();
    SetMasterTextureLimit(0, true); // the current limit: nothing happens
    EXPECT_TRUE(scope.m_Device.m_Uploads.empty());
    SetMasterTextureLimit(1, false); // later uploads only
    EXPECT_TRUE(scope.m_Device.m_Uploads.empty());
    SetMasterTextureLimit(2, true);
    ASSERT_EQ(scope.m_Device.m_Uploads.size(), 1u);
    // Two levels are dropped: 64 goes to 16 and the seven levels to five.
    EXPECT_EQ(scope.m_Device.m_Uploads[0].width, 16);
    EXPECT_EQ(scope.m_Device.m_Uploads[0].mipCount, 5);
    // The limit outlives the scope, so it is put back to 0 for later tests, without a reload.
    SetMasterTextureLimit(0, false);
}

TEST(Texture2DPixels, NonReadableTextureKeepsNoPixelsAndRefusesAccessOnce)
{
    TextureTestScope scope;
    Texture2D* texture = scope.Make("Hidden");
    ASSERT_TRUE(texture->InitTexture(8, 8, kTexFormatRGBA32, 0, 1, -1, nullptr));
    texture->SetIsReadable(false);
    // Waking after a load uploads the pixels and, as the texture is not readable, drops the CPU
    // copy.
    texture->AwakeAfterLoad(kAwakeLoadedFromFile);
    EXPECT_TRUE(texture->IsUploaded());
    EXPECT_FALSE(texture->HasCPUPixels());
    LogCapture log;
    ColorRGBA colors[4];
    EXPECT_FALSE(texture->GetPixels(0, 0, 2, 2, 0, colors, 0));
    EXPECT_FALSE(texture->GetPixels(0, 0, 2, 2, 0, colors, 0));
    // Two refusals give one message. The scope emptied the once-only set at its start, so the
    // first refusal here is sure to be logged.
    EXPECT_EQ(LoggedMessages(log),
              std::vector<std::string>{
                  "Texture 'Hidden' is not readable, the texture memory can not be accessed from "
                  "scripts. You can make the texture readable in the Texture Import Settings."});
}

TEST(Texture2DPixels, ApplyMakingItNonReadableDropsPixelsAndStopsReloads)
{
    TextureTestScope scope;
    Texture2D* texture = scope.Make();
    ASSERT_TRUE(texture->InitTexture(4, 4, kTexFormatRGBA32, 0, 1, -1, nullptr));
    texture->Apply(false, true);
    EXPECT_FALSE(texture->HasCPUPixels());
    EXPECT_TRUE(texture->IsUploaded());
    scope.m_Device.ClearRecordedCalls();
    // With the CPU pixels gone, the device holds the last copy. Deleting it would lose the image
    // for good, so the call must leave it in place.
    texture->UnloadFromGfxDevice(false);
    EXPECT_TRUE(scope.m_Device.Calls("DeleteTexture").empty());
    EXPECT_TRUE(texture->IsUploaded());
    EXPECT_FALSE(texture->CanReload());
}

// Regression: an apply without a graphics device (a tool, a headless run)
// reached for the missing device; the pixels now stay on the CPU and go up
// once a device is back.
TEST(Texture2DPixels, AnApplyWithoutADeviceKeepsThePixelsForALaterUpload)
{
    TextureTestScope scope;
    Texture2D* texture = scope.Make();
    ASSERT_TRUE(texture->InitTexture(4, 4, kTexFormatRGBA32, 0, 1, -1, nullptr));
    SetGfxDevice(nullptr);
    texture->SetPixel(0, 1, 1, ColorRGBA(1.0f, 0.0f, 0.0f, 1.0f));
    texture->Apply(false, false);
    SetGfxDevice(&scope.m_Device);
    EXPECT_FALSE(texture->IsUploaded());
    ASSERT_TRUE(texture->HasCPUPixels());
    ColorRGBA kept;
    ASSERT_TRUE(texture->GetPixels(1, 1, 1, 1, 0, &kept, 0));
    EXPECT_EQ(kept.r, 1.0f);
    // Counted after the device is back, so the difference shows that the second Apply() uploads
    // exactly once.
    const size_t uploads = scope.m_Device.m_Uploads.size();
    texture->Apply(false, false);
    EXPECT_TRUE(texture->IsUploaded());
    EXPECT_EQ(scope.m_Device.m_Uploads.size(), uploads + 1);
}

TEST(Texture2DPixels, InitTextureRefusesBadArguments)
{
    TextureTestScope scope;
    Texture2D* texture = scope.Make();
    LogCapture log;
    EXPECT_FALSE(texture->InitTexture(16385, 4, kTexFormatRGBA32, 0, 1, -1, nullptr));
    EXPECT_FALSE(texture->InitTexture(4, -4, kTexFormatRGBA32, 0, 1, -1, nullptr));
    EXPECT_FALSE(texture->InitTexture(4, 4, 25, 0, 1, -1, nullptr));
    EXPECT_EQ(LoggedMessages(log), (std::vector<std::string>{"Texture has out of range width / height",
                                                       "Texture has out of range width / height",
                                                       "TextureFormat is invalid!"}));
    // A 64x64 image has seven levels. Asking for 20 gives a single level, not seven, whereas -1
    // asks for the full chain.
    ASSERT_TRUE(texture->InitTexture(64, 64, kTexFormatRGBA32, Texture2D::kMipMaps, 1, 20, nullptr));
    EXPECT_EQ(texture->GetMipmapCount(), 1);
    ASSERT_TRUE(texture->InitTexture(64, 64, kTexFormatRGBA32, Texture2D::kMipMaps, 1, -1, nullptr));
    EXPECT_EQ(texture->GetMipmapCount(), 7);
}

TEST(Texture2DPixels, ResizeToACompressedFormatKeepsThePixels)
{
    TextureTestScope scope;
    Texture2D* texture = scope.Make();
    ASSERT_TRUE(texture->InitTexture(2, 2, kTexFormatRGBA32, 0, 1, -1, nullptr));
    texture->SetPixel(0, 1, 1, ColorRGBA(1, 0, 0, 1));
    LogCapture log;
    // The refusal must come before the old buffer is replaced, which the red pixel and the width
    // of 2 below confirm.
    EXPECT_FALSE(texture->Resize(8, 8, kTexFormatDXT5, false));
    EXPECT_EQ(LoggedMessages(log), std::vector<std::string>{"Can't resize to a compressed texture format"});
    ColorRGBA32 pixel;
    ASSERT_TRUE(texture->GetPixels32(1, 1, 1, 1, 0, &pixel, 0));
    EXPECT_EQ(pixel.GetUInt32(), ColorRGBA32(255, 0, 0, 255).GetUInt32());
    EXPECT_EQ(texture->GetDataWidth(), 2);
}

TEST(Texture2DPixels, SetPixelsAndMipRebuild)
{
    TextureTestScope scope;
    Texture2D* texture = scope.Make();
    ASSERT_TRUE(texture->InitTexture(2, 2, kTexFormatRGBA32, Texture2D::kMipMaps, 1, -1, nullptr));
    const std::vector<ColorRGBA> colors(4, ColorRGBA(0, 1, 0, 1));
    texture->SetPixels(0, 0, 2, 2, 4, colors.data(), 0, 0);
    texture->Apply(true, false);
    ColorRGBA32 top;
    // Level 1 is the single texel made from the four of level 0. Equal greens average to the same
    // green, so rounding cannot affect the check.
    ASSERT_TRUE(texture->GetPixels32(0, 0, 1, 1, 1, &top, 0));
    EXPECT_EQ(top.GetUInt32(), ColorRGBA32(0, 255, 0, 255).GetUInt32());
    LogCapture log;
    ColorRGBA unused;
    // A 2x2 texture has levels 0 and 1, so 2 is the first bad one. The next call has a good level
    // but a bad image index; with one image the valid range is 0 - 0.
    EXPECT_FALSE(texture->GetPixels(0, 0, 1, 1, 2, &unused, 0));
    EXPECT_FALSE(texture->GetPixels(0, 0, 1, 1, 0, &unused, 3));
    EXPECT_EQ(LoggedMessages(log),
              (std::vector<std::string>{"Invalid mip level",
                                        "GetPixels called on an undefined image (valid values are 0 - 0"}));
}
} // namespace
} // namespace Nuvra

/*
 * Checks which built-in textures exist under given device capabilities, where their IDs are
 * recorded, and what bytes they hold. Each test opens a BuiltinTexturesScope, which sets the
 * capability flags and creates the textures, then finds them by name. Level0 copies pixel bytes
 * out, so that contents can be compared even after the scope has gone. The capabilities and
 * textures are reached through global functions, so one scope has to end before the next begins.
 */
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/Shaders/ShaderPropertyLookup.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/Cubemap.h"
#include "Runtime/Textures/Texture3D.h"
#include "Tests/Runtime/Textures/TextureTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace Nuvra
{
namespace
{
// Positions in the device's built-in m_Textures array where the 3D and the 2D dither mask are
// recorded.
constexpr int kDitherMaskLOD = 15;
constexpr int kDitherMaskLOD2D = 16;

// The built-in textures over the capturing device, made with or without 3D
// support and 16-bit single-channel textures, destroyed at the end.
class BuiltinTexturesScope
{
public:
    BuiltinTexturesScope(bool has3D, bool has16Bit)
    {
        // The capabilities must be set before InitializeBuiltinTextures runs, because they decide
        // which textures it creates and in what format.
        GetGraphicsCaps().has3DTextures = has3D;
        // The effect of this slot shows in NuvraAttenuation, which takes 2048 bytes with the flag
        // set and 1024 without.
        GetGraphicsCaps().textureFormatSupported[9] = has16Bit;
        InitializeBuiltinTextures();
    }
    ~BuiltinTexturesScope() { CleanupBuiltinTextures(); }

    // As a member it is constructed before the constructor's body and destroyed after the
    // destructor's, so creation and cleanup both happen while it is alive.
    TextureTestScope m_Scope;
};

// Copies the bytes of the first mip level only. A missing texture records a failure and gives an
// empty vector, so callers assert the size before they index. EXPECT is used because ASSERT cannot
// return from a function that has a result.
std::vector<uint8_t> Level0(const char* name)
{
    const Texture* texture = GetBuiltinTextureNamed(name);
    EXPECT_NE(texture, nullptr) << name;
    if (texture == nullptr || texture->GetSharedTextureData() == nullptr)
        return {};
    const SharedTextureData& data = *texture->GetSharedTextureData();
    return std::vector<uint8_t>(data.GetData(), data.GetData() + CalculateImageSize(data.m_Width, data.m_Height,
                                                                                   data.m_Format));
}

TEST(BuiltinTextures, VolumeTexturesExistOnlyWith3DSupport)
{
    for (const bool has3D : {false, true})
    {
        SCOPED_TRACE(has3D ? "with 3D textures" : "without 3D textures");
        BuiltinTexturesScope builtins(has3D, true);
        const Texture* default3D = GetBuiltinTextureNamed("NuvraDefault3D");
        const Texture* mask3D = GetBuiltinTextureNamed("NuvraDitherMask3D");
        const BuiltinTextureRecord& lod = GetGfxDevice().GetBuiltinParamValues().m_Textures[kDitherMaskLOD];
        if (!has3D)
        {
            EXPECT_EQ(default3D, nullptr);
            EXPECT_EQ(mask3D, nullptr);
            EXPECT_EQ(GetDefaultTextureID(kTexDim3D), 0u);
            EXPECT_EQ(lod.m_TextureID, 0u);
            EXPECT_EQ(lod.m_Dimension, kTexDimNone);
        }
        else
        {
            ASSERT_NE(mask3D, nullptr);
            EXPECT_EQ(lod.m_TextureID, mask3D->GetTextureID());
            EXPECT_EQ(lod.m_Dimension, kTexDim3D);
            // The volume mask holds the same 256 bytes as the 2D one.
            const Texture3D& volume = static_cast<const Texture3D&>(*mask3D);
            EXPECT_EQ(std::vector<uint8_t>(volume.GetPixelData(), volume.GetPixelData() + 256),
                      Level0("NuvraDitherMask2D"));
            EXPECT_EQ(GetDefaultTextureID(kTexDim3D), GetBuiltinTextureNamed("NuvraDefault3D")->GetTextureID());
        }
        // The 2D mask does not depend on 3D support, so it is checked in both passes.
        const Texture* mask2D = GetBuiltinTextureNamed("NuvraDitherMask2D");
        ASSERT_NE(mask2D, nullptr);
        EXPECT_EQ(GetGfxDevice().GetBuiltinParamValues().m_Textures[kDitherMaskLOD2D].m_TextureID,
                  mask2D->GetTextureID());
        EXPECT_EQ(mask2D->GetSettings().m_FilterMode, 0);
        EXPECT_EQ(mask2D->GetSettings().m_Aniso, 0);
    }
}

TEST(BuiltinTextures, DefaultsPerDimensionAndUnsetProperties)
{
    BuiltinTexturesScope builtins(true, true);
    const TextureID default2D = GetBuiltinTextureNamed("NuvraDefault2D")->GetTextureID();
    EXPECT_EQ(GetDefaultTextureID(kTexDim2D), default2D);
    EXPECT_EQ(GetDefaultTextureID(kTexDimAny), default2D);
    EXPECT_EQ(GetDefaultTextureID(kTexDimCube), GetBuiltinTextureNamed("NuvraDefaultCube")->GetTextureID());
    EXPECT_EQ(GetDefaultTextureID(kTexDimNone), 0u);
    // The environments were taken before "any" had its texture.
    EXPECT_EQ(GetDefaultTexEnv(kTexDimAny).m_TextureID, 0u);
    EXPECT_EQ(GetDefaultTexEnv(kTexDim2D).m_TextureID, default2D);
    EXPECT_EQ(GetDefaultTexEnv(kTexDimCube).m_Dimension, kTexDimCube);
    // A texture property nobody set samples its dimension's default.
    PropertySource source;
    EXPECT_EQ(GetShaderTexture(nullptr, nullptr, kShaderPropertyNone, kTexDim2D, source).m_TextureID, default2D);
    EXPECT_EQ(GetBlackCubeTexture()->GetSettings().m_WrapMode, 1);
    EXPECT_EQ(GetBlackTextureID(), GetBlackTexture()->GetTextureID());
    EXPECT_EQ(GetWhiteTexture()->GetHideFlags(), 61u);
    EXPECT_EQ(GetWhiteTexture()->GetStoredColorSpace(), 1);
}

TEST(BuiltinTextures, RandomRotationTileIsTheSameAtEveryStart)
{
    // Declared outside the inner block because the first set of textures must be destroyed before
    // the second is created. The vector is a copy and outlives them.
    std::vector<uint8_t> first;
    {
        BuiltinTexturesScope builtins(false, true);
        first = Level0("NuvraRandomRotation");
    }
    BuiltinTexturesScope builtins(false, true);
    const std::vector<uint8_t> second = Level0("NuvraRandomRotation");
    // 16 x 16 texels of 4 bytes. This also stops two empty results from comparing equal below.
    ASSERT_EQ(first.size(), 16u * 16 * 4);
    EXPECT_EQ(first, second);
    // R and A carry the same cosine; the tile holds many different rotations.
    std::set<uint32_t> distinct;
    for (size_t p = 0; p < first.size(); p += 4)
    {
        EXPECT_EQ(first[p], first[p + 3]);
        // A is left out of the key because it equals R. More than half of the 256 texels must
        // differ.
        distinct.insert(uint32_t(first[p]) | uint32_t(first[p + 1]) << 8 | uint32_t(first[p + 2]) << 16);
    }
    EXPECT_GT(distinct.size(), 128u);
}

TEST(BuiltinTextures, DitherHaloAndAttenuationValues)
{
    // The mask holds 16 patterns of 16 bytes, pattern n starting at byte n * 16. In pattern 8 a
    // texel is 255 where its entry here is 7 or more: the eight 9s and the single 7 give nine lit
    // texels, the other seven are 0.
    static constexpr uint8_t kThresholds[16] = {0, 9, 3, 9, 9, 4, 9, 7, 2, 9, 1, 9, 9, 6, 9, 5};
    for (const bool has16Bit : {true, false})
    {
        BuiltinTexturesScope builtins(false, has16Bit);
        const std::vector<uint8_t> dither = Level0("NuvraDitherMask2D");
        ASSERT_EQ(dither.size(), 256u);
        for (int j = 0; j < 16; ++j)
        {
            EXPECT_EQ(dither[0 * 16 + j], 0) << "pattern 0, texel " << j;
            EXPECT_EQ(dither[15 * 16 + j], 255) << "pattern 15, texel " << j;
            EXPECT_EQ(dither[8 * 16 + j], kThresholds[j] >= 7 ? 255 : 0) << "pattern 8, texel " << j;
        }

        const std::vector<uint8_t> halo = Level0("NuvraHalo");
        ASSERT_EQ(halo.size(), 64u * 64);
        for (const int at : {0, 63, 63 * 64, 63 * 64 + 63})
            EXPECT_EQ(halo[at], 0) << "corner " << at;
        // With an even size of 64 the centre lies between texels 31 and 32, so four texels share
        // the peak.
        for (const int at : {31 * 64 + 31, 31 * 64 + 32, 32 * 64 + 31, 32 * 64 + 32})
            EXPECT_EQ(halo[at], 255) << "centre " << at;

        const std::vector<uint8_t> attenuation = Level0("NuvraAttenuation");
        if (has16Bit)
        {
            // 1024 texels of two bytes, low byte first; the 8-bit fallback keeps the 1024 texels
            // at one byte each.
            ASSERT_EQ(attenuation.size(), 2048u);
            EXPECT_EQ(attenuation[0] | (attenuation[1] << 8), 65535);
        }
        else
        {
            ASSERT_EQ(attenuation.size(), 1024u);
            EXPECT_EQ(attenuation[0], 255);
        }
        EXPECT_EQ(attenuation.back(), 0) << "the curve falls to 0 at the far end";
    }
}
} // namespace
} // namespace Nuvra

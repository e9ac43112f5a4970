/*
 * Chooses the light probe and the lightmap state one renderer is drawn with. The probe side runs
 * as a chain: the caller asks whether probes apply, passes that answer on, and gets either the
 * renderer's own coefficients or the ambient ones. The lightmap side turns a static and a dynamic
 * index into shader keywords and writes the matching textures into the device's built-in parameter
 * table. Keywords and built-in slots are shared state that outlives one renderer, so each keyword
 * group is cleared before one of its members is enabled.
 */
#include "Runtime/Lighting/RendererLighting.h"

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/Lighting/LightmapSettings.h"
#include "Runtime/Meshes/BaseRenderer.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Shaders/ShaderTextureProperty.h"

namespace Nuvra
{
namespace
{
// Static indices from here up name no lightmap, so 0xFFFD is the last usable slot, the same limit
// the lightmap remap keeps.
constexpr uint16_t kLightmapMarkerFirst = 0xFFFE;
constexpr uint16_t kNoDynamicLightmap = 0xFFFF;
constexpr int32_t kLightProbeInterpolate = 1;
constexpr int32_t kLightProbeStored = 2;

// Three groups of keywords: directional mode, static lightmap and dynamic lightmap. After a set-up
// exactly one of each group is enabled.
struct LightmapKeywords
{
    int m_DirOff = ShaderKeywordMap::Create("DIRLIGHTMAP_OFF");
    int m_DirCombined = ShaderKeywordMap::Create("DIRLIGHTMAP_COMBINED");
    int m_DirSeparate = ShaderKeywordMap::Create("DIRLIGHTMAP_SEPARATE");
    int m_LightmapOff = ShaderKeywordMap::Create("LIGHTMAP_OFF");
    int m_LightmapOn = ShaderKeywordMap::Create("LIGHTMAP_ON");
    int m_DynamicOff = ShaderKeywordMap::Create("DYNAMICLIGHTMAP_OFF");
    int m_DynamicOn = ShaderKeywordMap::Create("DYNAMICLIGHTMAP_ON");
};

// The keywords are created on the first call, not during static initialisation, and the same ids
// are reused afterwards.
const LightmapKeywords& Keywords()
{
    static const LightmapKeywords s_Keywords;
    return s_Keywords;
}

// Lightmaps are 2D textures, and the lightmap slots are declared 2D: a
// texture of another dimension is reported by the slot's assignment.
void BindLightmapTexture(const char* slotName, uint32_t textureID)
{
    if (!HasGfxDevice())
        return;
    const int index = FindBuiltinTexture(slotName);
    if (index < 0)
        return;
    BuiltinTextureRecord& record = GetGfxDevice().GetBuiltinParamValues().m_Textures[index];
    // The texture goes through a temporary slot, and the record copies what the slot holds after
    // the assignment, so the id and dimension in the table come from the same result.
    ShaderTextureProperty slot;
    slot.m_DeclaredDimension = kTexDim2D;
    ShaderTextureProperty::Assign(slot, static_cast<TextureID>(textureID), kTexDim2D, GetShaderPropertyId(slotName));
    record.m_TextureID = static_cast<uint32_t>(slot.m_TextureID);
    record.m_Dimension = slot.m_Dimension;
}
} // namespace

bool RendererUsesLightProbes(const BaseRenderer& renderer, bool interpolationAvailable, bool probesPresent)
{
    // One real index is enough to rule probes out: static 3 with dynamic 0xFFFF returns false,
    // while 0xFFFE with 0xFFFF goes on to the mode test.
    if (renderer.GetLightmapIndex() < kLightmapMarkerFirst || renderer.GetRealtimeLightmapIndex() < kLightmapMarkerFirst)
        return false;
    const int32_t mode = renderer.GetLightProbeUsage();
    return (mode == kLightProbeInterpolate && interpolationAvailable) || (mode == kLightProbeStored && probesPresent);
}

bool ComputeRendererProbe(BaseRenderer& renderer, const Vector3f& boundsCenter, SphericalHarmonicsL2& out)
{
    const LightmapSettings* settings = GetLightmapSettings();
    if (settings == nullptr)
        return false;
    const int32_t mode = renderer.GetLightProbeUsage();
    if (mode == kLightProbeStored)
    {
        settings->GetLightProbeCoefficients(renderer.GetLightProbeIndex(), out);
        return true;
    }
    if (mode != kLightProbeInterpolate)
        return false;
    const Transform* anchor = renderer.GetProbeAnchor();
    // An anchor lets several renderers share one sample position, where their bounds centres would
    // give each a slightly different probe.
    const Vector3f position = anchor != nullptr ? anchor->GetPosition() : boundsCenter;
    settings->InterpolateLightProbes(position, renderer.GetLightProbeTetrahedronHint(), out);
    return true;
}

void SelectRendererProbe(BaseRenderer& renderer, const Vector3f& boundsCenter, const SphericalHarmonicsL2& ambient,
                         bool usesProbes, SphericalHarmonicsL2& out)
{
    if (usesProbes && ComputeRendererProbe(renderer, boundsCenter, out))
        return;
    // Also reached when probes were wanted but there are no lightmap settings, so out is filled on
    // both paths.
    out = ambient;
}

void SetupLightmapKeywordsAndTextures(const LightmapSettings& settings, uint16_t staticIndex, uint16_t dynamicIndex,
                                      ShaderKeywordSet& keywords)
{
    const LightmapKeywords& k = Keywords();
    const int32_t mode = settings.GetLightmapsMode();

    keywords.Disable(k.m_DirOff);
    keywords.Disable(k.m_DirCombined);
    keywords.Disable(k.m_DirSeparate);
    // Directional data stays on if either index is real. With static 0xFFFF, dynamic 5, lightmaps
    // mode 1 and a runtime mode other than 2, this test fails and DIRLIGHTMAP_COMBINED is chosen.
    if ((staticIndex >= kLightmapMarkerFirst && dynamicIndex == kNoDynamicLightmap) ||
        settings.GetRuntimeLightmapMode() == 2)
        keywords.Enable(k.m_DirOff);
    else if (mode == 2)
        keywords.Enable(k.m_DirSeparate);
    else if (mode == 1)
        keywords.Enable(k.m_DirCombined);
    else
        keywords.Enable(k.m_DirOff);

    keywords.Disable(k.m_LightmapOff);
    keywords.Disable(k.m_LightmapOn);
    if (staticIndex >= kLightmapMarkerFirst)
    {
        keywords.Enable(k.m_LightmapOff);
    }
    else
    {
        keywords.Enable(k.m_LightmapOn);
        // An index at or past the count binds the default pair instead of reading beyond the
        // array; LIGHTMAP_ON stays enabled.
        LightmapTextureIDPair pair;
        if (staticIndex < settings.GetLightmapTextureIDCount())
            pair = settings.GetLightmapTextureIDs()[staticIndex];
        BindLightmapTexture("nuvra_Lightmap", pair.m_Color);
        BindLightmapTexture("nuvra_LightmapInd", pair.m_Indirect);
    }

    keywords.Disable(k.m_DynamicOff);
    keywords.Disable(k.m_DynamicOn);
    if (dynamicIndex == kNoDynamicLightmap)
    {
        // The dynamic slots keep whatever an earlier renderer bound; only the keyword tells the
        // shader not to use them.
        keywords.Enable(k.m_DynamicOff);
        return;
    }
    keywords.Enable(k.m_DynamicOn);
    RealtimeAtlasTextureIDs atlas;
    if (dynamicIndex < settings.GetRealtimeAtlasTextureIDCount())
        atlas = settings.GetRealtimeAtlasTextureIDs()[dynamicIndex];
    BindLightmapTexture("nuvra_DynamicLightmap", atlas.m_Color);
    // Mode 1 binds the directionality texture, mode 2 binds it and the normal texture, and mode 0
    // leaves both slots as they were.
    if (mode != 0)
        BindLightmapTexture("nuvra_DynamicDirectionality", atlas.m_Directionality);
    if (mode == 2)
        BindLightmapTexture("nuvra_DynamicNormal", atlas.m_Normal);
}

void SetLightmapDecodeValues(const LightmapSettings& settings, ShaderPropertySheet& sheet)
{
    // Interned once: the ids never change while the registry lives.
    static int32_t s_LightmapHDR = kShaderPropertyNone;
    static int32_t s_DynamicLightmapHDR = kShaderPropertyNone;
    if (s_LightmapHDR == kShaderPropertyNone)
        s_LightmapHDR = GetShaderPropertyId("nuvra_Lightmap_HDR");
    if (s_DynamicLightmapHDR == kShaderPropertyNone)
        s_DynamicLightmapHDR = GetShaderPropertyId("nuvra_DynamicLightmap_HDR");
    sheet.SetVector(s_LightmapHDR, settings.GetLightmapDecodeValues(), 0);
    sheet.SetVector(s_DynamicLightmapHDR, GetRealtimeLightmapDecodeValues(), 0);
}
} // namespace Nuvra

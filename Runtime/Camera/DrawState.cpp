/*
 * Decides whether consecutive objects can share an applied pass, and sends the per-object values
 * and keywords that change between draws. MakeDrawStateKey gathers an object's state and
 * DrawStateKeyDiffers compares two such keys, leaving the fade to LODFadesMatch. The other
 * functions write to the device or to the keyword set passed in. Built-in indices and keyword
 * numbers are held in function-local statics, and a built-in whose index is negative is skipped.
 */
#include "Runtime/Camera/DrawState.h"

#include "Runtime/Camera/BatchRenderer.h"
#include "Runtime/Camera/RenderLoop.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/Meshes/BaseRenderer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

#include <cmath>

namespace Nuvra
{
namespace
{
int SignClass(float value)
{
    return value > 0.0f ? 1 : (value < 0.0f ? -1 : 0);
}

const Vector4f kDefaultScaleOffset(1.0f, 1.0f, 0.0f, 0.0f);

void WriteScaleOffsets(const Vector4f& scaleOffset, const Vector4f& dynamicScaleOffset)
{
    static CachedBuiltinIndex s_Static(&FindBuiltinVector, "nuvra_LightmapST");
    static CachedBuiltinIndex s_Dynamic(&FindBuiltinVector, "nuvra_DynamicLightmapST");
    const int staticIndex = s_Static.Get();
    const int dynamicIndex = s_Dynamic.Get();
    BuiltinShaderParamValues& values = GetGfxDevice().GetBuiltinParamValues();
    if (staticIndex >= 0)
        values.m_Vectors[staticIndex] = scaleOffset;
    if (dynamicIndex >= 0)
        values.m_Vectors[dynamicIndex] = dynamicScaleOffset;
}
} // namespace

DrawStateKey MakeDrawStateKey(const RenderObjectData& object)
{
    DrawStateKey key;
    key.m_Material = object.m_Material;
    key.m_Shader = object.m_Shader;
    key.m_SubShaderIndex = object.m_SubShaderIndex;
    key.m_LightmapIndices = object.m_LightmapIndices;
    // An object without a visible node counts as fade 0, and its property hash stays at the key's
    // default of 0.
    key.m_LODFade = object.m_VisibleNode != nullptr ? object.m_VisibleNode->m_LODFade : 0.0f;
    // Two renderers with different overrides never share an applied pass.
    if (object.m_VisibleNode != nullptr && object.m_VisibleNode->m_Renderer != nullptr)
        key.m_CustomPropertiesHash = object.m_VisibleNode->m_Renderer->GetCustomPropertiesHash();
    return key;
}

bool DrawStateKeyDiffers(const DrawStateKey& a, const DrawStateKey& b)
{
    if (a.m_Material != b.m_Material || a.m_Shader != b.m_Shader ||
        a.m_CustomPropertiesHash != b.m_CustomPropertiesHash || a.m_SubShaderIndex != b.m_SubShaderIndex ||
        a.m_LightmapIndices != b.m_LightmapIndices)
        return true;
    return !LODFadesMatch(a.m_LODFade, b.m_LODFade);
}

bool LODFadesMatch(float f, float g)
{
    // Compared first so that a tiny positive fade never matches zero: 0.01 and 0 both fall in step
    // 0, yet only the first turns on a fade keyword.
    if (SignClass(f) != SignClass(g))
        return false;
    if (f < 0.0f)
        return std::fabs(f - g) <= 1e-6f;
    // 0.50 and 0.55 give 8 and 8.8, both step 8, and match; 0.57 gives 9.12, step 9, and does not
    // match 0.55.
    return std::floor(16.0f * f) == std::floor(16.0f * g);
}

void ResetLightmapScaleOffset(LightmapScaleOffsetState& state)
{
    state.m_Batch.Flush();
    WriteScaleOffsets(kDefaultScaleOffset, kDefaultScaleOffset);
    state.m_DefaultsSet = true;
}

bool SetLightmapScaleOffset(LightmapScaleOffsetState& state, const BaseRenderer& renderer, uint32_t lightmapIndices,
                            bool staticBatched)
{
    // Each 16-bit half is one index, and 0xFFFE and 0xFFFF there mean no lightmap. 0xFFFF0003 has
    // 3 in its low half and counts as lightmapped; 0xFFFFFFFF does not.
    const bool hasLightmap = (lightmapIndices & 0xFFFFu) < 0xFFFEu || (lightmapIndices >> 16) < 0xFFFEu;
    if (!staticBatched && hasLightmap)
    {
        state.m_Batch.Flush();
        WriteScaleOffsets(renderer.GetLightmapST(false), renderer.GetLightmapST(true));
        // The renderer's own values now stand in the parameters, so the next object that wants the
        // defaults must write them again. Further objects of that kind then stop at the check
        // below without a flush.
        state.m_DefaultsSet = false;
        return true;
    }
    if (state.m_DefaultsSet)
        return false;
    ResetLightmapScaleOffset(state);
    return true;
}

void SetLODFadeState(GfxDevice& device, ShaderKeywordSet& keywords, float fade)
{
    static const int crossFade = ShaderKeywordMap::Create("LOD_FADE_CROSSFADE");
    static const int percentage = ShaderKeywordMap::Create("LOD_FADE_PERCENTAGE");
    device.SetLODFade(std::fabs(fade));
    // Both go off first because the set may still hold the keyword of the previous object.
    keywords.Disable(crossFade);
    keywords.Disable(percentage);
    if (fade > 0.0f)
        keywords.Enable(crossFade);
    else if (fade < 0.0f)
        keywords.Enable(percentage);
}

void SetMainTextureState(ShaderKeywordSet& keywords, const RenderObjectData* object)
{
    static const int unset = ShaderKeywordMap::Create("_MAINTEX_UNSET");
    static const int32_t mainTex = GetShaderPropertyId("_MainTex");
    bool flat = object != nullptr && object->m_Material != nullptr && object->m_Material->MainTextureIsDefaultWhite();
    if (flat && object->m_VisibleNode != nullptr && object->m_VisibleNode->m_Renderer != nullptr)
    {
        // A property block's texture (a sprite's, a script's) is bound after the pass.
        const ShaderPropertySheet* own = object->m_VisibleNode->m_Renderer->GetCustomProperties();
        // A negative result means the block holds no _MainTex, so the material's white default
        // still stands.
        flat = own == nullptr || own->FindTexture(mainTex) < 0;
    }
    if (flat)
        keywords.Enable(unset);
    else
        keywords.Disable(unset);
}

void SetMirroredState(GfxDevice& device, bool mirrored)
{
    static CachedBuiltinIndex s_WorldTransformParams(&FindBuiltinVector, "nuvra_WorldTransformParams");
    const int worldTransformParams = s_WorldTransformParams.Get();
    // Only w changes; x, y and z keep what they held.
    if (worldTransformParams >= 0)
        device.GetBuiltinParamValues().m_Vectors[worldTransformParams].w = mirrored ? -1.0f : 1.0f;
}
} // namespace Nuvra

#pragma once
// Per-object draw state: what the render loops compare between consecutive
// objects to know whether the pass must be applied again (DrawStateKey),
// and the per-object built-in values they send (lightmap scale-offsets,
// the LOD fade and mirror sign). Every setter flushes the batch renderer's
// pending draws before it changes a value, so a batch never mixes two.
//
//   DrawStateKey key = MakeDrawStateKey(object);
//   if (DrawStateKeyDiffers(key, last)) { batch.Flush(); /* apply the pass */ }
//   LightmapScaleOffsetState lightmaps{batch};
//   SetLightmapScaleOffset(lightmaps, renderer, object.m_LightmapIndices, staticBatched);
//
// Main thread (or the thread running the loop).

#include <cstdint>

namespace Nuvra
{
class BaseRenderer;
class BatchRenderer;
class GfxDevice;
class Material;
class Shader;
class ShaderKeywordSet;
struct RenderObjectData;

struct DrawStateKey
{
    const Material* m_Material = nullptr;
    const Shader* m_Shader = nullptr;
    uint32_t m_CustomPropertiesHash = 0; // 0: the renderer has no property block
    uint16_t m_SubShaderIndex = 0;       // with the mirror bit
    uint32_t m_LightmapIndices = 0;
    float m_LODFade = 0.0f;
};

DrawStateKey MakeDrawStateKey(const RenderObjectData& object);
// Cross-fade (positive) LOD values match within one 1/16 step, percentage
// (negative) ones within 1e-6; zero matches only zero.
bool DrawStateKeyDiffers(const DrawStateKey& a, const DrawStateKey& b);
// Two LOD fades draw alike: both zero, both negative within 1e-6, or both
// positive in the same 1/16 step.
bool LODFadesMatch(float a, float b);

struct LightmapScaleOffsetState
{
    BatchRenderer& m_Batch;
    bool m_DefaultsSet = false;
};

// Writes (1, 1, 0, 0) into both lightmap scale-offsets.
void ResetLightmapScaleOffset(LightmapScaleOffsetState& state);
// The renderer's own scale-offsets when it has a lightmap and is not
// statically batched, else the defaults (written only when not already
// set). Answers whether anything was written.
bool SetLightmapScaleOffset(LightmapScaleOffsetState& state, const BaseRenderer& renderer, uint32_t lightmapIndices,
                            bool staticBatched);

// |fade| to the device, and the LOD fade keywords: positive cross-fade,
// negative percentage, zero neither.
void SetLODFadeState(GfxDevice& device, ShaderKeywordSet& keywords, float fade);
// The "_MAINTEX_UNSET" keyword: on when the object's material leaves its
// main texture at the default white and the renderer's own properties
// bind none, so shaders with that variant skip the texture fetch; off
// otherwise, and for a null object.
void SetMainTextureState(ShaderKeywordSet& keywords, const RenderObjectData* object);
// The sign of the world transform (w of nuvra_WorldTransformParams).
void SetMirroredState(GfxDevice& device, bool mirrored);
} // namespace Nuvra

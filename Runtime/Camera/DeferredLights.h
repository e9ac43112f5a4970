#pragma once
// DeferredLights: what the two deferred loops share once the geometry pass
// has filled its targets: the list of lights to draw, the stencil bits that
// keep a light off the layers it excludes, the light volumes (sphere,
// pyramid or screen quad) and the light-by-light pass that adds each
// light into the lighting target.
//
//   LayerStencilTable table;
//   BuildLayerStencilTable(table, ExcludedLayers(results.m_ActiveLights));
//   ... the G-buffer pass writes LayerStencilBit(table, layer) per object ...
//   DeferredLightList lights;
//   BuildDeferredLightList(lights, results.m_ActiveLights);
//   RenderDeferredLights(context, lights, table);
//
// Stencil layout of the geometry pass, which the light passes test:
// bit 7 drawn, bit 6 neither lightmapped nor lit by probes, bit 5 beyond
// the shadow distance, bit 4 the light-volume mark, bits 0-3 the layers
// excluded by lights. Main thread only.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Math/Vector4.h"

#include <cstdint>

namespace Nuvra
{
class Camera;
class GfxDevice;
class Material;
class RenderTexture;
struct ActiveLights;
struct DeferredReflectionProbe;
struct RenderTargetSetup;
struct DeferredReflections;

constexpr uint8_t kStencilDrawn = 128;
constexpr uint8_t kStencilNotLightmapped = 64;
constexpr uint8_t kStencilBeyondShadows = 32;
constexpr uint8_t kStencilLightVolume = 16;
// The geometry pass writes every bit but the light-volume mark.
constexpr uint8_t kGBufferStencilWriteMask = 0xEF;

struct LayerStencilTable
{
    uint32_t m_ExcludedLayers = 0;
    int8_t m_Bits[32];
    int32_t m_ExcludedCount = 0;
};

// The layers at least one light leaves out: the complement of the AND of
// the lights' culling masks (a mask of 0 lights nothing and is skipped).
uint32_t ExcludedLayers(const ActiveLights& lights);
// The first four excluded layers get stencil bits 3, 2, 1, 0; later ones none.
void BuildLayerStencilTable(LayerStencilTable& table, uint32_t excludedLayers);
// The stencil bit of an object's layer (0 when it has none).
uint8_t LayerStencilBit(const LayerStencilTable& table, int32_t layer);
// The bits of the excluded layers a light does not light.
uint8_t LightStencilBits(uint32_t cullingMask, const LayerStencilTable& table);

ColorRGBA AmbientForDeferred(const ColorRGBA& ambient, bool linear);
// (0, far / d, 5 / d, 1 - 5 f / d) for shadow distance d and fade distance
// f; (0, +inf, 0, 1) when the fade distance is not positive.
Vector4f DeferredShadowFadeVector(float farPlane, float shadowDistance, float fadeDistance);

struct DeferredLightEntry
{
    int32_t m_ActiveIndex = -1;
};
// The active lights drawn by a deferred loop, the main light last; lights
// not visible on screen are left out.
struct DeferredLightList
{
    dynamic_array<DeferredLightEntry> m_Lights{kMemTempAlloc};
};
void BuildDeferredLightList(DeferredLightList& list, const ActiveLights& lights);

// How one light's passes are drawn: as a screen quad, with its volume
// marked in the stencil first, or with front faces and depth Greater (the
// camera is inside the volume).
struct DeferredLightDrawPlan
{
    bool m_AsQuad = false;
    bool m_Marked = false;
    bool m_InsideVolume = false;
    uint8_t m_ReadMask = 0;
    uint8_t m_Reference = 0;
};
// lightmapPasses is the lightmap pass selector g (0 realtime, 1 only
// objects without lightmaps and probes, 2 two passes).
DeferredLightDrawPlan PlanDeferredLight(int32_t lightType, bool crossesNear, bool crossesFar, uint8_t stencilBits,
                                        int32_t lightmapPasses, int32_t pass);

struct DeferredLightsContext
{
    Camera* m_Camera = nullptr;
    const ActiveLights* m_ActiveLights = nullptr;
    Material* m_Material = nullptr;
    // The pass of m_Material each light is drawn with.
    int32_t m_LightPass = 0;
    bool m_HDR = false;
    // Blend factors written per pass as "_SrcBlend" / "_DstBlend"; the
    // legacy loop's lighting shader fixes its own.
    bool m_SetBlend = true;
    Vector4f m_ShadowFade;
    const LayerStencilTable* m_Stencil = nullptr;
    // The lighting target over the camera's depth and stencil, bound again
    // after a light's shadow map was drawn (null: nothing to bind again).
    const RenderTargetSetup* m_Target = nullptr;
    // Objects drawn forward after the loop receive shadows: the maps drawn
    // light by light are kept for them.
    bool m_ForwardReceivers = false;
};
// Draws every light of the list into the bound lighting target (events 6
// and 7 around them); answers how many lights were drawn.
int32_t RenderDeferredLights(DeferredLightsContext& context, const DeferredLightList& list);

// The order reflection probes are drawn in, each over those before it:
// lower importance first, then the larger box first.
void SortDeferredReflectionProbes(dynamic_array<DeferredReflectionProbe>& probes);
// The reflection buffer (bound, cleared) gets the scene's default
// reflection over the whole screen, then each probe's box blended over it
// by pass 0 of the material; answers how many probes were drawn.
int32_t DrawDeferredReflectionProbes(Camera& camera, Material& material, DeferredReflections& reflections);
// Pass 1 of the material brings the reflection buffer into the lighting
// target (bound by the caller): added for HDR, multiplied into the LDR
// buffer's 2^-light. Nothing when the shader has a single pass.
bool CompositeDeferredReflections(Camera& camera, Material& material, RenderTexture& reflections, bool hdr);

// The world matrix of a point or spot light's volume mesh: the unit sphere
// scaled to the range at the light's position, or the pyramid (apex at the
// origin, base x and y within 1 at z = 1) along the spot's axis, as wide
// as its cone at the range.
Matrix4x4f LightVolumeMatrix(int32_t lightType, const Vector3f& position, float range, const Matrix4x4f& localToWorld,
                             float spotAngle);

// One screen quad over the viewport rectangle (x0..x1, y0..y1 in 0..1) at
// the view depth, each corner carrying its camera-space ray to the far
// plane (view down +Z) as its normal, for the pass already applied.
void DrawLightQuad(GfxDevice& device, const Camera& camera, float x0, float x1, float y0, float y1, float depth);
} // namespace Nuvra

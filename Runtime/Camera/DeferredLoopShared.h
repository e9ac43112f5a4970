#pragma once
// What the deferred shading loop and the legacy deferred loop share: the
// geometry pass that fills their targets and writes the stencil the light
// passes test, and the small helpers around it. Only the two loops include
// this.

#include "Runtime/Camera/DeferredLights.h"
#include "Runtime/Camera/RenderLoopDeferred.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

namespace Nuvra
{
class Camera;
class Material;
class RenderTexture;

constexpr int32_t kLegacyDeferredGroup = 3;
constexpr int32_t kFormatARGB32 = 0;
constexpr int32_t kFormatDepth = 1;
constexpr int32_t kFormatARGB2101010 = 8;
constexpr uint32_t kHideAndDontSave = 61;

struct GBuffer
{
    RenderTexture* m_Targets[4] = {};
    int32_t m_Count = 4;
};

void LogDeferredOnce(bool& said, const char* message);
void SetDeferredBuiltinVector(const char* name, const Vector4f& value);
Vector4f GetDeferredBuiltinVector(const char* name);
// A screen-sized temporary with point filtering, created; null when it
// cannot be made.
RenderTexture* MakeDeferredTarget(int32_t format, int32_t depthFormat, uint32_t flags, int32_t readWrite,
                                  const char* name);
// The opaque objects with passes of the loop's light mode (deferred, or
// the legacy base pass) into the bound targets over the camera target's
// depth and stencil; the others into the fallback list.
// The reflection buffer (slot 14): the default reflection and the probes,
// between events 21 and 22. Null, with a warning, when it cannot be made.
RenderTexture* RenderDeferredReflections(RenderLoop& loop, RenderTexture& cameraTarget, Material& material, bool hdr);
void RenderGBufferPass(RenderLoop& loop, const dynamic_array<uint32_t>& order, RenderObjectQueue& objects,
                       RenderTexture& cameraTarget, const LayerStencilTable& stencilTable,
                       RenderObjectQueue& fallback, bool& forwardReceivers, Vector3f& boundsMin, Vector3f& boundsMax,
                       const GBuffer& targets, bool hdr, bool legacy, bool blackReflections);
DeferredLoopStats& GetLegacyDeferredStatsForWriting();
// The loop's material (path 3 or 2) when its shader has the passes it needs.
Material* ResolveDeferredMaterial(int32_t renderPath);
// The camera's current target, created, when it has a depth surface.
RenderTexture* ResolveDeferredCameraTarget(Camera& camera);
// "nuvra_Ambient" for the frame; answers the shadow fade vector.
Vector4f SetupDeferredFrameValues(const Camera& camera);
// The shadow set-ups of the loop's lights, whose maps the light passes
// draw one by one: none when no object receives shadows (the receiver box
// stayed empty); a non-empty box grows by 0.01 on every side.
void PrepareDeferredShadows(RenderLoop& loop, Vector3f& boundsMin, Vector3f& boundsMax);
// On devices that can, a copy of the camera's depth for the lights to read.
// Whether the fallback objects must join the loop's depth: the device
// samples depth, and the camera wants a depth texture or its main light is
// a directional light with shadows this frame.
bool DeferredDepthNeedsCompletion(const RenderLoop& loop);
// Draws the fallback objects (see above) with their caster passes into the
// given colour and depth; answers how many took part. The caller binds its
// own target again.
int32_t CompleteDeferredDepth(RenderLoop& loop, const RenderObjectQueue& fallback, RenderSurfaceHandle colour,
                              RenderSurfaceHandle depth, bool wantsDepthTexture);
void CopyDeferredDepth(RenderLoop& loop, RenderTexture& cameraTarget, DeferredLoopOutputs& outputs);
// The camera's depth-normals texture combined from the depth copy and the
// normals target ("_CameraNormalsTexture"), published as the camera's;
// null without a depth copy, the combine shader or a texture.
RenderTexture* RenderDepthNormalsFromGBuffer(RenderLoop& loop, const DeferredLoopOutputs& outputs);
} // namespace Nuvra

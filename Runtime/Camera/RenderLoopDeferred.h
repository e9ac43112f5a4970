#pragma once
// The deferred shading loop: the camera's opaque objects are drawn once
// into a geometry buffer (albedo, specular, normals, and a fourth target
// that gathers emission, ambient and then every light), the lights are
// drawn over it screen by screen (DeferredLights.h), and the result lands
// in the camera target. Objects whose shader has no deferred passes come
// back in the fallback list, which the forward loop draws after.
//
//   RenderObjectQueue fallback(kMemTempAlloc);
//   DeferredLoopOutputs outputs;
//   if (!RenderDeferredShadingLoop(loop, loop.m_OpaqueQueue, fallback, outputs))
//       ... draw the opaque queue forward instead ...
//
// Main thread; the opaque sort runs on jobs while lights are prepared.

#include "Runtime/Camera/RenderLoop.h"

namespace Nuvra
{
class RenderTexture;

// The camera's depth-texture mode bits asking for a depth texture and a
// depth-normals texture.
constexpr int32_t kDepthTextureModeDepth = 1;
constexpr int32_t kDepthTextureModeNormals = 2;

struct DeferredLoopOutputs
{
    RenderTexture* m_DepthTexture = nullptr;
    RenderTexture* m_DepthNormalsTexture = nullptr;
    bool m_DepthIsCopy = false;
};

// What the last deferred loop did, for the frame statistics.
struct DeferredLoopStats
{
    int32_t m_GBufferObjects = 0;
    int32_t m_FallbackObjects = 0;
    int32_t m_LightsDrawn = 0;
    // Reflection probes drawn into the reflection buffer (the default
    // reflection not counted); 0 with reflections off.
    int32_t m_ReflectionProbes = 0;
    // Shadow maps the light passes drew, each at its light's turn.
    int32_t m_ShadowMaps = 0;
    bool m_ForwardReceivers = false;
    // The depth the lights read (the loop's depth output) and whether it is
    // a texture of its own rather than the geometry pass's first target;
    // the texture goes back to the temporary pool after the camera.
    const RenderTexture* m_DepthTexture = nullptr;
    bool m_DepthIsCopy = false;
    // Fallback objects drawn into the loop's depth before the lights read
    // it (all of them for a camera wanting a depth texture, else those that
    // will read the shadowed sun's screen mask).
    int32_t m_DepthCompleted = 0;
};

// Whether a deferred path's loop can run for the camera this frame: its
// shader resolves and the camera draws into a target with depth (one log
// line per cause otherwise). The camera's objects are then lit for
// forward instead.
bool CanRenderDeferred(RenderLoop& loop, int32_t renderPath);
// Whether the path's loop has its shader: the loop then makes the camera's
// depth-normals texture from its own buffers, so the camera does not draw
// the scene again for it.
bool DeferredLoopHasShader(int32_t renderPath);
// Whether the camera leaves its shadow maps to the path's deferred loop,
// which draws each light's map at the light's turn: a deferred path whose
// loop has its shader.
bool DeferredLoopDrawsShadows(int32_t renderPath);

// False (with one log line per cause) when the camera cannot render
// deferred this frame: no material for the loop's shader, or a target that
// could not be made. Nothing is drawn then; the caller renders forward.
bool RenderDeferredShadingLoop(RenderLoop& loop, RenderObjectQueue& objects, RenderObjectQueue& fallback,
                               DeferredLoopOutputs& outputs);

// The draw order of the loop: the render-object order, sorted on jobs.
void SortDeferredDrawOrder(const RenderObjectQueue& objects, dynamic_array<uint32_t>& order, bool distanceSort);

// The legacy deferred loop: objects' normals into one buffer, every light
// into a light buffer, then each object's final pass reading it, straight
// into the camera target. The same fallback and refusal as above.
bool RenderLegacyDeferredLoop(RenderLoop& loop, RenderObjectQueue& objects, RenderObjectQueue& fallback,
                              DeferredLoopOutputs& outputs);

// The fallback objects, drawn forward after a deferred loop, added to the
// depth-normals texture the loop combined (with the camera's depth-normals
// replacement shader over the camera target's depth); nothing without
// either. The camera target is active again afterwards.
void AddFallbackToDepthNormals(RenderLoop& loop, const RenderObjectQueue& fallback, RenderTexture* depthNormals);

// Engine clean-up: the built-in loop materials are destroyed (they are
// made on first use and kept otherwise).
void ReleaseDeferredMaterials();

const DeferredLoopStats& GetLastDeferredLoopStats();
const DeferredLoopStats& GetLastLegacyDeferredLoopStats();
} // namespace Nuvra

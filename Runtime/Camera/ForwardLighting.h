#pragma once
// ForwardLighting: how the forward loop lights each object. The lighting
// module installs its implementation at start-up; the null one lights
// nothing (every object drawn unlit, probes zero), as before lights exist.
//
//   ForwardLighting& lighting = GetForwardLighting();
//   lighting.RenderShadowMaps(camera, results);             // before the camera's target (forward)
//   lighting.BeginLoop(results, renderPath);                // per-object light lists
//   const int adds = lighting.SetupBasePass(node, flags);   // constants of the base pass
//   for (int i = 0; i < adds; ++i)
//   {
//       lighting.SetupAdditivePass(node, i);                // before each additive draw
//       ... draw ...
//       lighting.EndAdditivePass();
//   }
//   lighting.EndLoop();
//
// Main thread only; the calls write the device's built-in values and the
// global keywords, so a pass applied after them reads the object's lights.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

#include <cstdint>

namespace Nuvra
{
class Camera;
class Material;
struct CullResults;

// Where a deferred light's volume goes: the light's placement without
// scale and its spot angle in degrees (spot lights' pyramids).
struct DeferredLightShape
{
    Matrix4x4f m_LocalToWorld;
    float m_SpotAngle = 0.0f;
};

// One reflection probe as the deferred reflections pass draws it: its box,
// how far beyond the box it blends out, its cube and decode values, and
// where box projection centres.
struct DeferredReflectionProbe
{
    Vector3f m_Center;
    Vector3f m_HalfExtents;
    float m_BlendDistance = 0.0f;
    int32_t m_Importance = 1;
    TextureID m_Texture = 0;
    Vector4f m_HDR{1.0f, 1.0f, 0.0f, 0.0f};
    Vector3f m_Position;
    bool m_BoxProjection = false;
};

// The scene's reflections: the default cube with its decode values and the
// active probes. Without probe data the default cube is 0 (none).
struct DeferredReflections
{
    TextureID m_DefaultCube = 0;
    Vector4f m_DefaultHDR{1.0f, 1.0f, 0.0f, 0.0f};
    dynamic_array<DeferredReflectionProbe> m_Probes{kMemTempAlloc};
};

enum ForwardObjectFlags : uint8_t
{
    kForwardObjectLightmapped = 1 << 0,
    kForwardObjectVertexLit = 1 << 1,
    kForwardObjectNoAddPass = 1 << 2,
    // The object's reflection probes are the black cube with default decode
    // values (the deferred G-buffer pass while deferred reflections draw
    // the probes on screen); its lights are set up as without the flag.
    kForwardObjectBlackReflections = 1 << 3,
};

class ForwardLighting
{
public:
    virtual ~ForwardLighting() = default;
    // False for the null lighting: the loop keeps its unlit path.
    virtual bool IsActive() const { return false; }
    // Before the camera sets its target: the shadow maps of the camera's
    // shadowed lights, which its loop's objects then receive.
    virtual void RenderShadowMaps(Camera& camera, CullResults& results) {}
    // Whether those shadows gather into a screen-space mask, which reads
    // the camera's depth texture: the camera then renders one first.
    virtual bool NeedsCameraDepthTexture(const Camera& camera, const CullResults& results) { return false; }
    virtual void BeginLoop(CullResults& results, int32_t renderPath) {}
    // The object's SH, main and vertex lights for the pass drawn next; the
    // number of per-pixel lights its additive passes draw.
    virtual int32_t SetupBasePass(int32_t visibleNodeIndex, uint8_t objectFlags) { return 0; }
    virtual void SetupAdditivePass(int32_t visibleNodeIndex, int32_t pixelLight) {}
    // After the additive draw: what SetupAdditivePass changed beyond the
    // values (the light's scissor) is put back.
    virtual void EndAdditivePass() {}
    virtual void EndLoop() {}

    // The sky a camera clearing to its skybox draws (its own override, else
    // the scene's); null: the clear stays a solid-colour clear.
    virtual Material* GetSkyboxMaterial(const Camera& camera) { return nullptr; }
    // Draws the sky behind everything, with the device's view left as it was.
    virtual void DrawSkybox(Material& material, Camera& camera) {}
    // The deferred loops light the screen light by light: the values of one
    // active light's pass (position, direction, colour, light matrix and
    // type keyword) and, when the quality shadows setting is not 0 and the
    // light's map was drawn, its shadow keywords and values; a quality
    // setting of 1 draws soft shadows hard. False: the light is not drawn.
    // The light's placement comes back in shape, for its volume.
    virtual bool SetupDeferredLight(int32_t activeLightIndex, int32_t qualityShadows, DeferredLightShape& shape)
    {
        return false;
    }
    // A deferred loop draws its lights' shadow maps itself, light by light,
    // in place of RenderShadowMaps before the camera's target: the set-ups
    // once its geometry pass knows whether anything receives shadows
    // (nothing: no light gets one), then each light's map (and screen-space
    // mask) at its turn, before SetupDeferredLight; true when something was
    // drawn, so the loop binds its targets again. A map goes back to the
    // pool after its light unless kept for the objects the loop hands to
    // the forward pass.
    virtual bool PrepareDeferredShadows(Camera& camera, CullResults& results, bool anyReceiver) { return false; }
    virtual bool RenderDeferredLightShadow(Camera& camera, int32_t activeLightIndex, bool keepForForward)
    {
        return false;
    }
    virtual void EndDeferredLightShadow(int32_t activeLightIndex) {}
    // Shadow maps drawn for the camera's render so far.
    virtual int32_t GetShadowMapsDrawn() { return 0; }
    // After the last light: its type and shadow keywords are cleared, so
    // nothing drawn later picks their variants.
    virtual void EndDeferredLights() {}
    // The default reflection and the active reflection probes, for the
    // deferred shading loop's reflections pass.
    virtual void GetDeferredReflections(DeferredReflections& out) {}
    // The current quality level's shadows setting (0 off, 1 hard only, 2 all).
    virtual int32_t GetQualityShadows() { return 0; }
    // How far from a camera with that far plane objects receive shadows
    // (0: none do).
    virtual float GetShadowDistance(float farClip) { return 0.0f; }
    // After the camera rendered: the temporaries its visible lights'
    // command buffers took go back to the pool.
    virtual void ReleaseLightCommandBufferTemporaries(CullResults& results) {}
};

ForwardLighting& GetForwardLighting();
// Answers the previous one; null installs the null lighting again.
ForwardLighting* SetForwardLighting(ForwardLighting* lighting);
} // namespace Nuvra

#pragma once
// The shadows of one camera render: before the camera draws, the shadowed
// directional and on-screen spot and point lights of its active-light list get their
// casters culled and their maps drawn; while it draws, each object's base
// pass gets the shadow keywords, fade and cascade values of its main light
// and each additive pass those of its light. The maps are filed in the
// camera's shadow-map cache, which hands them back to the temporary pool
// after the render; a light already filed there (the second eye of a
// stereo render) reuses its map instead of drawing it again.
//
//   CameraShadows shadows;
//   shadows.Render(camera, results);                  // before the camera's target is set
//   shadows.SetupReceiver(block.m_MainLight, renderer.GetReceiveShadows());   // per base pass
//   shadows.Release();                                // after the camera's loop
//
// Main thread only.

#include "Runtime/Lighting/Shadows/ShadowCasterCulling.h"
#include "Runtime/Lighting/Shadows/ShadowMapJob.h"

#include <memory>
#include <vector>

namespace Nuvra
{
class Camera;
class RenderTexture;
struct CachedShadowMap;
struct ActiveLight;
struct CullResults;

class CameraShadows
{
public:
    CameraShadows() = default;
    CameraShadows(const CameraShadows&) = delete;
    CameraShadows& operator=(const CameraShadows&) = delete;
    ~CameraShadows();

    // Draws the maps of the camera's shadowed lights; nothing when the
    // device, the quality level or the camera's shadow distance rules
    // shadows out.
    void Render(const Camera& camera, CullResults& results);
    // The shadow keywords and values of a pass lit by the light (an
    // object's main light in its base pass, its per-pixel light in an
    // additive one): the light's map, or "SHADOWS_OFF".
    void SetupReceiver(const ActiveLight* light, bool receivesShadows);
    // A deferred loop's shadows: the shadowed lights' casters and set-ups
    // once the loop knows whether anything receives (nothing: no set-up,
    // false), each map drawn at its light's turn by DrawDeferredLight (true
    // when it drew, so the loop binds its targets again) and, unless kept
    // for the objects the loop hands to the forward pass, handed back to
    // the pool by EndDeferredLight. A map the camera's cache holds already
    // (a stereo render's second eye) is reused.
    bool PrepareDeferred(const Camera& camera, CullResults& results, bool anyReceiver);
    bool DrawDeferredLight(const Camera& camera, const ActiveLight* light, bool keepForForward);
    void EndDeferredLight(const ActiveLight* light);
    // Maps drawn since the last Render or PrepareDeferred.
    int32_t GetMapsDrawn() const;
    // True when the graphics settings gather shadows on screen and a
    // shadowed directional light is lit on screen: the camera's depth
    // texture is needed for its mask.
    static bool WantsScreenSpaceMask(const CullResults& results);
    // Forgets the records (the maps stay in the camera's cache); the
    // active lights' shadowEntry pointers are the caller's to clear.
    void Release();

    struct LightShadows
    {
        ShadowLightRecord m_Record;
        ShadowMapJobHeader m_Job;
        RenderTexture* m_Texture = nullptr;
        // A directional light's screen-space mask, when the graphics
        // settings gather its shadow on screen; owned here.
        RenderTexture* m_Mask = nullptr;
        ActiveLight* m_ActiveLight = nullptr;
        // Deferred: the set-up was made, the map came from the cache, the
        // map goes back after its light.
        bool m_HasJob = false;
        bool m_FromCache = false;
        bool m_ReleaseAfterLight = false;
    };
    const std::vector<std::unique_ptr<LightShadows>>& GetLights() const { return m_Lights; }

private:
    // Every shadowed light's record with its casters culled; false when
    // shadows are ruled out or no light casts.
    bool Prepare(const Camera& camera, CullResults& results);
    LightShadows* Find(const ActiveLight* light);
    void DrawMap(LightShadows& entry);
    void DrawMask(const Camera& camera, LightShadows& entry);
    static void ReleaseTexture(LightShadows& entry);
    static CachedShadowMap CacheRecord(const LightShadows& entry);
    static void UseCachedMap(const CachedShadowMap& cached, LightShadows& entry);
    void LoadReceiverValues(const LightShadows& entry);
    void BuildMask(const Camera& camera, LightShadows& entry);

    CameraShadowCullParams m_Camera;
    std::vector<std::unique_ptr<LightShadows>> m_Lights;
    Vector4f m_FadeCentre;
    bool m_StableFit = false;
    bool m_NativeShadowMaps = false;
    bool m_SoftAllowed = false;
    int32_t m_MapsDrawn = 0;
};
} // namespace Nuvra

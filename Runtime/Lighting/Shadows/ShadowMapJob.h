#pragma once
// A light's shadow map for one camera render: the job header holds what
// the set-up decided (size, format, cascades and their matrices, the
// casters with their shadow-caster passes), AcquireAndQueueShadowMap lends
// the texture and hands DrawShadowMapTask to the device, which clears the
// map and draws each cascade's (or the spot's) casters sorted and batched.
//
//   ShadowMapJobHeader job;
//   if (CreateShadowMapJob(record, cameraParams, camera, visibleNodes, quality, caps, job))
//       RenderTexture* map = AcquireAndQueueShadowMap(job);   // receivers sample it
//
// Main thread; the caster sort runs on jobs and is waited for.

#include "Runtime/Core/Jobs/JobFence.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Lighting/Shadows/DirectionalShadowCascades.h"
#include "Runtime/Lighting/Shadows/ShadowDrawItems.h"
#include "Runtime/Lighting/Shadows/ShadowMapSetup.h"

#include <vector>

namespace Nuvra
{
class BaseRenderer;
class Camera;
class Material;
class RenderTexture;
class SharedLightData;
struct CameraShadowCullParams;
struct GraphicsCaps;
struct QualitySetting;
struct ShadowLightRecord;
struct VisibleNode;
template <class T> class dynamic_array;

// One renderer that casts into the map, as it was when the job was made.
struct ShadowCasterInstance
{
    BaseRenderer* m_Renderer = nullptr;
    Matrix4x4f m_WorldMatrix;
    uint32_t m_TransformType = 0;
    AABB m_WorldAABB;
    bool m_TwoSided = false;
};

constexpr int kShadowCubeFaces = 6;

struct ShadowMapJobHeader
{
    const SharedLightData* m_Light = nullptr;
    LightType m_LightType = kLightDirectional;
    int32_t m_ShadowType = kShadowsNone;
    float m_Bias = 0.0f;
    float m_NormalBias = 0.0f;
    ShadowMapSize m_Size;
    ShadowMapFormat m_Format;
    int32_t m_FilterMode = 0;
    bool m_UseScreenSpaceShadows = false;
    bool m_SoftShadowsAllowed = false;
    bool m_OpenGLDepthRange = true;
    bool m_StableFit = false;
    int32_t m_ShaderLevel = 30;

    int32_t m_CascadeCount = 1;
    ShadowCascadeSplits m_Splits;
    ShadowCascade m_Cascades[kMaxShadowCascades];
    // Atlas-placed; invalid slots copy the lowest valid cascade's.
    Matrix4x4f m_WorldToShadow[kMaxShadowCascades];
    Vector4f m_SplitSpheres[kMaxShadowCascades];
    // A spot light's one frustum.
    Matrix4x4f m_SpotView;
    Matrix4x4f m_SpotProjection;
    // A point light's six faces, in the order +X, -X, +Y, -Y, +Z, -Z; the
    // direction is the one each face looks along.
    Matrix4x4f m_CubeViews[kShadowCubeFaces];
    Matrix4x4f m_CubeProjection;
    Vector3f m_CubeDirections[kShadowCubeFaces];
    Vector3f m_LightPosition;
    float m_Range = 0.0f;

    Matrix4x4f m_CameraViewProjection;
    std::vector<ShadowCasterEntry> m_Casters;
    std::vector<ShadowCasterPass> m_Passes;
    std::vector<Material*> m_PassMaterials; // one per pass entry
    std::vector<ShadowCasterInstance> m_Instances;

    RenderTexture* m_Texture = nullptr;
    JobFence m_Fence;
    // What the last DrawShadowMapTask drew, per cascade or cube face.
    int32_t m_DrawnItems[kShadowCubeFaces] = {};
};

// Fills the job of a directional, spot or point light: false when the
// light has no map this frame (shadow distance, no casters for a
// directional or point light, no format, a budget below 5 texels). Area
// lights make none.
bool CreateShadowMapJob(const ShadowLightRecord& record, const CameraShadowCullParams& camera,
                        const dynamic_array<VisibleNode>& visibleNodes, const QualitySetting& quality,
                        const GraphicsCaps& caps, bool useScreenSpaceShadows, ShadowMapJobHeader& job);

// Lends the map from the temporary pool and draws it; null (the pool left
// as it was) when the texture cannot be made.
RenderTexture* AcquireAndQueueShadowMap(ShadowMapJobHeader& job);

// The render task body: clears the map and draws every cascade's (or cube
// face's) casters.
void DrawShadowMapTask(ShadowMapJobHeader& job);

// The casters of one cascade (or face), sorted and batched, with the
// device's depth bias (1, 1) while they draw; answers the items drawn. With
// none it leaves the device's state as it was.
int32_t DrawShadowCasters(int32_t cascadeIndex, ShadowMapJobHeader& job);
} // namespace Nuvra

#pragma once
// Shadow-caster culling: while a camera renders, every light that draws a
// shadow map gets a record, and the renderers of the camera's scene lists
// that can throw a shadow into the view are collected into it: the nodes
// inside the light's culling planes (ShadowCullingPlanes.h) that pass the
// scene cull's node tests and cast shadows on a layer both the camera and
// the light see.
//
//   CameraShadowCullParams camera;
//   if (FillCameraShadowCullParams(cam, results.m_Parameters, quality, camera))
//   {
//       ShadowLightRecord& record = records.emplace_back();
//       record.m_ActiveLightIndex = index;
//       CullLightShadowCasters(&record, 1, camera, results);   // jobs, waited for
//   }
//
// Each light's lists are split into blocks culled on the job system and
// joined in block order by a combine job; the parameters are read-only
// while the jobs run.

#include "Runtime/Camera/SceneCulling.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Jobs/JobFence.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Lighting/Shadows/ShadowCullingPlanes.h"

#include <cstdint>

namespace Nuvra
{
class Camera;
class SharedLightData;
struct QualitySetting;

constexpr int kShadowCullNodesPerBlock = 4096;
constexpr int kMaxShadowCullBlocks = 16;

struct CameraShadowCullParams
{
    Matrix4x4f m_WorldToClip;
    Matrix4x4f m_ShadowViewProjection;
    Matrix4x4f m_ClipToWorld;
    Matrix4x4f m_CameraToWorld;
    Vector3f m_EyePosition;
    Vector3f m_ViewDirection;
    float m_ViewportWidth = 0.0f;
    float m_ViewportHeight = 0.0f;
    bool m_Orthographic = false;
    float m_FieldOfView = 60.0f;
    float m_Aspect = 1.0f;
    // Left, right, bottom, top, near (at the near plane) and far (at the
    // shadow distance), facing inwards.
    Plane m_Frustum[6];
    Vector3f m_ShadowSphereCenter;
    float m_ShadowSphereRadius = 1e15f;
    bool m_StableFit = false;
    float m_ShadowDistance = 0.0f;
    float m_NearPlane = 0.0f;
    float m_FarPlane = 0.0f;
    float m_DistanceRatio = 0.0f; // shadow distance / far plane
    uint32_t m_CullingMask = ~0u;
    const SceneCullingParameters* m_Scene = nullptr;
};

// The smaller of the camera's far plane and the quality distance; false
// (shadows off for this camera) when that is not above 0 or not a number.
bool FillCameraShadowCullParams(const Camera& camera, const SceneCullingParameters& scene,
                                const QualitySetting& quality, CameraShadowCullParams& out);

// The sphere a stable fit keeps in the shadow map: k = StableFitOffset, the
// centre k x distance ahead of the eye, the radius (1 - k) x distance.
// False (values untouched) under close fit.
bool ComputeStableFitSphere(const Camera& camera, const QualitySetting& quality, Vector3f& centre,
                            float& distance);

// The caster indices of one scene list, compacted in block order.
struct ShadowCasterList
{
    dynamic_array<int32_t> m_Indices{kMemTempAlloc};
    int32_t m_Count = 0;
};

struct ShadowLightRecord
{
    ShadowLightRecord() = default;
    ShadowLightRecord(const ShadowLightRecord&) = delete;
    ShadowLightRecord& operator=(const ShadowLightRecord&) = delete;

    int32_t m_ActiveLightIndex = -1;
    const SharedLightData* m_Light = nullptr;
    ShadowCasterList m_Casters[kCullListCount];
    // The camera's scene parameters with the light's planes and mask.
    SceneCullingParameters m_Cull;
    bool m_SkipLightmapped = false;
    // The light's rectangle on screen as fractions of the viewport (local
    // lights' maps are sized by it).
    float m_ScreenWidth = 1.0f;
    float m_ScreenHeight = 1.0f;
    // How many job groups the last cull scheduled for this light.
    int32_t m_ScheduledGroups = 0;
    // An off-screen point light's bounding sphere from the light cull.
    Vector3f m_SphereCentre;
    float m_SphereRadius = 0.0f;
    // An off-screen spot light's projection (world to its clip space), for
    // the test of each caster's own box after its world box passed.
    Matrix4x4f m_SpotWorldToClip;
    // Set for the records of off-screen lights: their casters are those in
    // the light's own volume rather than those inside its culling planes.
    bool m_OffScreen = false;
};

// min(ceil(nodes / 4096), 2 x workers + 2, 16); one block without workers.
inline int32_t ShadowCullBlockCount(int32_t nodeCount, int32_t workerCount)
{
    return CalculateCullChunkCount(nodeCount, kShadowCullNodesPerBlock, workerCount);
}
// The casters of records made for off-screen spot and point lights, whose
// shadows may still fall into view: a spot keeps the casters inside its
// frustum (their world box against its planes, then their own box carried
// into its clip space), a point light those touching its bounding sphere; directional
// and area lights keep none. Same blocks and combine as above.
void CullShadowCastersOfOffscreenLights(ShadowLightRecord* records, int32_t count,
                                        const CameraShadowCullParams& camera);

// Culls the casters of every record (the records' m_Light set); jobs run on
// the job system and are waited for before this returns.
void CullLightShadowCasters(ShadowLightRecord* records, int32_t count, const CameraShadowCullParams& camera);
} // namespace Nuvra

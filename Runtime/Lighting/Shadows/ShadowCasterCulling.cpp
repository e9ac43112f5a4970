/*
 * Collects, for each light record, the indices of the scene nodes that can throw that light's
 * shadow into the camera's view. FillCameraShadowCullParams has to succeed first, since its
 * planes, matrices and shadow distance feed CullCasters, the body shared by both public culls.
 * CullCasters copies the scene parameters into each record, puts in the light's own planes and
 * mask, and schedules a job group for each scene list that holds nodes. The blocks of a group
 * write their survivors into separate ranges of one index array, and a combine step closes the
 * gaps and stores the total.
 */
#include "Runtime/Lighting/Shadows/ShadowCasterCulling.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/ProjectionUtilities.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Core/Jobs/JobQueue.h"
#include "Runtime/Core/Math/Culling.h"
#include "Runtime/Core/Math/Frustum.h"
#include "Runtime/Core/Math/Intersection.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Lighting/LightTypes.h"
#include "Runtime/Lighting/LightmapSettings.h"
#include "Runtime/Lighting/SharedLightData.h"
#include "Runtime/Lighting/Shadows/DirectionalShadowCascades.h"
#include "Runtime/Meshes/BaseRenderer.h"
#include "Runtime/Player/QualitySettings.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Nuvra
{
namespace
{
// Lightmap indices from this value up count as "no lightmap", so 0xFFFE and 0xFFFF both pass the
// caster filter.
constexpr uint16_t kNotLightmapped = 0xFFFE;

// One list of one light: its blocks and where each wrote.
struct CasterCullJob
{
    const ShadowLightRecord* m_Record = nullptr;
    int32_t m_Slot = 0;
    int32_t m_BlockCount = 0;
    int32_t m_BlockSize = 0;
    // Points into the record's own index array, shared by the blocks of the group: block b writes
    // from b x m_BlockSize and never past its own range, so no locking is needed.
    int32_t* m_Indices = nullptr;
    int32_t m_BlockStarts[kMaxShadowCullBlocks] = {};
    int32_t m_BlockCounts[kMaxShadowCullBlocks] = {};
    // The list's m_Count in the record, written once by the combine step; until then it holds the
    // 0 set before scheduling.
    int32_t* m_Total = nullptr;
};

// Reads through node.m_Renderer without a check, so nodes without a renderer have to be dropped
// before this runs.
bool PassesCasterFilter(const SceneNode& node, const ShadowLightRecord& record)
{
    const BaseRenderer& renderer = *node.m_Renderer;
    if (renderer.GetCastShadows() == 0)
        return false;
    // The mask is already the camera's and the light's combined. The & 31 keeps the shift within
    // the 32 bits of the mask.
    if (((1u << (node.m_Layer & 31u)) & record.m_Cull.m_CullingMask) == 0)
        return false;
    return !record.m_SkipLightmapped || renderer.GetLightmapIndex() >= kNotLightmapped;
}

// The caster filter is the first step that reads the renderers themselves,
// which lie scattered over the heap; the nodes ahead are asked for early so
// their misses overlap rather than queue one behind the other.
constexpr int32_t kRendererPrefetchDistance = 8;

// Compacts the list to the nodes that pass the caster filter.
int32_t KeepCasters(const SceneNode* nodes, const ShadowLightRecord& record, IndexList& list)
{
    int32_t kept = 0;
    for (int32_t i = 0; i < list.m_Count; ++i)
    {
        if (i + kRendererPrefetchDistance < list.m_Count)
            __builtin_prefetch(nodes[list.m_Indices[i + kRendererPrefetchDistance]].m_Renderer);
        // Kept by the count, as in the scene cull's node passes.
        const int32_t index = list.m_Indices[i];
        // Writing in place is sound because kept never exceeds i: a slot is overwritten only after
        // its index has been read. A rejected index stays at kept and the next one replaces it, so
        // 7, 8, 9 with 8 rejected ends as 7, 9 and a count of 2.
        list.m_Indices[kept] = index;
        kept += PassesCasterFilter(nodes[index], record) ? 1 : 0;
    }
    return kept;
}

void CullCasterBlock(void* userData, unsigned block)
{
    CasterCullJob& job = *static_cast<CasterCullJob*>(userData);
    const ShadowLightRecord& record = *job.m_Record;
    const RendererCullList& list = record.m_Cull.m_Lists[job.m_Slot];
    // With 10000 nodes in 3 blocks the size is 3334: the blocks start at 0, 3334 and 6668, and the
    // min below cuts the last one at 10000 rather than 10002.
    const int32_t first = static_cast<int32_t>(block) * job.m_BlockSize;
    const int32_t end = std::min(list.m_Count, first + job.m_BlockSize);
    IndexList out{job.m_Indices + first, 0};
    FilterSceneNodes(record.m_Cull, list.m_Nodes, first, end, out);
    CullNodesAgainstPlanes(record.m_Cull, list.m_Bounds, out);
    // Each pass shrinks the same list in place, so the renderers, the costliest memory to reach,
    // are read by KeepCasters only for nodes that survived the earlier passes.
    CullNodesByLayerDistance(record.m_Cull, list.m_Nodes, list.m_Bounds, out);
    job.m_BlockStarts[block] = first;
    job.m_BlockCounts[block] = KeepCasters(list.m_Nodes, record, out);
}

// The world box of a rotated renderer is looser than its own box: a thin
// slab turned 45 degrees fills a box far wider than itself, and that box
// can graze the cone where the slab does not. Its eight local corners are
// carried into the spot's clip space, and the renderer is dropped when all
// of them lie beyond the same one of the six clip planes. The planes are
// linear in homogeneous coordinates, so corners behind the light (w < 0)
// are judged correctly too.
bool LocalBoundsReachSpotVolume(const BaseRenderer& renderer, const Matrix4x4f& worldToClip)
{
    Matrix4x4f localToClip;
    MultiplyMatrices4x4(worldToClip, renderer.GetWorldMatrix(), localToClip);
    Vector3f corners[8];
    renderer.GetLocalAABB().GetVertices(corners);
    // One bit per clip plane, cleared as soon as some corner lies inside that plane. With w = 1, a
    // corner at x = -2, y = 3 gives 0x09 and one at x = -2, y = 0 gives 0x01, leaving 0x01; a
    // third at x = 0, y = 0 clears it and the caster stays.
    uint32_t allOutside = 0x3Fu;
    for (const Vector3f& corner : corners)
    {
        const float* m = localToClip.m_Data;
        const Vector4f p(m[0] * corner.x + m[4] * corner.y + m[8] * corner.z + m[12],
                         m[1] * corner.x + m[5] * corner.y + m[9] * corner.z + m[13],
                         m[2] * corner.x + m[6] * corner.y + m[10] * corner.z + m[14],
                         m[3] * corner.x + m[7] * corner.y + m[11] * corner.z + m[15]);
        // Compared against w without dividing by it, which keeps the tests meaningful when w is
        // zero or negative.
        uint32_t outside = 0;
        outside |= p.x < -p.w ? 0x01u : 0u;
        outside |= p.x > p.w ? 0x02u : 0u;
        outside |= p.y < -p.w ? 0x04u : 0u;
        outside |= p.y > p.w ? 0x08u : 0u;
        outside |= p.z < -p.w ? 0x10u : 0u;
        outside |= p.z > p.w ? 0x20u : 0u;
        allOutside &= outside;
        // No single plane can reject the box any more. The test errs towards keeping: a box that
        // misses the volume but is not wholly beyond one plane still counts as reaching it.
        if (allOutside == 0)
            return true;
    }
    return false;
}

// An off-screen light's block: the node's renderer, the light's own volume
// (its culling planes hold a spot's frustum; a point light's sphere), the
// layer cull distance and the caster filter.
void CullOffscreenCasterBlock(void* userData, unsigned block)
{
    CasterCullJob& job = *static_cast<CasterCullJob*>(userData);
    const ShadowLightRecord& record = *job.m_Record;
    const RendererCullList& list = record.m_Cull.m_Lists[job.m_Slot];
    const int32_t first = static_cast<int32_t>(block) * job.m_BlockSize;
    const int32_t end = std::min(list.m_Count, first + job.m_BlockSize);
    IndexList out{job.m_Indices + first, 0};
    const bool point = record.m_Light->m_Type == kLightPoint;
    const Sphere sphere(record.m_SphereCentre, record.m_SphereRadius);
    for (int32_t i = first; i < end; ++i)
    {
        // This path does not go through FilterSceneNodes, and both the box test and the caster
        // filter dereference the renderer.
        if (list.m_Nodes[i].m_Renderer == nullptr)
            continue;
        // For a spot the cheap world-box test comes first, and the eight-corner test runs only for
        // boxes that passed it.
        const bool inside = point ? IntersectAABBSphere(list.m_Bounds[i], sphere)
                                  : IntersectAABBPlaneBounds(list.m_Bounds[i], record.m_Cull.m_CullingPlanes,
                                                             record.m_Cull.m_CullingPlaneCount) &&
                                        LocalBoundsReachSpotVolume(*list.m_Nodes[i].m_Renderer,
                                                                   record.m_SpotWorldToClip);
        if (inside)
            out.m_Indices[out.m_Count++] = i;
    }
    CullNodesByLayerDistance(record.m_Cull, list.m_Nodes, list.m_Bounds, out);
    job.m_BlockStarts[block] = first;
    job.m_BlockCounts[block] = KeepCasters(list.m_Nodes, record, out);
}

// A spot light's frustum: its cone's projection (aspect 1, near 0.0001,
// far at the range) looking down the light's +Z.
int32_t BuildSpotVolumePlanes(const SharedLightData& light, Plane planes[6], Matrix4x4f& worldToClip)
{
    Matrix4x4f flip;
    flip.SetIdentity();
    // The projection looks down -Z while the light shines down its +Z, so z is negated between the
    // two: a point 5 units ahead of the light, (0, 0, 5), becomes (0, 0, -5) and lands in front of
    // the projection.
    flip.Get(2, 2) = -1.0f;
    Matrix4x4f projection;
    projection.SetPerspective(light.m_SpotAngle, 1.0f, 0.0001f, light.m_Range);
    worldToClip = projection * (flip * light.m_WorldToLocal);
    ExtractFrustumPlanes(worldToClip, planes);
    return 6;
}

// Runs once the group's blocks are done. Blocks starting at 0, 3334 and 6668 that kept 10, 0 and 5
// indices become 15 consecutive entries at the front of the array.
void CombineCasterBlocks(void* userData)
{
    CasterCullJob& job = *static_cast<CasterCullJob*>(userData);
    *job.m_Total = CombineCullBlocks(job.m_Indices, job.m_BlockStarts, job.m_BlockCounts, job.m_BlockCount);
}

// Without lightmaps in the scene no light may skip lightmapped renderers, whatever its own baking
// state says.
bool SceneHasLightmaps()
{
    const LightmapSettings* settings = GetLightmapSettings();
    return settings != nullptr && !settings->GetLightmaps().empty();
}
} // namespace

// distance is both input and output: the shadow distance goes in, the sphere's radius comes out.
bool ComputeStableFitSphere(const Camera& camera, const QualitySetting& quality, Vector3f& centre, float& distance)
{
    if (quality.shadowProjection != 1)
        return false;
    const float k = StableFitOffset(camera.GetOrthographic(), camera.GetFieldOfView());
    const Matrix4x4f cameraToWorld = camera.GetCameraToWorldMatrix();
    Vector3f forward = -cameraToWorld.GetAxisZ();
    const float length = Magnitude(forward);
    // A camera matrix with a collapsed Z axis gives a zero direction, which leaves the centre at
    // the eye instead of dividing by almost nothing.
    forward = length > 1e-5f ? forward * (1.0f / length) : Vector3f(0.0f, 0.0f, 0.0f);
    // The centre needs the full distance, so it is computed before the next line shrinks it. With
    // k = 0.25 and a distance of 40 the centre lies 10 ahead and the radius is 30, so the sphere
    // ends exactly at the shadow distance.
    centre = cameraToWorld.GetPosition() + forward * (k * distance);
    distance = (1.0f - k) * distance;
    return true;
}

bool FillCameraShadowCullParams(const Camera& camera, const SceneCullingParameters& scene,
                                const QualitySetting& quality, CameraShadowCullParams& out)
{
    // Reset before the early return, so a failed fill leaves m_Scene null and the distance 0, and
    // CullCasters then does nothing.
    out = CameraShadowCullParams();
    const float farPlane = camera.GetFar();
    const float distance = std::min(farPlane, quality.shadowDistance);
    if (quality.shadows == 0 || !(distance > 0.0f) || !std::isfinite(distance))
        return false;
    out.m_Scene = &scene;
    out.m_CullingMask = camera.GetCullingMask();
    out.m_Orthographic = camera.GetOrthographic();
    out.m_FieldOfView = camera.GetFieldOfView();
    out.m_Aspect = camera.GetAspect();
    out.m_NearPlane = camera.GetNear();
    out.m_FarPlane = farPlane;
    out.m_ShadowDistance = distance;
    // Passed on as the scale of the far corners: a distance of 50 with a far plane at 1000 gives
    // 0.05, which pulls the corners in to the shadow distance. It cannot exceed 1, as the distance
    // is capped by the far plane.
    out.m_DistanceRatio = farPlane > 0.0f ? distance / farPlane : 1.0f;
    const Rectf viewport = camera.GetPixelRect();
    out.m_ViewportWidth = viewport.width;
    out.m_ViewportHeight = viewport.height;
    out.m_WorldToClip = camera.GetWorldToClipMatrix();
    const Matrix4x4f cameraToWorld = camera.GetCameraToWorldMatrix();
    out.m_CameraToWorld = cameraToWorld;
    out.m_EyePosition = cameraToWorld.GetPosition();
    Vector3f forward = -cameraToWorld.GetAxisZ();
    const float length = Magnitude(forward);
    out.m_ViewDirection = length > 1e-5f ? forward * (1.0f / length) : Vector3f(0.0f, 0.0f, 0.0f);

    // An oblique or otherwise skewed projection bounds shadows badly: its
    // plain frustum stands in when a corner edge strays from the eye's ray.
    out.m_ShadowViewProjection = out.m_WorldToClip;
    Matrix4x4f clipToWorld;
    InvertMatrix4x4Full(out.m_WorldToClip, clipToWorld);
    // Orthographic rays do not meet at the eye, and the ratio below divides by the near plane, so
    // both cases keep the camera's own projection.
    if (!out.m_Orthographic && out.m_NearPlane > 0.0f)
    {
        Vector3f corners[kFrustumCornerCount];
        ExtractFrustumCorners(clipToWorld, corners);
        for (int i = 0; i < 4; ++i)
        {
            const Vector3f edge = corners[i + 4] - corners[i];
            const Vector3f expected = out.m_EyePosition + (corners[i] - out.m_EyePosition) * (farPlane / out.m_NearPlane);
            // Both sides are squared, so 0.01 allows a stray of a tenth of the edge: 30 units on
            // an edge of 300.
            if (SqrMagnitude(corners[i + 4] - expected) > 0.01f * SqrMagnitude(edge))
            {
                Matrix4x4f plain;
                plain.SetPerspective(out.m_FieldOfView, out.m_Aspect, out.m_NearPlane, farPlane);
                out.m_ShadowViewProjection = plain * camera.GetWorldToCameraMatrix();
                // The inverse has to follow the replaced projection, or the corners and the
                // frustum planes would describe different volumes.
                InvertMatrix4x4Full(out.m_ShadowViewProjection, clipToWorld);
                break;
            }
        }
    }
    out.m_ClipToWorld = clipToWorld;
    ExtractFrustumPlanes(out.m_ShadowViewProjection, out.m_Frustum);
    const Vector3f& view = out.m_ViewDirection;
    // The near and far planes are rebuilt from the view direction so that the far one sits at the
    // shadow distance. With the eye at the origin, looking along +Z to a distance of 50, a point
    // at z = 60 gives -60 + 50 = -10 and is outside.
    out.m_Frustum[4] = Plane(view, -(Dot(view, out.m_EyePosition) + out.m_NearPlane));
    out.m_Frustum[5] = Plane(-view, Dot(view, out.m_EyePosition) + distance);

    Vector3f centre(0.0f, 0.0f, 0.0f);
    float radius = distance;
    out.m_StableFit = ComputeStableFitSphere(camera, quality, centre, radius);
    out.m_ShadowSphereCenter = out.m_StableFit ? centre : Vector3f(0.0f, 0.0f, 0.0f);
    out.m_ShadowSphereRadius = out.m_StableFit ? radius : 1e15f;
    return true;
}

namespace
{
void CullCasters(ShadowLightRecord* records, int32_t count, const CameraShadowCullParams& camera, bool offScreen)
{
    // Returns before touching the records, so their earlier counts stay as they were.
    if (camera.m_Scene == nullptr || !(camera.m_ShadowDistance > 0.0f))
        return;
    const int32_t workers = GetJobQueueThreadCount();
    const bool sceneLightmapped = SceneHasLightmaps();
    dynamic_array<CasterCullJob> jobs(kMemTempJobAlloc);
    // Sized once, before anything is scheduled: the jobs keep pointers to these elements, which a
    // later growth could move.
    jobs.resize(size_t(count) * kCullListCount);
    dynamic_array<JobFence> fences(kMemTempJobAlloc);
    fences.resize(jobs.size());
    for (int32_t r = 0; r < count; ++r)
    {
        ShadowLightRecord& record = records[r];
        record.m_ScheduledGroups = 0;
        // Cleared before any of the skips below, so a light that is passed over reports no casters
        // instead of those of an earlier cull.
        for (ShadowCasterList& list : record.m_Casters)
            list.m_Count = 0;
        if (record.m_Light == nullptr)
            continue;
        const SharedLightData& light = *record.m_Light;
        // Each record gets its own copy because planes and mask differ per light, and the jobs of
        // several lights run at the same time.
        record.m_Cull = *camera.m_Scene;
        record.m_OffScreen = offScreen;
        const bool directional = light.m_Type == kLightDirectional;
        if (offScreen)
        {
            // Only a spot's cone and a point light's sphere reach into view
            // from off screen.
            if (light.m_Type != kLightSpot && light.m_Type != kLightPoint)
                continue;
            // A point light gets no planes, as its block tests the sphere instead.
            record.m_Cull.m_CullingPlaneCount =
                light.m_Type == kLightSpot ? BuildSpotVolumePlanes(light, record.m_Cull.m_CullingPlanes, record.m_SpotWorldToClip)
                                            : 0;
        }
        else
        {
            const Vector3f lightVector = directional ? light.GetForward() : light.GetWorldPosition();
            const bool skip[6] = {};
            record.m_Cull.m_CullingPlaneCount =
                BuildLightCullingPlanes(camera.m_Orthographic, camera.m_Frustum, camera.m_ClipToWorld,
                                        camera.m_EyePosition, static_cast<LightType>(light.m_Type), lightVector,
                                        record.m_Cull.m_CullingPlanes, skip, 1.0f, camera.m_DistanceRatio);
        }
        // Has to follow the writing of the planes and their count, which differ from those copied
        // from the scene.
        PackCullingPlanes(record.m_Cull);
        record.m_Cull.m_CullingMask = camera.m_CullingMask & light.m_CullingMask;
        record.m_SkipLightmapped = light.m_Type != kLightArea && light.m_ActuallyLightmapped != 0 &&
                                   light.m_Lightmapping == 1 && sceneLightmapped;
        if (CountNonEmptyRendererGroups(record.m_Cull) == 0)
            continue;
        for (int slot = 0; slot < kCullListCount; ++slot)
        {
            const RendererCullList& list = record.m_Cull.m_Lists[slot];
            if (list.m_Count <= 0 || list.m_Nodes == nullptr || list.m_Bounds == nullptr)
                continue;
            ShadowCasterList& out = record.m_Casters[slot];
            // Room for the whole list, because each block writes at its nodes' own offset; only
            // slots already written are read back.
            out.m_Indices.resize_uninitialized(size_t(list.m_Count));
            CasterCullJob& job = jobs[size_t(r) * kCullListCount + slot];
            job.m_Record = &record;
            job.m_Slot = slot;
            job.m_BlockCount = ShadowCullBlockCount(list.m_Count, workers);
            // Rounded up so the blocks cover the whole list. The count is at least 1, since empty
            // lists were skipped above.
            job.m_BlockSize = (list.m_Count + job.m_BlockCount - 1) / job.m_BlockCount;
            job.m_Indices = out.m_Indices.data();
            job.m_Total = &out.m_Count;
            ScheduleJobForEach(fences[size_t(r) * kCullListCount + slot],
                               offScreen ? CullOffscreenCasterBlock : CullCasterBlock, &job,
                               static_cast<unsigned>(job.m_BlockCount), CombineCasterBlocks);
            ++record.m_ScheduledGroups;
        }
    }
    // The jobs point into the local array and the caller's records, so neither may go away before
    // every group has finished.
    for (JobFence& fence : fences)
        WaitForJobFence(fence);
}
} // namespace

void CullLightShadowCasters(ShadowLightRecord* records, int32_t count, const CameraShadowCullParams& camera)
{
    CullCasters(records, count, camera, false);
}

// The caller fills in m_SphereCentre and m_SphereRadius of point lights beforehand, as they are
// only read here; a spot's matrix is built during the cull.
void CullShadowCastersOfOffscreenLights(ShadowLightRecord* records, int32_t count,
                                        const CameraShadowCullParams& camera)
{
    CullCasters(records, count, camera, true);
}
} // namespace Nuvra

#include "Runtime/Lighting/Shadows/ShadowCascadeMasks.h"

#include "Runtime/Core/Math/Culling.h"
#include "Runtime/Core/Math/Float4.h"
#include "Runtime/Lighting/Shadows/ShadowCasterCulling.h"

#include <algorithm>
#include <cmath>
#include <xmmintrin.h>

namespace Nuvra
{
static_assert(kMaxShadowCascades == 4, "the cascade tests run one cascade per lane");

namespace
{
constexpr int kFrustumNear = 4;
constexpr int kFrustumFar = 5;

// Starts every mask with all bits; under stable fit, clears the fitted
// cascades whose spheres the caster's footprint misses.
void ClearCascadesOutsideSpheres(const ShadowCascade cascades[kMaxShadowCascades], int32_t count,
                                     bool stableFit, const Vector3f& lightRight, const Vector3f& lightUp,
                                     const AABB* casterBounds, size_t casterCount, uint32_t all, uint32_t* masks)
{
    using namespace MathSimd;
    float centreRight[kMaxShadowCascades] = {};
    float centreUp[kMaxShadowCascades] = {};
    float radius[kMaxShadowCascades] = {};
    uint32_t tested = 0;
    for (int32_t c = 0; c < count; ++c)
    {
        if (stableFit && cascades[c].valid)
            tested |= 1u << c;
        centreRight[c] = Dot(cascades[c].sphereCenter, lightRight);
        centreUp[c] = Dot(cascades[c].sphereCenter, lightUp);
        radius[c] = cascades[c].sphereRadius;
    }
    if (tested == 0)
    {
        std::fill(masks, masks + casterCount, all);
        return;
    }
    // All cascades of a caster in one go, a lane each: the lanes round
    // exactly like one cascade at a time (IEEE square root, no contraction),
    // so a caster on a sphere's rim lands on the same side either way.
    const Float4 cr = Load4(centreRight);
    const Float4 cu = Load4(centreUp);
    const Float4 r = Load4(radius);
    for (size_t i = 0; i < casterCount; ++i)
    {
        const AABB& bounds = casterBounds[i];
        const Float4 dr = Splat(Dot(bounds.m_Center, lightRight)) - cr;
        const Float4 du = Splat(Dot(bounds.m_Center, lightUp)) - cu;
        const Float4 reach = Splat(Magnitude(bounds.m_Extent));
        const Float4 distance = reinterpret_cast<Float4>(_mm_sqrt_ps(reinterpret_cast<__m128>(dr * dr + du * du)));
        const uint32_t outside =
            static_cast<uint32_t>(_mm_movemask_ps(reinterpret_cast<__m128>(distance > r + reach)));
        masks[i] = all & ~(outside & tested);
    }
}

// The planes bounding what can shadow cascade c's slice of the view: the
// camera's near and far planes moved to the slice's splits, the side planes
// left out, the first slice open towards the camera and the last one
// beyond the shadow distance. Answers the plane count.
int BuildCascadePlanes(const CameraShadowCullParams& camera, const ShadowCascadeSplits& splits, int32_t c,
                       int32_t count, const Vector3f& lightForward, Plane planes[kMaxLightCullingPlanes])
{
    const float splitNear = splits.distances[c];
    const float splitFar = splits.distances[c + 1];
    Plane frustum[6];
    std::copy(camera.m_Frustum, camera.m_Frustum + 6, frustum);
    const Vector3f& nearNormal = frustum[kFrustumNear].m_Normal;
    const Vector3f& farNormal = frustum[kFrustumFar].m_Normal;
    frustum[kFrustumNear].m_Distance = -(Dot(nearNormal, camera.m_EyePosition) + splitNear);
    frustum[kFrustumFar].m_Distance = splitFar - Dot(farNormal, camera.m_EyePosition);
    const bool skip[6] = {true, true, true, true, c == 0, c == count - 1};
    return BuildLightCullingPlanes(camera.m_Orthographic, frustum, camera.m_ClipToWorld, camera.m_EyePosition,
                                   kLightDirectional, lightForward, planes, skip, splitNear / camera.m_NearPlane,
                                   splitFar / camera.m_FarPlane);
}

// The slices' planes slot by slot with one cascade per lane, so one vector
// step tests a caster against the k-th plane of every cascade. A cascade
// with fewer planes repeats its last one, which changes no answer; a lane
// without planes holds one that culls nothing.
struct SlicePlanes
{
    PlaneGroup slots[kMaxLightCullingPlanes];
    int slotCount = 0;
    uint32_t bounded = 0;
};

void PackSlicePlanes(const Plane planes[kMaxShadowCascades][kMaxLightCullingPlanes],
                     const int planeCount[kMaxShadowCascades], SlicePlanes& out)
{
    out.slotCount = 0;
    out.bounded = 0;
    for (int c = 0; c < kMaxShadowCascades; ++c)
    {
        out.slotCount = std::max(out.slotCount, planeCount[c]);
        if (planeCount[c] > 0)
            out.bounded |= 1u << c;
    }
    const Plane open(Vector3f(0.0f, 0.0f, 0.0f), 1.0f);
    for (int slot = 0; slot < out.slotCount; ++slot)
        for (int c = 0; c < kMaxShadowCascades; ++c)
        {
            const Plane& plane =
                planeCount[c] == 0 ? open : planes[c][std::min(slot, planeCount[c] - 1)];
            out.slots[slot].m_NormalX[c] = plane.m_Normal.x;
            out.slots[slot].m_NormalY[c] = plane.m_Normal.y;
            out.slots[slot].m_NormalZ[c] = plane.m_Normal.z;
            out.slots[slot].m_Distance[c] = plane.m_Distance;
        }
}

// The cascades whose slice planes the box lies outside of. The operation
// order is the box-against-planes test's, so a box on a plane lands on the
// same side as there.
uint32_t CascadesOutsideSlices(const AABB& box, const SlicePlanes& planes)
{
    using namespace MathSimd;
    const Float4 cx = Splat(box.m_Center.x), cy = Splat(box.m_Center.y), cz = Splat(box.m_Center.z);
    const Float4 ex = Splat(box.m_Extent.x), ey = Splat(box.m_Extent.y), ez = Splat(box.m_Extent.z);
    Int4 outside = {0, 0, 0, 0};
    for (int slot = 0; slot < planes.slotCount; ++slot)
    {
        const PlaneGroup& g = planes.slots[slot];
        const Float4 nx = Load4(g.m_NormalX);
        const Float4 ny = Load4(g.m_NormalY);
        const Float4 nz = Load4(g.m_NormalZ);
        const Float4 d = Load4(g.m_Distance);
        const Float4 distance = nx * cx + ny * cy + nz * cz + d + Abs(nx) * ex + Abs(ny) * ey + Abs(nz) * ez;
        outside |= distance < Splat(0.0f);
    }
    return static_cast<uint32_t>(_mm_movemask_ps(reinterpret_cast<__m128>(outside))) & planes.bounded;
}

// A camera without a view direction or without positive, finite near and
// far planes would give slices that hold nothing (or anything); its
// casters keep their bits rather than lose their shadows.
bool CanBoundSlices(const CameraShadowCullParams& camera, const ShadowCascadeSplits& splits, int32_t count)
{
    if (!(SqrMagnitude(camera.m_Frustum[kFrustumNear].m_Normal) > 0.5f) ||
        !(SqrMagnitude(camera.m_Frustum[kFrustumFar].m_Normal) > 0.5f))
        return false;
    if (!(camera.m_NearPlane > 0.0f) || !(camera.m_FarPlane > 0.0f) || !std::isfinite(camera.m_NearPlane) ||
        !std::isfinite(camera.m_FarPlane))
        return false;
    for (int32_t c = 0; c <= count; ++c)
        if (!std::isfinite(splits.distances[c]))
            return false;
    return true;
}
} // namespace

void ComputeCasterCascadeMasks(const ShadowCascade cascades[kMaxShadowCascades], int32_t cascadeCount,
                               const Vector3f& lightRight, const Vector3f& lightUp, const Vector3f& lightForward,
                               const ShadowCascadeSplits& splits, const CameraShadowCullParams& camera,
                               const AABB* casterBounds, size_t casterCount, uint32_t* masks)
{
    const int32_t count = std::clamp(cascadeCount, 1, kMaxShadowCascades);
    const uint32_t all = (1u << count) - 1u;
    ClearCascadesOutsideSpheres(cascades, count, camera.m_StableFit, lightRight, lightUp, casterBounds, casterCount,
                                all, masks);
    if (count == 1 || !CanBoundSlices(camera, splits, count))
        return;

    Plane planes[kMaxShadowCascades][kMaxLightCullingPlanes];
    int planeCount[kMaxShadowCascades] = {};
    for (int32_t c = 0; c < count; ++c)
        if (cascades[c].valid)
            planeCount[c] = BuildCascadePlanes(camera, splits, c, count, lightForward, planes[c]);
    SlicePlanes slices;
    PackSlicePlanes(planes, planeCount, slices);
    if (slices.bounded == 0)
        return;
    for (size_t i = 0; i < casterCount; ++i)
        masks[i] &= ~CascadesOutsideSlices(casterBounds[i], slices);
}
} // namespace Nuvra

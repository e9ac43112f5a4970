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

// A cascade's slice planes with every value in all four lanes, so one
// vector step tests four casters against one plane.
struct SlicePlanes
{
    struct Splatted
    {
        MathSimd::Float4 nx, ny, nz, d, ax, ay, az;
    };
    Splatted planes[kMaxShadowCascades][kMaxLightCullingPlanes];
    int count[kMaxShadowCascades] = {};
    uint32_t bounded = 0;
};

void SplatPlanes(const Plane* planes, int count, SlicePlanes::Splatted* out)
{
    using namespace MathSimd;
    for (int p = 0; p < count; ++p)
    {
        const Vector3f& n = planes[p].m_Normal;
        out[p] = {Splat(n.x), Splat(n.y), Splat(n.z), Splat(planes[p].m_Distance), Splat(std::fabs(n.x)),
                  Splat(std::fabs(n.y)), Splat(std::fabs(n.z))};
    }
}

// Clears, for up to four casters, the bits of the cascades whose slice
// planes their boxes lie outside of. The operation order is the
// box-against-planes test's, so a box on a plane lands on the same side as
// there.
void ClearCascadesOutsideSlices(const AABB* boxes, size_t count, const SlicePlanes& slices, uint32_t* masks)
{
    using namespace MathSimd;
    float c[3][4], e[3][4];
    uint32_t wanted = 0;
    for (size_t lane = 0; lane < 4; ++lane)
    {
        const AABB& box = boxes[lane < count ? lane : count - 1];
        c[0][lane] = box.m_Center.x, c[1][lane] = box.m_Center.y, c[2][lane] = box.m_Center.z;
        e[0][lane] = box.m_Extent.x, e[1][lane] = box.m_Extent.y, e[2][lane] = box.m_Extent.z;
        if (lane < count)
            wanted |= masks[lane];
    }
    const Float4 cx = Load4(c[0]), cy = Load4(c[1]), cz = Load4(c[2]);
    const Float4 ex = Load4(e[0]), ey = Load4(e[1]), ez = Load4(e[2]);
    uint32_t cascades = wanted & slices.bounded;
    while (cascades != 0)
    {
        const int cascade = __builtin_ctz(cascades);
        cascades &= cascades - 1u;
        Int4 outside = {0, 0, 0, 0};
        for (int p = 0; p < slices.count[cascade]; ++p)
        {
            const SlicePlanes::Splatted& g = slices.planes[cascade][p];
            const Float4 distance = g.nx * cx + g.ny * cy + g.nz * cz + g.d + g.ax * ex + g.ay * ey + g.az * ez;
            outside |= distance < Splat(0.0f);
        }
        const uint32_t lanes = static_cast<uint32_t>(_mm_movemask_ps(reinterpret_cast<__m128>(outside)));
        for (size_t lane = 0; lane < count && lane < 4; ++lane)
            if (lanes & (1u << lane))
                masks[lane] &= ~(1u << cascade);
    }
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
    // A single cascade draws every caster the light's cull kept.
    if (count == 1)
    {
        std::fill(masks, masks + casterCount, all);
        return;
    }
    ClearCascadesOutsideSpheres(cascades, count, camera.m_StableFit, lightRight, lightUp, casterBounds, casterCount,
                                all, masks);
    if (!CanBoundSlices(camera, splits, count))
        return;

    SlicePlanes slices;
    for (int32_t c = 0; c < count; ++c)
    {
        if (!cascades[c].valid)
            continue;
        Plane planes[kMaxLightCullingPlanes];
        slices.count[c] = BuildCascadePlanes(camera, splits, c, count, lightForward, planes);
        SplatPlanes(planes, slices.count[c], slices.planes[c]);
        if (slices.count[c] > 0)
            slices.bounded |= 1u << c;
    }
    if (slices.bounded == 0)
        return;
    for (size_t i = 0; i < casterCount; i += 4)
        ClearCascadesOutsideSlices(casterBounds + i, std::min<size_t>(4, casterCount - i), slices, masks + i);
}
} // namespace Nuvra

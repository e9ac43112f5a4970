#include "Runtime/Lighting/Shadows/ShadowCascadeMasks.h"

#include "Runtime/Core/Math/Float4.h"

#include <algorithm>
#include <xmmintrin.h>

namespace Nuvra
{
static_assert(kMaxShadowCascades == 4, "the cascade tests run one cascade per lane");

void ComputeCasterCascadeMasks(const ShadowCascade cascades[kMaxShadowCascades], int32_t cascadeCount,
                               bool stableFit, const Vector3f& lightRight, const Vector3f& lightUp,
                               const AABB* casterBounds, size_t casterCount, uint32_t* masks)
{
    using namespace MathSimd;
    const int32_t count = std::clamp(cascadeCount, 1, kMaxShadowCascades);
    const uint32_t all = (1u << count) - 1u;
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
} // namespace Nuvra

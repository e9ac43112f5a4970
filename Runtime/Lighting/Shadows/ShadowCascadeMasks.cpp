#include "Runtime/Lighting/Shadows/ShadowCascadeMasks.h"

#include <algorithm>
#include <cmath>

namespace Nuvra
{
void ComputeCasterCascadeMasks(const ShadowCascade cascades[kMaxShadowCascades], int32_t cascadeCount,
                               bool stableFit, const Vector3f& lightRight, const Vector3f& lightUp,
                               const AABB* casterBounds, size_t casterCount, uint32_t* masks)
{
    const int32_t count = std::clamp(cascadeCount, 1, kMaxShadowCascades);
    const uint32_t all = (1u << count) - 1u;
    float centreRight[kMaxShadowCascades] = {};
    float centreUp[kMaxShadowCascades] = {};
    bool tested[kMaxShadowCascades] = {};
    for (int32_t c = 0; c < count; ++c)
    {
        tested[c] = stableFit && cascades[c].valid;
        centreRight[c] = Dot(cascades[c].sphereCenter, lightRight);
        centreUp[c] = Dot(cascades[c].sphereCenter, lightUp);
    }
    for (size_t i = 0; i < casterCount; ++i)
    {
        uint32_t mask = all;
        const AABB& bounds = casterBounds[i];
        const float right = Dot(bounds.m_Center, lightRight);
        const float up = Dot(bounds.m_Center, lightUp);
        const float reach = Magnitude(bounds.m_Extent);
        for (int32_t c = 0; c < count; ++c)
        {
            if (!tested[c])
                continue;
            const float dr = right - centreRight[c];
            const float du = up - centreUp[c];
            if (std::sqrt(dr * dr + du * du) > cascades[c].sphereRadius + reach)
                mask &= ~(1u << c);
        }
        masks[i] = mask;
    }
}
} // namespace Nuvra

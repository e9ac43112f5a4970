#pragma once
// Which cascades of a directional light each caster can throw a shadow
// into: under stable fit a caster whose footprint on the light's plane
// misses a cascade's sphere leaves that cascade's bit clear, so the cascade
// never draws it.
//
//   ComputeCasterCascadeMasks(cascades, count, stableFit, right, up, bounds, masks);

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Lighting/Shadows/DirectionalShadowCascades.h"

#include <cstddef>
#include <cstdint>

namespace Nuvra
{
// masks[i] starts with the low cascadeCount bits set; cascades that did not
// fit keep their bit.
void ComputeCasterCascadeMasks(const ShadowCascade cascades[kMaxShadowCascades], int32_t cascadeCount,
                               bool stableFit, const Vector3f& lightRight, const Vector3f& lightUp,
                               const AABB* casterBounds, size_t casterCount, uint32_t* masks);
} // namespace Nuvra

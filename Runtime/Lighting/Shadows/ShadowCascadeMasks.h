#pragma once
// Which cascades of a directional light each caster can throw a shadow
// into. Under stable fit a caster whose footprint on the light's plane
// misses a cascade's sphere leaves that cascade's bit clear; with more than
// one cascade a caster outside the volume that can shadow the cascade's
// slice of the view (the slice between its splits, drawn out towards the
// light) leaves it clear too. A cleared cascade never draws the caster.
//
//   ComputeCasterCascadeMasks(job.m_Cascades, splits.count, right, up, forward, splits, camera,
//                             bounds, count, masks);

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Lighting/Shadows/DirectionalShadowCascades.h"

#include <cstddef>
#include <cstdint>

namespace Nuvra
{
struct CameraShadowCullParams;

// masks[i] starts with the low cascadeCount bits set; cascades that did not
// fit keep their bit. lightRight and lightUp are the light's unit right and
// up axes, lightForward the way its light travels. The sphere test runs
// when camera.m_StableFit is set; the slice test takes the camera's
// frustum planes, clip-to-world matrix, eye, near and far planes and the
// split distances.
void ComputeCasterCascadeMasks(const ShadowCascade cascades[kMaxShadowCascades], int32_t cascadeCount,
                               const Vector3f& lightRight, const Vector3f& lightUp, const Vector3f& lightForward,
                               const ShadowCascadeSplits& splits, const CameraShadowCullParams& camera,
                               const AABB* casterBounds, size_t casterCount, uint32_t* masks);
} // namespace Nuvra

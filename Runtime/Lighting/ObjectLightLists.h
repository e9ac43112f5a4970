#pragma once
// Per-object light lists: for each visible renderer the active lights that
// touch it, strongest first, computed as jobs right after culling so the
// forward loop can pick each object's per-pixel and per-vertex lights.
//
//   PerObjectLightLists lists;
//   JobFence fence = ScheduleObjectLightLists(results, renderPath, lists);
//   WaitForJobFence(fence);
//   // lights of node i: lists.m_Pairs[lists.m_Offsets[i]] .. [lists.m_Offsets[i + 1])
//
// Jobs write only their own pairs, offset slices and their nodes'
// lit-by-off-screen-light flags; the combine job runs after all of them.

#include "Runtime/Camera/ActiveLights.h"
#include "Runtime/Camera/SceneCulling.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Jobs/JobFence.h"
#include "Runtime/Core/Math/Vector3.h"

#include <cstdint>

namespace Nuvra
{
struct LightIndexImportance
{
    uint32_t m_Index = 0;
    float m_Importance = 0.0f;
};

struct PerObjectLightLists
{
    dynamic_array<LightIndexImportance> m_Pairs{kMemCulling};
    // Visible count + 1 entries; the last one is the total pair count.
    dynamic_array<int32_t> m_Offsets{kMemCulling};
};

// 0 for automatic lights, +1000 for important ones, -1000 for not important.
float LightRenderModeBias(int32_t renderMode);
// 1 / (25 / range² × d² + 1); a range of 0 counts as the smallest positive
// range, so the answer falls to 0 instead of dividing by zero.
float LightImportanceAttenuation(float squaredDistance, float range);
// The falloff the attenuation texture samples, x = d² / range².
float LightAttenuationCurve(float normalizedSquaredDistance);
// How much the light matters to an object at centre, render-mode bias included.
float LightImportance(const ActiveLight& light, const Vector3f& centre);

// Whether the node's lights are computed at all (its forward bit): every
// node in forward paths (0, 1); in deferred paths only nodes with a
// material above the opaque queues or without a deferred pass.
bool NodeNeedsForwardLights(const VisibleNode& node, int32_t renderPath);

// The sorted list of one node, appended to pairs; answers whether an
// off-screen light entered it.
bool BuildNodeLightList(const VisibleNode& node, const ActiveLights& lights, int32_t renderPath,
                        bool sceneHasProbes, dynamic_array<LightIndexImportance>& pairs);

// The lists of every visible node of the results; nothing is scheduled (and
// the lists are left with n + 1 zero offsets) without nodes or lights.
JobFence ScheduleObjectLightLists(CullResults& results, int32_t renderPath, PerObjectLightLists& out);
} // namespace Nuvra

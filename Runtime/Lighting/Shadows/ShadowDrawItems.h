#pragma once
// The draw list of one cascade (or cube face) of a shadow map: one item per
// shadow-caster pass of every caster whose cascade mask has the cascade's
// bit, ordered so that equal materials sit together (one pass application
// for a run) and, within a material, near casters draw first.
//
//   std::vector<ShadowDrawItem> items;
//   BuildShadowDrawItems(cascade, casters, passes, viewProjection, items);
//   SortShadowDrawItems(items.data(), items.size());

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector3.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Nuvra
{
struct ShadowDrawItem
{
    uint64_t key = 0;
    uint32_t casterIndex = 0;
    uint64_t passIndex = 0;
};
static_assert(sizeof(ShadowDrawItem) == 24);

// One shadow-caster pass of a caster's material.
struct ShadowCasterPass
{
    uint32_t materialKey = 0;
    int32_t subMeshIndex = 0;
    int32_t subShaderIndex = 0;
};

// One caster: its world bounds centre, the caster instance's sort value and
// flag byte, the cascades it reaches and its range in the pass list.
struct ShadowCasterEntry
{
    Vector3f boundsCenter;
    uint32_t sortValue = 0;
    uint8_t flags = 0;
    uint32_t cascadeMask = 1;
    uint32_t firstPass = 0;
    uint32_t endPass = 0;
};

// The key: 14 bits of clip-space depth, 16 of sort value, 31 of material
// key and the flag byte's bit 1 on top. A depth that is not a number (a
// degenerate camera) sorts as the nearest.
uint64_t MakeShadowSortKey(float clipDepth, uint32_t sortValue, uint32_t materialKey, uint8_t flags);

// Appends the items of one cascade; returns how many were added.
size_t BuildShadowDrawItems(int32_t cascadeIndex, const std::vector<ShadowCasterEntry>& casters,
                            const std::vector<ShadowCasterPass>& passes, const Matrix4x4f& cameraViewProjection,
                            std::vector<ShadowDrawItem>& items);

// Sorts by key, ascending, spreading large lists over up to four jobs and
// waiting for them; jobsUsed (optional) receives how many ran.
void SortShadowDrawItems(ShadowDrawItem* items, size_t count, int* jobsUsed = nullptr);
} // namespace Nuvra

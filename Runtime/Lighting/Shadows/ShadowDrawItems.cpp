/*
 * Turns the casters whose mask holds a cascade's bit into one draw item per pass, then orders the
 * items by a 64-bit key. BuildShadowDrawItems appends without sorting, so SortShadowDrawItems has
 * to run once the array is complete.
 */
#include "Runtime/Lighting/Shadows/ShadowDrawItems.h"

#include "Runtime/Camera/ParallelSort.h"

#include <algorithm>
#include <cmath>

namespace Nuvra
{
namespace
{
struct ShadowDrawItemLess
{
    bool operator()(const ShadowDrawItem& a, const ShadowDrawItem& b) const { return a.key < b.key; }
};
} // namespace

// From the top bit down: bit 1 of flags, 31 bits of materialKey, 16 of sortValue, two unused bits
// and 14 of depth, so depth only decides between items equal in all else. A depth of 0.5 is stored
// as 8191.
uint64_t MakeShadowSortKey(float clipDepth, uint32_t sortValue, uint32_t materialKey, uint8_t flags)
{
    // NaN, which 0 / 0 in the caller can produce, would pass through the clamp, and converting it
    // to an integer is undefined.
    const float depth = std::isnan(clipDepth) ? 0.0f : std::clamp(clipDepth, 0.0f, 1.0f);
    uint64_t key = static_cast<uint64_t>(static_cast<uint32_t>(depth * 16383.0f)) & 0x3FFFu;
    key |= static_cast<uint64_t>(sortValue & 0xFFFFu) << 16;
    key |= static_cast<uint64_t>(materialKey & 0x7FFFFFFFu) << 32;
    key |= static_cast<uint64_t>((flags >> 1) & 1u) << 63;
    return key;
}

size_t BuildShadowDrawItems(int32_t cascadeIndex, const std::vector<ShadowCasterEntry>& casters,
                            const std::vector<ShadowCasterPass>& passes, const Matrix4x4f& viewProjection,
                            std::vector<ShadowDrawItem>& items)
{
    if (cascadeIndex < 0 || cascadeIndex > 31)
        return 0;
    const uint32_t bit = 1u << cascadeIndex;
    const size_t before = items.size();
    for (size_t c = 0; c < casters.size(); ++c)
    {
        const ShadowCasterEntry& caster = casters[c];
        if ((caster.cascadeMask & bit) == 0)
            continue;
        const Vector3f& p = caster.boundsCenter;
        const float z = viewProjection.Get(2, 0) * p.x + viewProjection.Get(2, 1) * p.y +
                        viewProjection.Get(2, 2) * p.z + viewProjection.Get(2, 3);
        const float w = viewProjection.Get(3, 0) * p.x + viewProjection.Get(3, 1) * p.y +
                        viewProjection.Get(3, 2) * p.z + viewProjection.Get(3, 3);
        const float depth = z / w;
        // Keeps a range that runs past the pass array from reading beyond it.
        const uint32_t end = std::min<uint32_t>(caster.endPass, static_cast<uint32_t>(passes.size()));
        for (uint32_t pass = caster.firstPass; pass < end; ++pass)
            items.push_back({MakeShadowSortKey(depth, caster.sortValue, passes[pass].materialKey, caster.flags),
                             static_cast<uint32_t>(c), pass});
    }
    return items.size() - before;
}

void SortShadowDrawItems(ShadowDrawItem* items, size_t count, int* jobsUsed)
{
    if (jobsUsed)
        *jobsUsed = 0;
    if (count < 2)
        return;
    // Waited for here, so the items are in order on return.
    JobFence fence;
    ScheduleParallelSort(fence, items, count, ShadowDrawItemLess{}, jobsUsed);
    WaitForJobFence(fence);
}
} // namespace Nuvra

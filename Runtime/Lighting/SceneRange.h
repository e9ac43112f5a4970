#pragma once
// The runs of entries each loaded scene brought into the combined lighting
// data (lightmaps, realtime GI systems), and the remap that removing one
// scene's run gives the indices behind it.
//
//   LightmapRemap remap = settings.RemoveSceneLightmaps(handle);
//   renderer.SetLightmapIndex(ApplyLightmapRemap(remap, index), false);

#include "Runtime/Core/Containers/dynamic_array.h"

#include <cstdint>

namespace Nuvra
{
struct SceneRange
{
    int32_t m_SceneHandle = 0;
    int32_t m_First = 0;
    int32_t m_Count = 0;
};

// Low 32 bits: the first index that moves (all ones when none does); high
// 32 bits: the signed amount every index from there on moves by.
using LightmapRemap = uint64_t;
constexpr uint32_t kNoRemapIndex = 0xFFFFFFFFu;
// 0xFFFE and 0xFFFF are markers, never shifted.
constexpr uint16_t kMaxLightmapSlotIndex = 0xFFFD;

constexpr LightmapRemap MakeLightmapRemap(uint32_t first, int32_t shift)
{
    return static_cast<uint64_t>(first) | (static_cast<uint64_t>(static_cast<uint32_t>(shift)) << 32);
}
constexpr uint32_t GetRemapFirst(LightmapRemap remap) { return static_cast<uint32_t>(remap); }
constexpr int32_t GetRemapShift(LightmapRemap remap) { return static_cast<int32_t>(static_cast<uint32_t>(remap >> 32)); }
constexpr LightmapRemap kNoLightmapRemap = MakeLightmapRemap(kNoRemapIndex, 0);

// x moves when it is at least the first moving index and not a marker.
constexpr uint16_t ApplyLightmapRemap(LightmapRemap remap, uint16_t x)
{
    if (x >= GetRemapFirst(remap) && x <= kMaxLightmapSlotIndex)
        return static_cast<uint16_t>(static_cast<uint32_t>(x) + static_cast<uint32_t>(GetRemapShift(remap)));
    return x;
}

// Removes count elements from first on (both clamped to the list); later
// elements move down in order.
template <class T> void EraseElements(dynamic_array<T>& list, size_t first, size_t count)
{
    if (first >= list.size())
        return;
    if (count > list.size() - first)
        count = list.size() - first;
    for (size_t i = first + count; i < list.size(); ++i)
        list[i - count] = list[i];
    list.resize(list.size() - count);
}

// The first range of the scene; -1 when it has none.
int32_t FindSceneRangeIndex(const dynamic_array<SceneRange>& ranges, int32_t sceneHandle);
} // namespace Nuvra

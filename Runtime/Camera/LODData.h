#pragma once
// What the level-of-detail managers hand to culling for one camera: per
// manager slot, the byte mask of the levels each group shows and each
// group's fade value, indexed by group. A renderer's scene node names the
// slot and the group; a slot without a manager has no groups.

#include <cstdint>

namespace Nuvra
{
// Slots of the level-of-detail manager handle pool; the one manager the
// engine makes takes slot 0.
constexpr int kLODManagerSlotCount = 4;

struct LODDataArray
{
    const uint8_t* m_Masks = nullptr;
    const float* m_Fades = nullptr;
    int32_t m_Count = 0;
};
} // namespace Nuvra

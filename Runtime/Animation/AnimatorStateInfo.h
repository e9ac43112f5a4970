#pragma once
// AnimatorStateInfo: what an animator layer reports of one of its states,
// in the field order and widths scripts see (36 bytes), so a copy for a
// script is a plain copy. All zero when there is nothing to report.

#include <cstdint>

namespace Nuvra
{
struct AnimatorStateInfo
{
    uint32_t m_NameHash = 0;
    uint32_t m_PathHash = 0;
    uint32_t m_FullPathHash = 0;
    float m_NormalizedTime = 0.0f;
    float m_Length = 0.0f;
    float m_Speed = 0.0f;
    float m_SpeedMultiplier = 0.0f;
    uint32_t m_TagHash = 0;
    // Kept as a whole word so the record has no padding a copy would carry.
    int32_t m_Loop = 0;
};
static_assert(sizeof(AnimatorStateInfo) == 36, "a state info is 36 bytes");
} // namespace Nuvra

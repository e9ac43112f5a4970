#pragma once
// AnimatorClipInfo: the clip an animator played and the weight it had, as
// an animation event reports them (8 bytes, the field order scripts see).

#include <cstdint>

namespace Nuvra
{
struct AnimatorClipInfo
{
    int32_t m_ClipInstanceID = 0;
    float m_Weight = 0.0f;
};
static_assert(sizeof(AnimatorClipInfo) == 8, "a clip info is 8 bytes");
} // namespace Nuvra

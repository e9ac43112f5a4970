#pragma once
// The span of clip time over which one clip playable's events fire this
// frame, with what the event receiver needs to report the state.


#include <cstdint>

namespace Nuvra
{
class AnimationClip;

// The state that owns a clip, filled by the state machine evaluation.
struct AnimationClipStateInfo
{
    uint32_t m_NameHash = 0;
    uint32_t m_PathHash = 0;
    uint32_t m_FullPathHash = 0;
    uint32_t m_TagHash = 0;
    float m_SpeedMultiplier = 1.0f;
    bool m_Loop = false;
};

struct AnimationEventWindow
{
    AnimationClip* m_Clip = nullptr;
    float m_Time = 0.0f;
    float m_PreviousTime = 0.0f;
    AnimationClipStateInfo m_StateInfo;
    uint32_t m_ClipInstanceID = 0;
    float m_Weight = 0.0f;
    float m_SignedSpeed = 0.0f;
};
} // namespace Nuvra

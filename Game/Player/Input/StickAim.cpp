/*
 * Turns the aim stick's reading into a ground offset in two stages: Update picks a target for the
 * frame, then Smooth moves m_Smoothed towards it. Update either keeps the last aim, follows the
 * stick or lets the offset decay. A kept frame returns before Smooth and leaves m_PreviousLength
 * alone, so the next frame is still compared with the length before the drop.
 */
#include "Game/Player/Input/StickAim.h"

#include <algorithm>
#include <cmath>

namespace Game
{
using NuvraEngine::Vector2;

void StickAim::Update(Vector2 stick, float length, float unscaledDelta)
{
    m_Centred = length <= m_InnerZone;
    // A stick that springs back fast (a flick let go) keeps the aim it had.
    bool release = false;
    if (m_PreviousLength > length && m_PreviousLength - length > m_ReleaseDrop)
    {
        if (m_ReleaseTimer < 0.01f)
        {
            m_ReleaseTimer += unscaledDelta;
            release = true;
        }
    }
    else
        m_ReleaseTimer = 0.0f;

    enum class Step { Keep, Follow, Decay } step;
    if (m_Centred)
    {
        const float held = m_InnerZoneTimer;
        m_InnerZoneTimer += unscaledDelta;
        // The hold is tested on the time before this frame, so the first frame at rest is kept
        // whenever m_InnerZoneHold is positive.
        step = held < m_InnerZoneHold ? Step::Keep : Step::Decay;
    }
    else
    {
        m_InnerZoneTimer = 0.0f;
        step = release ? Step::Keep : Step::Follow;
    }

    if (step == Step::Keep)
    {
        m_Centred = m_PreviousLength == 0.0f;
        return;
    }
    if (step == Step::Follow)
    {
        const Vector2 direction = stick / length;
        const float reach = GetMinReach(direction.y);
        // The length is reach + length * (m_CurrentReach - reach): with reach 1.66 and current
        // reach 7, half deflection gives 1.66 + 0.5 * 5.34 = 4.33.
        m_Target = direction * reach + stick * (m_CurrentReach - reach);
    }
    else
    {
        float offset = m_Smoothed.get_magnitude();
        const Vector2 direction = offset > 0.0f ? m_Smoothed / offset : Vector2(0.0f, 0.0f);
        const float reach = GetMinReach(direction.y);
        if (reach <= offset)
            offset = std::max(reach, offset * std::pow(m_ReachDecayBase, unscaledDelta));
        m_Target = direction * offset;
    }
    m_PreviousLength = m_Centred ? 0.0f : length;
    Smooth(unscaledDelta);
}

void StickAim::Smooth(float unscaledDelta)
{
    if (m_Centred)
    {
        m_Smoothed = m_Target;
        return;
    }
    const Vector2 delta = m_Target - m_Smoothed;
    const float distance = delta.get_magnitude();
    const float low = m_MinSpeed * unscaledDelta;
    const float high = m_MaxSpeed * unscaledDelta;
    // This also catches a distance of zero before the division by distance below.
    if (low >= distance)
    {
        m_Smoothed = m_Target;
        return;
    }
    // The power makes the eased share depend on elapsed time, not on the number of frames.
    const float eased = distance * (1.0f - std::pow(1.0f - m_Smoothing, unscaledDelta));
    const float step = std::min(high, std::max(low, eased));
    m_Smoothed = m_Smoothed + delta / distance * step;
}
} // namespace Game

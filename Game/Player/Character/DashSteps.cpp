/*
 * Computes dash, leap and slam values from plain numbers, without touching the engine. The fan,
 * fall, damage and direction functions keep no state. FrenzyClock and LinearDashProgress carry
 * theirs from call to call, so Trigger has to precede its TimeoutEnds and a successful Begin has
 * to precede Advance.
 */
#include "Game/Player/Character/DashSteps.h"

#include <algorithm>
#include <cmath>

namespace Game
{
MissileFan PlanMissileFan(bool extraActive, int32_t extraCount, float spacing, int32_t targets, float signedJitter)
{
    // With 2 extra missiles and 5 targets all 3 fly targeted, with 2 targets 2 fly, and with none
    // all 3 fly untargeted; at a spacing of 20 and no jitter those 3 start at yaw -20.
    const int32_t n = 1 + (extraActive ? extraCount : 0);
    const int32_t k = std::min(n, targets);
    MissileFan fan;
    fan.m_Count = k > 0 ? k : n;
    fan.m_Targeted = std::min(fan.m_Count, targets);
    // The spacing is read even when the extra missiles are not owned.
    fan.m_FirstYaw = signedJitter + static_cast<float>(fan.m_Count - 1) * -0.5f * spacing;
    fan.m_Step = spacing;
    return fan;
}

bool FrenzyClock::Trigger(int32_t& remembered)
{
    ++m_Triggers;
    remembered = m_Triggers;
    if (m_Active)
        return false;
    m_Active = true;
    return true;
}

bool FrenzyClock::TimeoutEnds(int32_t remembered)
{
    if (remembered != m_Triggers || !m_Active)
        return false;
    m_Active = false;
    return true;
}

bool LinearDashProgress::Begin(float distance, float dashSpeed, float releaseTime, float delta)
{
    if (distance <= 0.0f || dashSpeed <= 0.0f)
        return false;
    m_Rate = dashSpeed / distance;
    m_T = delta * m_Rate;
    // Distance 10 at speed 20 gives a rate of 2; a release time of 0.1 then puts the release at
    // (0.5 - 0.1) * 2 = 0.8 of the way.
    m_ReleaseAt = (distance / dashSpeed - releaseTime) * m_Rate;
    m_Arrived = false;
    m_Released = false;
    return true;
}

bool LinearDashProgress::Advance(float delta, float timeFactor, bool frenzyActive)
{
    if (m_Arrived)
        return true;
    if (m_T > m_ReleaseAt)
        m_Released = true;
    if (m_T >= 1.0f)
    {
        m_Arrived = true;
        return false;
    }
    m_T += delta * m_Rate * (frenzyActive ? timeFactor : 1.0f);
    return false;
}

float LeapFallDuration(float leapHeight, float fallSpeed)
{
    // Without a speed the body would hang above the target for ever, its
    // controls off; it lands at once instead.
    if (fallSpeed == 0.0f)
        return 0.0f;
    return std::fabs(leapHeight / fallSpeed);
}

SlamDamage PlanSlamDamage(int32_t base, bool shock, int32_t shockExtra, bool scatter, int32_t scatterExtra, bool charge,
                          float chargeExtra)
{
    SlamDamage damage;
    damage.m_BeforeScaling = static_cast<float>(base);
    if (shock)
        damage.m_BeforeScaling += static_cast<float>(shockExtra);
    if (scatter)
        damage.m_BeforeScaling += static_cast<float>(scatterExtra);
    if (charge)
        damage.m_BeforeScaling += chargeExtra;
    if (shock)
        damage.m_UnscaledExtra = static_cast<float>(shockExtra);
    return damage;
}

int32_t DirectionalState(float angle)
{
    // Both 45-degree edges belong to the sides. The angle must lie within -180 to 180: 270 would
    // yield 4, not 6.
    if (angle > -45.0f && angle < 45.0f)
        return 3;
    if (angle >= 45.0f && angle < 135.0f)
        return 5;
    if (angle > -135.0f && angle <= -45.0f)
        return 6;
    return 4;
}
} // namespace Game

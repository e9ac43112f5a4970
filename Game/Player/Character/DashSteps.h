#pragma once
// The dash's arithmetic, apart from the component: the fan of homing
// missiles at the dash end, the renewal of the timed frenzy, the third
// mover's progress, the leap's fall and the slam's damage, and the
// directional animation state of an angle.

#include <cstdint>

namespace Game
{
// n missiles, k of them with a target; m fly, fanned by spacing degrees
// around the forward direction plus the random jitter (signed).
struct MissileFan
{
    int32_t m_Count = 0;     // m
    int32_t m_Targeted = 0;  // of those, with a target
    float m_FirstYaw = 0.0f; // degrees added to the body's yaw
    float m_Step = 0.0f;     // degrees between two missiles
};
MissileFan PlanMissileFan(bool extraActive, int32_t extraCount, float spacing, int32_t targets, float signedJitter);

// The frenzy: every dash end renews it; a timeout ends it only when no
// later dash end renewed it meanwhile.
struct FrenzyClock
{
    int32_t m_Triggers = 0;
    bool m_Active = false;

    // The counter the new timeout remembers; true when this start turned it on.
    bool Trigger(int32_t& remembered);
    // The end of a timeout started with `remembered`: whether it ends the frenzy.
    bool TimeoutEnds(int32_t remembered);
};

// The third mover: progress by speed over distance, the input released a
// little before the end, one more frame after arrival.
struct LinearDashProgress
{
    float m_Rate = 0.0f; // 1 / duration
    float m_T = 0.0f;
    float m_ReleaseAt = 0.0f;
    bool m_Arrived = false;
    bool m_Released = false;

    // False when from equals to: the dash ends at once, without its end.
    bool Begin(float distance, float dashSpeed, float releaseTime, float delta);
    // One frame; true once the extra frame after arrival has passed.
    bool Advance(float delta, float timeFactor, bool frenzyActive);
};

// The fall lasts |height / speed| seconds whichever way the speed points;
// without a speed it takes no time.
float LeapFallDuration(float leapHeight, float fallSpeed);

// The slam before scaling, and the shock's extra, added once more unscaled.
struct SlamDamage
{
    float m_BeforeScaling = 0.0f;
    float m_UnscaledExtra = 0.0f;
};
SlamDamage PlanSlamDamage(int32_t base, bool shock, int32_t shockExtra, bool scatter, int32_t scatterExtra, bool charge,
                          float chargeExtra);

// 3 ahead, 5 to one side, 6 to the other, 4 behind (degrees, signed).
int32_t DirectionalState(float angle);
} // namespace Game

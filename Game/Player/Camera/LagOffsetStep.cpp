/*
 * Moves the camera's lag offset one frame toward a target, choosing first the target and then the
 * speed. The PC branch derives both from the pointer or the lock; the mobile branch picks the
 * target from the player's flags and leaves the speed until the distance is known. The hold and
 * ramp timers live in the caller's state, so the same state has to be passed in each frame. Both
 * branches share the final step, which stops at the target.
 */
#include "Game/Player/Camera/LagOffsetStep.h"

#include <algorithm>
#include <cmath>

namespace Game
{
using NuvraEngine::Vector2;
using NuvraEngine::Vector3;

namespace
{
// Compared with a squared distance, so it amounts to about 0.00001 units.
constexpr float kSameOffset = 9.9999994e-11f;
constexpr float kLeanTurnRadians = 0.78539816f; // 45 degrees about the vertical

float Length(Vector3 v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// The lean target, or false when the pointer sits exactly on the screen
// centre: its direction is undefined and the offset stays as it is.
bool PcLeanTarget(const LagOffsetTuning& tuning, const LagOffsetFrame& frame, Vector3& target)
{
    const Vector2 d(frame.m_Pointer.x - frame.m_Screen.x * 0.5f, frame.m_Pointer.y - frame.m_Screen.y * 0.5f);
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // Written as negated comparisons so that NaN is refused along with zero and negative values.
    if (!(length > 0.0f) || !(frame.m_Screen.y > 0.0f) || !(tuning.m_PcLeanScreenFraction > 0.0f))
        return false;
    const float k = std::clamp((length / frame.m_Screen.y) / tuning.m_PcLeanScreenFraction, 0.0f, 1.0f);
    // Dividing by length turns d into a direction. With a screen height of 1080, a pointer 540
    // pixels from the centre and a fraction of 1, k is 0.5 and the lean is half of m_PcMaxOffset.
    const float scale = tuning.m_PcMaxOffset * k / length;
    const float x = d.x * scale;
    const float z = d.y * scale;
    // The rotation of (x, 0, z) by 45 degrees about +y.
    const float c = std::cos(kLeanTurnRadians);
    const float s = std::sin(kLeanTurnRadians);
    target = Vector3(x * c + z * s, 0.0f, -x * s + z * c);
    return true;
}
} // namespace

void StepLagOffset(LagOffsetState& state, const LagOffsetTuning& tuning, const LagOffsetFrame& frame)
{
    const float playerDelta = frame.m_DeltaTime * frame.m_TimeFactor;
    Vector3 target = state.m_Offset;
    bool returning = false;
    float speed = 0.0f;
    if (frame.m_PcMode)
    {
        // A lock without recentring makes the current offset its own target, so the distance is
        // zero and nothing moves.
        if (frame.m_Locked)
            target = tuning.m_PcRecentreOnLock ? Vector3() : state.m_Offset;
        else if (!PcLeanTarget(tuning, frame, target))
            return;
        speed = std::max(Length(state.m_Offset - target) * tuning.m_PcSpeedPerUnit, tuning.m_PcMinSpeed);
    }
    else if (frame.m_Aiming || frame.m_Moving)
    {
        state.m_WasMoving = true;
        const Vector3 direction = frame.m_Aiming ? frame.m_BodyForward : frame.m_MoveDirection;
        target = direction * tuning.m_MobileLookAhead;
        if (state.m_RampTimer < tuning.m_MobileRampTime)
            state.m_RampTimer = std::clamp(state.m_RampTimer + playerDelta, 0.0f, tuning.m_MobileRampTime);
    }
    else
    {
        // The hold is armed only on the first idle frame. While it runs, the target stays at the
        // current offset and the ramp keeps its value, so a brief stop costs no speed.
        if (state.m_WasMoving)
        {
            state.m_WasMoving = false;
            state.m_HoldTimer = tuning.m_MobileHoldTime;
        }
        if (state.m_HoldTimer > 0.0f)
            state.m_HoldTimer -= playerDelta;
        else
        {
            target = Vector3();
            returning = true;
            if (state.m_RampTimer > 0.0f)
                state.m_RampTimer = std::clamp(state.m_RampTimer - playerDelta, 0.0f, tuning.m_MobileRampTime);
        }
    }
    const Vector3 toTarget = target - state.m_Offset;
    const float squared = toTarget.x * toTarget.x + toTarget.y * toTarget.y + toTarget.z * toTarget.z;
    // Also keeps the division by distance below away from zero.
    if (squared < kSameOffset)
        return;
    const float distance = std::sqrt(squared);
    if (!frame.m_PcMode)
    {
        if (returning)
            speed = tuning.m_MobileReturnSpeed;
        else
        {
            const float r = tuning.m_MobileRampTime > 0.0f ? state.m_RampTimer / tuning.m_MobileRampTime : 1.0f;
            // The squared ramp makes the start gentle: with the default speeds 1 and 6, half a
            // ramp gives 1 + 5 * 0.25 = 2.25.
            float s = tuning.m_MobileMinSpeed + (tuning.m_MobileMaxSpeed - tuning.m_MobileMinSpeed) * r * r;
            if (distance < tuning.m_MobileSlowRadius)
                s *= distance / tuning.m_MobileSlowRadius;
            // The slowdown near the target never goes below the minimum speed, so the offset does
            // arrive.
            speed = std::max(s, tuning.m_MobileMinSpeed);
        }
    }
    const Vector3 step = toTarget * (speed * playerDelta / distance);
    // A step longer than the remaining way lands on the target instead of passing it.
    if (distance < Length(step))
        state.m_Offset = target;
    else
        state.m_Offset = state.m_Offset + step;
}
} // namespace Game

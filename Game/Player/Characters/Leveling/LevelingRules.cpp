/*
 * Turns one frame of stick input into the aim to fire and works out the experience a level needs.
 * ReadLevelingAim shifts the frame history, then hands over to the press, hold or release step.
 * These share the timers and charge in LevelingAimState, which must persist between frames because
 * each step builds on what the last one left.
 */
#include "Game/Player/Characters/Leveling/LevelingRules.h"

#include <algorithm>

namespace Game
{
using NuvraEngine::Vector3;

namespace
{
constexpr float kZeroAim = 1e-10f;

bool IsZero(Vector3 v)
{
    return v.get_sqrMagnitude() < kZeroAim;
}

// A held stick fires the stream and keeps the charge empty; while the tap
// window runs the press may still become a tap, so nothing fires.
void HoldAim(LevelingAimState& state, float step)
{
    state.m_TapTimer -= step;
    if (state.m_TapTimer > 0.0f)
    {
        state.m_Aim = Vector3::get_zero();
        return;
    }
    state.m_HoldTimer -= step;
    state.m_Charge = 0.0f;
}

void PressAim(LevelingAimState& state, const LevelingAimSettings& settings)
{
    state.m_HoldTimer = settings.m_HoldWindow;
    const bool charged = IsCharged(state, settings);
    if (settings.m_TapWindow > 0.0f && (settings.m_AlwaysTap || charged))
    {
        state.m_Aim = Vector3::get_zero();
        state.m_TapTimer = settings.m_TapWindow;
    }
    else if (!(settings.m_TapWindow <= 0.0f && charged))
        state.m_TapTimer = 0.0f;
}

void ReleaseAim(LevelingAimState& state, const LevelingAimSettings& settings, float step)
{
    // A tap is a release inside the tap window with a full charge. Zeroing both timers keeps the
    // hold branch from stretching the one shot into a stream.
    if (state.m_TapTimer > 0.0f && IsCharged(state, settings))
    {
        state.m_Aim = state.m_LastAim;
        state.m_HoldTimer = 0.0f;
        state.m_TapTimer = 0.0f;
    }
    else if (state.m_HoldTimer > 0.0f)
    {
        state.m_Aim = state.m_LastAim;
        HoldAim(state, step);
    }
    else
        state.m_Streaming = false;
}
} // namespace

int32_t NextLevelNeed(const int32_t* thresholds, int32_t count, int32_t level, int32_t currentNeed, int32_t step)
{
    if (level >= 0 && level < count)
        return thresholds[level];
    return currentNeed + step;
}

int32_t DiscountedNeed(int32_t need, bool discountActive, float fraction)
{
    if (!discountActive)
        return need;
    // Truncates: a need of 15 at a fraction of 0.5 gives 7.5 and so 7.
    return static_cast<int32_t>(static_cast<float>(need) * (1.0f - fraction));
}

bool StoredLevelNeed(const int32_t* thresholds, int32_t count, int32_t level, int32_t& need)
{
    if (count <= 0)
        return false;
    need = thresholds[std::clamp(level, 0, count - 1)];
    return true;
}

bool IsCharged(const LevelingAimState& state, const LevelingAimSettings& settings)
{
    return state.m_Charge >= settings.m_ChargeTime;
}

void ReadLevelingAim(LevelingAimState& state, const LevelingAimSettings& settings, Vector3 input, float step)
{
    state.m_PreviousAim = state.m_Aim;
    state.m_Aim = input;
    // During the tap window m_Aim is held at zero, so the timer has to mark the press as still
    // going; otherwise each frame would count as a fresh press and restart the window.
    const bool active = !IsZero(state.m_PreviousAim) || state.m_TapTimer > 0.0f;
    if (!IsZero(state.m_Aim))
    {
        state.m_LastAim = state.m_Aim;
        if (active)
            HoldAim(state, step);
        else
            PressAim(state, settings);
    }
    else if (active)
        ReleaseAim(state, settings, step);
}
} // namespace Game

/*
 * Eases the game's time scale one frame toward its target and derives from it the engine scale,
 * step lengths and animator speed. The caller keeps the state between frames and applies the
 * result when m_Applied is set.
 */
#include "Game/Player/Character/TimeScaleStep.h"

#include <cmath>

namespace Game
{
TimeScaleResult StepTimeScale(TimeScaleState& state, const TimeScaleFrame& frame)
{
    TimeScaleResult result;
    // A slow motion switch alone still passes, because the time factor and animator speed depend
    // on it.
    if (state.m_Current == frame.m_Target && state.m_SlowMotionApplied == frame.m_SlowMotionOn)
        return result;
    state.m_SlowMotionApplied = frame.m_SlowMotionOn;
    const float diff = frame.m_Target - state.m_Current;
    const float step = (diff > 0.0f ? 1.0f : -1000.0f) * frame.m_UnscaledDelta * frame.m_Rate;
    if (std::fabs(diff) < std::fabs(step))
        state.m_Current = frame.m_Target;
    else
        state.m_Current += step;

    result.m_Applied = true;
    result.m_EngineScale = state.m_Current * frame.m_ConsoleScale;
    result.m_FixedStep = state.m_Current * frame.m_BaseFixedStep;
    result.m_MaxDelta = state.m_Current * frame.m_DefaultMaxDelta;
    if (frame.m_SlowMotionOn)
    {
        // In slow motion the player slows with the world; its animation
        // follows the progress of the easing instead.
        state.m_TimeFactor = 1.0f;
        if (frame.m_Target == 1.0f)
        {
            result.m_SlowMotionAtFullScale = true;
            return result;
        }
        result.m_HasAnimatorSpeed = true;
        // The share of the way still left: easing from 1 to 0.2, a current scale of 0.6 gives 0.4
        // / 0.8 = 0.5.
        result.m_AnimatorSpeed = (state.m_Current - frame.m_Target) / (1.0f - frame.m_Target);
        return result;
    }
    state.m_TimeFactor = 1.0f / state.m_Current;
    result.m_HasAnimatorSpeed = true;
    result.m_AnimatorSpeed = state.m_TimeFactor;
    return result;
}
} // namespace Game

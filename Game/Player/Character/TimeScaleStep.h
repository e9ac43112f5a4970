#pragma once
// The player's easing of the game's time scale, one frame of it, kept
// apart from the component so the numbers can be checked without an
// engine. Speeding up eases at the rate; slowing down is effectively
// immediate (a step a thousand times larger, clamped at the target).

namespace Game
{
struct TimeScaleState
{
    float m_Current = 1.0f;
    float m_TimeFactor = 1.0f;
    bool m_SlowMotionApplied = false;
};

struct TimeScaleFrame
{
    float m_Target = 1.0f;          // already multiplied by the frenzy scale
    bool m_SlowMotionOn = false;
    float m_Rate = 1.0f;            // the busy or the idle rate
    float m_UnscaledDelta = 0.0f;
    float m_ConsoleScale = 1.0f;    // the console's multiplier
    float m_BaseFixedStep = 0.02f;
    float m_DefaultMaxDelta = 0.3333333f;
};

struct TimeScaleResult
{
    bool m_Applied = false;          // false: nothing changed this frame
    float m_EngineScale = 1.0f;
    float m_FixedStep = 0.02f;
    float m_MaxDelta = 0.3333333f;
    bool m_SlowMotionAtFullScale = false; // slow motion asked with target 1: an error
    bool m_HasAnimatorSpeed = false;
    float m_AnimatorSpeed = 1.0f;
};

TimeScaleResult StepTimeScale(TimeScaleState& state, const TimeScaleFrame& frame);
} // namespace Game

// The player's ownership of the game's time scale: it eases the engine's
// scale towards its target every frame and keeps its own time factor so
// that it moves at normal speed while the world slows down.

#include "Game/Player/PlayerCharacter.h"

#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Core/Support/UnscaledClock.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Platform/Time.h"

namespace Game
{
namespace
{
float ConsoleScale()
{
    DevConsole* console = DevConsole::get_Instance();
    return console != nullptr ? console->TimeScale : 1.0f;
}

float BaseFixedStep()
{
    DebugOverlay* overlay = DebugOverlay::get_Instance();
    return overlay != nullptr ? overlay->BaseFixedStep : 0.02f;
}
} // namespace

void PlayerCharacter::UpdateTimeScale()
{
    TimeScaleState state{currentTimeScale, timeFactor, slowMotionApplied};
    TimeScaleFrame frame;
    // The dash frenzy's slowdown joins the target when it comes.
    frame.m_Target = targetTimeScale;
    frame.m_SlowMotionOn = slowMotionOn;
    frame.m_Rate = isBusy ? timeScaleEaseRateBusy : timeScaleEaseRate;
    frame.m_UnscaledDelta = UnscaledClock::GetDeltaTime();
    frame.m_ConsoleScale = ConsoleScale();
    frame.m_BaseFixedStep = BaseFixedStep();
    frame.m_DefaultMaxDelta = defaultMaxDeltaTime;
    const TimeScaleResult result = StepTimeScale(state, frame);
    currentTimeScale = state.m_Current;
    timeFactor = state.m_TimeFactor;
    slowMotionApplied = state.m_SlowMotionApplied;
    if (!result.m_Applied)
        return;
    NuvraEngine::Time::set_timeScale(result.m_EngineScale);
    NuvraEngine::Time::set_fixedDeltaTime(result.m_FixedStep);
    NuvraEngine::Time::set_maximumDeltaTime(result.m_MaxDelta);
    if (result.m_SlowMotionAtFullScale)
        NuvraEngine::Debug::LogError(Nuvra::Vorpex::NewString("Slow motion asked with a slow-motion scale of 1."));
    if (result.m_HasAnimatorSpeed && animator != nullptr)
        SetAttackAnimatorSpeed(result.m_AnimatorSpeed);
}

void PlayerCharacter::SetAttackAnimatorSpeed(float speed)
{
    // While a cast runs the current ability's cast speed rides on top; a
    // speed of 0.005 or less counts as 1, so an ability with no speed set
    // does not stop the animator.
    const float factor = isCasting ? CurrentCastSpeed() : 1.0f;
    animator->set_speed(factor * speed);
}

void PlayerCharacter::SetSlowMotion(bool on)
{
    slowMotionOn = on;
    targetTimeScale = on ? slowMotionScale : 1.0f;
}

void PlayerCharacter::RestartTimeScale()
{
    currentTimeScale = 0.99f;
    targetTimeScale = 1.0f;
}

void PlayerCharacter::RestartTimeScaleNow()
{
    currentTimeScale = 1.01f;
    targetTimeScale = 1.0f;
    UpdateTimeScale();
}
} // namespace Game

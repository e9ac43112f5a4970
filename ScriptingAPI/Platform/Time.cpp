/*
 * Gives scripts the engine's clock values and lets them change three of its settings. The code
 * holds no time of its own: each getter fetches the current value by an internal call, and each
 * setter passes its value on. Only the fixed step, the maximum step and the time scale have
 * setters; the other values are read-only for scripts.
 */
#include "ScriptingAPI/Platform/Time.h"

#include "Platform/Vorpex/InternalCallSlot.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace NuvraEngine
{
using Nuvra::Vorpex::InternalCall;

// A float has 24 significant bits, so from 131072 upward neighbouring values lie 1/64 apart.
// Subtracting two large readings gives a coarse result; get_deltaTime avoids that subtraction in
// the script.
float Time::get_time() { return InternalCall<"NuvraEngine.Time::get_time", float()>::Invoke(); }
float Time::get_deltaTime() { return InternalCall<"NuvraEngine.Time::get_deltaTime", float()>::Invoke(); }
float Time::get_unscaledTime() { return InternalCall<"NuvraEngine.Time::get_unscaledTime", float()>::Invoke(); }
float Time::get_unscaledDeltaTime()
{
    return InternalCall<"NuvraEngine.Time::get_unscaledDeltaTime", float()>::Invoke();
}
float Time::get_fixedDeltaTime() { return InternalCall<"NuvraEngine.Time::get_fixedDeltaTime", float()>::Invoke(); }
// The value is not checked here, so zero, negative numbers and NaN go to the engine as given. The
// same holds for the other two setters.
void Time::set_fixedDeltaTime(float value)
{
    InternalCall<"NuvraEngine.Time::set_fixedDeltaTime", void(float)>::Invoke(value);
}
float Time::get_maximumDeltaTime()
{
    return InternalCall<"NuvraEngine.Time::get_maximumDeltaTime", float()>::Invoke();
}
void Time::set_maximumDeltaTime(float value)
{
    InternalCall<"NuvraEngine.Time::set_maximumDeltaTime", void(float)>::Invoke(value);
}
float Time::get_timeScale() { return InternalCall<"NuvraEngine.Time::get_timeScale", float()>::Invoke(); }
void Time::set_timeScale(float value) { InternalCall<"NuvraEngine.Time::set_timeScale", void(float)>::Invoke(value); }
// A signed 32-bit count: at 60 frames a second it would take about 414 days to reach the largest
// int32.
int32_t Time::get_frameCount() { return InternalCall<"NuvraEngine.Time::get_frameCount", int32_t()>::Invoke(); }
float Time::get_realtimeSinceStartup()
{
    return InternalCall<"NuvraEngine.Time::get_realtimeSinceStartup", float()>::Invoke();
}

VORPEX_BEGIN_CLASS(Time, "NuvraEngine", "Time", kEngineImageName, kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_METHOD_EX("get_time", &Self::get_time, kMethodPublic)
    VORPEX_METHOD_EX("get_deltaTime", &Self::get_deltaTime, kMethodPublic)
    VORPEX_METHOD_EX("get_unscaledTime", &Self::get_unscaledTime, kMethodPublic)
    VORPEX_METHOD_EX("get_unscaledDeltaTime", &Self::get_unscaledDeltaTime, kMethodPublic)
    VORPEX_METHOD_EX("get_fixedDeltaTime", &Self::get_fixedDeltaTime, kMethodPublic)
    VORPEX_METHOD_EX("set_fixedDeltaTime", &Self::set_fixedDeltaTime, kMethodPublic)
    VORPEX_METHOD_EX("get_maximumDeltaTime", &Self::get_maximumDeltaTime, kMethodPublic)
    VORPEX_METHOD_EX("set_maximumDeltaTime", &Self::set_maximumDeltaTime, kMethodPublic)
    VORPEX_METHOD_EX("get_timeScale", &Self::get_timeScale, kMethodPublic)
    VORPEX_METHOD_EX("set_timeScale", &Self::set_timeScale, kMethodPublic)
    VORPEX_METHOD_EX("get_frameCount", &Self::get_frameCount, kMethodPublic)
    VORPEX_METHOD_EX("get_realtimeSinceStartup", &Self::get_realtimeSinceStartup, kMethodPublic)
VORPEX_END_CLASS()
} // namespace NuvraEngine

// Native bodies of NuvraEngine.Time: the time manager's clock and settings.
// Without a time manager (before the global managers load) the getters
// answer 0 and the setters do nothing.

#include "Runtime/Player/Bindings/PlayerBindings.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Scripting/ScriptingRuntime.h"

namespace Nuvra
{
namespace
{
// The manager is fetched anew on each call and not kept, because it may not exist yet. The clock
// is narrowed to float only on return, so precision falls as the value grows: near 100000 seconds
// neighbouring floats are 1/128 second apart.
float Time_get_time()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? static_cast<float>(time->GetCurrentTime()) : 0.0f;
}

float Time_get_deltaTime()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetDeltaTime() : 0.0f;
}

float Time_get_unscaledTime()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? static_cast<float>(time->GetUnscaledTime()) : 0.0f;
}

// The unscaled step is narrowed to float as well, while the scaled deltaTime is returned without a
// conversion.
float Time_get_unscaledDeltaTime()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? static_cast<float>(time->GetUnscaledDeltaTime()) : 0.0f;
}

float Time_get_fixedDeltaTime()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetFixedDeltaTime() : 0.0f;
}

void Time_set_fixedDeltaTime(float value)
{
    // The time manager keeps a non-finite step out of the fixed-step loop.
    if (TimeManager* time = GetTimeManagerPtr())
        time->SetFixedDeltaTime(value);
}

float Time_get_maximumDeltaTime()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetMaximumDeltaTime() : 0.0f;
}

// The value is passed on exactly as the script gave it; any limit on it has to be applied by the
// manager.
void Time_set_maximumDeltaTime(float value)
{
    if (TimeManager* time = GetTimeManagerPtr())
        time->SetMaximumDeltaTime(value);
}

// Before the manager exists the answer is 0, not 1, so a script that divides by the scale that
// early divides by zero.
float Time_get_timeScale()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetTimeScale() : 0.0f;
}

// A value set before the manager exists is dropped, not remembered, so it has to be set again
// later.
void Time_set_timeScale(float value)
{
    if (TimeManager* time = GetTimeManagerPtr())
        time->SetTimeScale(value);
}

int32_t Time_get_frameCount()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetFrameCount() : 0;
}

float Time_get_realtimeSinceStartup()
{
    // In double precision until the end: the difference of two large
    // readings would lose its fraction in float.
    const TimeManager* time = GetTimeManagerPtr();
    // This is the one place where the reading is rounded; the subtraction has already been done.
    return time != nullptr ? static_cast<float>(time->GetRealtimeSinceStartup()) : 0.0f;
}
} // namespace

// A property's getter and setter are separate entries. Only fixedDeltaTime, maximumDeltaTime and
// timeScale have both; the others are read-only to scripts, so making one writable needs a set_
// body and its own line here.
void RegisterTimeBindings()
{
    RegisterInternalCall("NuvraEngine.Time::get_time", &Time_get_time);
    RegisterInternalCall("NuvraEngine.Time::get_deltaTime", &Time_get_deltaTime);
    RegisterInternalCall("NuvraEngine.Time::get_unscaledTime", &Time_get_unscaledTime);
    RegisterInternalCall("NuvraEngine.Time::get_unscaledDeltaTime", &Time_get_unscaledDeltaTime);
    RegisterInternalCall("NuvraEngine.Time::get_fixedDeltaTime", &Time_get_fixedDeltaTime);
    RegisterInternalCall("NuvraEngine.Time::set_fixedDeltaTime", &Time_set_fixedDeltaTime);
    RegisterInternalCall("NuvraEngine.Time::get_maximumDeltaTime", &Time_get_maximumDeltaTime);
    RegisterInternalCall("NuvraEngine.Time::set_maximumDeltaTime", &Time_set_maximumDeltaTime);
    RegisterInternalCall("NuvraEngine.Time::get_timeScale", &Time_get_timeScale);
    RegisterInternalCall("NuvraEngine.Time::set_timeScale", &Time_set_timeScale);
    RegisterInternalCall("NuvraEngine.Time::get_frameCount", &Time_get_frameCount);
    RegisterInternalCall("NuvraEngine.Time::get_realtimeSinceStartup", &Time_get_realtimeSinceStartup);
}
} // namespace Nuvra

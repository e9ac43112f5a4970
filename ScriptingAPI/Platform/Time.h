#pragma once
// NuvraEngine.Time: scripts' view of the engine's frame clock. Every member
// is an internal call answered by the time manager; the setters clamp as the
// time manager does, and an out-of-range time scale is logged and ignored.
//
//   transform->Translate(velocity * Time::get_deltaTime());
//   Time::set_timeScale(0.0f);                 // pause game time
//   float waited = Time::get_realtimeSinceStartup() - started;

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedTypeName.h"

#include <cstdint>

namespace NuvraEngine
{
class Time : public System::Object
{
    VORPEX_CLASS(Time, System::Object)

    // Scaled game time since the start, and the scaled length of this frame.
    static float get_time();
    static float get_deltaTime();
    // The same, not affected by the time scale.
    static float get_unscaledTime();
    static float get_unscaledDeltaTime();
    // The fixed step: clamped to [0.0001, 10]; raises the maximum delta when above it.
    static float get_fixedDeltaTime();
    static void set_fixedDeltaTime(float value);
    // The longest frame scripts are told of; never below the fixed step.
    static float get_maximumDeltaTime();
    static void set_maximumDeltaTime(float value);
    // Accepted in [0, 100].
    static float get_timeScale();
    static void set_timeScale(float value);
    static int32_t get_frameCount();
    // Real seconds since the engine started, computed in double precision.
    static float get_realtimeSinceStartup();
};
VORPEX_MANAGED_NAME(Time, "NuvraEngine.Time")
} // namespace NuvraEngine

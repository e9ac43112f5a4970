#pragma once
// NuvraEngine.AnimationState: the script face of one state of a legacy
// Animation component. It holds the address of the engine's state, 0 once
// that state is gone; every member is an internal call on the state and
// raises NullReferenceException "GetRef" when there is none.
//
//   AnimationState* walk = animation->get_Item(NewString("Walk"));
//   walk->set_speed(0.5f);
//   walk->set_normalizedTime(0.25f);           // a quarter into the clip

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ManagedTypeName.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>

namespace NuvraEngine
{
class AnimationClip;

class AnimationState : public System::Object
{
    VORPEX_CLASS(AnimationState, System::Object)

    // Internal calls.
    void set_enabled(bool value);
    void set_weight(float value);
    float get_time();
    void set_time(float value);
    void set_normalizedTime(float value);
    float get_speed();
    void set_speed(float value);
    float get_length();
    void set_layer(int32_t value);
    AnimationClip* get_clip();
    System::String* get_name();

    void* m_NativeHandle;
};
VORPEX_MANAGED_NAME(AnimationState, "NuvraEngine.AnimationState")
} // namespace NuvraEngine

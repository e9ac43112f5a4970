/*
 * Carries native calls into the kit's managed delegates and registers the event classes with the
 * scripting runtime. Each Invoke packs its arguments as an array of addresses for DynamicInvoke,
 * and the value callbacks unbox the object that comes back.
 */
#include "Kits/Joyline/KitEvents.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ScriptingServices.h"

namespace Joyline
{
void ControllerStatusHandler::Invoke(ControllerStatusEventArgs* args)
{
    // The entry is the address of the local reference, not the object itself, just as an int
    // argument is passed by the address of the int.
    void* arguments[] = {&args};
    DynamicInvoke(arguments);
}

void InputSourceUpdateHandler::Invoke()
{
    // No parameters, so there is no argument array to pass.
    DynamicInvoke(nullptr);
}

float AxisValueCallback::Invoke(int32_t index)
{
    void* arguments[] = {&index};
    System::Object* result = DynamicInvoke(arguments);
    // A null result reads as a neutral 0. Otherwise the cast relies on the delegate returning a
    // boxed float.
    return result != nullptr ? *static_cast<float*>(Nuvra::ScriptingObjectUnbox(result)) : 0.0f;
}

bool ButtonValueCallback::Invoke(int32_t index)
{
    void* arguments[] = {&index};
    System::Object* result = DynamicInvoke(arguments);
    // The null test must come first; a missing result counts as not pressed.
    return result != nullptr && *static_cast<bool*>(Nuvra::ScriptingObjectUnbox(result));
}
} // namespace Joyline

VORPEX_BEGIN_CLASS(Joyline::ControllerStatusEventArgs, "Joyline", "ControllerStatusEventArgs",
                   NuvraEngine::kGameScriptImageName, kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(controllerType, kFieldPrivate)
    VORPEX_FIELD(controllerId, kFieldPrivate)
    VORPEX_FIELD(name, kFieldPrivate)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Joyline::ControllerStatusHandler, "Joyline", "ControllerStatusHandler",
                   NuvraEngine::kGameScriptImageName, kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_METHOD(Invoke)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Joyline::InputSourceUpdateHandler, "Joyline", "InputSourceUpdateHandler",
                   NuvraEngine::kGameScriptImageName, kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_METHOD(Invoke)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Joyline::AxisValueCallback, "Joyline", "AxisValueCallback", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_METHOD(Invoke)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Joyline::ButtonValueCallback, "Joyline", "ButtonValueCallback", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_METHOD(Invoke)
VORPEX_END_CLASS()

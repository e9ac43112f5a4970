// Native bodies of NuvraEngine.ScriptBehaviour: coroutines, invokes and the
// GUI layout switch of a script component.

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ClassTable.h"
#include "Runtime/Scripting/Bindings/BindingReceivers.h"
#include "Runtime/Scripting/ObjectLifetimeServices.h"
#include "Runtime/Scripting/ScriptBehaviour.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Coroutine.h"

namespace Nuvra
{
namespace
{
using ManagedScript = NuvraEngine::ScriptBehaviour;
using Enumerator = System::Collections::IEnumerator*;

// The receiver as a script component: a live object of class 114 with an
// instance ID; null for anything else.
ScriptBehaviour* AsScriptComponent(ManagedScript* self)
{
    // Resolved as a plain Object, not as a ScriptBehaviour, so that an object of another class
    // reaches the check below and the callers can raise their own message.
    Object& object = NativeReceiver<Object>(self);
    if (object.GetInstanceID() == 0 || !IsDerivedFrom(object.GetClassID(), ClassIDs::ScriptBehaviour))
        return nullptr;
    // The cast does no check of its own; it relies on the class test just above.
    return static_cast<ScriptBehaviour*>(&object);
}

// Turns the null from AsScriptComponent into a managed argument exception. The dereference at the
// end relies on RaiseArgumentException not returning.
ScriptBehaviour& StartingScript(ManagedScript* self)
{
    ScriptBehaviour* script = AsScriptComponent(self);
    if (script == nullptr)
        RaiseArgumentException("Coroutines can only be started from a ScriptBehaviour");
    return *script;
}

// The counterpart of StartingScript for the stop calls, differing in its message. It serves
// stopping by enumerator and by coroutine; stopping by name and stopping all use NativeReceiver
// directly.
ScriptBehaviour& StoppingScript(ManagedScript* self)
{
    ScriptBehaviour* script = AsScriptComponent(self);
    if (script == nullptr)
        RaiseArgumentException("Coroutines can only be stopped on a ScriptBehaviour");
    return *script;
}

// Managed enumerators reach the engine as objects.
ScriptingObjectPtr AsObject(Enumerator routine)
{
    // The enumerator is an interface pointer, so reaching the object behind it takes a
    // dynamic_cast, which may adjust the address. An enumerator that is no System::Object gives
    // null.
    return routine != nullptr ? dynamic_cast<System::Object*>(routine) : nullptr;
}

NuvraEngine::Coroutine* ScriptBehaviour_StartCoroutine_Auto(ManagedScript* self, Enumerator routine)
{
    // Checked before the receiver is resolved, so a null routine is reported first even when self
    // is not a script either.
    RequireNonNullPointer(routine);
    return static_cast<NuvraEngine::Coroutine*>(StartingScript(self).StartCoroutine_Auto(AsObject(routine)));
}

NuvraEngine::Coroutine* ScriptBehaviour_StartCoroutine(ManagedScript* self, System::String* methodName,
                                                       System::Object* value)
{
    RequireNonNullPointer(methodName);
    // The order decides which error is seen: a null method name first, then a receiver that is no
    // script component. The string is converted after both checks have passed.
    ScriptBehaviour& script = StartingScript(self);
    const EngineString name = Vorpex::StringToUtf8(methodName);
    // The name is held in a local so its characters outlive the call. The optional argument value
    // is passed on as it is, null included.
    return static_cast<NuvraEngine::Coroutine*>(script.StartCoroutineManaged(name.c_str(), value));
}

void ScriptBehaviour_StopCoroutine(ManagedScript* self, System::String* methodName)
{
    // The name is not checked for null here, unlike in StartCoroutine; it goes straight to
    // ToEngineString.
    NativeReceiver<ScriptBehaviour>(self).StopCoroutine(ToEngineString(methodName).c_str());
}

void ScriptBehaviour_StopCoroutineViaEnumerator_Auto(ManagedScript* self, Enumerator routine)
{
    RequireNonNullPointer(routine);
    // Uses the same AsObject conversion as StartCoroutine_Auto, so one enumerator yields the same
    // object pointer when it is started and when it is stopped.
    StoppingScript(self).StopCoroutineViaEnumerator_Auto(AsObject(routine));
}

void ScriptBehaviour_StopCoroutine_Auto(ManagedScript* self, NuvraEngine::Coroutine* routine)
{
    RequireNonNullPointer(routine);
    // Two things can be null: the managed coroutine, checked above, and the engine record it
    // points to, checked here. The Coroutine in the cast is the engine's type, not
    // NuvraEngine::Coroutine, and both checks come before the receiver is resolved.
    auto* record = static_cast<Coroutine*>(RequireNonNullPointer(routine->m_NativeHandle));
    StoppingScript(self).StopCoroutine_Auto(record);
}

void ScriptBehaviour_StopAllCoroutines(ManagedScript* self)
{
    NativeReceiver<ScriptBehaviour>(self).StopAllCoroutines();
}

void ScriptBehaviour_Invoke(ManagedScript* self, System::String* methodName, float time)
{
    ScriptBehaviour& script = NativeReceiver<ScriptBehaviour>(self);
    // The last argument is the repeat interval, and 0 requests a single call. Invoke with time 2
    // therefore schedules (2, 0), while InvokeRepeating with 2 and 0.5 schedules (2, 0.5).
    ScheduleInvoke(script, ToEngineString(methodName).c_str(), time, 0.0f);
}

void ScriptBehaviour_InvokeRepeating(ManagedScript* self, System::String* methodName, float time, float repeatRate)
{
    ScriptBehaviour& script = NativeReceiver<ScriptBehaviour>(self);
    // Both times are forwarded unchanged, so a repeatRate of 0 makes exactly the request that
    // Invoke makes.
    ScheduleInvoke(script, ToEngineString(methodName).c_str(), time, repeatRate);
}

void ScriptBehaviour_CancelInvoke(ManagedScript* self, System::String* methodName)
{
    ScriptBehaviour& script = NativeReceiver<ScriptBehaviour>(self);
    // Invokes are identified by method name, not by a handle, so the name must be the one given
    // when scheduling.
    CancelInvokeByName(script, ToEngineString(methodName).c_str());
}

bool ScriptBehaviour_IsInvoking(ManagedScript* self, System::String* methodName)
{
    ScriptBehaviour& script = NativeReceiver<ScriptBehaviour>(self);
    return IsInvokingByName(script, ToEngineString(methodName).c_str());
}

void ScriptBehaviour_Internal_CancelInvokeAll(ManagedScript* self)
{
    // Takes no name and so covers the script's pending invokes as a whole, where CancelInvoke is
    // limited to one method.
    CancelAllInvokes(NativeReceiver<ScriptBehaviour>(self));
}

bool ScriptBehaviour_Internal_IsInvokingAll(ManagedScript* self)
{
    // Asks whether the script has some invoke pending, whatever its method name; IsInvoking asks
    // about one name.
    return IsInvokingAny(NativeReceiver<ScriptBehaviour>(self));
}

bool ScriptBehaviour_get_useGUILayout(ManagedScript* self)
{
    return NativeReceiver<ScriptBehaviour>(self).GetUseGUILayout();
}

void ScriptBehaviour_set_useGUILayout(ManagedScript* self, bool value)
{
    NativeReceiver<ScriptBehaviour>(self).SetUseGUILayout(value);
}
} // namespace

void RegisterScriptBehaviourBindings()
{
    // The managed name on the left selects the body on the right. The three ways to stop a single
    // coroutine, by method name, by enumerator and by coroutine object, are separate entries
    // because their arguments differ in type.
    RegisterInternalCall("NuvraEngine.ScriptBehaviour::StartCoroutine_Auto", &ScriptBehaviour_StartCoroutine_Auto);
    RegisterInternalCall("NuvraEngine.ScriptBehaviour::StartCoroutine", &ScriptBehaviour_StartCoroutine);
    RegisterInternalCall("NuvraEngine.ScriptBehaviour::StopCoroutine", &ScriptBehaviour_StopCoroutine);
    RegisterInternalCall("NuvraEngine.ScriptBehaviour::StopCoroutineViaEnumerator_Auto",
                         &ScriptBehaviour_StopCoroutineViaEnumerator_Auto);
    RegisterInternalCall("NuvraEngine.ScriptBehaviour::StopCoroutine_Auto", &ScriptBehaviour_StopCoroutine_Auto);
    RegisterInternalCall("NuvraEngine.ScriptBehaviour::StopAllCoroutines", &ScriptBehaviour_StopAllCoroutines);
    RegisterInternalCall("NuvraEngine.ScriptBehaviour::Invoke", &ScriptBehaviour_Invoke);
    RegisterInternalCall("NuvraEngine.ScriptBehaviour::InvokeRepeating", &ScriptBehaviour_InvokeRepeating);
    RegisterInternalCall("NuvraEngine.ScriptBehaviour::CancelInvoke", &ScriptBehaviour_CancelInvoke);
    RegisterInternalCall("NuvraEngine.ScriptBehaviour::IsInvoking", &ScriptBehaviour_IsInvoking);
    RegisterInternalCall("NuvraEngine.ScriptBehaviour::Internal_CancelInvokeAll", &ScriptBehaviour_Internal_CancelInvokeAll);
    RegisterInternalCall("NuvraEngine.ScriptBehaviour::Internal_IsInvokingAll", &ScriptBehaviour_Internal_IsInvokingAll);
    RegisterInternalCall("NuvraEngine.ScriptBehaviour::get_useGUILayout", &ScriptBehaviour_get_useGUILayout);
    RegisterInternalCall("NuvraEngine.ScriptBehaviour::set_useGUILayout", &ScriptBehaviour_set_useGUILayout);
}
} // namespace Nuvra

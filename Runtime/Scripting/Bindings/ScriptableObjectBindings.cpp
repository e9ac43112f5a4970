// Native bodies of NuvraEngine.ScriptableObject: the three ways a data
// script gets its native object.

#include "Runtime/Scripting/Bindings/BindingReceivers.h"
#include "Runtime/Scripting/ObjectLifetimeServices.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/ScriptableObject.h"

namespace Nuvra
{
namespace
{
using ManagedScriptableObject = NuvraEngine::ScriptableObject;

void ScriptableObject_Internal_CreateScriptableObject(ManagedScriptableObject* self)
{
    CreateScriptableObjectForManagedInstance(self);
}

ManagedScriptableObject* ScriptableObject_CreateInstance(System::String* className)
{
    return static_cast<ManagedScriptableObject*>(CreateScriptableObjectByName(ToEngineString(className).c_str()));
}

ManagedScriptableObject* ScriptableObject_CreateInstanceFromType(System::Type* type)
{
    return static_cast<ManagedScriptableObject*>(CreateScriptableObjectFromType(type, true));
}
} // namespace

void RegisterScriptableObjectBindings()
{
    RegisterInternalCall("NuvraEngine.ScriptableObject::Internal_CreateScriptableObject",
                         &ScriptableObject_Internal_CreateScriptableObject);
    RegisterInternalCall("NuvraEngine.ScriptableObject::CreateInstance", &ScriptableObject_CreateInstance);
    RegisterInternalCall("NuvraEngine.ScriptableObject::CreateInstanceFromType", &ScriptableObject_CreateInstanceFromType);
}
} // namespace Nuvra

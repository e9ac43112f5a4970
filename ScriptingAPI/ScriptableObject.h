#pragma once
// NuvraEngine.ScriptableObject: the base of script-defined data assets. The
// engine makes them through CreateInstance; a plain constructor still gets
// a native object, with a warning.
//
//   Settings* settings = ScriptableObject::CreateInstance<Settings>();

#include "ScriptingAPI/Object.h"

namespace NuvraEngine
{
class ScriptableObject : public Object
{
    VORPEX_CLASS(ScriptableObject, NuvraEngine::Object)

    // Binds a native script object unless the engine made this one.
    void ManagedConstructor() override;

    // Logs why and answers null when no instance can be made.
    static ScriptableObject* CreateInstance(System::String* className);
    static ScriptableObject* CreateInstance(System::Type* type) { return CreateInstanceFromType(type); }
    template <class T>
    static T* CreateInstance()
    {
        return CheckedCast<T>(CreateInstance(TypeOf(T::VorpexClass())));
    }

    // Internal calls.
    static void Internal_CreateScriptableObject(ScriptableObject* self);
    static ScriptableObject* CreateInstanceFromType(System::Type* type);
};
VORPEX_MANAGED_NAME(ScriptableObject, "NuvraEngine.ScriptableObject")
} // namespace NuvraEngine

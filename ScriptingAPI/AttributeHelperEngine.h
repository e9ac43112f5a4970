#pragma once
// NuvraEngine.AttributeHelperEngine: the engine's three questions about a
// script class, answered by walking from the class towards its bases with
// the attributes each class declares itself. Every walk stops before
// ScriptBehaviour (which is not examined) or at the root. The engine calls
// these by name ("GetParentTypeDisallowingMultipleInclusion",
// "GetRequiredComponents", "CheckIsEditorScript").

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ReflectionType.h"

namespace NuvraEngine
{
class AttributeHelperEngine : public System::Object
{
    VORPEX_CLASS(AttributeHelperEngine, System::Object)

    // The class nearest ScriptBehaviour on the way from type that carries
    // OnePerGameObjectAttribute; null when none does.
    static System::Type* GetParentTypeDisallowingMultipleInclusion(System::Type* type);
    // The component types the class and its bases require, most derived
    // class first; a class deriving directly from ScriptBehaviour with one
    // attribute gives that attribute's three slots, nulls included. Null when
    // nothing is required.
    static System::ArrayOf<System::Type*>* GetRequiredComponents(System::Type* klass);
    // Whether the class or a base carries RunInEditModeAttribute.
    static bool CheckIsEditorScript(System::Type* klass);
};
} // namespace NuvraEngine

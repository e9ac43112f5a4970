/*
 * Presents a script component's enabled state to the animation module as a float curve value.
 * Registration makes one shared binding and hands it over with the class ID and binding kind;
 * unregistration takes it back and frees it. Reads and writes go straight to the component, so the
 * binding keeps no state.
 */
#include "Runtime/Scripting/ScriptBehaviourPropertyBinding.h"

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Scripting/ScriptBehaviour.h"
#include "Runtime/Scripting/ScriptComponentModules.h"

#include <cstring>

namespace Nuvra
{
namespace
{
ScriptBehaviourPropertyBinding* s_Binding = nullptr;
} // namespace

void RegisterScriptBehaviourPropertyBinding()
{
    ScriptComponentModules& modules = GetScriptComponentModules();
    // A repeated call keeps the first binding.
    if (!modules.HasAnimationModule() || s_Binding != nullptr)
        return;
    s_Binding = NUVRA_NEW(ScriptBehaviourPropertyBinding, kMemAnimation)();
    modules.RegisterPropertyBinding(ScriptBehaviour::kClassID, s_Binding, ScriptBehaviourPropertyBinding::kBindingKind);
}

void UnregisterScriptBehaviourPropertyBinding()
{
    if (s_Binding == nullptr)
        return;
    // Unregistered first, so the module's entry goes before its object.
    GetScriptComponentModules().UnregisterPropertyBinding(ScriptBehaviour::kClassID);
    NUVRA_DELETE(s_Binding, kMemAnimation);
    s_Binding = nullptr;
}

float ScriptBehaviourPropertyBinding::GetFloatValue(const ScriptBehaviour& target) const
{
    return target.GetEnabled() ? 1.0f : 0.0f;
}

void ScriptBehaviourPropertyBinding::SetFloatValue(ScriptBehaviour& target, float value) const
{
    // Both 0.5 and -0.5 enable; 0.0005 disables, and so does NaN, which fails both comparisons.
    if (value > 0.001f)
        target.SetEnabled(true);
    else
        target.SetEnabled(value < -0.001f);
}

bool ScriptBehaviourPropertyBinding::GenerateBinding(const char* attribute, bool isObjectReferenceCurve) const
{
    return !isObjectReferenceCurve && attribute != nullptr && std::strcmp(attribute, "m_Enabled") == 0;
}
} // namespace Nuvra

#include "Runtime/Scripting/ScriptBehaviourPropertyBinding.h"

#include "Runtime/Scripting/ScriptBehaviour.h"

#include <cstring>

namespace Nuvra
{
float ScriptBehaviourPropertyBinding::GetFloatValue(const ScriptBehaviour& target) const
{
    return target.GetEnabled() ? 1.0f : 0.0f;
}

void ScriptBehaviourPropertyBinding::SetFloatValue(ScriptBehaviour& target, float value) const
{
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

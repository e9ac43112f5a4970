#pragma once
// ScriptBehaviourPropertyBinding: lets an animation curve named "m_Enabled"
// switch a script component on and off. Script fields are not bound here.
//
//   ScriptBehaviourPropertyBinding binding;
//   if (binding.GenerateBinding("m_Enabled", false))
//       binding.SetFloatValue(*component, 0.5f);   // enabled
//
// The script component's class registration registers it with the animation
// module for class 114 (binding kind 24) when that module exists. Main
// thread only.

#include <cstdint>

namespace Nuvra
{
class ScriptBehaviour;

class ScriptBehaviourPropertyBinding
{
public:
    static constexpr int32_t kBindingTypeBool = 100001;
    static constexpr int32_t kBindingKind = 24;

    // 1.0 while the component is enabled, else 0.0.
    float GetFloatValue(const ScriptBehaviour& target) const;
    // A value of magnitude above 0.001 enables, anything else disables.
    void SetFloatValue(ScriptBehaviour& target, float value) const;
    void SetPPtrValue(ScriptBehaviour&, int32_t) const {}
    int32_t GetPPtrValue(const ScriptBehaviour&) const { return 0; }
    // True exactly for "m_Enabled" on a curve that is not an object-reference curve.
    bool GenerateBinding(const char* attribute, bool isObjectReferenceCurve) const;
    int32_t GetBindingType() const { return kBindingTypeBool; }
};

// With an animation module: makes the binding and registers it for class
// 114 (binding kind 24); nothing without one. Run by the class's registration.
void RegisterScriptBehaviourPropertyBinding();
// Frees the binding and forgets it; run at the class's clean-up.
void UnregisterScriptBehaviourPropertyBinding();
} // namespace Nuvra

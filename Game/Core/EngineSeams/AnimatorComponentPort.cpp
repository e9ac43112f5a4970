/*
 * Forwards animator calls made on plain components to the engine's Animator. Each method first
 * passes its component through AsAnimator and falls back to a neutral result when that returns
 * null. The port keeps no state of its own, so the component is checked afresh on every call.
 */
#include "Game/Core/EngineSeams/AnimatorComponentPort.h"

#include "Platform/Vorpex/ScriptingClass.h"
#include "ScriptingAPI/Animation/Animator.h"

namespace Game
{
namespace
{
// An `as` cast: the fields that hold animators are typed as components,
// so content may put another component there; that one is left alone
// rather than raising on every frame's flag writes.
NuvraEngine::Animator* AsAnimator(NuvraEngine::Component* component)
{
    // Null has to be ruled out first, because the class is read through the pointer. The class
    // test is what makes the unchecked static_cast below valid.
    if (component == nullptr || !component->GetScriptingClass()->IsSubclassOf(NuvraEngine::Animator::VorpexClass()))
        return nullptr;
    return static_cast<NuvraEngine::Animator*>(component);
}
} // namespace

void AnimatorComponentPort::SetBool(NuvraEngine::Component* component, System::String* name, bool value)
{
    if (NuvraEngine::Animator* animator = AsAnimator(component))
        animator->SetBool(name, value);
}

bool AnimatorComponentPort::GetBool(NuvraEngine::Component* component, System::String* name)
{
    NuvraEngine::Animator* animator = AsAnimator(component);
    // The null test short-circuits, so a missing animator reads the same as a flag that is off.
    return animator != nullptr && animator->GetBool(name);
}

void AnimatorComponentPort::SetTrigger(NuvraEngine::Component* component, System::String* name)
{
    if (NuvraEngine::Animator* animator = AsAnimator(component))
        animator->SetTrigger(name);
}

void AnimatorComponentPort::Play(NuvraEngine::Component* component, System::String* stateName)
{
    if (NuvraEngine::Animator* animator = AsAnimator(component))
        animator->PlayByName(stateName);
}

void AnimatorComponentPort::SetLayerWeight(NuvraEngine::Component* component, int32_t layer, float weight)
{
    if (NuvraEngine::Animator* animator = AsAnimator(component))
        animator->SetLayerWeight(layer, weight);
}

void AnimatorComponentPort::SetSpeed(NuvraEngine::Component* component, float speed)
{
    if (NuvraEngine::Animator* animator = AsAnimator(component))
        animator->set_speed(speed);
}

float AnimatorComponentPort::GetSpeed(NuvraEngine::Component* component)
{
    NuvraEngine::Animator* animator = AsAnimator(component);
    // The fallback of 1 matches the base port and stays neutral in a product: a caller scaling the
    // speed by 0.5 gets 0.5, where a fallback of 0 would give 0.
    return animator != nullptr ? animator->get_speed() : 1.0f;
}
} // namespace Game

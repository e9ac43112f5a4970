#pragma once
// The character's animator reference as the managed animator it is; null
// when the reference is empty, destroyed or some other component.

#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Obj.h"

namespace Game
{
inline NuvraEngine::Animator* AsCharacterAnimator(NuvraEngine::Component* component)
{
    if (!NuvraEngine::Obj<NuvraEngine::Component>(component) ||
        !component->GetScriptingClass()->IsSubclassOf(NuvraEngine::Animator::VorpexClass()))
        return nullptr;
    return static_cast<NuvraEngine::Animator*>(component);
}
} // namespace Game

#pragma once
// NuvraEngine.StateMachineBehaviour: the script base whose hooks the
// animator calls as its states are entered, updated and left. Instances
// are data assets of a controller (cloned per animator unless the class
// carries SharedBetweenAnimatorsAttribute); game code does not make them.
//
//   class Footsteps : public NuvraEngine::StateMachineBehaviour
//   {
//       void OnStateEnter(Animator* animator, AnimatorStateInfo info, int32_t layer) override { ... }
//   };
//   VORPEX_BEGIN_CLASS(Footsteps, "Game", "Footsteps", kGameScriptImageName, kTypeAttributePublic)
//       VORPEX_CLASS_ATTRIBUTES(NuvraEngine::SharedBetweenAnimatorsAttribute)
//       VORPEX_METHOD_EX("OnStateEnter", ...)
//   VORPEX_END_CLASS()
//
// The engine finds a hook by its name and parameter list: each message has
// a form without and one with the controller playable.

#include "ScriptingAPI/Animation/AnimationEvent.h"
#include "ScriptingAPI/Animation/AnimatorControllerPlayable.h"
#include "ScriptingAPI/ScriptAttributes.h"
#include "ScriptingAPI/ScriptableObject.h"

#include <cstdint>

namespace NuvraEngine
{
class Animator;

// Marks a behaviour class whose controller asset serves every animator.
class SharedBetweenAnimatorsAttribute : public System::Attribute
{
    VORPEX_CLASS(SharedBetweenAnimatorsAttribute, System::Attribute)
};
VORPEX_MANAGED_NAME(SharedBetweenAnimatorsAttribute, "NuvraEngine.SharedBetweenAnimatorsAttribute")

class StateMachineBehaviour : public ScriptableObject
{
    VORPEX_CLASS(StateMachineBehaviour, ScriptableObject)

    using ControllerPlayable = Experimental::Director::AnimatorControllerPlayable;

    virtual void OnStateEnter(Animator*, AnimatorStateInfo, int32_t) {}
    virtual void OnStateUpdate(Animator*, AnimatorStateInfo, int32_t) {}
    virtual void OnStateExit(Animator*, AnimatorStateInfo, int32_t) {}
    virtual void OnStateMove(Animator*, AnimatorStateInfo, int32_t) {}
    virtual void OnStateIK(Animator*, AnimatorStateInfo, int32_t) {}
    virtual void OnStateMachineEnter(Animator*, int32_t) {}
    virtual void OnStateMachineExit(Animator*, int32_t) {}
    virtual void OnStateEnter(Animator*, AnimatorStateInfo, int32_t, ControllerPlayable*) {}
    virtual void OnStateUpdate(Animator*, AnimatorStateInfo, int32_t, ControllerPlayable*) {}
    virtual void OnStateExit(Animator*, AnimatorStateInfo, int32_t, ControllerPlayable*) {}
    virtual void OnStateMove(Animator*, AnimatorStateInfo, int32_t, ControllerPlayable*) {}
    virtual void OnStateIK(Animator*, AnimatorStateInfo, int32_t, ControllerPlayable*) {}
    virtual void OnStateMachineEnter(Animator*, int32_t, ControllerPlayable*) {}
    virtual void OnStateMachineExit(Animator*, int32_t, ControllerPlayable*) {}
};
VORPEX_MANAGED_NAME(StateMachineBehaviour, "NuvraEngine.StateMachineBehaviour")
} // namespace NuvraEngine

/*
 * Registers the state machine hooks with the script runtime, so that each can be found by name and
 * parameter list. Every hook name is entered twice, without and with the controller playable, and
 * the member-pointer aliases select the overload: casting OnStateEnter to Hook3 picks the
 * three-parameter form, Hook4 the one with the playable. The base hooks are empty and neither form
 * calls the other, so an override of one form does not receive calls made to the other. A new hook
 * needs its declaration, an alias that fits and an entry flagged virtual for each form.
 */
#include "ScriptingAPI/Animation/StateMachineBehaviour.h"

#include "ScriptingAPI/Animation/Animator.h"

namespace NuvraEngine
{
// The table is empty because the attribute carries no data: its presence on a class is the whole
// message.
VORPEX_BEGIN_CLASS(SharedBetweenAnimatorsAttribute, "NuvraEngine", "SharedBetweenAnimatorsAttribute", kEngineImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
VORPEX_END_CLASS()

namespace
{
using Hook3 = void (StateMachineBehaviour::*)(Animator*, AnimatorStateInfo, int32_t);
using Hook4 = void (StateMachineBehaviour::*)(Animator*, AnimatorStateInfo, int32_t,
                                              StateMachineBehaviour::ControllerPlayable*);
using MachineHook2 = void (StateMachineBehaviour::*)(Animator*, int32_t);
using MachineHook3 = void (StateMachineBehaviour::*)(Animator*, int32_t, StateMachineBehaviour::ControllerPlayable*);
} // namespace

// The constructor is the data asset's (inherited): the base engine-object
// constructor, then the native object for the instance.
VORPEX_BEGIN_CLASS(StateMachineBehaviour, "NuvraEngine", "StateMachineBehaviour", kEngineImageName,
                   kTypeAttributePublic | kTypeAttributeAbstract)
    VORPEX_METHOD_EX("OnStateEnter", static_cast<Hook3>(&Self::OnStateEnter), kMethodPublic | kMethodVirtual)
    VORPEX_METHOD_EX("OnStateUpdate", static_cast<Hook3>(&Self::OnStateUpdate), kMethodPublic | kMethodVirtual)
    VORPEX_METHOD_EX("OnStateExit", static_cast<Hook3>(&Self::OnStateExit), kMethodPublic | kMethodVirtual)
    VORPEX_METHOD_EX("OnStateMove", static_cast<Hook3>(&Self::OnStateMove), kMethodPublic | kMethodVirtual)
    VORPEX_METHOD_EX("OnStateIK", static_cast<Hook3>(&Self::OnStateIK), kMethodPublic | kMethodVirtual)
    VORPEX_METHOD_EX("OnStateMachineEnter", static_cast<MachineHook2>(&Self::OnStateMachineEnter),
                     kMethodPublic | kMethodVirtual)
    VORPEX_METHOD_EX("OnStateMachineExit", static_cast<MachineHook2>(&Self::OnStateMachineExit),
                     kMethodPublic | kMethodVirtual)
    VORPEX_METHOD_EX("OnStateEnter", static_cast<Hook4>(&Self::OnStateEnter), kMethodPublic | kMethodVirtual)
    VORPEX_METHOD_EX("OnStateUpdate", static_cast<Hook4>(&Self::OnStateUpdate), kMethodPublic | kMethodVirtual)
    VORPEX_METHOD_EX("OnStateExit", static_cast<Hook4>(&Self::OnStateExit), kMethodPublic | kMethodVirtual)
    VORPEX_METHOD_EX("OnStateMove", static_cast<Hook4>(&Self::OnStateMove), kMethodPublic | kMethodVirtual)
    VORPEX_METHOD_EX("OnStateIK", static_cast<Hook4>(&Self::OnStateIK), kMethodPublic | kMethodVirtual)
    VORPEX_METHOD_EX("OnStateMachineEnter", static_cast<MachineHook3>(&Self::OnStateMachineEnter),
                     kMethodPublic | kMethodVirtual)
    VORPEX_METHOD_EX("OnStateMachineExit", static_cast<MachineHook3>(&Self::OnStateMachineExit),
                     kMethodPublic | kMethodVirtual)
VORPEX_END_CLASS()
} // namespace NuvraEngine

namespace NuvraEngine::Experimental::Director
{
// Registered under its own namespace, matching the full name given in the header. It adds no
// members to those of Playable, but the longer hook signatures above name this type.
VORPEX_BEGIN_CLASS(AnimatorControllerPlayable, "NuvraEngine.Experimental.Director", "AnimatorControllerPlayable",
                   kEngineImageName, kTypeAttributePublic)
VORPEX_END_CLASS()
} // namespace NuvraEngine::Experimental::Director

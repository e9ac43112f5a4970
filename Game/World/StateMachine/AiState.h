#pragma once
// AiState: one state of a scripted fight: its identifier and the map from
// transitions to the states they lead to. Subclasses act in Tick and
// decide in CheckTransitions; the machine calls OnEnter and OnLeave.
//
//   state->AddTransition(AiTransitionId::ToBossPhaseTwo, AiStateId::BossPhaseTwo);
//   state->GetTargetState(AiTransitionId::ToBossClear);   // None: not mapped
//
// Every misuse logs an error and changes nothing.

#include "Game/Core/Singletons/OrderedMap.h"
#include "Game/World/StateMachine/AiIds.h"

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class AiState : public System::Object
{
    VORPEX_CLASS(AiState, System::Object)
public:
    using TransitionMap = OrderedMap<int32_t, int32_t>;

    void ManagedConstructor() override;

    AiStateId get_StateId() { return static_cast<AiStateId>(stateId); }
    void AddTransition(AiTransitionId transition, AiStateId state);
    void RemoveTransition(AiTransitionId transition);
    // None for a transition not in the map.
    AiStateId GetTargetState(AiTransitionId transition);

    virtual void OnEnter() {}
    virtual void OnLeave() {}
    // Per frame, before Tick: the player and the owner's object.
    virtual void CheckTransitions(NuvraEngine::GameObject* player, NuvraEngine::GameObject* owner) = 0;
    virtual void Tick(NuvraEngine::GameObject* player, NuvraEngine::GameObject* owner) = 0;

    TransitionMap* transitions;
    // An AiStateId, set by the subclass's constructor.
    int32_t stateId;
};
} // namespace Game

#pragma once
// AiStateMachine: the states of a scripted fight and the current one. The
// first state added becomes current (and is entered); afterwards only
// PerformTransition moves it. The owner drives the current state's
// CheckTransitions and Tick every frame; the machine has no frame work.
//
//   AiStateMachine* machine = AiStateMachine::New();
//   machine->AddState(intro);                 // current, entered at once
//   machine->AddState(phaseOne);
//   machine->PerformTransition(AiTransitionId::ToBossPhaseOne);
//
// Misuse logs an error and changes nothing, except that a transition to a
// state not in the list moves currentStateId alone.

#include "Game/World/StateMachine/AiState.h"

#include "Platform/Vorpex/ManagedList.h"

namespace Game
{
class AiStateMachine : public System::Object
{
    VORPEX_CLASS(AiStateMachine, System::Object)
public:
    void ManagedConstructor() override;
    static AiStateMachine* New();

    AiStateId get_CurrentStateId() { return static_cast<AiStateId>(currentStateId); }
    AiState* get_CurrentState() { return currentState; }
    void AddState(AiState* state);
    void DeleteState(AiStateId id);
    void PerformTransition(AiTransitionId transition);

    System::Collections::Generic::List<AiState*>* states;
    int32_t currentStateId;
    AiState* currentState;
};
} // namespace Game

/*
 * Runs the states of a scripted fight and the transitions between them. Each state maps transition
 * identifiers to target identifiers, and the machine asks its current state for the target, then
 * finds the state object with that identifier in its list. The first state added to an empty
 * machine is entered at once, so it must be ready to run by then. Identifiers are stored as plain
 * integers, with 0 meaning none throughout, and refused requests are logged by name.
 */
#include "Game/World/StateMachine/AiStateMachine.h"

#include "Game/Core/Support/ListEdits.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"

namespace Game
{
namespace
{
// Logging does not stop the caller, so each refusal also needs its own return.
void LogMachineError(const std::string& text)
{
    NuvraEngine::Debug::LogError(Nuvra::Vorpex::NewString(text.c_str()));
}

// There is no default case: a number cast to the enumeration without being a member falls through
// to null, and the caller prints the number instead. A new member needs its own case here to
// appear by name.
const char* StateMemberName(AiStateId id)
{
    switch (id)
    {
    case AiStateId::None: return "None";
    case AiStateId::BossIntro: return "BossIntro";
    case AiStateId::BossPhaseOne: return "BossPhaseOne";
    case AiStateId::BossPhaseOneVariant: return "BossPhaseOneVariant";
    case AiStateId::BossPhaseTwo: return "BossPhaseTwo";
    case AiStateId::BossPhaseTwoVariant: return "BossPhaseTwoVariant";
    case AiStateId::BossClear: return "BossClear";
    case AiStateId::BossExpose: return "BossExpose";
    case AiStateId::BossFinalWaves: return "BossFinalWaves";
    case AiStateId::BossFinalRest: return "BossFinalRest";
    }
    return nullptr;
}

// The transitions have no member for 1000, as none leads to the intro, so that value is printed as
// a number.
const char* TransitionMemberName(AiTransitionId id)
{
    switch (id)
    {
    case AiTransitionId::None: return "None";
    case AiTransitionId::ToBossPhaseOne: return "ToBossPhaseOne";
    case AiTransitionId::ToBossPhaseOneVariant: return "ToBossPhaseOneVariant";
    case AiTransitionId::ToBossPhaseTwo: return "ToBossPhaseTwo";
    case AiTransitionId::ToBossPhaseTwoVariant: return "ToBossPhaseTwoVariant";
    case AiTransitionId::ToBossClear: return "ToBossClear";
    case AiTransitionId::ToBossExpose: return "ToBossExpose";
    case AiTransitionId::ToBossFinalWaves: return "ToBossFinalWaves";
    case AiTransitionId::ToBossFinalRest: return "ToBossFinalRest";
    }
    return nullptr;
}
} // namespace

// BossClear reads as "BossClear", while a cast 1009 reads as "1009".
std::string AiStateName(AiStateId id)
{
    const char* name = StateMemberName(id);
    return name != nullptr ? name : std::to_string(static_cast<int32_t>(id));
}

std::string AiTransitionName(AiTransitionId id)
{
    const char* name = TransitionMemberName(id);
    return name != nullptr ? name : std::to_string(static_cast<int32_t>(id));
}

void AiState::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    // Made here so that a subclass can add transitions in its own constructor once this one has
    // run.
    transitions = Nuvra::Vorpex::New<TransitionMap>();
}

void AiState::AddTransition(AiTransitionId transition, AiStateId state)
{
    if (transition == AiTransitionId::None)
    {
        LogMachineError("A state cannot take the empty transition None.");
        return;
    }
    // GetTargetState answers None for an unmapped transition, so a mapping to None could not be
    // told apart from a missing one.
    if (state == AiStateId::None)
    {
        LogMachineError("A transition cannot lead to the empty state None.");
        return;
    }
    // To redirect a transition, remove it first; adding it again keeps the old target.
    if (transitions->ContainsKey(static_cast<int32_t>(transition)))
    {
        LogMachineError("State " + AiStateName(get_StateId()) + " already has the transition " +
                        AiTransitionName(transition) + "; the first mapping is kept.");
        return;
    }
    transitions->Add(static_cast<int32_t>(transition), static_cast<int32_t>(state));
}

void AiState::RemoveTransition(AiTransitionId transition)
{
    if (transition == AiTransitionId::None)
    {
        LogMachineError("A state cannot remove the empty transition None.");
        return;
    }
    // Remove reports whether the key was there, so no separate lookup is needed.
    if (!transitions->Remove(static_cast<int32_t>(transition)))
        LogMachineError("The transition " + AiTransitionName(transition) + " is not one of state " +
                        AiStateName(get_StateId()) + ", so it was not removed.");
}

AiStateId AiState::GetTargetState(AiTransitionId transition)
{
    // The default of 0 is AiStateId::None, which PerformTransition takes as a refusal.
    return static_cast<AiStateId>(transitions->GetValueOrDefault(static_cast<int32_t>(transition), 0));
}

void AiStateMachine::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    states = Nuvra::Vorpex::New<System::Collections::Generic::List<AiState*>>();
}

AiStateMachine* AiStateMachine::New() { return Nuvra::Vorpex::New<AiStateMachine>(); }

void AiStateMachine::AddState(AiState* state)
{
    if (state == nullptr)
    {
        LogMachineError("The state machine was given no state to add.");
        return;
    }
    // Both current fields are set before OnEnter, so code run from there already sees this state
    // as current.
    if (states->GetCount() == 0)
    {
        states->Add(state);
        currentState = state;
        currentStateId = state->stateId;
        state->OnEnter();
        return;
    }
    // Identifiers must stay unique, because deletion and transitions both stop at the first match.
    for (int32_t index = 0; index < states->GetCount(); ++index)
    {
        if ((*states)[index]->stateId == state->stateId)
        {
            LogMachineError("The state machine already holds a state " + AiStateName(state->get_StateId()) +
                            "; the second one is not added.");
            return;
        }
    }
    states->Add(state);
}

void AiStateMachine::DeleteState(AiStateId id)
{
    if (id == AiStateId::None)
    {
        LogMachineError("The state machine cannot delete the empty state None.");
        return;
    }
    for (int32_t index = 0; index < states->GetCount(); ++index)
    {
        if ((*states)[index]->stateId == static_cast<int32_t>(id))
        {
            // Returning straight away also means the loop never goes on over a list whose indexes
            // have just shifted.
            ListRemoveAt(states, index);
            return;
        }
    }
    LogMachineError("The state machine holds no state " + AiStateName(id) + " to delete.");
}

// From BossPhaseOne, ToBossPhaseTwo mapped to BossPhaseTwo gives target 1003: the state 1001 is
// left, then 1003 is entered. The current state's map decides the target, not the number of the
// transition.
void AiStateMachine::PerformTransition(AiTransitionId transition)
{
    if (transition == AiTransitionId::None)
    {
        LogMachineError("The state machine cannot perform the empty transition None.");
        return;
    }
    // A machine without states has no current state to ask: the managed
    // null-reference error, never a call through null.
    if (currentState == nullptr)
        NuvraEngine::RaiseNullObjReference();
    const AiStateId target = currentState->GetTargetState(transition);
    if (target == AiStateId::None)
    {
        LogMachineError("State " + AiStateName(get_CurrentStateId()) + " has no transition " +
                        AiTransitionName(transition) + "; the state stays.");
        return;
    }
    // Set before the search, which compares against it. During OnLeave this field therefore
    // already holds the new identifier while currentState is still the old state.
    currentStateId = static_cast<int32_t>(target);
    for (int32_t index = 0; index < states->GetCount(); ++index)
    {
        AiState* next = (*states)[index];
        if (next->stateId != currentStateId)
            continue;
        // The old state is left before the new one is entered, and currentState changes in
        // between. A state mapped to itself is left and entered again.
        AiState* previous = currentState;
        previous->OnLeave();
        currentState = next;
        next->OnEnter();
        // OnEnter may itself perform a transition and change currentStateId, so the search must
        // not continue after it.
        return;
    }
}
} // namespace Game

// Registered as abstract, since CheckTransitions and Tick are left to the subclasses.
VORPEX_BEGIN_CLASS(Game::AiState, "Game", "AiState", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeAbstract)
    VORPEX_FIELD(transitions, kFieldPublic)
    VORPEX_FIELD(stateId, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::AiStateMachine, "Game", "AiStateMachine", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(states, kFieldPublic)
    VORPEX_FIELD(currentStateId, kFieldPublic)
    VORPEX_FIELD(currentState, kFieldPublic)
VORPEX_END_CLASS()

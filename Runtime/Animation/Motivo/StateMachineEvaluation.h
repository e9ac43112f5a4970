#pragma once
// State machine evaluation: one frame of one state machine of one animator.
// It advances the current state's time, takes a pending goto-state request,
// tests the transitions (conditions, exit times, interruption rules), runs
// the transition in progress and keeps the motion-set mixers of the
// playable tree filled: input 0 of each carries the current state's own
// mixer (one clip playable per leaf of its blend tree), input 1 the next
// state's during a transition.
//
//   StateMachineInput input;                     // filled by the controller playable
//   input.m_DeltaTime = delta;
//   input.m_MotionSetMixers = mixers;            // one per motion set
//   ...
//   EvaluateStateMachine(machine, input, *output, *memory, *workspace);
//   if (StateMachineEvaluationStopped(input))    // a behaviour replaced the controller
//       return;
//
// Nothing is allocated except the playables a transition builds. A
// behaviour called from inside (the state machine enter and exit messages
// of selector states) may invalidate the controller: the evaluation then
// stops at once and touches none of its records again.

#include "Runtime/Animation/Motivo/BlendTreeEvaluation.h"
#include "Runtime/Animation/Motivo/StateMachineMemory.h"
#include "Runtime/Animation/Motivo/StateMachineWorkspace.h"

#include <cstdint>

namespace Nuvra
{
class AnimationClip;
class AnimationMixerPlayable;
struct StateMachineBehaviourContext;
} // namespace Nuvra

namespace Nuvra::Motivo
{
struct GotoStateRequest;
struct ValueArray;
struct ValueArrayConstant;

// A clip the controller's states play, replaced for this animator.
struct StateMachineClipOverride
{
    int32_t m_ClipInstanceID = 0;
    AnimationClip* m_Replacement = nullptr; // null: the state plays nothing there
};

// The behaviour messages a frame made due, per role of the state: the
// current state, the next state of a running transition, and the state
// just left (a finished transition's source or an interrupted one's
// destination). The animator reads and clears them.
enum PendingMessageSlot : uint32_t
{
    kPendingCurrentState = 0,
    kPendingNextState = 1,
    kPendingExitedState = 2,
    kPendingSlotCount = 3,
};

struct PendingStateMessages
{
    int32_t m_StateIndex = -1;
    uint32_t m_Messages = 0; // StateMachineMessage bits
};

struct StateMachinePendingMessages
{
    PendingStateMessages m_Slots[kPendingSlotCount];
};

struct StateMachineInput
{
    float m_DeltaTime = 0.0f;
    const StateMachineClipOverride* m_ClipOverrides = nullptr;
    uint32_t m_ClipOverrideCount = 0;
    // The controller's clips by index (m_ClipConstants.m_Count of them) and
    // their muscle constants, which give a blend tree's durations.
    AnimationClip* const* m_AnimationClips = nullptr;
    BlendTreeClipList m_ClipConstants;
    float m_Speed = 1.0f;
    const ValueArrayConstant* m_ValuesConstant = nullptr;
    const ValueArray* m_Values = nullptr;
    // Per motion set, how much its blend duration counts in the state's.
    const float* m_MotionSetWeights = nullptr;
    // The owning layer's request; null for none.
    GotoStateRequest* m_GotoState = nullptr;
    uint32_t m_FirstEval = 0;
    // Without one, no transition is ever tested.
    const StateMachineBehaviourContext* m_Behaviour = nullptr;
    int32_t m_LayerIndex = 0;
    memory::Allocator* m_Allocator = nullptr;
    // One flag per bool value of the controller, shared by its state
    // machines; the controller resets the flagged triggers afterwards.
    uint8_t* m_ConsumedTriggers = nullptr;
    // One mixer per motion set; a null entry is a motion set no layer plays.
    AnimationMixerPlayable* const* m_MotionSetMixers = nullptr;
    StateMachinePendingMessages* m_PendingMessages = nullptr;
};

void EvaluateStateMachine(const StateMachineConstant& constant, const StateMachineInput& input,
                          StateMachineOutput& output, StateMachineMemory& memory, StateMachineWorkspace& workspace);

// True when the input's behaviour sender reports the controller gone.
bool StateMachineEvaluationStopped(const StateMachineInput& input);
// The running transition; null for none and for goto transitions.
const TransitionConstant* GetCurrentTransitionConstant(const StateMachineConstant& constant,
                                                       const StateMachineMemory& memory);
bool EvaluateCondition(const ConditionConstant& condition, const ValueArrayConstant* constant,
                       const ValueArray* values);
// Whether the transition fires for a state whose normalized time went from
// previous to current; remaining is the time past its exit time.
bool EvaluateTransition(const TransitionConstant& transition, float previous, float current,
                        const ValueArrayConstant* constant, const ValueArray* values, float& remaining);
} // namespace Nuvra::Motivo

#pragma once
// StateMachineMemory: where one state machine of one animator stands (its
// current, next and exit states, the running transition and its timing),
// kept from frame to frame; and the lookups on a state machine constant
// that the evaluation and the animator use.
//
//   StateMachineMemory* memory = CreateStateMachineMemory(machine, allocator);
//   ...                                        // memory->m_CurrentStateIndex == machine.m_DefaultState
//   DestroyStateMachineMemory(memory, allocator);

#include "Runtime/Animation/Motivo/MotivoAllocator.h"
#include "Runtime/Animation/Motivo/StateMachineConstant.h"
#include "Runtime/Serialize/OffsetPtr.h"

#include <cstdint>

namespace Nuvra::Motivo
{
struct StateMachineMemory
{
    uint32_t m_MotionSetCount = 0;
    // Per motion set, 1 while its state playable has an input of weight or
    // an interrupted transition runs.
    OffsetPtr<float> m_MotionSetAutoWeightArray;
    uint32_t m_CurrentStateIndex = 0;
    uint32_t m_NextStateIndex = 0;
    uint32_t m_ExitStateIndex = 0;
    int32_t m_TransitionIndex = -1;
    int32_t m_TransitionSourceStateIndex = -1;
    uint32_t m_TransitionType = 1;
    float m_CurrentStatePreviousTime = 0.0f;
    float m_NextStatePreviousTime = 0.0f;
    float m_CurrentStateDuration = 0.0f;
    float m_NextStateDuration = 0.0f;
    float m_ExitStateDuration = 0.0f;
    float m_CurrentStateSpeedModifier = 0.0f;
    float m_NextStateSpeedModifier = 0.0f;
    float m_ExitStateSpeedModifier = 0.0f;
    float m_TransitionStartTime = 0.0f;
    float m_TransitionTime = 0.0f;
    float m_TransitionDuration = 0.0f;
    float m_TransitionOffset = 0.0f;
    bool m_InInterruptedTransition = false;
    bool m_InTransition = false;
    bool m_InDynamicTransition = false;
    bool m_ActiveGotoState = false;
    bool m_FixedTransition = false;
    uint8_t m_StateSwapPending = 0;
};

StateMachineMemory* CreateStateMachineMemory(const StateMachineConstant& constant, memory::Allocator& allocator);
void DestroyStateMachineMemory(StateMachineMemory* memory, memory::Allocator& allocator);

// The state's tree for the motion set; null when it has none there.
const BlendTreeConstant* GetBlendTreeConstant(const StateConstant& state, uint32_t motionSetIndex);
// The first state whose full path, path or name ID is id; -1 when none.
int32_t FindStateIndex(const StateMachineConstant& constant, uint32_t id);
} // namespace Nuvra::Motivo

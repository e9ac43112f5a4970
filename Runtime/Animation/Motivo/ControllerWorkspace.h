#pragma once
// ControllerWorkspace: the scratch of one animator's controller evaluation
// (each state machine's output and workspace, the timing weight of each
// motion set, the triggers the frame consumed, whether any state asks for
// foot IK). Made from the controller's constant with the animator's input
// and memory, and rebuilt only when the controller changes.
//
//   ControllerWorkspace* workspace = CreateControllerWorkspace(constant, allocator);
//   ...
//   DestroyControllerWorkspace(workspace, allocator);

#include "Runtime/Animation/Motivo/ControllerConstant.h"
#include "Runtime/Animation/Motivo/MotivoAllocator.h"
#include "Runtime/Animation/Motivo/StateMachineWorkspace.h"

#include <cstdint>

namespace Nuvra::Motivo
{
// Plain pointers: the record is never copied or stored.
struct ControllerWorkspace
{
    StateMachineOutput** m_StateMachineOutputs = nullptr;       // one per state machine
    StateMachineWorkspace** m_StateMachineWorkspaces = nullptr; // one per state machine
    uint8_t* m_ConsumedTriggers = nullptr;                      // one per bool or trigger value
    uint32_t m_StateMachineCount = 0;
    // As many as the largest motion-set count among the state machines.
    float* m_MotionSetTimingWeights = nullptr;
    uint8_t m_AnyIKOnFeet = 0;
};

ControllerWorkspace* CreateControllerWorkspace(const ControllerConstant& constant, memory::Allocator& allocator);
void DestroyControllerWorkspace(ControllerWorkspace* workspace, memory::Allocator& allocator);
} // namespace Nuvra::Motivo

#pragma once
// What one evaluation of one state machine writes besides its memory
// (StateMachineOutput: the foot-IK flag, the state codes of the frame and
// whether a transition interrupted another) and the buffers it evaluates
// the blend trees of its states in (StateMachineWorkspace: per motion set
// one blend-tree input, output and scratch). Both are made once per
// animator from the state machine's constant and rebuilt only when the
// controller changes.
//
//   StateMachineWorkspace* workspace = CreateStateMachineWorkspace(machine, nodeCount, allocator);
//   StateMachineOutput* output = CreateStateMachineOutput(machine, nodeCount, allocator);
//   ...
//   DestroyStateMachineWorkspace(workspace, allocator);
//   DestroyStateMachineOutput(output, allocator);

#include "Runtime/Animation/Motivo/BlendTreeBuffers.h"
#include "Runtime/Animation/Motivo/MotivoAllocator.h"
#include "Runtime/Animation/Motivo/StateMachineConstant.h"

#include <cstdint>

namespace Nuvra::Motivo
{
// The codes a state's clips receive: entered, left at the end of a
// transition, and not taking part.
enum StateCode : uint32_t
{
    kStateCodeEnter = 25,
    kStateCodeExit = 26,
    kStateCodeIdle = 128,
};

struct StateMachineOutput
{
    bool m_IKOnFeet = false;
    StateCode m_ExitCode = kStateCodeIdle;
    StateCode m_EnterCode = kStateCodeIdle;
    bool m_Interrupted = false;
};

struct StateMachineWorkspace
{
    uint32_t m_MotionSetCount = 0;
    // m_MotionSetCount entries each; null without motion sets.
    BlendTreeInput** m_BlendTreeInputs = nullptr;
    BlendTreeOutput** m_BlendTreeOutputs = nullptr;
    BlendTreeWorkspace** m_BlendTreeWorkspaces = nullptr;
};

// The largest node count among the trees of every state and motion set of
// the state machine; 0 when it has none.
uint32_t GetMaxBlendTreeNodeCount(const StateMachineConstant& constant);

StateMachineOutput* CreateStateMachineOutput(const StateMachineConstant& constant, uint32_t nodeCount,
                                             memory::Allocator& allocator);
void DestroyStateMachineOutput(StateMachineOutput* output, memory::Allocator& allocator);
// Per motion set, scratch for nodeCount nodes and an output of as many leaf
// slots (a tree never has more leaves than nodes).
StateMachineWorkspace* CreateStateMachineWorkspace(const StateMachineConstant& constant, uint32_t nodeCount,
                                                   memory::Allocator& allocator);
void DestroyStateMachineWorkspace(StateMachineWorkspace* workspace, memory::Allocator& allocator);
} // namespace Nuvra::Motivo

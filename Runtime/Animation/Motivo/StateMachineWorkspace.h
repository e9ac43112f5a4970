#pragma once
// What one evaluation of one state machine writes besides its memory
// (StateMachineOutput: the foot-IK flag, the state codes of the frame and
// whether a transition interrupted another) and the buffers it evaluates
// the blend trees of its states in (StateMachineWorkspace: per motion set
// one blend-tree input, output and scratch, and per state and motion set
// its tree's evaluation plan). Both are made once per
// animator from the state machine's constant and rebuilt only when the
// controller changes.
//
//   StateMachineWorkspace* workspace = CreateStateMachineWorkspace(machine, nodeCount, allocator);
//   StateMachineOutput* output = CreateStateMachineOutput(machine, nodeCount, allocator);
//   ...
//   DestroyStateMachineWorkspace(workspace, allocator);
//   DestroyStateMachineOutput(output, allocator);

#include "Runtime/Animation/Motivo/BlendTreeBuffers.h"
#include "Runtime/Animation/Motivo/BlendTreeEvaluation.h"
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
    // Per state and motion set (state * m_MotionSetCount + set) its tree's
    // plan, made with the workspace; null where a state has no tree there.
    uint32_t m_StateCount = 0;
    BlendTreePlan** m_BlendTreePlans = nullptr;

    const BlendTreePlan* Plan(uint32_t state, uint32_t set) const
    {
        if (state >= m_StateCount || set >= m_MotionSetCount)
            return nullptr;
        return m_BlendTreePlans[state * m_MotionSetCount + set];
    }
};

// The largest node count among the trees of every state and motion set of
// the state machine; 0 when it has none.
uint32_t GetMaxBlendTreeNodeCount(const StateMachineConstant& constant);

StateMachineOutput* CreateStateMachineOutput(const StateMachineConstant& constant, uint32_t nodeCount,
                                             memory::Allocator& allocator);
void DestroyStateMachineOutput(StateMachineOutput* output, memory::Allocator& allocator);
// Per motion set, scratch for nodeCount nodes and an output of as many leaf
// slots (a tree never has more leaves than nodes); per state and set the
// plan of its tree for the controller's parameters (values).
StateMachineWorkspace* CreateStateMachineWorkspace(const StateMachineConstant& constant, uint32_t nodeCount,
                                                   memory::Allocator& allocator,
                                                   const ValueArrayConstant* values = nullptr);
void DestroyStateMachineWorkspace(StateMachineWorkspace* workspace, memory::Allocator& allocator);
} // namespace Nuvra::Motivo

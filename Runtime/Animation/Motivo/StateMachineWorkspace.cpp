/*
 * Builds and tears down the buffers a state machine's evaluation works in. The blend-tree input,
 * output and scratch exist once per motion set and are shared by the states, so the caller passes
 * a node count large enough for the biggest tree, which GetMaxBlendTreeNodeCount finds. Plans
 * depend on the tree itself and are therefore made per state and motion set, in one flat table
 * that Plan reads back.
 */
#include "Runtime/Animation/Motivo/StateMachineWorkspace.h"

#include "Runtime/Animation/Motivo/StateMachineMemory.h"

#include <algorithm>
#include <cstring>

namespace Nuvra::Motivo
{
// Takes the maximum, not the sum, because one set of buffers serves tree after tree: trees of 3, 7
// and 5 nodes give 7.
uint32_t GetMaxBlendTreeNodeCount(const StateMachineConstant& constant)
{
    uint32_t largest = 0;
    for (uint32_t s = 0; s < constant.m_StateConstantArray.size(); ++s)
    {
        const StateConstant* state = constant.m_StateConstantArray[s].Get();
        if (state == nullptr)
            continue;
        for (uint32_t set = 0; set < constant.m_MotionSetCount; ++set)
        {
            const BlendTreeConstant* tree = GetBlendTreeConstant(*state, set);
            if (tree != nullptr)
                largest = std::max(largest, tree->m_NodeArray.m_Count);
        }
    }
    return largest;
}

// The record holds only flags and codes, so neither the constant nor the node count affects its
// size.
StateMachineOutput* CreateStateMachineOutput(const StateMachineConstant&, uint32_t, memory::Allocator& allocator)
{
    return NewBlobRecord<StateMachineOutput>(allocator);
}

void DestroyStateMachineOutput(StateMachineOutput* output, memory::Allocator& allocator)
{
    allocator.Deallocate(output);
}

StateMachineWorkspace* CreateStateMachineWorkspace(const StateMachineConstant& constant, uint32_t nodeCount,
                                                   memory::Allocator& allocator, const ValueArrayConstant* values)
{
    StateMachineWorkspace* workspace = NewBlobRecord<StateMachineWorkspace>(allocator);
    const uint32_t sets = constant.m_MotionSetCount;
    workspace->m_MotionSetCount = sets;
    workspace->m_BlendTreeInputs = memory::NewZeroedArray<BlendTreeInput*>(sets, allocator);
    workspace->m_BlendTreeOutputs = memory::NewZeroedArray<BlendTreeOutput*>(sets, allocator);
    workspace->m_BlendTreeWorkspaces = memory::NewZeroedArray<BlendTreeWorkspace*>(sets, allocator);
    for (uint32_t set = 0; set < sets; ++set)
    {
        workspace->m_BlendTreeInputs[set] = CreateBlendTreeInput(allocator);
        workspace->m_BlendTreeOutputs[set] = CreateBlendTreeOutput(nodeCount, allocator);
        workspace->m_BlendTreeWorkspaces[set] = CreateBlendTreeWorkspace(nodeCount, allocator);
    }
    const uint32_t states = constant.m_StateConstantArray.m_Count;
    workspace->m_StateCount = states;
    // Zeroing matters here: pairs skipped below, for a null state or a missing tree, keep a null
    // plan.
    workspace->m_BlendTreePlans = memory::NewZeroedArray<BlendTreePlan*>(uint64_t(states) * sets, allocator);
    for (uint32_t s = 0; s < states; ++s)
    {
        const StateConstant* state = constant.m_StateConstantArray[s].Get();
        for (uint32_t set = 0; state != nullptr && set < sets; ++set)
        {
            // The states' rows lie one after another: with 2 motion sets, state 3 and set 1 use
            // slot 3 * 2 + 1 = 7. Plan uses the same formula, so the two must change together.
            if (const BlendTreeConstant* tree = GetBlendTreeConstant(*state, set))
                workspace->m_BlendTreePlans[s * sets + set] = CreateBlendTreePlan(*tree, values, allocator);
        }
    }
    return workspace;
}

void DestroyStateMachineWorkspace(StateMachineWorkspace* workspace, memory::Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    // Walks the table by the counts stored at creation, so the constant isn't needed here. Empty
    // slots are passed on too, so DestroyBlendTreePlan has to accept null.
    for (uint32_t i = 0; i < workspace->m_StateCount * workspace->m_MotionSetCount; ++i)
        DestroyBlendTreePlan(workspace->m_BlendTreePlans[i], allocator);
    allocator.Deallocate(workspace->m_BlendTreePlans);
    for (uint32_t set = 0; set < workspace->m_MotionSetCount; ++set)
    {
        DestroyBlendTreeInput(workspace->m_BlendTreeInputs[set], allocator);
        DestroyBlendTreeOutput(workspace->m_BlendTreeOutputs[set], allocator);
        DestroyBlendTreeWorkspace(workspace->m_BlendTreeWorkspaces[set], allocator);
    }
    allocator.Deallocate(workspace->m_BlendTreeWorkspaces);
    allocator.Deallocate(workspace->m_BlendTreeOutputs);
    allocator.Deallocate(workspace->m_BlendTreeInputs);
    // The record goes last, since the steps above read their counts and pointers from it.
    allocator.Deallocate(workspace);
}
} // namespace Nuvra::Motivo

/*
 * Allocates and releases the buffers for evaluating a controller, all sized from its constant.
 * Each state machine gets a workspace and an output of its own, while the timing weights and the
 * consumed trigger flags are single arrays for the whole controller. The constant's state machine
 * pointers are followed untested, so it has to be validated first.
 */
#include "Runtime/Animation/Motivo/ControllerWorkspace.h"

#include <algorithm>
#include <cstring>

namespace Nuvra::Motivo
{
namespace
{
// Triggers are counted with bools, as in the validation, so the value index of a validated bool or
// trigger is always below this count.
uint32_t CountBoolValues(const ControllerConstant& constant)
{
    if (constant.m_Values.IsNull())
        return 0;
    uint32_t count = 0;
    for (const ValueConstant& value : constant.m_Values->m_ValueArray)
        count += (value.m_Type == kBoolValueType || value.m_Type == kTriggerValueType) ? 1 : 0;
    return count;
}
} // namespace

ControllerWorkspace* CreateControllerWorkspace(const ControllerConstant& constant, memory::Allocator& allocator)
{
    ControllerWorkspace* workspace = NewBlobRecord<ControllerWorkspace>(allocator);
    const uint32_t machines = constant.m_StateMachineArray.m_Count;
    // Kept for the release, which is not given the constant.
    workspace->m_StateMachineCount = machines;
    workspace->m_StateMachineOutputs = memory::NewZeroedArray<StateMachineOutput*>(machines, allocator);
    workspace->m_StateMachineWorkspaces = memory::NewZeroedArray<StateMachineWorkspace*>(machines, allocator);

    // One array serves all machines, so it takes the largest count and not the sum: machines with
    // 1, 3 and 2 motion sets give three weights.
    uint32_t motionSets = 0;
    for (uint32_t i = 0; i < machines; ++i)
        motionSets = std::max(motionSets, constant.m_StateMachineArray[i]->m_MotionSetCount);
    workspace->m_MotionSetTimingWeights = memory::NewZeroedArray<float>(motionSets, allocator);

    for (uint32_t i = 0; i < machines; ++i)
    {
        const StateMachineConstant& machine = *constant.m_StateMachineArray[i];
        // The workspace and the output are made with the same node count, so both fit the
        // machine's largest blend tree.
        const uint32_t nodeCount = GetMaxBlendTreeNodeCount(machine);
        workspace->m_StateMachineWorkspaces[i] =
            CreateStateMachineWorkspace(machine, nodeCount, allocator, constant.m_Values.Get());
        workspace->m_StateMachineOutputs[i] = CreateStateMachineOutput(machine, nodeCount, allocator);
    }
    workspace->m_ConsumedTriggers = memory::NewZeroedArray<uint8_t>(CountBoolValues(constant), allocator);
    return workspace;
}

void DestroyControllerWorkspace(ControllerWorkspace* workspace, memory::Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    for (uint32_t i = 0; i < workspace->m_StateMachineCount; ++i)
    {
        // The blend-tree buffers hang off each workspace, so it goes through
        // its own release rather than a bare free.
        DestroyStateMachineWorkspace(workspace->m_StateMachineWorkspaces[i], allocator);
        DestroyStateMachineOutput(workspace->m_StateMachineOutputs[i], allocator);
    }
    // The allocator accepts null: the optional arrays go back untested.
    allocator.Deallocate(workspace->m_MotionSetTimingWeights);
    allocator.Deallocate(workspace->m_ConsumedTriggers);
    // The pointer arrays may go only after the loop above has read them, and the record last, as
    // it holds their addresses.
    allocator.Deallocate(workspace->m_StateMachineOutputs);
    allocator.Deallocate(workspace->m_StateMachineWorkspaces);
    allocator.Deallocate(workspace);
}
} // namespace Nuvra::Motivo

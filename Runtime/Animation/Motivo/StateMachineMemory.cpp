/*
 * Creates and frees the record that carries a state machine from frame to frame, and resolves two
 * kinds of reference into its constant: a state's motion set to a blend tree, and a hashed ID to a
 * state index. Both lookups report a miss by value, null or -1, which callers must test before
 * use.
 */
#include "Runtime/Animation/Motivo/StateMachineMemory.h"

#include <cstring>

namespace Nuvra::Motivo
{
StateMachineMemory* CreateStateMachineMemory(const StateMachineConstant& constant, memory::Allocator& allocator)
{
    StateMachineMemory* memory = NewBlobRecord<StateMachineMemory>(allocator);
    memory->m_CurrentStateIndex = constant.m_DefaultState;
    memory->m_MotionSetCount = constant.m_MotionSetCount;
    memory->m_MotionSetAutoWeightArray.Set(memory::NewZeroedArray<float>(constant.m_MotionSetCount, allocator));
    return memory;
}

void DestroyStateMachineMemory(StateMachineMemory* memory, memory::Allocator& allocator)
{
    if (memory == nullptr)
        return;
    // The weights are a separate allocation reached through the record, so they are released while
    // it still exists.
    allocator.Deallocate(memory->m_MotionSetAutoWeightArray.Get());
    allocator.Deallocate(memory);
}

const BlendTreeConstant* GetBlendTreeConstant(const StateConstant& state, uint32_t motionSetIndex)
{
    if (motionSetIndex >= state.m_BlendTreeConstantIndexArray.size())
        return nullptr;
    const int32_t tree = state.m_BlendTreeConstantIndexArray[motionSetIndex];
    // A negative entry marks a motion set without a tree.
    if (tree < 0 || uint32_t(tree) >= state.m_BlendTreeConstantArray.size())
        return nullptr;
    return state.m_BlendTreeConstantArray[uint32_t(tree)].Get();
}

int32_t FindStateIndex(const StateMachineConstant& constant, uint32_t id)
{
    for (uint32_t i = 0; i < constant.m_StateConstantArray.size(); ++i)
    {
        const StateConstant* state = constant.m_StateConstantArray[i].Get();
        // Array order outranks the kind of ID: state 0 matching by name wins over state 2 matching
        // by full path.
        if (state != nullptr && (state->m_FullPathID == id || state->m_PathID == id || state->m_NameID == id))
            return int32_t(i);
    }
    return -1;
}
} // namespace Nuvra::Motivo

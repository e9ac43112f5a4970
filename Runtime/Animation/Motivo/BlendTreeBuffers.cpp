/*
 * Allocates and frees the input, output and scratch records of a blend-tree evaluation. Each
 * create call pairs with its destroy call on the same allocator. Capacities are fixed at creation
 * and stored in the records, where the evaluation checks them before writing.
 */
#include "Runtime/Animation/Motivo/BlendTreeBuffers.h"

#include <cstring>
#include <new>

namespace Nuvra::Motivo
{
BlendTreeInput* CreateBlendTreeInput(memory::Allocator& allocator)
{
    return NewBlobRecord<BlendTreeInput>(allocator);
}

void DestroyBlendTreeInput(BlendTreeInput* input, memory::Allocator& allocator)
{
    // Only the record is freed; the values it points to belong to others.
    allocator.Deallocate(input);
}

BlendTreeOutput* CreateBlendTreeOutput(uint32_t leafCapacity, memory::Allocator& allocator)
{
    BlendTreeOutput* output = NewBlobRecord<BlendTreeOutput>(allocator);
    output->m_Leaves = memory::NewZeroedArray<BlendTreeLeafOutput>(leafCapacity, allocator);
    // Zeroed memory alone would leave a time factor of 0; constructing each slot gives it the
    // default of 1.
    for (uint32_t i = 0; i < leafCapacity; ++i)
        new (output->m_Leaves + i) BlendTreeLeafOutput();
    output->m_Capacity = leafCapacity;
    return output;
}

void DestroyBlendTreeOutput(BlendTreeOutput* output, memory::Allocator& allocator)
{
    if (output == nullptr)
        return;
    allocator.Deallocate(output->m_Leaves);
    allocator.Deallocate(output);
}

BlendTreeWorkspace* CreateBlendTreeWorkspace(uint32_t nodeCount, memory::Allocator& allocator)
{
    BlendTreeWorkspace* workspace = NewBlobRecord<BlendTreeWorkspace>(allocator);
    // An evaluation compares this with the tree's node count and each node's child count, and
    // evaluates nothing if either is larger.
    workspace->m_NodeCount = nodeCount;
    workspace->m_NodeWeights = memory::NewZeroedArray<float>(nodeCount, allocator);
    workspace->m_ChildWeights = memory::NewZeroedArray<float>(nodeCount, allocator);
    workspace->m_ChildScratch = memory::NewZeroedArray<int32_t>(nodeCount, allocator);
    workspace->m_PairScratch = memory::NewZeroedArray<Vector2f>(nodeCount, allocator);
    return workspace;
}

void DestroyBlendTreeWorkspace(BlendTreeWorkspace* workspace, memory::Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    // The arrays go before the record that holds their pointers.
    allocator.Deallocate(workspace->m_PairScratch);
    allocator.Deallocate(workspace->m_ChildScratch);
    allocator.Deallocate(workspace->m_ChildWeights);
    allocator.Deallocate(workspace->m_NodeWeights);
    allocator.Deallocate(workspace);
}
} // namespace Nuvra::Motivo

#include "Runtime/Animation/Motivo/BlendTreeBuffers.h"

#include <cstring>
#include <new>

namespace Nuvra::Motivo
{
namespace
{
// Zero-filled storage for count elements; null for none.
template <class T> T* ZeroedElements(uint32_t count, memory::Allocator& allocator)
{
    if (count == 0)
        return nullptr;
    const uint64_t size = uint64_t(count) * sizeof(T);
    void* memory = allocator.Allocate(size, alignof(T));
    std::memset(memory, 0, size);
    return static_cast<T*>(memory);
}
} // namespace

BlendTreeInput* CreateBlendTreeInput(memory::Allocator& allocator)
{
    return NewBlobRecord<BlendTreeInput>(allocator);
}

void DestroyBlendTreeInput(BlendTreeInput* input, memory::Allocator& allocator)
{
    allocator.Deallocate(input);
}

BlendTreeOutput* CreateBlendTreeOutput(uint32_t leafCapacity, memory::Allocator& allocator)
{
    BlendTreeOutput* output = NewBlobRecord<BlendTreeOutput>(allocator);
    output->m_Leaves = ZeroedElements<BlendTreeLeafOutput>(leafCapacity, allocator);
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
    workspace->m_NodeCount = nodeCount;
    workspace->m_NodeWeights = ZeroedElements<float>(nodeCount, allocator);
    workspace->m_ChildWeights = ZeroedElements<float>(nodeCount, allocator);
    workspace->m_ChildScratch = ZeroedElements<int32_t>(nodeCount, allocator);
    workspace->m_PairScratch = ZeroedElements<Vector2f>(nodeCount, allocator);
    return workspace;
}

void DestroyBlendTreeWorkspace(BlendTreeWorkspace* workspace, memory::Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    allocator.Deallocate(workspace->m_PairScratch);
    allocator.Deallocate(workspace->m_ChildScratch);
    allocator.Deallocate(workspace->m_ChildWeights);
    allocator.Deallocate(workspace->m_NodeWeights);
    allocator.Deallocate(workspace);
}
} // namespace Nuvra::Motivo

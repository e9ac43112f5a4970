/*
 * Frees a blend tree piece by piece, from the innermost arrays outwards, so that no pointer is
 * read from memory already released. Each node must appear only once in the node array, or it
 * would be freed twice.
 */
#include "Runtime/Animation/Motivo/BlendTreeConstant.h"

namespace Nuvra::Motivo
{
void DestroyBlendTreeConstant(BlendTreeConstant* tree, memory::Allocator& allocator)
{
    if (tree == nullptr)
        return;
    for (const OffsetPtr<BlendTreeNodeConstant>& link : tree->m_NodeArray)
    {
        BlendTreeNodeConstant* node = link.Get();
        // Empty links are allowed, and the evaluation skips them too.
        if (node == nullptr)
            continue;
        allocator.Deallocate(node->m_ChildIndices.data());
        // All three data records are checked whatever the blend type, since a node may hold
        // records its type does not use.
        if (Blend1dDataConstant* data = node->m_Blend1dData.Get())
            allocator.Deallocate(data->m_ChildThresholdArray.data());
        if (BlendDirectDataConstant* data = node->m_BlendDirectData.Get())
            allocator.Deallocate(data->m_ChildBlendEventIDArray.data());
        if (Blend2dDataConstant* data = node->m_Blend2dData.Get())
        {
            allocator.Deallocate(data->m_ChildPositionArray.data());
            allocator.Deallocate(data->m_ChildMagnitudeArray.data());
            allocator.Deallocate(data->m_ChildPairVectorArray.data());
            allocator.Deallocate(data->m_ChildPairAvgMagInvArray.data());
            // Each list owns its own array, so these go before the array of lists.
            for (const MotionNeighborList& list : data->m_ChildNeighborListArray)
                allocator.Deallocate(list.m_NeighborArray.data());
            allocator.Deallocate(data->m_ChildNeighborListArray.data());
        }
        // The data records belong to the node: left behind they would leak
        // with every per-instance tree released.
        allocator.Deallocate(node->m_Blend1dData.Get());
        allocator.Deallocate(node->m_Blend2dData.Get());
        allocator.Deallocate(node->m_BlendDirectData.Get());
        allocator.Deallocate(node);
    }
    allocator.Deallocate(tree->m_NodeArray.data());
    allocator.Deallocate(tree);
}
} // namespace Nuvra::Motivo

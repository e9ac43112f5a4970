/*
 * Replaces the clip IDs in a state's blend tree nodes with clip indexes, in place. A node whose ID
 * appears in no leaf info keeps it.
 */
#include "Runtime/Animation/Motivo/StateMachineConstant.h"

namespace Nuvra::Motivo
{
void ConvertStateClipIDs(StateConstant& state, const BlobArray<LeafInfoConstant>& leafInfos)
{
    for (const OffsetPtr<BlendTreeConstant>& tree : state.m_BlendTreeConstantArray)
    {
        if (tree.IsNull())
            continue;
        for (const OffsetPtr<BlendTreeNodeConstant>& link : tree->m_NodeArray)
        {
            BlendTreeNodeConstant* node = link.Get();
            if (node == nullptr)
                continue;
            // Matches are made against the ID as stored, never against an
            // index set earlier in this pass.
            const uint32_t storedID = node->m_ClipID;
            for (const LeafInfoConstant& info : leafInfos)
            {
                for (uint32_t position = 0; position < info.m_IDArray.size(); ++position)
                {
                    // With m_IndexOffset 10, a match at position 2 gives 12. The search goes on
                    // after a match, so later ones overwrite it.
                    if (info.m_IDArray[position] == storedID)
                        node->m_ClipID = info.m_IndexOffset + position;
                }
            }
        }
    }
}
} // namespace Nuvra::Motivo

/*
 * Collects a node and its ancestors bottom-up into a fixed array, switching to a heap-backed one
 * when that is full.
 */
#include "Runtime/Animation/Motivo/SkeletonChain.h"

namespace Nuvra::Motivo
{
SkeletonChain::SkeletonChain(const Skeleton& skeleton, int32_t node, int32_t stop, bool includeStop)
{
    if (node < 0 || static_cast<uint32_t>(node) >= skeleton.m_NodeCount)
        return;
    int32_t current = node;
    while (current != -1)
    {
        if (current == stop && !includeStop)
            break;
        if (m_Count < kOnStack)
        {
            m_Local[m_Count] = current;
        }
        else
        {
            // At the 65th node the 64 stored ones move over first, because Nodes() then reads
            // m_Overflow alone.
            if (m_Count == kOnStack)
                m_Overflow.assign(m_Local, m_Local + kOnStack);
            m_Overflow.push_back(current);
        }
        ++m_Count;
        if (current == stop)
            break;
        current = SkeletonParent(skeleton, current);
    }
}
} // namespace Nuvra::Motivo

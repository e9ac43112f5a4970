#pragma once
// The nodes on a skeleton's parent chain, listed from a node upwards and
// handed out from the top down: the order in which chain operations fill a
// pose (a parent before its children). Short chains stay on the stack;
// longer ones (only stored data makes them) take temporary memory.

#include "Runtime/Animation/Motivo/Skeleton.h"
#include "Runtime/Core/Containers/dynamic_array.h"

#include <cstdint>

namespace Nuvra::Motivo
{
class SkeletonChain
{
public:
    // From node up to, but excluding, stop (or up to and including a root).
    // A node of -1, outside the skeleton or equal to stop gives no nodes.
    SkeletonChain(const Skeleton& skeleton, int32_t node, int32_t stop, bool includeStop);

    uint32_t size() const { return m_Count; }
    // Node i from the top (0: the topmost).
    int32_t TopDown(uint32_t i) const { return Nodes()[m_Count - 1 - i]; }

private:
    static constexpr uint32_t kOnStack = 64;

    const int32_t* Nodes() const { return m_Count <= kOnStack ? m_Local : m_Overflow.data(); }

    int32_t m_Local[kOnStack];
    dynamic_array<int32_t> m_Overflow{kMemTempAlloc};
    uint32_t m_Count = 0;
};
} // namespace Nuvra::Motivo

#pragma once
// The weighted walk over a playable tree. From the root (weight 1), a node
// reached with a positive product weight gets the visitor's callback before
// any of its inputs (pre-order); its inputs follow in index order, each with
// the product of its port weight and the node's weight. A zero-weight input
// is still entered when it is playing and the visitor asks for playing
// inputs at any weight (the preparation walk), so a paused-by-weight branch
// keeps its time; it then gets no callback. An input reached through
// several paths is visited once per path. The walk also tells whether every
// node is thread-safe and hashes every visited node's topology version, so
// a changed hash means the reachable topology was touched.
//
//   PlayableWalkResult result = WalkPlayables(root, /*playingAtAnyWeight*/ true,
//       [&](Playable& node, Playable* parent, float weight) { node.PrepareFrame(info); });

#include "Runtime/Animation/Director/Playable.h"

#include <bit>
#include <cstdint>

namespace Nuvra
{
struct PlayableWalkResult
{
    uint64_t m_TopologyHash = 0;
    bool m_AllThreadSafe = true;
};

namespace PlayableTraversalDetail
{
constexpr uint64_t kVersionMultiplier = 0x106689d45497fdb5ull;

// A port weight whose bits, read as a signed integer, are at least 1:
// positive numbers (and positive NaNs), never zero or negative ones.
inline bool HasPositiveWeightBits(float weight)
{
    return std::bit_cast<int32_t>(weight) >= 1;
}

template <class Callback>
void Visit(Playable* node, Playable* parent, float weight, bool playingAtAnyWeight, Callback& callback,
           PlayableWalkResult& result)
{
    if (node == nullptr)
        return;
    if (result.m_AllThreadSafe && !node->IsThreadSafe())
        result.m_AllThreadSafe = false;
    if (weight > 0.0f)
        callback(*node, parent, weight);
    const PlayableConnections& connections = node->GetConnections();
    for (const PlayablePort& port : connections.m_Inputs)
    {
        Playable* input = RealPlayable(port.m_Playable);
        if (input == nullptr)
            continue;
        if ((playingAtAnyWeight && input->GetPlayState() == kPlayStatePlaying) || HasPositiveWeightBits(port.m_Weight))
            Visit(input, node, port.m_Weight * weight, playingAtAnyWeight, callback, result);
    }
    result.m_TopologyHash ^= std::rotl(node->GetVersion() * kVersionMultiplier, 1);
}
} // namespace PlayableTraversalDetail

template <class Callback>
PlayableWalkResult WalkPlayables(Playable* root, bool playingAtAnyWeight, Callback&& callback)
{
    PlayableWalkResult result;
    PlayableTraversalDetail::Visit(RealPlayable(root), nullptr, 1.0f, playingAtAnyWeight, callback, result);
    return result;
}
} // namespace Nuvra

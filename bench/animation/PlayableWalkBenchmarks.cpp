// The playable walks over a 1,000-node tree of engine nodes (fan-out 4):
// the preparation walk (playing inputs at any weight) and the plain
// player's processing walk, each against a hand-written recursive walk
// that calls the same virtual functions on the same ports.

#include "Runtime/Animation/Director/PlayableTraversal.h"
#include "bench/Support/RatioReporter.h"

#include <memory>
#include <vector>

namespace Nuvra
{
namespace
{
constexpr int kNodeCount = 1000;
constexpr int kFanOut = 4;

// A node whose frame work is one counter step, so the walk's own cost shows.
class CountingPlayable : public Playable
{
public:
    void PrepareFrame(const PlayableFrameInfo&) override { ++m_Prepared; }
    void ProcessFrame(const PlayableFrameInfo&, DirectorPlayer*, int32_t) override { ++m_Processed; }
    uint64_t m_Prepared = 0;
    uint64_t m_Processed = 0;
};

struct Tree
{
    std::vector<std::unique_ptr<CountingPlayable>> m_Nodes;
    PlayableFrameInfo m_Info;

    Tree()
    {
        for (int i = 0; i < kNodeCount; ++i)
        {
            m_Nodes.push_back(std::make_unique<CountingPlayable>());
            if (i > 0)
                Playable::Connect(m_Nodes[i].get(), m_Nodes[(i - 1) / kFanOut].get(), -1, -1);
        }
    }
    Playable* Root() { return m_Nodes[0].get(); }
};

Tree& GetTree()
{
    static Tree tree;
    return tree;
}

// The reference walks: the same ports, the same weight products and the same
// virtual calls, without the topology hash.
void PrepareByHand(Playable* node, float weight, const PlayableFrameInfo& info, bool& threadSafe)
{
    if (threadSafe && !node->IsThreadSafe())
        threadSafe = false;
    if (weight > 0.0f)
        node->PrepareFrame(info);
    for (const PlayablePort& port : node->GetConnections().m_Inputs)
    {
        Playable* input = RealPlayable(port.m_Playable);
        if (input != nullptr && (input->GetPlayState() == kPlayStatePlaying || port.m_Weight > 0.0f))
            PrepareByHand(input, port.m_Weight * weight, info, threadSafe);
    }
}

void ProcessByHand(Playable* node, float weight, const PlayableFrameInfo& info)
{
    if (weight > 0.0f)
        node->ProcessFrame(info, nullptr, 0);
    for (const PlayablePort& port : node->GetConnections().m_Inputs)
    {
        Playable* input = RealPlayable(port.m_Playable);
        if (input != nullptr && port.m_Weight > 0.0f)
            ProcessByHand(input, port.m_Weight * weight, info);
    }
}

void PrepareWalk_Director(benchmark::State& state)
{
    Tree& tree = GetTree();
    for (auto _ : state)
    {
        const PlayableWalkResult result = WalkPlayables(
            tree.Root(), true, [&tree](Playable& node, Playable*, float) { node.PrepareFrame(tree.m_Info); });
        benchmark::DoNotOptimize(result.m_TopologyHash);
    }
    state.SetItemsProcessed(state.iterations() * kNodeCount);
}

void PrepareWalk_Recursive(benchmark::State& state)
{
    Tree& tree = GetTree();
    for (auto _ : state)
    {
        bool threadSafe = true;
        PrepareByHand(tree.Root(), 1.0f, tree.m_Info, threadSafe);
        benchmark::DoNotOptimize(threadSafe);
    }
    state.SetItemsProcessed(state.iterations() * kNodeCount);
}

void ProcessWalk_Director(benchmark::State& state)
{
    Tree& tree = GetTree();
    for (auto _ : state)
    {
        const PlayableWalkResult result = WalkPlayables(tree.Root(), false, [&tree](Playable& node, Playable*, float) {
            node.ProcessFrame(tree.m_Info, nullptr, 0);
        });
        benchmark::DoNotOptimize(result.m_TopologyHash);
    }
    state.SetItemsProcessed(state.iterations() * kNodeCount);
}

void ProcessWalk_Recursive(benchmark::State& state)
{
    Tree& tree = GetTree();
    for (auto _ : state)
    {
        ProcessByHand(tree.Root(), 1.0f, tree.m_Info);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kNodeCount);
}

BENCHMARK(PrepareWalk_Director)->Name("PlayablePrepareWalk1000/director");
BENCHMARK(PrepareWalk_Recursive)->Name("PlayablePrepareWalk1000/recursive");
BENCHMARK(ProcessWalk_Director)->Name("PlayableProcessWalk1000/director");
BENCHMARK(ProcessWalk_Recursive)->Name("PlayableProcessWalk1000/recursive");
} // namespace
} // namespace Nuvra

#pragma once
// Blend tree evaluation: turns a state's tree and the controller's current
// parameter values into a short list of weighted leaf clips and the tree's
// blended duration. Inner nodes hand their weight on to their children by
// one of five blend types; leaves with a positive weight are written to the
// output in node order.
//
//   input.m_ValuesConstant = controller.m_Values.Get();
//   input.m_Values = memory.m_Values.Get();
//   EvaluateBlendTree(tree, input, *output, *scratch, clips);
//   for (uint32_t i = 0; i < output->m_Capacity && output->m_Leaves[i].m_ClipIndex != kBlendTreeNone; ++i)
//       ...                                   // leaf i: weight, clip, leaf number
//
// Nothing is allocated: the output and scratch are sized once for the
// largest tree their owner evaluates. A malformed node (a parameter that
// does not exist, an unknown blend type, arrays shorter than its children,
// a degenerate pair of 2D neighbours) gives its children weight 0 or drops
// the pair, never a stale or NaN weight.

#include "Runtime/Animation/Motivo/BlendTreeBuffers.h"
#include "Runtime/Animation/Motivo/BlendTreeConstant.h"

#include <cstdint>

namespace Nuvra::Motivo
{
struct ClipMuscleConstant;

// The controller's clips by index, as their muscle constants; a null entry
// (a missing clip or one without a constant) has length 0.
struct BlendTreeClipList
{
    const ClipMuscleConstant* const* m_Clips = nullptr;
    uint32_t m_Count = 0;

    float GetLength(uint32_t index) const;
};

void EvaluateBlendTree(const BlendTreeConstant& tree, const BlendTreeInput& input, BlendTreeOutput& output,
                       BlendTreeWorkspace& workspace, const BlendTreeClipList& clips);

// A tree prepared for evaluation once, when it is bound to the parameters
// of its controller: the parameters' value slots, each inner node's blend
// kind and the nodes its children weight, the leaves' records, and a
// freeform directional node's child lengths and bounding pairs. It gives
// the results EvaluateBlendTree gives for the tree it was made from, which
// it reads and must outlive it; an input described by another constant is
// read by identifier. A node no node before it weights counts 0 rather
// than what an earlier evaluation left in the scratch.
struct BlendTreePlan;
BlendTreePlan* CreateBlendTreePlan(const BlendTreeConstant& tree, const ValueArrayConstant* values,
                                   memory::Allocator& allocator);
void DestroyBlendTreePlan(BlendTreePlan* plan, memory::Allocator& allocator);
void EvaluateBlendTreePlan(const BlendTreePlan& plan, const BlendTreeInput& input, BlendTreeOutput& output,
                           BlendTreeWorkspace& workspace, const BlendTreeClipList& clips);

// The weights of an inner node's children for the blend types 0 to 3 at
// the parameter point (x, y); every child gets 0 for any other type or a
// node whose arrays do not cover its children.
void ComputeBlendTreeChildWeights(const BlendTreeNodeConstant& node, BlendTreeWorkspace& workspace, float* weights,
                                  float x, float y);
} // namespace Nuvra::Motivo

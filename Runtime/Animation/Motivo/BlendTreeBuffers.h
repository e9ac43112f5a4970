#pragma once
// The three per-instance records one blend-tree evaluation works on: its
// input (the parameter description and values it reads), its output (the
// weighted leaves it found and the blended duration) and its scratch arrays.
// A state machine keeps one set per motion set, sized once for the largest
// tree of its states, so an evaluation never allocates.
//
//   BlendTreeOutput* output = CreateBlendTreeOutput(leafCapacity, allocator);
//   BlendTreeWorkspace* scratch = CreateBlendTreeWorkspace(nodeCount, allocator);
//   ...
//   DestroyBlendTreeWorkspace(scratch, allocator);
//   DestroyBlendTreeOutput(output, allocator);

#include "Runtime/Animation/Motivo/MotivoAllocator.h"
#include "Runtime/Core/Math/Vector2.h"

#include <cstdint>

namespace Nuvra::Motivo
{
struct ValueArray;
struct ValueArrayConstant;

// Filled by the owner before each evaluation; neither is owned.
struct BlendTreeInput
{
    const ValueArrayConstant* m_ValuesConstant = nullptr;
    const ValueArray* m_Values = nullptr;
};

// One weighted leaf; a clip index with every bit set marks an empty slot.
struct BlendTreeLeafOutput
{
    float m_Weight = 0.0f;
    uint32_t m_ClipIndex = 0;
    float m_TimeFactor = 1.0f;
    bool m_Mirror = false;
    float m_CycleOffset = 0.0f;
    uint32_t m_LeafIndex = 0;
};

struct BlendTreeOutput
{
    BlendTreeLeafOutput* m_Leaves = nullptr; // m_Capacity slots
    uint32_t m_Capacity = 0;
    float m_Duration = 0.0f;
    // Every slot from this one on is already marked empty, so an evaluation
    // marks only the slots the one before it filled; past the capacity (the
    // default) means none is known to be.
    uint32_t m_EmptyFrom = 0xFFFFFFFFu;
};

// Four arrays of m_NodeCount entries each.
struct BlendTreeWorkspace
{
    uint32_t m_NodeCount = 0;
    float* m_NodeWeights = nullptr;
    float* m_ChildWeights = nullptr;
    int32_t* m_ChildScratch = nullptr;
    Vector2f* m_PairScratch = nullptr;
};

BlendTreeInput* CreateBlendTreeInput(memory::Allocator& allocator);
void DestroyBlendTreeInput(BlendTreeInput* input, memory::Allocator& allocator);
// Every slot starts as weight 0, clip 0, time factor 1, not mirrored, no
// cycle offset.
BlendTreeOutput* CreateBlendTreeOutput(uint32_t leafCapacity, memory::Allocator& allocator);
void DestroyBlendTreeOutput(BlendTreeOutput* output, memory::Allocator& allocator);
// The weight and scratch arrays start zeroed.
BlendTreeWorkspace* CreateBlendTreeWorkspace(uint32_t nodeCount, memory::Allocator& allocator);
void DestroyBlendTreeWorkspace(BlendTreeWorkspace* workspace, memory::Allocator& allocator);
} // namespace Nuvra::Motivo

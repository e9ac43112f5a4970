#include "Runtime/Animation/Motivo/BlendTreeEvaluation.h"

#include "Runtime/Animation/Motivo/ClipMuscleConstant.h"
#include "Runtime/Animation/Motivo/ValueArray.h"
#include "Runtime/Animation/Motivo/ValueArrayConstant.h"
#include "Runtime/Core/Containers/dynamic_array.h"

#include <algorithm>
#include <cmath>

namespace Nuvra::Motivo
{
namespace
{
// -1/pi as the directional weights have always used it, so stored trees
// blend exactly as they did.
constexpr float kMinusInversePi = -0.31830987f;
constexpr float kNoBestDot = -100000.0f;

void ClearWeights(float* weights, uint32_t count)
{
    std::fill(weights, weights + count, 0.0f);
}

bool IsOrigin(const Vector2f& p)
{
    return p.x == 0.0f && p.y == 0.0f;
}

float Length(const Vector2f& p)
{
    return std::sqrt(p.x * p.x + p.y * p.y);
}

// A 1D or 2D node's parameter from the float values; false when the
// identifier is not a parameter of the controller.
bool ReadFloatParameter(const BlendTreeInput& input, uint32_t id, float& value)
{
    // The same first-match scan as FindValueIndex, kept here so the walk
    // over a tree's nodes does not leave this file for every parameter.
    const ValueArrayConstant* constant = input.m_ValuesConstant;
    if (constant == nullptr || input.m_Values == nullptr)
        return false;
    const ValueConstant* entries = constant->m_ValueArray.data();
    for (uint32_t i = 0, count = constant->m_ValueArray.m_Count; i < count; ++i)
    {
        if (entries[i].m_ID != id)
            continue;
        const uint32_t slot = entries[i].m_Index;
        if (slot >= input.m_Values->m_FloatCount)
            return false;
        value = input.m_Values->m_FloatValues[slot];
        return true;
    }
    return false;
}

void Compute1D(const Blend1dDataConstant& data, uint32_t n, float* weights, float x)
{
    const float* t = data.m_ChildThresholdArray.data();
    const float clamped = std::min(std::max(x, t[0]), t[n - 1]);
    for (uint32_t i = 0; i < n; ++i)
    {
        const float v = t[i];
        float b;
        if (clamped >= v)
        {
            if (i == n - 1)
            {
                weights[i] = 1.0f;
                continue;
            }
            b = t[i + 1];
            if (clamped > b)
            {
                weights[i] = 0.0f;
                continue;
            }
        }
        else
        {
            if (i == 0)
            {
                weights[i] = 1.0f;
                continue;
            }
            b = t[i - 1];
            if (clamped < b)
            {
                weights[i] = 0.0f;
                continue;
            }
        }
        weights[i] = (v - b == 0.0f) ? 1.0f : (clamped - b) / (v - b);
    }
}

void ComputeSimpleDirectional(const Blend2dDataConstant& data, uint32_t n, float* weights, float x, float y)
{
    const Vector2f* p = data.m_ChildPositionArray.data();
    ClearWeights(weights, n);
    if (n == 1)
    {
        weights[0] = 1.0f;
        return;
    }
    if (x == 0.0f && y == 0.0f)
    {
        for (uint32_t i = 0; i < n; ++i)
        {
            if (IsOrigin(p[i]))
            {
                weights[i] = 1.0f;
                return;
            }
        }
        for (uint32_t i = 0; i < n; ++i)
            weights[i] = 1.0f / float(n);
        return;
    }

    int32_t centre = -1, a = -1, b = -1;
    float bestA = kNoBestDot, bestB = kNoBestDot;
    for (uint32_t i = 0; i < n; ++i)
    {
        if (IsOrigin(p[i]))
        {
            // Two children at the centre leave nothing sensible to blend.
            if (centre != -1)
                return;
            centre = int32_t(i);
            continue;
        }
        const float length = Length(p[i]);
        const float dx = p[i].x / length, dy = p[i].y / length;
        const float dot = dx * x + dy * y;
        const float side = dx * y - dy * x;
        if (side > 0.0f)
        {
            if (dot > bestA)
            {
                bestA = dot;
                a = int32_t(i);
            }
        }
        else if (dot > bestB)
        {
            bestB = dot;
            b = int32_t(i);
        }
    }

    float c = 1.0f;
    if (a != -1 && b != -1)
    {
        const Vector2f& pa = p[a];
        const Vector2f& pb = p[b];
        const float det = pa.x * pb.y - pa.y * pb.x;
        // Collinear neighbours span no triangle: they count as missing
        // rather than spreading a division by zero into every pose.
        if (det != 0.0f)
        {
            float wa = (pb.y * x - pb.x * y) / det;
            float wb = (pa.x * y - pa.y * x) / det;
            c = 1.0f - wa - wb;
            if (c < 0.0f)
            {
                const float sum = wa + wb;
                wa /= sum;
                wb /= sum;
                c = 0.0f;
            }
            else if (c > 1.0f)
            {
                wa = wb = 0.0f;
                c = 1.0f;
            }
            weights[a] = wa;
            weights[b] = wb;
        }
    }
    if (centre != -1)
        weights[centre] = c;
    else
    {
        for (uint32_t i = 0; i < n; ++i)
            weights[i] += c * (1.0f / float(n));
    }
}

void NormalizeFreeform(float* weights, uint32_t n)
{
    float sum = 0.0f;
    for (uint32_t i = 0; i < n; ++i)
        sum += weights[i];
    if (sum > 0.0f)
    {
        const float scale = 1.0f / sum;
        for (uint32_t i = 0; i < n; ++i)
            weights[i] *= scale;
    }
    else
    {
        for (uint32_t i = 0; i < n; ++i)
            weights[i] = 1.0f / float(n);
    }
}

// One neighbour's bound on a freeform directional child's weight h; false
// once the bound leaves the child nothing.
inline bool BoundByPair(float& h, float A, float B, float y, float difference, float factor, float denominator)
{
    const float g = 1.0f - (A * B + y * (difference * factor)) / denominator;
    if (g <= 0.0f)
    {
        h = 0.0f;
        return false;
    }
    h = std::min(h, g);
    return true;
}

void ComputeFreeformDirectional(const Blend2dDataConstant& data, uint32_t n, float* weights, Vector2f* scratch,
                                float x, float y)
{
    const Vector2f* p = data.m_ChildPositionArray.data();
    const float* m = data.m_ChildMagnitudeArray.data();
    const Vector2f* v = data.m_ChildPairVectorArray.data();
    const float* f = data.m_ChildPairAvgMagInvArray.data();
    const MotionNeighborList* lists = data.m_ChildNeighborListArray.data();
    const bool inputAtOrigin = x == 0.0f && y == 0.0f;
    const float r = std::sqrt(x * x + y * y);

    // scratch[i] = (angle to the input, magnitude difference).
    for (uint32_t i = 0; i < n; ++i)
    {
        float angle = 0.0f;
        if (!inputAtOrigin && !IsOrigin(p[i]))
        {
            const float cosine = (p[i].x * x + p[i].y * y) / (r * Length(p[i]));
            angle = std::acos(std::clamp(cosine, -1.0f, 1.0f));
            if (p[i].x * y - p[i].y * x < 0.0f)
                angle = -angle;
        }
        scratch[i] = Vector2f(angle, r - m[i]);
    }

    for (uint32_t i = 0; i < n; ++i)
    {
        float h = 1.0f + std::fabs(scratch[i].x) * kMinusInversePi;
        const BlobArray<uint32_t>& neighbours = lists[i].m_NeighborArray;
        const uint32_t* neighbour = neighbours.data();
        for (uint32_t e = 0, count = neighbours.m_Count; e < count; ++e)
        {
            const uint32_t j = neighbour[e];
            if (j >= n)
                continue;
            const uint32_t k = j * n + i;
            const float vx = v[k].x, vy = v[k].y;
            float A = vx, B = scratch[i].x;
            if (IsOrigin(p[i]))
                A = scratch[j].x;
            else if (IsOrigin(p[j]))
                A = scratch[i].x;
            else if (vx == 0.0f || inputAtOrigin)
                B = vx;
            const float denominator = A * A + vy * vy;
            // A pair vector of zero length bounds nothing: the neighbour
            // is skipped as if it were not listed.
            if (denominator == 0.0f)
                continue;
            if (!BoundByPair(h, A, B, vy, scratch[i].y, f[k], denominator))
                break;
        }
        weights[i] = h;
    }
    NormalizeFreeform(weights, n);
}

void ComputeFreeformCartesian(const Blend2dDataConstant& data, uint32_t n, float* weights, Vector2f* scratch, float x,
                              float y)
{
    const Vector2f* p = data.m_ChildPositionArray.data();
    const Vector2f* v = data.m_ChildPairVectorArray.data();
    const float* f = data.m_ChildPairAvgMagInvArray.data();
    const MotionNeighborList* lists = data.m_ChildNeighborListArray.data();
    for (uint32_t i = 0; i < n; ++i)
        scratch[i] = Vector2f(x - p[i].x, y - p[i].y);

    for (uint32_t i = 0; i < n; ++i)
    {
        float h = 1.0f;
        const BlobArray<uint32_t>& neighbours = lists[i].m_NeighborArray;
        const uint32_t* neighbour = neighbours.data();
        for (uint32_t e = 0, count = neighbours.m_Count; e < count; ++e)
        {
            const uint32_t j = neighbour[e];
            if (j == i || j >= n)
                continue;
            const uint32_t k = j * n + i;
            const float g = 1.0f - (scratch[i].x * v[k].x + scratch[i].y * v[k].y) * f[k];
            if (g < 0.0f)
            {
                h = 0.0f;
                break;
            }
            h = std::min(h, g);
        }
        weights[i] = h;
    }
    NormalizeFreeform(weights, n);
}

bool Covers2D(const Blend2dDataConstant& data, uint32_t n, bool pairs)
{
    if (data.m_ChildPositionArray.size() < n)
        return false;
    if (!pairs)
        return true;
    return data.m_ChildMagnitudeArray.size() >= n && data.m_ChildNeighborListArray.size() >= n &&
           data.m_ChildPairVectorArray.size() >= size_t(n) * n && data.m_ChildPairAvgMagInvArray.size() >= size_t(n) * n;
}

void ComputeDirect(const BlendTreeNodeConstant& node, const BlendTreeInput& input, uint32_t n, float* weights)
{
    const BlendDirectDataConstant* data = node.m_BlendDirectData.Get();
    if (data == nullptr || data->m_ChildBlendEventIDArray.size() < n)
    {
        ClearWeights(weights, n);
        return;
    }
    float total = 0.0f;
    for (uint32_t k = 0; k < n; ++k)
    {
        float value = 0.0f;
        const uint32_t id = data->m_ChildBlendEventIDArray[k];
        if (id != kBlendTreeNone && !ReadFloatParameter(input, id, value))
            value = 0.0f;
        weights[k] = value >= 0.0f ? value : 0.0f;
        // A negative value weighs nothing itself but still lowers the total.
        total += value;
    }
    if (data->m_NormalizedBlendValues && total > 1.0f)
    {
        for (uint32_t k = 0; k < n; ++k)
            weights[k] /= total;
    }
}
// Every slot before written holds a leaf; the rest are marked empty. The
// slots the last evaluation left empty still are, so only those it filled
// beyond written are marked again.
void MarkEmptyFrom(BlendTreeOutput& output, uint32_t written)
{
    const uint32_t end = std::min(output.m_EmptyFrom, output.m_Capacity);
    for (uint32_t i = written; i < end; ++i)
        output.m_Leaves[i].m_ClipIndex = kBlendTreeNone;
    output.m_EmptyFrom = std::min(written, output.m_Capacity);
}

// Scratch too small for the tree: every slot empty and a duration of 1.
void NothingEvaluated(BlendTreeOutput& output)
{
    MarkEmptyFrom(output, 0);
    output.m_Duration = 1.0f;
}

float BlendedDuration(float duration, float weightSum)
{
    if (weightSum == 0.0f)
        return 1.0f;
    return weightSum < 1.0f ? duration / weightSum : duration;
}

inline void ChildWeights(const BlendTreeNodeConstant& node, BlendTreeWorkspace& workspace, float* weights, float x,
                         float y)
{
    const uint32_t n = node.m_ChildIndices.m_Count;
    if (n == 0)
        return;
    const Blend1dDataConstant* data1d = node.m_Blend1dData.Get();
    const Blend2dDataConstant* data2d = node.m_Blend2dData.Get();
    switch (node.m_BlendType)
    {
    case kBlendTree1D:
        if (data1d != nullptr && data1d->m_ChildThresholdArray.size() >= n)
            return Compute1D(*data1d, n, weights, x);
        break;
    case kBlendTreeSimpleDirectional2D:
        if (data2d != nullptr && Covers2D(*data2d, n, false))
            return ComputeSimpleDirectional(*data2d, n, weights, x, y);
        break;
    case kBlendTreeFreeformDirectional2D:
        if (data2d != nullptr && Covers2D(*data2d, n, true) && workspace.m_NodeCount >= n)
            return ComputeFreeformDirectional(*data2d, n, weights, workspace.m_PairScratch, x, y);
        break;
    case kBlendTreeFreeformCartesian2D:
        if (data2d != nullptr && Covers2D(*data2d, n, true) && workspace.m_NodeCount >= n)
            return ComputeFreeformCartesian(*data2d, n, weights, workspace.m_PairScratch, x, y);
        break;
    default:
        break;
    }
    ClearWeights(weights, n);
}
} // namespace

float BlendTreeClipList::GetLength(uint32_t index) const
{
    if (index >= m_Count || m_Clips == nullptr || m_Clips[index] == nullptr)
        return 0.0f;
    return m_Clips[index]->m_StopTime - m_Clips[index]->m_StartTime;
}

void ComputeBlendTreeChildWeights(const BlendTreeNodeConstant& node, BlendTreeWorkspace& workspace, float* weights,
                                  float x, float y)
{
    ChildWeights(node, workspace, weights, x, y);
}

void EvaluateBlendTree(const BlendTreeConstant& tree, const BlendTreeInput& input, BlendTreeOutput& output,
                       BlendTreeWorkspace& workspace, const BlendTreeClipList& clips)
{
    BlendTreeLeafOutput* const leaves = output.m_Leaves;
    const uint32_t capacity = output.m_Capacity;
    const uint32_t nodeCount = tree.m_NodeArray.m_Count;
    // Scratch smaller than the tree means the owner sized it for other
    // trees: nothing is evaluated rather than written past its end.
    if (nodeCount == 0 || nodeCount > workspace.m_NodeCount)
    {
        NothingEvaluated(output);
        return;
    }

    float* nodeWeights = workspace.m_NodeWeights;
    float* childWeights = workspace.m_ChildWeights;
    nodeWeights[0] = 1.0f;
    uint32_t leafNumber = 0, written = 0;
    // Summed in locals and stored once: kept in the output, each leaf's
    // write would make the compiler reload them.
    float weightSum = 0.0f, duration = 0.0f;
    const OffsetPtr<BlendTreeNodeConstant>* nodes = tree.m_NodeArray.data();
    for (uint32_t i = 0; i < nodeCount; ++i)
    {
        const BlendTreeNodeConstant* node = nodes[i].Get();
        if (node == nullptr)
            continue;
        const float w = nodeWeights[i];
        if (node->IsLeaf())
        {
            if (w > 0.0f && written < capacity)
            {
                BlendTreeLeafOutput& leaf = leaves[written];
                leaf.m_Weight = w;
                leaf.m_ClipIndex = node->m_ClipID;
                leaf.m_TimeFactor = node->m_Duration == 0.0f ? 1.0f : 1.0f / node->m_Duration;
                leaf.m_Mirror = node->m_Mirror;
                leaf.m_CycleOffset = node->m_CycleOffset;
                leaf.m_LeafIndex = leafNumber;
                duration += std::fabs(clips.GetLength(node->m_ClipID) * node->m_Duration) * w;
                ++written;
                weightSum += w;
            }
            ++leafNumber;
            continue;
        }

        const uint32_t childCount = node->m_ChildIndices.m_Count;
        if (childCount == 0)
            continue;
        // More children than the scratch holds weights for: nothing is
        // evaluated rather than written past its end.
        if (childCount > workspace.m_NodeCount)
        {
            // The slots this walk already wrote are marked too.
            output.m_EmptyFrom = std::max(output.m_EmptyFrom, written);
            NothingEvaluated(output);
            return;
        }
        if (node->m_BlendType == kBlendTreeDirect)
            ComputeDirect(*node, input, childCount, childWeights);
        else
        {
            float x = 0.0f, y = 0.0f;
            const bool twoD = node->m_BlendType != kBlendTree1D;
            const bool found = ReadFloatParameter(input, node->m_BlendEventID, x) &&
                               (!twoD || ReadFloatParameter(input, node->m_BlendEventYID, y));
            // A parameter the controller lacks gives the children nothing,
            // rather than whatever the scratch held from another node.
            if (found)
                ChildWeights(*node, workspace, childWeights, x, y);
            else
                ClearWeights(childWeights, childCount);
        }
        const uint32_t* children = node->m_ChildIndices.data();
        for (uint32_t k = 0; k < childCount; ++k)
        {
            const uint32_t child = children[k];
            if (child < nodeCount)
                nodeWeights[child] = childWeights[k] * w;
        }
    }

    MarkEmptyFrom(output, written);
    output.m_Duration = BlendedDuration(duration, weightSum);
}

namespace
{
constexpr uint32_t kNoSlot = 0xFFFFFFFFu;

enum PlanKind : uint32_t
{
    kPlanNoWeights, // an unknown type, or data that does not cover the children
    kPlan1D,
    kPlan1DAscending, // finite thresholds, each above the one before
    kPlanSimpleDirectional,
    kPlanFreeformDirectional,
    kPlanFreeformCartesian,
    kPlanDirect,
};

// How one neighbour bounds a freeform directional child, fixed by where
// the two children lie.
enum PairMode : uint32_t
{
    kPairChildAtOrigin, // bounded by the neighbour's angle
    kPairNeighbourAtOrigin, // bounded by the child's own angle
    kPairAcross, // the pair vector's x is 0: the angle does not enter
    kPairGeneral, // the pair vector's length is fixed and known
};
} // namespace

// A parameter read by its value slot in the controller the plan was made
// for; the identifier stays for inputs described by another constant.
struct BlendTreePlanParameter
{
    uint32_t m_ID = kBlendTreeNone;
    uint32_t m_Slot = kNoSlot;
};

struct BlendTreePlanPair
{
    uint32_t m_Neighbour = 0;
    uint32_t m_Mode = kPairGeneral;
    float m_X = 0.0f, m_Y = 0.0f;
    float m_Factor = 0.0f;
    float m_Denominator = 0.0f; // kPairAcross and kPairGeneral only
};

// A freeform directional child: its position, length and the pairs of
// its listed neighbours that can bound it, in their listed order.
struct BlendTreePlanChild
{
    Vector2f m_Position;
    float m_Length = 0.0f;
    float m_Magnitude = 0.0f;
    bool m_AtOrigin = false;
    uint32_t m_FirstPair = 0;
    uint32_t m_PairCount = 0;
};

struct BlendTreePlanInner
{
    const BlendTreeNodeConstant* m_Node = nullptr;
    uint32_t m_Index = 0; // the node's own entry in the node weights
    uint32_t m_Kind = kPlanNoWeights;
    uint32_t m_ChildCount = 0;
    uint32_t m_FirstTarget = 0;
    uint32_t m_FirstChild = 0; // freeform directional only
    BlendTreePlanParameter m_X, m_Y;
};

struct BlendTreePlanLeaf
{
    uint32_t m_Index = 0;
    // Where the evaluation finds its weight: the node's entry in the node
    // weights, or in a one-level tree the root's child weights.
    uint32_t m_Weight = 0;
    float m_Duration = 0.0f;
    // The slot as it is written, but for its weight.
    BlendTreeLeafOutput m_Output;
};

struct BlendTreePlan
{
    const ValueArrayConstant* m_Values = nullptr;
    uint32_t m_NodeCount = 0;
    uint32_t m_MostChildren = 0;
    // Some node is given its weight by no node before it: the weights start
    // at 0 so it never reads what another evaluation left.
    bool m_ClearWeights = false;
    // The root is the only inner node and its children are the leaves, in
    // node order right after it: their weights are the root's child weights.
    bool m_OneLevel = false;
    uint32_t m_InnerCount = 0, m_LeafCount = 0;
    BlendTreePlanInner* m_Inner = nullptr;
    BlendTreePlanLeaf* m_Leaves = nullptr;
    // Per inner node its children's entries in the node weights; kNoSlot
    // for a child that is not a node after it.
    uint32_t* m_Targets = nullptr;
    BlendTreePlanChild* m_Children = nullptr;
    BlendTreePlanPair* m_Pairs = nullptr;
};

namespace
{
BlendTreePlanParameter PlanParameter(const ValueArrayConstant* values, uint32_t id)
{
    BlendTreePlanParameter parameter;
    parameter.m_ID = id;
    if (values == nullptr)
        return parameter;
    for (const ValueConstant& entry : values->m_ValueArray)
    {
        if (entry.m_ID == id)
        {
            parameter.m_Slot = entry.m_Index;
            break;
        }
    }
    return parameter;
}

// The same answer as ReadFloatParameter, without the scan when the input
// is described by the constant the plan was made for.
inline bool ReadPlannedParameter(const BlendTreePlan& plan, const BlendTreeInput& input,
                                 const BlendTreePlanParameter& parameter, float& value)
{
    if (input.m_ValuesConstant != plan.m_Values)
        return ReadFloatParameter(input, parameter.m_ID, value);
    if (input.m_Values == nullptr || parameter.m_Slot >= input.m_Values->m_FloatCount)
        return false;
    value = input.m_Values->m_FloatValues[parameter.m_Slot];
    return true;
}

uint32_t PlanKindOf(const BlendTreeNodeConstant& node, uint32_t n)
{
    const Blend1dDataConstant* data1d = node.m_Blend1dData.Get();
    const Blend2dDataConstant* data2d = node.m_Blend2dData.Get();
    switch (node.m_BlendType)
    {
    case kBlendTree1D:
    {
        if (data1d == nullptr || data1d->m_ChildThresholdArray.size() < n)
            return kPlanNoWeights;
        const float* t = data1d->m_ChildThresholdArray.data();
        bool ascending = std::isfinite(t[0]);
        for (uint32_t i = 1; ascending && i < n; ++i)
            ascending = std::isfinite(t[i]) && t[i - 1] < t[i];
        return ascending ? kPlan1DAscending : kPlan1D;
    }
    case kBlendTreeSimpleDirectional2D:
        return data2d != nullptr && Covers2D(*data2d, n, false) ? kPlanSimpleDirectional : kPlanNoWeights;
    case kBlendTreeFreeformDirectional2D:
        return data2d != nullptr && Covers2D(*data2d, n, true) ? kPlanFreeformDirectional : kPlanNoWeights;
    case kBlendTreeFreeformCartesian2D:
        return data2d != nullptr && Covers2D(*data2d, n, true) ? kPlanFreeformCartesian : kPlanNoWeights;
    case kBlendTreeDirect:
        return kPlanDirect;
    default:
        return kPlanNoWeights;
    }
}

// The neighbour pairs of child i that can bound it; a neighbour that is no
// child, or a pair vector of length zero, never does.
template <class Visit>
void ForEachBoundingPair(const Blend2dDataConstant& data, uint32_t n, uint32_t i, Visit visit)
{
    const Vector2f* p = data.m_ChildPositionArray.data();
    const Vector2f* v = data.m_ChildPairVectorArray.data();
    const float* f = data.m_ChildPairAvgMagInvArray.data();
    const BlobArray<uint32_t>& neighbours = data.m_ChildNeighborListArray[i].m_NeighborArray;
    for (uint32_t e = 0; e < neighbours.m_Count; ++e)
    {
        const uint32_t j = neighbours[e];
        if (j >= n)
            continue;
        const uint32_t k = j * n + i;
        BlendTreePlanPair pair;
        pair.m_Neighbour = j;
        pair.m_X = v[k].x;
        pair.m_Y = v[k].y;
        pair.m_Factor = f[k];
        if (IsOrigin(p[i]))
            pair.m_Mode = kPairChildAtOrigin;
        else if (IsOrigin(p[j]))
            pair.m_Mode = kPairNeighbourAtOrigin;
        else
        {
            pair.m_Mode = pair.m_X == 0.0f ? kPairAcross : kPairGeneral;
            pair.m_Denominator = pair.m_X * pair.m_X + pair.m_Y * pair.m_Y;
            if (pair.m_Denominator == 0.0f)
                continue;
        }
        visit(pair);
    }
}

// Compute1D's weights for thresholds that rise strictly: the input lies
// in one segment, whose two ends get Compute1D's weights and every other
// child none (Compute1D gives a child it passes exactly a weight of -0).
void AscendingCompute1D(const float* t, uint32_t n, float* weights, float x)
{
    const float clamped = std::min(std::max(x, t[0]), t[n - 1]);
    ClearWeights(weights, n);
    uint32_t s = 0;
    while (s + 1 < n && clamped >= t[s + 1])
        ++s;
    if (s == n - 1)
    {
        weights[s] = 1.0f;
        return;
    }
    const float a = t[s], b = t[s + 1];
    weights[s] = (clamped - b) / (a - b);
    weights[s + 1] = (clamped - a) / (b - a);
}

void PlannedFreeformDirectional(const BlendTreePlan& plan, const BlendTreePlanInner& inner, float* weights,
                                Vector2f* scratch, float x, float y)
{
    const uint32_t n = inner.m_ChildCount;
    const BlendTreePlanChild* children = plan.m_Children + inner.m_FirstChild;
    const bool inputAtOrigin = x == 0.0f && y == 0.0f;
    const float r = std::sqrt(x * x + y * y);

    // scratch[i] = (angle to the input, magnitude difference).
    for (uint32_t i = 0; i < n; ++i)
    {
        const BlendTreePlanChild& child = children[i];
        float angle = 0.0f;
        if (!inputAtOrigin && !child.m_AtOrigin)
        {
            const Vector2f& p = child.m_Position;
            const float cosine = (p.x * x + p.y * y) / (r * child.m_Length);
            angle = std::acos(std::clamp(cosine, -1.0f, 1.0f));
            if (p.x * y - p.y * x < 0.0f)
                angle = -angle;
        }
        scratch[i] = Vector2f(angle, r - child.m_Magnitude);
    }

    for (uint32_t i = 0; i < n; ++i)
    {
        const float angle = scratch[i].x;
        const float difference = scratch[i].y;
        float h = 1.0f + std::fabs(angle) * kMinusInversePi;
        const BlendTreePlanPair* pair = plan.m_Pairs + children[i].m_FirstPair;
        for (const BlendTreePlanPair* end = pair + children[i].m_PairCount; pair != end; ++pair)
        {
            float A, B, denominator;
            if (pair->m_Mode == kPairGeneral)
            {
                A = pair->m_X;
                B = inputAtOrigin ? pair->m_X : angle;
                denominator = pair->m_Denominator;
            }
            else if (pair->m_Mode == kPairAcross)
            {
                A = B = pair->m_X;
                denominator = pair->m_Denominator;
            }
            else
            {
                A = pair->m_Mode == kPairChildAtOrigin ? scratch[pair->m_Neighbour].x : angle;
                B = angle;
                denominator = A * A + pair->m_Y * pair->m_Y;
                if (denominator == 0.0f)
                    continue;
            }
            if (!BoundByPair(h, A, B, pair->m_Y, difference, pair->m_Factor, denominator))
                break;
        }
        weights[i] = h;
    }
    NormalizeFreeform(weights, n);
}

void PlannedChildWeights(const BlendTreePlan& plan, const BlendTreePlanInner& inner, const BlendTreeInput& input,
                         BlendTreeWorkspace& workspace, float* weights)
{
    const uint32_t n = inner.m_ChildCount;
    if (inner.m_Kind == kPlanNoWeights)
        return ClearWeights(weights, n);
    const BlendTreeNodeConstant& node = *inner.m_Node;
    if (inner.m_Kind == kPlanDirect)
        return ComputeDirect(node, input, n, weights);
    float x = 0.0f, y = 0.0f;
    const bool oneD = inner.m_Kind == kPlan1D || inner.m_Kind == kPlan1DAscending;
    const bool found = ReadPlannedParameter(plan, input, inner.m_X, x) &&
                       (oneD || ReadPlannedParameter(plan, input, inner.m_Y, y));
    // A parameter the controller lacks gives the children nothing.
    if (!found)
        return ClearWeights(weights, n);
    switch (inner.m_Kind)
    {
    case kPlan1DAscending:
        // A parameter that is not a number takes the general form's answer.
        if (x == x)
            return AscendingCompute1D(node.m_Blend1dData->m_ChildThresholdArray.data(), n, weights, x);
        return Compute1D(*node.m_Blend1dData, n, weights, x);
    case kPlan1D:
        return Compute1D(*node.m_Blend1dData, n, weights, x);
    case kPlanSimpleDirectional:
        return ComputeSimpleDirectional(*node.m_Blend2dData, n, weights, x, y);
    case kPlanFreeformDirectional:
        return PlannedFreeformDirectional(plan, inner, weights, workspace.m_PairScratch, x, y);
    default:
        return ComputeFreeformCartesian(*node.m_Blend2dData, n, weights, workspace.m_PairScratch, x, y);
    }
}

// A one-level tree over rising thresholds: only the two leaves at the ends
// of the input's segment can weigh anything, and only they are visited.
// False for a parameter that is not a number, which takes the general form.
bool EvaluateOneLevelSegment(const BlendTreePlan& plan, const BlendTreeInput& input, BlendTreeOutput& output,
                             const BlendTreeClipList& clips)
{
    const BlendTreePlanInner& root = plan.m_Inner[0];
    float x = 0.0f;
    if (!ReadPlannedParameter(plan, input, root.m_X, x))
    {
        // Every child weighs nothing.
        MarkEmptyFrom(output, 0);
        output.m_Duration = 1.0f;
        return true;
    }
    if (!(x == x))
        return false;
    const uint32_t n = root.m_ChildCount;
    const float* t = root.m_Node->m_Blend1dData->m_ChildThresholdArray.data();
    const float clamped = std::min(std::max(x, t[0]), t[n - 1]);
    uint32_t s = 0;
    while (s + 1 < n && clamped >= t[s + 1])
        ++s;
    float weights[2] = {1.0f, 0.0f};
    if (s + 1 < n)
    {
        const float a = t[s], b = t[s + 1];
        weights[0] = (clamped - b) / (a - b);
        weights[1] = (clamped - a) / (b - a);
    }
    uint32_t written = 0;
    float weightSum = 0.0f, duration = 0.0f;
    for (uint32_t k = 0; k < 2 && s + k < n; ++k)
    {
        const float w = weights[k];
        if (!(w > 0.0f) || written == output.m_Capacity)
            continue;
        const BlendTreePlanLeaf& leaf = plan.m_Leaves[s + k];
        BlendTreeLeafOutput& slot = output.m_Leaves[written++];
        slot = leaf.m_Output;
        slot.m_Weight = w;
        duration += std::fabs(clips.GetLength(leaf.m_Output.m_ClipIndex) * leaf.m_Duration) * w;
        weightSum += w;
    }
    MarkEmptyFrom(output, written);
    output.m_Duration = BlendedDuration(duration, weightSum);
    return true;
}

template <bool kMayFill>
void WritePlannedLeaves(const BlendTreePlan& plan, const float* weights, BlendTreeOutput& output,
                        const BlendTreeClipList& clips)
{
    BlendTreeLeafOutput* const leaves = output.m_Leaves;
    const uint32_t capacity = output.m_Capacity;
    uint32_t written = 0;
    float weightSum = 0.0f, duration = 0.0f;
    for (const BlendTreePlanLeaf *leaf = plan.m_Leaves, *end = leaf + plan.m_LeafCount; leaf != end; ++leaf)
    {
        const float w = weights[leaf->m_Weight];
        if (!(w > 0.0f) || (kMayFill && written == capacity))
            continue;
        BlendTreeLeafOutput& slot = leaves[written++];
        slot = leaf->m_Output;
        slot.m_Weight = w;
        duration += std::fabs(clips.GetLength(leaf->m_Output.m_ClipIndex) * leaf->m_Duration) * w;
        weightSum += w;
    }
    MarkEmptyFrom(output, written);
    output.m_Duration = BlendedDuration(duration, weightSum);
}
} // namespace

BlendTreePlan* CreateBlendTreePlan(const BlendTreeConstant& tree, const ValueArrayConstant* values,
                                   memory::Allocator& allocator)
{
    BlendTreePlan* plan = NewBlobRecord<BlendTreePlan>(allocator);
    const uint32_t nodeCount = tree.m_NodeArray.m_Count;
    plan->m_Values = values;
    plan->m_NodeCount = nodeCount;

    // First the sizes, then the records.
    uint32_t targets = 0, children = 0, pairs = 0;
    for (uint32_t i = 0; i < nodeCount; ++i)
    {
        const BlendTreeNodeConstant* node = tree.m_NodeArray[i].Get();
        if (node == nullptr)
            continue;
        if (node->IsLeaf())
        {
            ++plan->m_LeafCount;
            continue;
        }
        const uint32_t n = node->m_ChildIndices.m_Count;
        if (n == 0)
            continue;
        ++plan->m_InnerCount;
        targets += n;
        if (PlanKindOf(*node, n) == kPlanFreeformDirectional)
        {
            children += n;
            for (uint32_t c = 0; c < n; ++c)
                ForEachBoundingPair(*node->m_Blend2dData, n, c, [&](const BlendTreePlanPair&) { ++pairs; });
        }
    }
    plan->m_Inner = memory::NewZeroedArray<BlendTreePlanInner>(plan->m_InnerCount, allocator);
    plan->m_Leaves = memory::NewZeroedArray<BlendTreePlanLeaf>(plan->m_LeafCount, allocator);
    plan->m_Targets = memory::NewZeroedArray<uint32_t>(targets, allocator);
    plan->m_Children = memory::NewZeroedArray<BlendTreePlanChild>(children, allocator);
    plan->m_Pairs = memory::NewZeroedArray<BlendTreePlanPair>(pairs, allocator);

    dynamic_array<bool> given(kMemTempAlloc);
    given.resize(nodeCount);
    if (nodeCount > 0)
        given[0] = true;
    uint32_t inner = 0, leaf = 0;
    targets = children = pairs = 0;
    for (uint32_t i = 0; i < nodeCount; ++i)
    {
        const BlendTreeNodeConstant* node = tree.m_NodeArray[i].Get();
        if (node == nullptr)
            continue;
        if (node->IsLeaf())
        {
            BlendTreePlanLeaf& record = plan->m_Leaves[leaf];
            record.m_Index = i;
            record.m_Duration = node->m_Duration;
            record.m_Output = BlendTreeLeafOutput();
            record.m_Output.m_ClipIndex = node->m_ClipID;
            record.m_Output.m_TimeFactor = node->m_Duration == 0.0f ? 1.0f : 1.0f / node->m_Duration;
            record.m_Output.m_Mirror = node->m_Mirror;
            record.m_Output.m_CycleOffset = node->m_CycleOffset;
            record.m_Output.m_LeafIndex = leaf++;
            continue;
        }
        const uint32_t n = node->m_ChildIndices.m_Count;
        if (n == 0)
            continue;
        BlendTreePlanInner& record = plan->m_Inner[inner++];
        record.m_Node = node;
        record.m_Index = i;
        record.m_Kind = PlanKindOf(*node, n);
        record.m_ChildCount = n;
        record.m_FirstTarget = targets;
        record.m_X = PlanParameter(values, node->m_BlendEventID);
        record.m_Y = PlanParameter(values, node->m_BlendEventYID);
        plan->m_MostChildren = std::max(plan->m_MostChildren, n);
        for (uint32_t k = 0; k < n; ++k)
        {
            // A child at or before its parent would be weighted after it was
            // read: it only ever fed the next evaluation a stale weight.
            const uint32_t child = node->m_ChildIndices[k];
            const bool after = child > i && child < nodeCount;
            plan->m_Targets[targets++] = after ? child : kNoSlot;
            if (after)
                given[child] = true;
        }
        if (record.m_Kind == kPlanFreeformDirectional)
        {
            const Blend2dDataConstant& data = *node->m_Blend2dData;
            record.m_FirstChild = children;
            for (uint32_t c = 0; c < n; ++c)
            {
                BlendTreePlanChild& child = plan->m_Children[children++];
                child.m_Position = data.m_ChildPositionArray[c];
                child.m_Length = Length(child.m_Position);
                child.m_Magnitude = data.m_ChildMagnitudeArray[c];
                child.m_AtOrigin = IsOrigin(child.m_Position);
                child.m_FirstPair = pairs;
                ForEachBoundingPair(data, n, c, [&](const BlendTreePlanPair& pair) { plan->m_Pairs[pairs++] = pair; });
                child.m_PairCount = pairs - child.m_FirstPair;
            }
        }
    }
    for (uint32_t i = 0; i < nodeCount; ++i)
        plan->m_ClearWeights |= !given[i];

    const uint32_t rootChildren = plan->m_InnerCount == 1 ? plan->m_Inner[0].m_ChildCount : 0;
    bool oneLevel = rootChildren > 0 && plan->m_Inner[0].m_Index == 0 && plan->m_LeafCount == rootChildren &&
                    nodeCount == rootChildren + 1;
    for (uint32_t k = 0; oneLevel && k < rootChildren; ++k)
        oneLevel = plan->m_Targets[k] == k + 1 && plan->m_Leaves[k].m_Index == k + 1;
    plan->m_OneLevel = oneLevel;
    for (uint32_t l = 0; l < plan->m_LeafCount; ++l)
        plan->m_Leaves[l].m_Weight = oneLevel ? l : plan->m_Leaves[l].m_Index;
    return plan;
}

void DestroyBlendTreePlan(BlendTreePlan* plan, memory::Allocator& allocator)
{
    if (plan == nullptr)
        return;
    allocator.Deallocate(plan->m_Pairs);
    allocator.Deallocate(plan->m_Children);
    allocator.Deallocate(plan->m_Targets);
    allocator.Deallocate(plan->m_Leaves);
    allocator.Deallocate(plan->m_Inner);
    allocator.Deallocate(plan);
}

namespace
{
// Every tree but a one-level one over rising thresholds. Kept out of line
// so that the segment path does not pay for this one's registers.
__attribute__((noinline)) void EvaluatePlannedNodes(const BlendTreePlan& plan, const BlendTreeInput& input,
                                                    BlendTreeOutput& output, BlendTreeWorkspace& workspace,
                                                    const BlendTreeClipList& clips)
{
    float* const childWeights = workspace.m_ChildWeights;
    const float* leafWeights = childWeights;
    if (plan.m_OneLevel)
    {
        // The root's weight is 1, so its children's weights are the
        // leaves' as they are.
        PlannedChildWeights(plan, plan.m_Inner[0], input, workspace, childWeights);
    }
    else
    {
        float* const nodeWeights = workspace.m_NodeWeights;
        if (plan.m_ClearWeights)
            ClearWeights(nodeWeights, plan.m_NodeCount);
        nodeWeights[0] = 1.0f;
        for (const BlendTreePlanInner *inner = plan.m_Inner, *end = inner + plan.m_InnerCount; inner != end; ++inner)
        {
            const float w = nodeWeights[inner->m_Index];
            const uint32_t n = inner->m_ChildCount;
            PlannedChildWeights(plan, *inner, input, workspace, childWeights);
            const uint32_t* targets = plan.m_Targets + inner->m_FirstTarget;
            for (uint32_t k = 0; k < n; ++k)
            {
                if (targets[k] != kNoSlot)
                    nodeWeights[targets[k]] = childWeights[k] * w;
            }
        }
        leafWeights = nodeWeights;
    }

    // Every leaf fits when there are no more leaves than slots.
    if (plan.m_LeafCount <= output.m_Capacity)
        WritePlannedLeaves<false>(plan, leafWeights, output, clips);
    else
        WritePlannedLeaves<true>(plan, leafWeights, output, clips);
}
} // namespace

void EvaluateBlendTreePlan(const BlendTreePlan& plan, const BlendTreeInput& input, BlendTreeOutput& output,
                           BlendTreeWorkspace& workspace, const BlendTreeClipList& clips)
{
    const uint32_t nodeCount = plan.m_NodeCount;
    if (nodeCount == 0 || nodeCount > workspace.m_NodeCount || plan.m_MostChildren > workspace.m_NodeCount)
    {
        NothingEvaluated(output);
        return;
    }
    if (plan.m_OneLevel && plan.m_Inner[0].m_Kind == kPlan1DAscending &&
        EvaluateOneLevelSegment(plan, input, output, clips))
        return;
    EvaluatePlannedNodes(plan, input, output, workspace, clips);
}
} // namespace Nuvra::Motivo

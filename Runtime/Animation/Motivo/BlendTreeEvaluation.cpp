#include "Runtime/Animation/Motivo/BlendTreeEvaluation.h"

#include "Runtime/Animation/Motivo/ClipMuscleConstant.h"
#include "Runtime/Animation/Motivo/ValueArray.h"
#include "Runtime/Animation/Motivo/ValueArrayConstant.h"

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
            const float g = 1.0f - (A * B + vy * (scratch[i].y * f[k])) / denominator;
            if (g <= 0.0f)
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
        for (uint32_t i = 0; i < capacity; ++i)
            leaves[i].m_ClipIndex = kBlendTreeNone;
        output.m_Duration = 1.0f;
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

    // Every slot before written holds a leaf; the rest are marked empty.
    for (uint32_t i = written; i < capacity; ++i)
        leaves[i].m_ClipIndex = kBlendTreeNone;
    if (weightSum == 0.0f)
        duration = 1.0f;
    else if (weightSum < 1.0f)
        duration /= weightSum;
    output.m_Duration = duration;
}
} // namespace Nuvra::Motivo

#pragma once
// Skeleton and SkeletonPose: a transform hierarchy as a blob, and one xform
// per node of it. Node 0 is the root and every node's parent has a smaller
// index than the node itself; node IDs are path hashes (PathHash.h) that
// the owner's table of strings turns back into text.
//
//   Skeleton* skeleton = CreateSkeleton(3, 0, allocator);
//   skeleton->m_Node[1].m_ParentId = 0;
//   SkeletonPose* local = CreateSkeletonPose(*skeleton, allocator);
//   SkeletonPose* global = CreateSkeletonPose(*skeleton, allocator);
//   SkeletonPoseComputeGlobal(*skeleton, *local, *global);   // SkeletonPoseTransforms.h
//
// The node and ID arrays share one count. A stored skeleton carries that
// count twice (before the nodes and before the IDs); when a file's two
// counts differ the smaller one rules, so no index runs past either array.

#include "Runtime/Animation/Motivo/Float4Record.h"
#include "Runtime/Animation/Motivo/MotivoAllocator.h"
#include "Runtime/Animation/Motivo/Xform.h"
#include "Runtime/Serialize/BlobArray.h"
#include "Runtime/Serialize/OffsetPtr.h"

#include <cstdint>

namespace Nuvra::Motivo
{
struct Node
{
    static constexpr const char* kTypeName = "Node";
    static constexpr uint64_t kStoredSize = 8;

    int32_t m_ParentId = -1; // -1 for a root
    int32_t m_AxesId = -1;   // into m_AxesArray, -1 without axes

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_ParentId, "m_ParentId");
        transfer.Transfer(m_AxesId, "m_AxesId");
    }
};

struct alignas(16) Limit
{
    static constexpr const char* kTypeName = "Limit";
    static constexpr uint64_t kStoredSize = 32;

    float4 m_Min{1.0f, 1.0f, 1.0f, 1.0f};
    float4 m_Max{-1.0f, -1.0f, -1.0f, -1.0f};

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Min, "m_Min");
        transfer.Transfer(m_Max, "m_Max");
    }
};

// A joint's axes. The default limits (minimum above maximum) with type 3
// let the Euler conversions pass angles through unscaled.
struct alignas(16) Axes
{
    static constexpr const char* kTypeName = "Axes";
    static constexpr uint64_t kStoredSize = 3 * 16 + Limit::kStoredSize + 4 + 4;

    float4 m_PreQ{0.0f, 0.0f, 0.0f, 1.0f};
    float4 m_PostQ{0.0f, 0.0f, 0.0f, 1.0f};
    float4 m_Sgn{1.0f, 1.0f, 1.0f, 1.0f};
    Limit m_Limit;
    float m_Length = 1.0f;
    uint32_t m_Type = 3;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_PreQ, "m_PreQ");
        transfer.Transfer(m_PostQ, "m_PostQ");
        transfer.Transfer(m_Sgn, "m_Sgn");
        transfer.Transfer(m_Limit, "m_Limit");
        transfer.Transfer(m_Length, "m_Length");
        transfer.Transfer(m_Type, "m_Type");
    }
};

struct Skeleton
{
    static constexpr const char* kTypeName = "Skeleton";

    uint32_t m_NodeCount = 0; // of m_Node and of m_ID
    OffsetPtr<Node> m_Node;
    OffsetPtr<uint32_t> m_ID;
    BlobArray<Axes> m_AxesArray;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

struct SkeletonPose
{
    static constexpr const char* kTypeName = "SkeletonPose";

    BlobArray<xform> m_X; // one per node

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        if constexpr (!TransferFunction::kIsRemapper)
            transfer.Transfer(m_X, "m_X");
    }
};

// The same pose as one matrix per node.
struct SkeletonMatrixPose
{
    BlobArray<AffineX> m_X;
};

template <class TransferFunction> void Skeleton::Transfer(TransferFunction& transfer)
{
    if constexpr (TransferFunction::kIsRemapper)
    {
        return;
    }
    else if constexpr (kIsBlobLayoutTransfer<TransferFunction>)
    {
        transfer.Transfer(m_NodeCount, "size");
        transfer.TransferLinkedArray(m_Node, m_NodeCount);
        transfer.TransferLinkedArray(m_ID, m_NodeCount);
        transfer.Transfer(m_AxesArray, "m_AxesArray");
    }
    else if constexpr (TransferFunction::kIsReading)
    {
        // Each array reads its own stored count; the smaller one rules.
        uint32_t nodeCount = m_NodeCount;
        uint32_t idCount = m_NodeCount;
        BlobArrayRef<Node> nodes(nodeCount, m_Node);
        transfer.Transfer(nodes, "m_Node");
        BlobArrayRef<uint32_t> ids(idCount, m_ID);
        transfer.Transfer(ids, "m_ID");
        m_NodeCount = nodeCount < idCount ? nodeCount : idCount;
        transfer.Transfer(m_AxesArray, "m_AxesArray");
    }
    else
    {
        BlobArrayRef<Node> nodes(m_NodeCount, m_Node);
        transfer.Transfer(nodes, "m_Node");
        BlobArrayRef<uint32_t> ids(m_NodeCount, m_ID);
        transfer.Transfer(ids, "m_ID");
        transfer.Transfer(m_AxesArray, "m_AxesArray");
    }
}

// The parent of node, or -1 for a root; a parent index that breaks the
// node order (stored data) counts as no parent, so walks always end.
inline int32_t SkeletonParent(const Skeleton& skeleton, int32_t node)
{
    const int32_t parent = skeleton.m_Node[node].m_ParentId;
    return parent >= 0 && parent < node ? parent : -1;
}

// A skeleton of nodeCount nodes (parent and axes -1, ID 0) and axesCount
// default axes; arrays of count 0 are null.
Skeleton* CreateSkeleton(uint32_t nodeCount, uint32_t axesCount, memory::Allocator& allocator);
// Releases the arrays, then the record; null does nothing.
void DestroySkeleton(Skeleton* skeleton, memory::Allocator& allocator);
// Counts and every node, ID and axes of source; destination's arrays must
// be large enough.
void CopySkeleton(const Skeleton& source, Skeleton& destination);
// The first node whose ID is id, -1 when none.
int32_t SkeletonFindNode(const Skeleton& skeleton, uint32_t id);
// out[i]: the first destination node with source node i's ID, -1 when none.
void SkeletonBuildIndexArray(int32_t* out, const Skeleton& source, const Skeleton& destination);
// out[j] = -1 for every destination node, then out[index[i]] = i for the
// source nodes in order (a later one wins); indices outside the destination
// are passed over.
void SkeletonBuildReverseIndexArray(int32_t* out, const int32_t* index, const Skeleton& source,
                                    const Skeleton& destination);

// One identity xform per node of skeleton; a null array for 0 nodes.
SkeletonPose* CreateSkeletonPose(const Skeleton& skeleton, memory::Allocator& allocator);
// One identity matrix per node of skeleton.
SkeletonMatrixPose* CreateSkeletonMatrixPose(const Skeleton& skeleton, memory::Allocator& allocator);
// Releases the array (when present), then the record; null does nothing.
void DestroySkeletonPose(SkeletonPose* pose, memory::Allocator& allocator);
void DestroySkeletonPose(SkeletonMatrixPose* pose, memory::Allocator& allocator);
} // namespace Nuvra::Motivo

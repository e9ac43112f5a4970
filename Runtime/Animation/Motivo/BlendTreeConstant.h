#pragma once
// The blob records of a blend tree: a flat array of nodes (node 0 the root,
// each node after its parent) whose leaves name clips and whose inner nodes
// mix their children by one of five blend types.
//
// A node holds a record for each kind of blend data; only the one of its
// blend type is used. Nodes stored before the 1D data had its own record
// carried their thresholds in the node; those are moved into the record.

#include "Runtime/Animation/Motivo/MotivoAllocator.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Serialize/BlobArray.h"
#include "Runtime/Serialize/OffsetPtr.h"

#include <cstdint>

namespace Nuvra::Motivo
{
enum BlendTreeType : uint32_t
{
    kBlendTree1D = 0,
    kBlendTreeSimpleDirectional2D = 1,
    kBlendTreeFreeformDirectional2D = 2,
    kBlendTreeFreeformCartesian2D = 3,
    kBlendTreeDirect = 4,
};

// Parameter IDs, clip indexes and child parameter IDs with every bit set
// stand for none.
constexpr uint32_t kBlendTreeNone = 0xFFFFFFFFu;

struct Blend1dDataConstant
{
    static constexpr const char* kTypeName = "Blend1dDataConstant";

    BlobArray<float> m_ChildThresholdArray; // one per child, ascending

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        if constexpr (!TransferFunction::kIsRemapper)
            transfer.Transfer(m_ChildThresholdArray, "m_ChildThresholdArray");
    }
};

struct MotionNeighborList
{
    static constexpr const char* kTypeName = "MotionNeighborList";

    BlobArray<uint32_t> m_NeighborArray;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        if constexpr (!TransferFunction::kIsRemapper)
            transfer.Transfer(m_NeighborArray, "m_NeighborArray");
    }
};

// With n children the pair arrays hold n x n entries, the pair (i, j) at
// j x n + i.
struct Blend2dDataConstant
{
    static constexpr const char* kTypeName = "Blend2dDataConstant";
    // Stored trees flag each "Vector2f" element node as a vector type; its
    // two float children stay plain.
    static constexpr uint32_t kMetaVectorElement = 0x200000;

    BlobArray<Vector2f> m_ChildPositionArray;
    BlobArray<float> m_ChildMagnitudeArray;
    BlobArray<Vector2f> m_ChildPairVectorArray;
    BlobArray<float> m_ChildPairAvgMagInvArray;
    BlobArray<MotionNeighborList> m_ChildNeighborListArray;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        if constexpr (!TransferFunction::kIsRemapper)
        {
            transfer.Transfer(m_ChildPositionArray, "m_ChildPositionArray");
            MarkVectorElements(transfer);
            transfer.Transfer(m_ChildMagnitudeArray, "m_ChildMagnitudeArray");
            transfer.Transfer(m_ChildPairVectorArray, "m_ChildPairVectorArray");
            MarkVectorElements(transfer);
            transfer.Transfer(m_ChildPairAvgMagInvArray, "m_ChildPairAvgMagInvArray");
            transfer.Transfer(m_ChildNeighborListArray, "m_ChildNeighborListArray");
        }
    }

    template <class TransferFunction> static void MarkVectorElements(TransferFunction& transfer)
    {
        if constexpr (TransferFunction::kIsTypeTreeGenerator)
            transfer.AddLastArrayElementFlags(kMetaVectorElement);
    }
};

struct BlendDirectDataConstant
{
    static constexpr const char* kTypeName = "BlendDirectDataConstant";

    BlobArray<uint32_t> m_ChildBlendEventIDArray; // per child; kBlendTreeNone for none
    bool m_NormalizedBlendValues = false;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        if constexpr (!TransferFunction::kIsRemapper)
        {
            transfer.Transfer(m_ChildBlendEventIDArray, "m_ChildBlendEventIDArray");
            transfer.Transfer(m_NormalizedBlendValues, "m_NormalizedBlendValues");
            transfer.Align();
        }
    }
};

struct BlendTreeNodeConstant
{
    static constexpr const char* kTypeName = "BlendTreeNodeConstant";
    static constexpr int kVersion = 2;
    static constexpr int kLastVersionWithThresholdsInNode = 1;

    uint32_t m_BlendType = kBlendTree1D;
    uint32_t m_BlendEventID = kBlendTreeNone;
    uint32_t m_BlendEventYID = kBlendTreeNone;
    BlobArray<uint32_t> m_ChildIndices;
    OffsetPtr<Blend1dDataConstant> m_Blend1dData;
    OffsetPtr<Blend2dDataConstant> m_Blend2dData;
    OffsetPtr<BlendDirectDataConstant> m_BlendDirectData;
    // The clip's index in the controller's clip list; kBlendTreeNone for an
    // inner node.
    uint32_t m_ClipID = kBlendTreeNone;
    float m_Duration = 0.0f;
    float m_CycleOffset = 0.0f;
    bool m_Mirror = false;

    bool IsLeaf() const { return m_ClipID != kBlendTreeNone; }

    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

struct BlendTreeConstant
{
    static constexpr const char* kTypeName = "BlendTreeConstant";

    BlobArray<OffsetPtr<BlendTreeNodeConstant>> m_NodeArray;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        if constexpr (!TransferFunction::kIsRemapper)
            transfer.Transfer(m_NodeArray, "m_NodeArray");
    }
};

// Releases a per-instance tree: each node's arrays, its three blend data
// records, the node, then the node array and the tree. Never for a tree in
// an asset's blob, whose chained allocator frees everything at once.
void DestroyBlendTreeConstant(BlendTreeConstant* tree, memory::Allocator& allocator);

template <class TransferFunction> void BlendTreeNodeConstant::Transfer(TransferFunction& transfer)
{
    if constexpr (TransferFunction::kIsRemapper)
    {
        return;
    }
    else
    {
        transfer.SetVersion(kVersion);
        transfer.Transfer(m_BlendType, "m_BlendType");
        transfer.Transfer(m_BlendEventID, "m_BlendEventID");
        transfer.Transfer(m_BlendEventYID, "m_BlendEventYID");
        transfer.Transfer(m_ChildIndices, "m_ChildIndices");
        transfer.Transfer(m_Blend1dData, "m_Blend1dData");
        transfer.Transfer(m_Blend2dData, "m_Blend2dData");
        transfer.Transfer(m_BlendDirectData, "m_BlendDirectData");
        transfer.Transfer(m_ClipID, "m_ClipID");
        transfer.Transfer(m_Duration, "m_Duration");
        transfer.Transfer(m_CycleOffset, "m_CycleOffset");
        transfer.Transfer(m_Mirror, "m_Mirror");
        transfer.Align();
        if constexpr (TransferFunction::kIsGuidedReader)
        {
            if (transfer.IsStoredVersionAtMost(kLastVersionWithThresholdsInNode) &&
                transfer.GetBlobAllocator() != nullptr)
            {
                BlobArray<float> thresholds;
                transfer.Transfer(thresholds, "m_ChildThresholdArray");
                if (m_Blend1dData.IsNull())
                    m_Blend1dData.Set(NewBlobRecord<Blend1dDataConstant>(*transfer.GetBlobAllocator()));
                m_Blend1dData->m_ChildThresholdArray = thresholds;
            }
        }
    }
}
} // namespace Nuvra::Motivo

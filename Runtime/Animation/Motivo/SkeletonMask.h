#pragma once
// SkeletonMask: the weight a layer gives each transform it masks, keyed by
// the transform's path hash (PathHash.h).

#include "Runtime/Serialize/BlobArray.h"

#include <cstdint>

namespace Nuvra::Motivo
{
struct SkeletonMaskElement
{
    static constexpr const char* kTypeName = "SkeletonMaskElement";
    static constexpr uint64_t kStoredSize = 8;

    uint32_t m_PathHash = 0;
    float m_Weight = 0.0f;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_PathHash, "m_PathHash");
        transfer.Transfer(m_Weight, "m_Weight");
    }
};

struct SkeletonMask
{
    static constexpr const char* kTypeName = "SkeletonMask";

    BlobArray<SkeletonMaskElement> m_Data;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        if constexpr (!TransferFunction::kIsRemapper)
            transfer.Transfer(m_Data, "m_Data");
    }
};
} // namespace Nuvra::Motivo

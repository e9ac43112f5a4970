#pragma once
// ValueArray: the typed values an evaluation reads and writes (parameters,
// default values, sampled clip values), one array per kind. Positions,
// quaternions and scales are float4s; the w of positions and scales is
// ignored.
//
// ValueArrayMask and ValueArrayWeight have the same six slots: one flag or
// one accumulated weight per value. Their bool slot stays empty, as masks and
// weights carry nothing for bools and triggers.

#include "Runtime/Animation/Motivo/Float4Record.h"
#include "Runtime/Serialize/BlobArray.h"
#include "Runtime/Serialize/OffsetPtr.h"

#include <cstdint>

namespace Nuvra::Motivo
{
struct ValueArray
{
    static constexpr const char* kTypeName = "ValueArray";

    uint32_t m_BoolCount = 0;
    OffsetPtr<bool> m_BoolValues;
    uint32_t m_IntCount = 0;
    OffsetPtr<int32_t> m_IntValues;
    uint32_t m_FloatCount = 0;
    OffsetPtr<float> m_FloatValues;
    uint32_t m_PositionCount = 0;
    OffsetPtr<float4> m_PositionValues;
    uint32_t m_QuaternionCount = 0;
    OffsetPtr<float4> m_QuaternionValues;
    uint32_t m_ScaleCount = 0;
    OffsetPtr<float4> m_ScaleValues;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

template <class Element> struct ValueArraySlots
{
    uint32_t m_BoolCount = 0;
    OffsetPtr<Element> m_BoolValues;
    uint32_t m_IntCount = 0;
    OffsetPtr<Element> m_IntValues;
    uint32_t m_FloatCount = 0;
    OffsetPtr<Element> m_FloatValues;
    uint32_t m_PositionCount = 0;
    OffsetPtr<Element> m_PositionValues;
    uint32_t m_QuaternionCount = 0;
    OffsetPtr<Element> m_QuaternionValues;
    uint32_t m_ScaleCount = 0;
    OffsetPtr<Element> m_ScaleValues;
};

struct ValueArrayMask : ValueArraySlots<bool>
{
};

struct ValueArrayWeight : ValueArraySlots<float>
{
};

template <class TransferFunction> void ValueArray::Transfer(TransferFunction& transfer)
{
    if constexpr (TransferFunction::kIsRemapper)
    {
        return;
    }
    else if constexpr (kIsBlobLayoutTransfer<TransferFunction>)
    {
        transfer.Transfer(m_BoolCount, "size");
        transfer.TransferLinkedArray(m_BoolValues, m_BoolCount);
        transfer.Transfer(m_IntCount, "size");
        transfer.TransferLinkedArray(m_IntValues, m_IntCount);
        transfer.Transfer(m_FloatCount, "size");
        transfer.TransferLinkedArray(m_FloatValues, m_FloatCount);
        transfer.Transfer(m_PositionCount, "size");
        transfer.TransferLinkedArray(m_PositionValues, m_PositionCount);
        transfer.Transfer(m_QuaternionCount, "size");
        transfer.TransferLinkedArray(m_QuaternionValues, m_QuaternionCount);
        transfer.Transfer(m_ScaleCount, "size");
        transfer.TransferLinkedArray(m_ScaleValues, m_ScaleCount);
    }
    else
    {
        BlobArrayRef<bool> bools(m_BoolCount, m_BoolValues);
        transfer.Transfer(bools, "m_BoolValues");
        // The bytes of the bools are padded so the counts after them stay
        // 4-byte aligned. Stored trees mark the padding on the array and on
        // the field; both fall on the same byte, so the stream pads once.
        if constexpr (TransferFunction::kIsTypeTreeGenerator)
            transfer.AlignLastArray();
        transfer.Align();
        BlobArrayRef<int32_t> ints(m_IntCount, m_IntValues);
        transfer.Transfer(ints, "m_IntValues");
        BlobArrayRef<float> floats(m_FloatCount, m_FloatValues);
        transfer.Transfer(floats, "m_FloatValues");
        BlobArrayRef<float4> positions(m_PositionCount, m_PositionValues);
        transfer.Transfer(positions, "m_PositionValues");
        BlobArrayRef<float4> quaternions(m_QuaternionCount, m_QuaternionValues);
        transfer.Transfer(quaternions, "m_QuaternionValues");
        BlobArrayRef<float4> scales(m_ScaleCount, m_ScaleValues);
        transfer.Transfer(scales, "m_ScaleValues");
    }
}
} // namespace Nuvra::Motivo

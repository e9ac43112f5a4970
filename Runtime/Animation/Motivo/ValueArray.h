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
#include "Runtime/Serialize/OffsetPtr.h"

#include <cstdint>

namespace Nuvra::Motivo
{
struct ValueArray
{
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
} // namespace Nuvra::Motivo

#pragma once
// ValueArrayConstant: the description of a value array (which values exist,
// their identifiers, kinds and places), shared by every ValueArray made from
// it.
//
//   ValueArrayConstant* constant = CreateValueArrayConstant(kFloatValueType, 3, allocator);
//   constant->m_ValueArray[1].m_ID = speedId;
//   int32_t speed = FindValueIndex(constant, speedId);     // 1
//   DestroyValueArrayConstant(constant, allocator);

#include "Runtime/Animation/Motivo/MotivoAllocator.h"
#include "Runtime/Serialize/BlobArray.h"
#include "Runtime/Serialize/OffsetPtr.h"

#include <cstdint>

namespace Nuvra::Motivo
{
// m_Type codes. Other codes get no storage and are skipped by every copy.
enum ValueType : uint32_t
{
    kFloatValueType = 1,
    kIntValueType = 3,
    kBoolValueType = 4,
    kPositionValueType = 6,
    kQuaternionValueType = 7,
    kScaleValueType = 8,
    kTriggerValueType = 9,
};

struct ValueConstant
{
    static constexpr const char* kTypeName = "ValueConstant";
    static constexpr uint64_t kStoredSize = 16;

    uint32_t m_ID = 0;
    // The kind of binding a clip value stands for; lookups ignore it.
    uint32_t m_TypeID = 0;
    // A value a read makes up has no storage until its type is read.
    uint32_t m_Type = 10;
    // Place of the value inside the array of its storage kind.
    uint32_t m_Index = 0;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_ID, "m_ID");
        transfer.Transfer(m_TypeID, "m_TypeID");
        transfer.Transfer(m_Type, "m_Type");
        transfer.Transfer(m_Index, "m_Index");
    }
};

struct ValueArrayConstant
{
    static constexpr const char* kTypeName = "ValueArrayConstant";

    BlobArray<ValueConstant> m_ValueArray;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        if constexpr (!TransferFunction::kIsRemapper)
            transfer.Transfer(m_ValueArray, "m_ValueArray");
    }
};

// n entries of one type, m_Index 0 .. n-1, identifiers 0.
ValueArrayConstant* CreateValueArrayConstant(uint32_t type, uint32_t count, memory::Allocator& allocator);
// A copy of the source's first count entries.
ValueArrayConstant* CopyValueArrayConstant(const ValueArrayConstant& source, uint32_t count,
                                           memory::Allocator& allocator);
void DestroyValueArrayConstant(ValueArrayConstant* constant, memory::Allocator& allocator);

// The first entry with the identifier; -1 for a null or empty constant or
// none found.
int32_t FindValueIndex(const ValueArrayConstant* constant, uint32_t id);
} // namespace Nuvra::Motivo

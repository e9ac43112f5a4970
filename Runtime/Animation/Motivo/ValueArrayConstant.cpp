/*
 * Builds, copies, frees and searches the entry lists that value arrays are sized from. Record and
 * entries are separate allocations; a new entry array starts unwritten, so both creating functions
 * fill it before returning.
 */
#include "Runtime/Animation/Motivo/ValueArrayConstant.h"

#include <cstring>

namespace Nuvra::Motivo
{
namespace
{
ValueArrayConstant* NewConstant(uint32_t count, memory::Allocator& allocator)
{
    ValueArrayConstant* constant = NewBlobRecord<ValueArrayConstant>(allocator);
    constant->m_ValueArray.m_Count = count;
    if (count > 0)
    {
        void* entries = allocator.Allocate(uint64_t(count) * sizeof(ValueConstant), alignof(ValueConstant));
        constant->m_ValueArray.m_Data.Set(static_cast<ValueConstant*>(entries));
    }
    return constant;
}
} // namespace

ValueArrayConstant* CreateValueArrayConstant(uint32_t type, uint32_t count, memory::Allocator& allocator)
{
    ValueArrayConstant* constant = NewConstant(count, allocator);
    // All entries share one type, so the place in that type's storage equals the position: three
    // floats get m_Index 0, 1 and 2.
    for (uint32_t i = 0; i < count; ++i)
        new (&constant->m_ValueArray[i]) ValueConstant{0, 0, type, i};
    return constant;
}

ValueArrayConstant* CopyValueArrayConstant(const ValueArrayConstant& source, uint32_t count,
                                           memory::Allocator& allocator)
{
    // Never past the source's own entries.
    count = count < source.m_ValueArray.m_Count ? count : source.m_ValueArray.m_Count;
    // The kept entries are copied unchanged; m_Index is not renumbered.
    ValueArrayConstant* constant = NewConstant(count, allocator);
    if (count > 0)
        std::memcpy(constant->m_ValueArray.data(), source.m_ValueArray.data(), uint64_t(count) * sizeof(ValueConstant));
    return constant;
}

void DestroyValueArrayConstant(ValueArrayConstant* constant, memory::Allocator& allocator)
{
    if (constant == nullptr)
        return;
    allocator.Deallocate(constant->m_ValueArray.data());
    allocator.Deallocate(constant);
}

int32_t FindValueIndex(const ValueArrayConstant* constant, uint32_t id)
{
    if (constant == nullptr)
        return -1;
    // Linear, and the first match wins. Entries start with identifier 0, so searching for 0 finds
    // the first one not yet named.
    for (uint32_t i = 0; i < constant->m_ValueArray.m_Count; ++i)
    {
        if (constant->m_ValueArray[i].m_ID == id)
            return int32_t(i);
    }
    return -1;
}
} // namespace Nuvra::Motivo

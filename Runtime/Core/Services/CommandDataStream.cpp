#include "Runtime/Core/Services/CommandDataStream.h"

#include "Runtime/Core/Memory/MemoryMacros.h"

#include <algorithm>
#include <cstring>

namespace Nuvra
{
CommandDataStream::CommandDataStream(const CommandDataStream& source) : m_OwnerWord(source.m_OwnerWord)
{
    if (source.m_Capacity == 0)
        return;
    m_Data = static_cast<uint8_t*>(NUVRA_MALLOC_ALIGNED(kMemUtility, source.m_Capacity, kDataAlignment));
    if (m_Data == nullptr)
        return; // reported by the memory manager; the copy stays empty
    m_Capacity = source.m_Capacity;
    m_Size = std::min(source.m_Size, source.m_Capacity);
    if (m_Size != 0)
        std::memcpy(m_Data, source.m_Data, m_Size);
}

CommandDataStream::~CommandDataStream()
{
    if (m_Data != nullptr)
        NUVRA_FREE(kMemUtility, m_Data);
}

bool CommandDataStream::Reserve(uint64_t capacity)
{
    if (capacity <= m_Capacity)
        return true;
    auto* data = static_cast<uint8_t*>(NUVRA_MALLOC_ALIGNED(kMemUtility, capacity, kDataAlignment));
    if (data == nullptr)
        return false;
    if (m_Size != 0)
        std::memcpy(data, m_Data, m_Size);
    if (m_Data != nullptr)
        NUVRA_FREE(kMemUtility, m_Data);
    m_Data = data;
    m_Capacity = capacity;
    return true;
}

bool CommandDataStream::Append(const void* bytes, uint64_t size)
{
    if (size == 0)
        return true;
    if (bytes == nullptr || size > UINT64_MAX - m_Size)
        return false;
    if (m_Size + size > m_Capacity && !Reserve(std::max(m_Size + size, m_Capacity * 2)))
        return false;
    std::memcpy(m_Data + m_Size, bytes, size);
    m_Size += size;
    return true;
}
} // namespace Nuvra

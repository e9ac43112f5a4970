/*
 * Keeps a byte buffer with separate read and write positions, growing it on writes and clamping
 * reads to its capacity.
 */
#include "Runtime/Physics/MemoryStream.h"

#include "Runtime/Core/Memory/MemoryMacros.h"

#include <algorithm>
#include <cstring>

namespace Nuvra
{
namespace
{
constexpr uint32_t kGrowStep = 4096;
}

MemoryStream::MemoryStream(void* buffer, uint32_t length) : m_OwnsBuffer(buffer == nullptr), m_Capacity(length)
{
    // A length of 0 still allocates one byte, while m_Capacity stays 0 and the first write grows
    // the buffer.
    m_Buffer = buffer != nullptr ? static_cast<uint8_t*>(buffer)
                                 : static_cast<uint8_t*>(NUVRA_MALLOC(kMemFile, std::max<uint32_t>(length, 1)));
}

MemoryStream::~MemoryStream()
{
    if (m_OwnsBuffer)
        NUVRA_FREE(kMemFile, m_Buffer);
}

uint32_t MemoryStream::write(const void* source, uint32_t count)
{
    // The in-place test is strict: a write that exactly fills the buffer
    // grows it first.
    if (uint64_t(m_WrittenSize) + count >= m_Capacity)
    {
        // A write of 100 bytes adds 4096 to the capacity, one of 5000 bytes adds 10000.
        const uint32_t grow = count <= kGrowStep ? kGrowStep : 2 * count;
        uint8_t* larger = static_cast<uint8_t*>(NUVRA_MALLOC(kMemFile, m_Capacity + grow));
        std::memcpy(larger, m_Buffer, m_WrittenSize);
        if (m_OwnsBuffer)
            NUVRA_FREE(kMemFile, m_Buffer);
        m_Buffer = larger;
        m_OwnsBuffer = true;
        m_Capacity += grow;
    }
    std::memcpy(m_Buffer + m_WrittenSize, source, count);
    m_WrittenSize += count;
    return count;
}

uint32_t MemoryStream::read(void* destination, uint32_t count)
{
    // Near the end the count shrinks to what is left, so callers must check the result: at
    // position 90 of 100, a request for 20 gives 10.
    count = std::min(count, m_Capacity - m_ReadPosition);
    std::memcpy(destination, m_Buffer + m_ReadPosition, count);
    m_ReadPosition += count;
    return count;
}
} // namespace Nuvra

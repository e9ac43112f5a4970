/*
 * Keeps file content in one array described by a pointer, a length and a capacity, where the
 * length never exceeds the capacity. Writes and size changes first secure room, then zero any
 * hole, and only then move the length. The private helpers take no lock, so the public calls hold
 * the mutex around them; the constructor needs none.
 */
#include "Runtime/Files/SingleBlockMemoryFileData.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Utilities/FormatString.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace Nuvra
{
SingleBlockMemoryFileData::SingleBlockMemoryFileData(MemLabel label, void* bytes, uint64_t length,
                                                     bool takeOwnership)
    : m_Label(label)
{
    if (bytes != nullptr)
    {
        m_Bytes = static_cast<uint8_t*>(bytes);
        m_Length = length;
        m_Capacity = length;
        m_Borrowed = !takeOwnership;
    }
    else if (length != 0)
    {
        // A failure is only logged: the object then starts with no room, and a later write tries
        // to reserve again.
        Reserve(length);
    }
}

SingleBlockMemoryFileData::~SingleBlockMemoryFileData()
{
    if (!m_Borrowed && m_Bytes != nullptr)
        NUVRA_FREE(m_Label, m_Bytes);
}

bool SingleBlockMemoryFileData::Reserve(uint64_t capacity)
{
    // Where size_t has 32 bits the cast would cut a larger request down to a block that is too
    // small, so such a request counts as a failed allocation.
    uint8_t* bytes = capacity <= std::numeric_limits<size_t>::max()
                         ? static_cast<uint8_t*>(NUVRA_MALLOC_NULL(m_Label, static_cast<size_t>(capacity)))
                         : nullptr;
    if (bytes == nullptr)
    {
        ErrorString(FormatString("Could not reserve %llu bytes for memory file data",
                                 static_cast<unsigned long long>(capacity))
                        .c_str());
        return false;
    }
    if (m_Length != 0)
        std::memcpy(bytes, m_Bytes, m_Length);
    // The old block goes only after its content is copied. A borrowed one is left to its owner,
    // who no longer sees later writes.
    if (!m_Borrowed && m_Bytes != nullptr)
        NUVRA_FREE(m_Label, m_Bytes);
    m_Bytes = bytes;
    m_Capacity = capacity;
    m_Borrowed = false;
    return true;
}

void SingleBlockMemoryFileData::ZeroGap(uint64_t newEnd)
{
    // Room up to newEnd must already exist. With a length of 4, a write at offset 10 zeroes bytes
    // 4 to 9.
    if (newEnd > m_Length)
        std::memset(m_Bytes + m_Length, 0, newEnd - m_Length);
}

uint64_t SingleBlockMemoryFileData::Read(uint64_t offset, uint64_t length, void* buffer)
{
    if (buffer == nullptr)
        return 0;
    ScopedMutexLock lock(m_Mutex);
    if (offset >= m_Length)
        return 0;
    // The subtraction cannot wrap because offset is below m_Length. With 100 bytes of content,
    // asking for 20 at offset 90 returns 10.
    length = std::min(length, m_Length - offset);
    std::memcpy(buffer, m_Bytes + offset, length);
    return length;
}

uint64_t SingleBlockMemoryFileData::Write(uint64_t offset, uint64_t length, const void* data)
{
    // The last test catches a sum that wraps past 64 bits, which would otherwise pass the capacity
    // checks as a small end.
    if (length == 0 || data == nullptr || offset + length < offset)
        return 0;
    ScopedMutexLock lock(m_Mutex);
    uint64_t end = offset + length;
    if (m_Borrowed && end > m_Capacity)
    {
        // Borrowed memory never grows: the write stops at its end.
        if (offset >= m_Capacity)
            return 0;
        // With 64 borrowed bytes, writing 10 at offset 60 stores 4 and returns 4.
        end = m_Capacity;
        length = end - offset;
    }
    if (end > m_Capacity)
    {
        // Doubling keeps a run of small appends from copying the content each time: at capacity
        // 100, an end of 101 reserves 200, while an end of 500 reserves 500. Above half the 64-bit
        // range doubling would wrap, so end is used alone.
        const uint64_t doubled = m_Capacity > std::numeric_limits<uint64_t>::max() / 2 ? end : m_Capacity * 2;
        if (!Reserve(std::max(end, doubled)))
            return 0;
    }
    ZeroGap(offset);
    std::memcpy(m_Bytes + offset, data, length);
    // Overwriting bytes inside the content must not shorten it.
    m_Length = std::max(m_Length, end);
    return length;
}

void SingleBlockMemoryFileData::SetSize(uint64_t size)
{
    ScopedMutexLock lock(m_Mutex);
    // With no return value, a failed growth shows only in the log and in the unchanged size.
    // Shrinking keeps the block and its capacity.
    if (size > m_Capacity && !Reserve(size))
        return;
    ZeroGap(size);
    m_Length = size;
}

uint64_t SingleBlockMemoryFileData::GetSize()
{
    ScopedMutexLock lock(m_Mutex);
    return m_Length;
}

bool SingleBlockMemoryFileData::IsBorrowed()
{
    ScopedMutexLock lock(m_Mutex);
    return m_Borrowed;
}

bool SingleBlockMemoryFileData::LockData(void*& pointer)
{
    m_Mutex.Lock(); // held until UnlockData
    // Empty content gives null even when room is reserved, but the mutex is held all the same, so
    // UnlockData must still follow. The pointer must not be kept after that, since a later growth
    // replaces the block.
    pointer = m_Length != 0 ? m_Bytes : nullptr;
    return true;
}

void SingleBlockMemoryFileData::UnlockData(void*)
{
    m_Mutex.Unlock();
}
} // namespace Nuvra

/*
 * Keeps a request's body and its answer's body in memory. The upload side copies the caller's
 * bytes once and hands them out through a read position that Rewind sets back; the download side
 * appends blocks to one growing buffer, sized with the help of the announced length.
 * WebRequestTransfer reads the one before sending and fills the other from its callbacks. A failed
 * allocation of either buffer shows as a missing body or a refused block, not as an exception.
 */
#include "Runtime/Network/WebRequest/WebRequestHandlers.h"

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Utilities/FormatString.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace Nuvra
{
UploadHandlerRaw::UploadHandlerRaw(const void* data, uint64_t length)
{
    if (data == nullptr || length == 0 || length > SIZE_MAX)
        return;
    m_Data = static_cast<uint8_t*>(::Nuvra::LabelledAlloc(static_cast<size_t>(length), 16, kMemWebRequest,
                                                          kAllocateOptionReturnNullIfOutOfMemory, __FILE__,
                                                          __LINE__));
    if (m_Data == nullptr)
        return;
    std::memcpy(m_Data, data, static_cast<size_t>(length));
    m_Length = length;
}

UploadHandlerRaw::~UploadHandlerRaw()
{
    if (m_Data != nullptr)
        NUVRA_FREE(kMemWebRequest, m_Data);
}

// kNoBody and 0 differ: the first means the constructor kept no bytes, the second that all were
// read or none were asked for. The result counts bytes, not elements: with 10 bytes and the
// position at 8, a request for 1 * 4 copies 2 and returns 2.
size_t UploadHandlerRaw::Read(void* destination, size_t elementSize, size_t elementCount)
{
    if (m_Data == nullptr)
        return kNoBody;
    // A product that overflows asks for more than there is anyway.
    const uint64_t wanted = elementSize != 0 && elementCount > SIZE_MAX / elementSize
                                ? UINT64_MAX
                                : static_cast<uint64_t>(elementSize) * elementCount;
    const uint64_t count = std::min(wanted, m_Length - m_Position);
    if (count == 0)
        return 0;
    std::memcpy(destination, m_Data + m_Position, static_cast<size_t>(count));
    m_Position += count;
    return static_cast<size_t>(count);
}

float UploadHandlerRaw::GetProgress() const
{
    if (m_Length == 0)
        return 1.0f;
    return static_cast<float>(static_cast<double>(m_Position) / static_cast<double>(m_Length));
}

size_t DownloadHandlerBuffer::ReceiveData(const void* bytes, size_t length)
{
    // An empty block counts as taken, since the transfer compares the result with the length it
    // passed.
    if (length == 0)
        return 0;
    const size_t old = m_Bytes.size();
    if (length > SIZE_MAX - old)
        return 0;
    const size_t needed = old + length;
    if (needed > m_MaxLength)
    {
        m_RefusedForLength = true;
        m_RefusalText = FormatString("The download is longer than the %llu bytes a download held in memory may take.",
                                     static_cast<unsigned long long>(m_MaxLength));
        return 0;
    }
    try
    {
        if (m_Bytes.capacity() < needed)
        {
            // Doubling, but not past an announced length that still holds:
            // a body of that length ends in a buffer of exactly its size.
            size_t room = std::max(m_Bytes.capacity() * 2, needed);
            // With 65536 bytes of room full, 100000 announced and a block of 16384, 81920 are
            // needed; doubling would give 131072, so the announced 100000 is reserved.
            if (m_Announced >= needed && m_Announced < room)
                room = static_cast<size_t>(m_Announced);
            m_Bytes.reserve(room);
        }
        m_Bytes.resize_uninitialized(needed);
    }
    catch (const std::bad_alloc&)
    {
        return 0;
    }
    std::memcpy(m_Bytes.data() + old, bytes, length);
    m_TotalReceived += length;
    return length;
}

void DownloadHandlerBuffer::ReceiveContentLength(uint64_t length)
{
    if (length <= m_Announced)
        return;
    m_Announced = length;
    const size_t first = static_cast<size_t>(std::min<uint64_t>(length, kInitialReserve));
    // A failed reserve is dropped because it is only a head start: ReceiveData reserves for itself
    // and refuses the block if that fails too.
    try
    {
        m_Bytes.reserve(std::max(first, m_Bytes.capacity()));
    }
    catch (const std::bad_alloc&)
    {
    }
}

const char* DownloadHandlerBuffer::GetRefusalText() const
{
    return m_RefusedForLength ? m_RefusalText.c_str() : nullptr;
}

float DownloadHandlerBuffer::GetProgress() const
{
    if (IsDone())
        return 1.0f;
    const uint64_t expected = GetExpectedLength();
    if (expected == 0)
        return 0.5f;
    return static_cast<float>(static_cast<double>(m_Bytes.size()) / static_cast<double>(expected));
}
} // namespace Nuvra

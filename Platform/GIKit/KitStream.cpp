/*
 * Copies whole elements out of borrowed memory or onto a growing vector.
 */
#include "Platform/GIKit/KitStream.h"

#include <cstring>

namespace Nuvra::GIKit
{
size_t MemoryStream::Read(void* destination, size_t elementSize, size_t count)
{
    if (elementSize == 0 || count == 0)
        return 0;
    const uint64_t available = GetRemaining();
    // Dividing avoids overflow in the requested size. With 10 bytes left, three 4-byte elements
    // yield two, and the ok flag clears.
    size_t whole = static_cast<size_t>(available / elementSize);
    if (whole < count)
        m_Ok = false;
    else
        whole = count;
    const size_t bytes = whole * elementSize;
    if (bytes != 0)
        std::memcpy(destination, m_Bytes + m_Position, bytes);
    m_Position += bytes;
    return whole;
}

size_t VectorStream::Write(const void* source, size_t elementSize, size_t count)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(source);
    m_Bytes.insert(m_Bytes.end(), bytes, bytes + elementSize * count);
    return count;
}
} // namespace Nuvra::GIKit

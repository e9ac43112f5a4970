#include "Runtime/Serialize/CachedReader.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"

#include <algorithm>

namespace Nuvra
{
void CachedReader::Open(CacheReaderBase* provider, uint64_t position, uint64_t size)
{
    m_Provider = provider;
    m_BlockSize = provider->BlockSize();
    m_TotalLength = provider->TotalLength();
    m_RangeStart = position;
    m_RangeEnd = size <= UINT64_MAX - position ? position + size : UINT64_MAX;
    // A start past the stream locks the last block's neighbour instead of a
    // block number no stream has; the range check below reports it.
    const uint64_t lockedPosition = std::min(position, m_TotalLength);
    m_Block = static_cast<int32_t>(lockedPosition / m_BlockSize);
    m_BlockStart = static_cast<uint64_t>(m_Block) * m_BlockSize;
    const ReadableBlock window = provider->AcquireBlock(m_Block);
    m_Begin = window.m_Begin;
    m_WindowSize = static_cast<uint64_t>(window.m_End - window.m_Begin);
    if (m_RangeEnd < m_BlockStart + m_WindowSize)
        m_WindowSize = m_RangeEnd > m_BlockStart ? m_RangeEnd - m_BlockStart : 0;
    m_Offset = lockedPosition - m_BlockStart;
    SetPosition(position);
}

uint64_t CachedReader::Close()
{
    const uint64_t position = GetPosition();
    CheckReadRange(position, 0);
    if (m_Block >= 0)
        m_Provider->ReleaseBlock(m_Block);
    m_Block = -1;
    m_Begin = nullptr;
    m_WindowSize = 0;
    return position;
}

void CachedReader::ChangeBlock(int32_t block)
{
    m_Provider->ReleaseBlock(m_Block);
    m_Block = block;
    m_BlockStart = static_cast<uint64_t>(block) * m_BlockSize;
    const ReadableBlock window = m_Provider->AcquireBlock(block);
    m_Begin = window.m_Begin;
    m_WindowSize = static_cast<uint64_t>(window.m_End - window.m_Begin);
}

void CachedReader::SetPosition(uint64_t position)
{
    CheckReadRange(position, 0);
    if (m_Error)
        return;
    const int32_t block = static_cast<int32_t>(position / m_BlockSize);
    if (block != m_Block)
        ChangeBlock(block);
    m_Offset = position - m_BlockStart;
}

void CachedReader::ReportCorrupted()
{
    const EngineString message = FormatString(
        "The file '%s' is corrupted! Remove it and launch nuvra again!\n[Position out of bounds!]",
        m_Provider->SourceName());
    LogMessage(message.c_str(), 0, __FILE__, __LINE__, kLogModeFatalForModule, 0, 0, 0);
    m_Error = true;
    // An empty window sends every later read, however small, through the
    // slow path, which yields zeros once the flag is set.
    m_WindowSize = 0;
}

bool CachedReader::CheckReadRange(uint64_t position, uint64_t size)
{
    if (m_Error)
        return false;
    const bool overflows = size > UINT64_MAX - position;
    const uint64_t end = overflows ? UINT64_MAX : position + size;
    // Each failing condition is reported on its own, so a position past both
    // the stream and the range logs twice.
    const bool failures[] = {m_TotalLength < end, m_RangeEnd < end, position < m_RangeStart};
    for (bool failed : failures)
    {
        if (failed)
            ReportCorrupted();
    }
    return !m_Error;
}

uint64_t CachedReader::BytesLeft() const
{
    const uint64_t end = std::min(m_RangeEnd, m_TotalLength);
    const uint64_t position = GetPosition();
    return position < end ? end - position : 0;
}

bool CachedReader::CheckReadCount(int64_t count, uint64_t minimumElementSize)
{
    if (m_Error)
        return false;
    // Compared by division so that no product can wrap.
    const uint64_t elementSize = std::max<uint64_t>(minimumElementSize, 1);
    if (count < 0 || static_cast<uint64_t>(count) > BytesLeft() / elementSize)
    {
        ReportCorrupted();
        return false;
    }
    return true;
}

bool CachedReader::CheckBoundedCount(int64_t count, int64_t maximum)
{
    if (m_Error)
        return false;
    if (count < 0 || count > maximum)
    {
        ReportCorrupted();
        return false;
    }
    return true;
}

void CachedReader::Read(void* destination, size_t size)
{
    uint8_t* out = static_cast<uint8_t*>(destination);
    uint64_t position = GetPosition();
    CheckReadRange(position, size);
    while (size != 0 && !m_Error)
    {
        SetPosition(position);
        if (m_Error)
            break;
        const uint64_t available = m_Offset < m_WindowSize ? m_WindowSize - m_Offset : 0;
        if (available == 0)
        {
            // In range, yet the provider has no bytes there (a block that
            // could not be read).
            ReportCorrupted();
            break;
        }
        const uint64_t piece = std::min<uint64_t>(available, size);
        std::memcpy(out, m_Begin + m_Offset, piece);
        m_Offset += piece;
        out += piece;
        position += piece;
        size -= piece;
    }
    if (size != 0)
        std::memset(out, 0, size);
}

void CachedReader::ReadDirect(void* destination, size_t size)
{
    if (size == 0)
        return;
    if (m_Offset + size <= m_WindowSize)
    {
        std::memcpy(destination, m_Begin + m_Offset, size);
        m_Offset += size;
        return;
    }
    uint8_t* out = static_cast<uint8_t*>(destination);
    const uint64_t start = GetPosition();
    if (!CheckReadRange(start, size))
    {
        std::memset(out, 0, size);
        return;
    }
    // Up to the next block boundary through the cache.
    const uint64_t intoBlock = start % m_BlockSize;
    const uint64_t head = intoBlock != 0 ? std::min<uint64_t>(m_BlockSize - intoBlock, size) : 0;
    if (head != 0)
        Read(out, head);
    // Whole blocks straight from the provider; the window stays where it is
    // and the cursor moves past it (the next access changes blocks).
    const uint64_t blocksStart = start + head;
    const uint64_t wholeEnd = std::min<uint64_t>(start + size, m_TotalLength);
    const uint64_t wholeBytes = wholeEnd > blocksStart ? (wholeEnd - blocksStart) / m_BlockSize * m_BlockSize : 0;
    if (wholeBytes != 0 && !m_Error)
    {
        if (!m_Provider->ReadBypassingCache(out + head, blocksStart, wholeBytes))
            ReportCorrupted();
        m_Offset = blocksStart + wholeBytes - m_BlockStart;
    }
    // The rest through the cache.
    const uint64_t rest = size - head - wholeBytes;
    if (rest != 0)
        Read(out + head + wholeBytes, rest);
    if (m_Error)
        std::memset(out, 0, size);
}

void CachedReader::Skip(size_t size)
{
    const uint64_t position = GetPosition() + size;
    if (m_Offset + size <= m_WindowSize)
        m_Offset += size;
    else
        SetPosition(position);
}
} // namespace Nuvra

#include "Runtime/Serialize/CachedWriter.h"

#include <algorithm>

namespace Nuvra
{
namespace
{
constexpr uint64_t kAlignment = 4;
}

void CachedWriter::Open(CacheWriterBase* provider)
{
    m_Provider = provider;
    m_BlockSize = provider->BlockSize();
    m_Block = 0;
    const WritableBlock window = provider->AcquireBlock(0);
    m_Begin = window.m_Begin;
    m_End = window.m_End;
    m_Cursor = m_Begin;
}

bool CachedWriter::Finish()
{
    const uint64_t position = GetPosition();
    if (m_Block >= 0)
        m_Provider->ReleaseBlock(m_Block);
    m_Block = -1;
    m_Cursor = m_Begin = m_End = nullptr;
    return m_Provider->FinishStream(position);
}

void CachedWriter::Write(const void* data, size_t size)
{
    if (size == 0)
        return;
    // A piece longer than a block cannot go through one window change.
    if (size > m_BlockSize)
    {
        WriteSpan(data, size);
        return;
    }
    const uint8_t* in = static_cast<const uint8_t*>(data);
    const uint64_t position = GetPosition();
    const size_t room = static_cast<size_t>(m_End - m_Cursor);
    const size_t first = std::min(room, size);
    std::memcpy(m_Cursor, in, first);
    const uint64_t target = position + size;
    if (target / m_BlockSize == static_cast<uint64_t>(m_Block) + 1)
    {
        // Filling the block exactly already moves to the next one.
        m_Provider->ReleaseBlock(m_Block);
        ++m_Block;
        const WritableBlock window = m_Provider->AcquireBlock(m_Block);
        m_Begin = window.m_Begin;
        m_End = window.m_End;
        m_Cursor = m_Begin + (target - static_cast<uint64_t>(m_Block) * m_BlockSize);
        std::memcpy(m_Begin, in + first, size - first);
    }
    else
    {
        m_Cursor += size;
    }
}

void CachedWriter::WriteSpan(const void* data, size_t size)
{
    if (size == 0)
        return;
    const uint8_t* in = static_cast<const uint8_t*>(data);
    if (size < static_cast<size_t>(m_End - m_Cursor))
    {
        std::memcpy(m_Cursor, in, size);
        m_Cursor += size;
        return;
    }
    // The rest of this window first, then block by block.
    size_t piece = static_cast<size_t>(m_End - m_Cursor);
    while (size != 0)
    {
        piece = std::min<size_t>(piece, size);
        Write(in, piece);
        in += piece;
        size -= piece;
        piece = static_cast<size_t>(m_BlockSize);
    }
}

void CachedWriter::Align()
{
    while (GetPosition() % kAlignment != 0)
        WriteUInt8(uint8_t(0));
}
} // namespace Nuvra

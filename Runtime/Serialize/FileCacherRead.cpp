#include "Runtime/Serialize/FileCacherRead.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileSystemEntry.h"

#include <algorithm>
#include <cstring>

namespace Nuvra
{
namespace
{
constexpr int kBufferAlignment = 16;
constexpr int kFirstSlot = 0;
constexpr int kSecondSlot = 1;
} // namespace

FileCacherRead::FileCacherRead(const char* path, uint64_t cacheSize) : m_CacheSize(cacheSize != 0 ? cacheSize : 1)
{
    FileSystem* fileSystem = GetFileSystem();
    m_Path = fileSystem != nullptr ? fileSystem->ToAbsolutePath(path) : EngineString(path);
    FileSystemEntry entry(m_Path.c_str());
    m_FileSize = entry.GetLength();
    for (CacheSlot& slot : m_Slots)
        slot.m_Buffer = static_cast<uint8_t*>(NUVRA_MALLOC_ALIGNED(kMemFile, m_CacheSize, kBufferAlignment));
}

FileCacherRead::~FileCacherRead()
{
    for (CacheSlot& slot : m_Slots)
    {
        WaitForAsyncRead(slot.m_Request);
        NUVRA_FREE(kMemFile, slot.m_Buffer);
    }
    WaitForAsyncRead(m_BypassRequest);
    CloseCachedFile(m_Path.c_str());
}

void FileCacherRead::IssueRead(CacheSlot& slot, int32_t block)
{
    WaitForAsyncRead(slot.m_Request);
    const uint64_t offset = static_cast<uint64_t>(block) * m_CacheSize;
    slot.m_Block = block;
    slot.m_Length = offset < m_FileSize ? std::min(m_CacheSize, m_FileSize - offset) : 0;
    if (slot.m_Length == 0)
    {
        // Nothing of the block lies in the file: no read to wait for.
        slot.m_Request.m_Status = kAsyncReadDone;
        return;
    }
    slot.m_Request.m_Path = m_Path;
    slot.m_Request.m_Buffer = slot.m_Buffer;
    slot.m_Request.m_Size = slot.m_Length;
    slot.m_Request.m_Offset = offset;
    slot.m_Request.m_Kind = kAsyncReadBlock;
    QueueAsyncRead(slot.m_Request);
}

ReadableBlock FileCacherRead::AcquireBlock(int32_t block)
{
    if (block < 0)
        return {nullptr, nullptr};
    // The slot that holds the block; else a free one, the second when both
    // are free; else the first (IssueRead waits for its read in flight).
    int chosen = -1;
    for (int i = 0; i < 2; ++i)
    {
        if (m_Slots[i].m_Block == block)
            chosen = i;
    }
    if (chosen < 0)
    {
        chosen = !m_Slots[kSecondSlot].m_Locked ? kSecondSlot : kFirstSlot;
        IssueRead(m_Slots[chosen], block);
    }
    CacheSlot& slot = m_Slots[chosen];

    // Read-ahead of the next block into the other slot.
    CacheSlot& other = m_Slots[1 - chosen];
    const uint64_t nextOffset = (static_cast<uint64_t>(block) + 1) * m_CacheSize;
    if (!other.m_Locked && other.m_Block != block + 1 && nextOffset < m_FileSize)
        IssueRead(other, block + 1);

    WaitForAsyncRead(slot.m_Request);
    slot.m_Locked = true;
    // A block that could not be read has no bytes; the cursor reports it.
    if (slot.m_Request.m_Status != kAsyncReadDone)
        return {slot.m_Buffer, slot.m_Buffer};
    return {slot.m_Buffer, slot.m_Buffer + slot.m_Length};
}

void FileCacherRead::ReleaseBlock(int32_t block)
{
    for (CacheSlot& slot : m_Slots)
    {
        if (slot.m_Block == block)
            slot.m_Locked = false;
    }
}

bool FileCacherRead::ReadBypassingCache(void* destination, uint64_t position, uint64_t size)
{
    uint64_t available = size;
    if (position > m_FileSize || m_FileSize - position < size)
    {
        LogMessage("m_FileSize - position < size", 0, __FILE__, __LINE__, kLogModeFatalForModule, 0, 0, 0);
        available = position < m_FileSize ? m_FileSize - position : 0;
    }
    bool complete = true;
    if (available != 0)
    {
        m_BypassRequest.m_Path = m_Path;
        m_BypassRequest.m_Buffer = destination;
        m_BypassRequest.m_Size = available;
        m_BypassRequest.m_Offset = position;
        m_BypassRequest.m_Kind = kAsyncReadBlock;
        QueueAsyncRead(m_BypassRequest);
        WaitForAsyncRead(m_BypassRequest);
        complete = m_BypassRequest.m_Status == kAsyncReadDone;
        if (!complete)
            available = 0;
    }
    // Bytes that were not read are zeros, never what the buffer held before.
    if (available < size)
        std::memset(static_cast<uint8_t*>(destination) + available, 0, size - available);
    return complete && available == size;
}
} // namespace Nuvra

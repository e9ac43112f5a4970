/*
 * Stores file contents in fixed-size heap blocks, in two ways. The multi-block form is random
 * access: a block is allocated when first written, and slots without one read as zeros. The ring
 * form is a stream from a writer to a reader: writes append blocks, discards move spent ones to a
 * free list for reuse, and a blocking writer waits while too much is held. Both guard their state
 * with a mutex, but the ring copies bytes outside it, which relies on one side writing in order
 * and the other both reading and discarding.
 */
#include "Runtime/Files/MemoryFileData.h"

#include "Runtime/Core/Memory/MemoryMacros.h"

#include <algorithm>
#include <cstring>

namespace Nuvra
{
namespace
{
constexpr size_t kInitialBlockSlots = 64;
constexpr size_t kInitialRingSlots = 8;
} // namespace

void MemoryFileData::Release(MemLabel label)
{
    // fetch_sub returns the count before the decrement, so 1 means the last owner. Acquire-release
    // order makes the other owners' writes visible before the delete.
    if (m_ReferenceCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        NUVRA_DELETE(this, label);
}

// ---------------------------------------------------------------------------
// MultiBlocksMemoryFileData

MultiBlocksMemoryFileData::MultiBlocksMemoryFileData(MemLabel label, uint64_t blockSize)
    : m_Label(label), m_BlockSize(blockSize == 0 ? kMemoryFileBlockSize : blockSize), m_Blocks(label)
{
    m_Blocks.reserve(kInitialBlockSlots);
}

MultiBlocksMemoryFileData::~MultiBlocksMemoryFileData()
{
    for (uint8_t* block : m_Blocks)
        NUVRA_FREE(m_Label, block);
}

uint64_t MultiBlocksMemoryFileData::Read(uint64_t offset, uint64_t length, void* buffer)
{
    ScopedMutexLock lock(m_Mutex);
    if (offset >= m_Size || buffer == nullptr)
        return 0;
    // Cannot underflow, as offset is below m_Size here. With 100-byte blocks and size 300, reading
    // 100 at 250 is cut to 50 and comes from block 2, byte 50.
    length = std::min(length, m_Size - offset);
    uint8_t* out = static_cast<uint8_t*>(buffer);
    uint64_t done = 0;
    uint64_t blockIndex = offset / m_BlockSize;
    uint64_t inBlock = offset % m_BlockSize;
    while (done < length && blockIndex < m_Blocks.size())
    {
        const uint64_t count = std::min(length - done, m_BlockSize - inBlock);
        const uint8_t* block = m_Blocks[blockIndex];
        if (block != nullptr)
            std::memcpy(out + done, block + inBlock, count);
        else
            std::memset(out + done, 0, count);
        done += count;
        inBlock = 0;
        ++blockIndex;
    }
    return done;
}

uint64_t MultiBlocksMemoryFileData::Write(uint64_t offset, uint64_t length, const void* data)
{
    if (length == 0 || data == nullptr || offset + length < offset)
        return 0;
    ScopedMutexLock lock(m_Mutex);
    // With 100-byte blocks, writing 100 bytes at 0 asks for two slots; the second stays null, so
    // an end on a block boundary costs a pointer, not a block.
    const uint64_t slotsNeeded = (offset + length) / m_BlockSize + 1;
    if (m_Blocks.size() < slotsNeeded)
    {
        if (m_Blocks.capacity() < slotsNeeded)
            m_Blocks.reserve(std::max<size_t>(m_Blocks.capacity() * 2, slotsNeeded));
        while (m_Blocks.size() < slotsNeeded)
            m_Blocks.push_back(nullptr);
    }
    const uint8_t* in = static_cast<const uint8_t*>(data);
    uint64_t done = 0;
    uint64_t blockIndex = offset / m_BlockSize;
    uint64_t inBlock = offset % m_BlockSize;
    while (done < length)
    {
        uint8_t*& block = m_Blocks[blockIndex];
        if (block == nullptr)
        {
            block = static_cast<uint8_t*>(NUVRA_MALLOC(m_Label, m_BlockSize));
            if (block == nullptr)
                break; // out of memory, reported: a short write
            // A block written only in part must not expose stale bytes in
            // the part that reads back before any write.
            std::memset(block, 0, m_BlockSize);
        }
        const uint64_t count = std::min(length - done, m_BlockSize - inBlock);
        std::memcpy(block + inBlock, in + done, count);
        done += count;
        inBlock = 0;
        ++blockIndex;
    }
    m_Size = std::max(m_Size, offset + done);
    return done;
}

void MultiBlocksMemoryFileData::SetSize(uint64_t size)
{
    ScopedMutexLock lock(m_Mutex);
    // Rounds up: with 100-byte blocks, size 250 keeps three, and shrinking to it zeroes the last
    // 50 bytes of the third. Size 0 keeps none.
    const uint64_t keep = (size + m_BlockSize - 1) / m_BlockSize;
    while (m_Blocks.size() > keep)
    {
        NUVRA_FREE(m_Label, m_Blocks.back());
        m_Blocks.pop_back();
    }
    // Bytes past the new end in the last kept block must read as zeros if
    // the content grows again.
    if (size < m_Size && keep > 0 && keep <= m_Blocks.size() && m_Blocks[keep - 1] != nullptr)
    {
        const uint64_t usedInLast = size - (keep - 1) * m_BlockSize;
        std::memset(m_Blocks[keep - 1] + usedInLast, 0, m_BlockSize - usedInLast);
    }
    while (m_Blocks.size() < keep)
        m_Blocks.push_back(nullptr);
    m_Size = size;
}

uint64_t MultiBlocksMemoryFileData::GetSize()
{
    ScopedMutexLock lock(m_Mutex);
    return m_Size;
}

// Gives the whole content as one contiguous range. Content within one allocated block is handed
// out in place, so edits through the pointer change the file; otherwise the caller gets a copy
// whose edits are lost. Empty content succeeds with a null pointer. After a false return the mutex
// is already released, so UnlockData must not be called.
bool MultiBlocksMemoryFileData::LockData(void*& pointer)
{
    m_Mutex.Lock(); // held until UnlockData
    if (m_Size == 0)
    {
        pointer = nullptr;
    }
    else if (m_Size > m_BlockSize || m_Blocks[0] == nullptr)
    {
        pointer = NUVRA_MALLOC(m_Label, m_Size);
        if (pointer == nullptr)
        {
            m_Mutex.Unlock(); // out of memory, reported: no view of the data
            return false;
        }
        // Read takes m_Mutex again on this thread, so the mutex must let its holder lock it twice.
        Read(0, m_Size, pointer);
    }
    else
    {
        pointer = m_Blocks[0];
    }
    return true;
}

void MultiBlocksMemoryFileData::UnlockData(void* pointer)
{
    // The address tells a copy from the in-place block. The mutex, held since LockData, keeps
    // other threads from changing m_Blocks in between.
    if (pointer != nullptr && (m_Blocks.empty() || pointer != m_Blocks[0]))
        NUVRA_FREE(m_Label, pointer);
    m_Mutex.Unlock();
}

// ---------------------------------------------------------------------------
// RingBufferMemoryFileData

RingBufferMemoryFileData::RingBufferMemoryFileData(MemLabel label, uint64_t blockSize)
    : m_Label(label), m_Blocks(label), m_FreeBlocks(label),
      m_BlockSize(blockSize == 0 ? kMemoryFileBlockSize : blockSize)
{
    m_Blocks.reserve(kInitialRingSlots);
    m_FreeBlocks.reserve(kInitialRingSlots);
}

RingBufferMemoryFileData::~RingBufferMemoryFileData()
{
    {
        ScopedMutexLock lock(m_Mutex);
        m_NonBlocking = true;
        // From here on SetBlocking(true) can no longer turn waiting back on.
        m_Closing = true;
    }
    m_Space.Signal();
    for (uint8_t* block : m_Blocks)
        NUVRA_FREE(m_Label, block);
    for (uint8_t* block : m_FreeBlocks)
        NUVRA_FREE(m_Label, block);
}

void RingBufferMemoryFileData::SetBlocking(bool blocking)
{
    if (blocking)
    {
        ScopedMutexLock lock(m_Mutex);
        m_Space.Reset();
        if (!m_Closing)
            m_NonBlocking = false;
        return;
    }
    {
        ScopedMutexLock lock(m_Mutex);
        m_NonBlocking = true;
    }
    // Signalled after m_NonBlocking is set, so a writer that wakes finds its wait condition gone.
    m_Space.Signal();
}

// Finds where the byte at position goes, adding blocks up to it, and sets room to the space left
// in that block. Null means the position was already discarded or memory ran out.
uint8_t* RingBufferMemoryFileData::GetWritePointer(uint64_t position, uint64_t& room)
{
    m_Mutex.Lock();
    // The reader's DiscardBefore, SetBlocking(false) and the destructor
    // signal. The condition is checked again after every wake: signals left
    // over from discards made while nobody waited must not let the writer
    // run past the held limit.
    while (!m_NonBlocking && m_Available > kRingBufferMaxHeldBlocks * m_BlockSize)
    {
        // The mutex is let go while waiting, or DiscardBefore could not get in to make space.
        m_Mutex.Unlock();
        m_Space.WaitForSignal();
        m_Mutex.Lock();
    }
    if (position < m_Discarded)
    {
        m_Mutex.Unlock();
        return nullptr;
    }
    // m_Blocks[0] starts at stream position m_Discarded. With 100-byte blocks and 200 discarded,
    // position 250 is block 0, byte 50, leaving room for 50.
    const uint64_t index = (position - m_Discarded) / m_BlockSize;
    const uint64_t inBlock = (position - m_Discarded) % m_BlockSize;
    while (index >= m_Blocks.size())
    {
        uint8_t* block;
        if (!m_FreeBlocks.empty())
        {
            block = m_FreeBlocks.back();
            m_FreeBlocks.pop_back();
        }
        else
        {
            block = static_cast<uint8_t*>(NUVRA_MALLOC(m_Label, m_BlockSize));
            if (block == nullptr)
            {
                m_Mutex.Unlock(); // out of memory, reported: the write stops short
                return nullptr;
            }
        }
        m_Blocks.push_back(block);
    }
    uint8_t* pointer = m_Blocks[index] + inBlock;
    room = m_BlockSize - inBlock;
    m_Mutex.Unlock();
    return pointer;
}

uint64_t RingBufferMemoryFileData::Write(uint64_t offset, uint64_t length, const void* data)
{
    if (data == nullptr)
        return 0;
    const uint8_t* in = static_cast<const uint8_t*>(data);
    uint64_t done = 0;
    while (done < length)
    {
        uint64_t room = 0;
        uint8_t* pointer = GetWritePointer(offset + done, room);
        if (pointer == nullptr)
            break;
        const uint64_t count = std::min(room, length - done);
        // The block at the write end is past the held range, so the reader
        // does not touch it until m_Available grows under the mutex below.
        std::memcpy(pointer, in + done, count);
        {
            ScopedMutexLock lock(m_Mutex);
            // The count ignores the offset, so each write must start at the current end,
            // m_Discarded + m_Available. Rewriting held bytes would count them twice and let Read
            // run past what was written.
            m_Available += count;
        }
        done += count;
    }
    return done;
}

uint64_t RingBufferMemoryFileData::Read(uint64_t offset, uint64_t length, void* buffer)
{
    if (length == 0 || buffer == nullptr)
        return 0;
    uint8_t* out = static_cast<uint8_t*>(buffer);
    uint64_t done = 0;
    while (done < length)
    {
        const uint8_t* source;
        uint64_t count;
        {
            ScopedMutexLock lock(m_Mutex);
            const uint64_t position = offset + done;
            // Read does not wait for data: it stops at bytes already discarded or not yet written
            // and returns what it has copied.
            if (position < m_Discarded || position >= m_Discarded + m_Available)
                break;
            const uint64_t index = (position - m_Discarded) / m_BlockSize;
            const uint64_t inBlock = (position - m_Discarded) % m_BlockSize;
            if (index >= m_Blocks.size())
                break;
            source = m_Blocks[index] + inBlock;
            count = std::min({length - done, m_BlockSize - inBlock, m_Discarded + m_Available - position});
        }
        // Held bytes are only recycled by DiscardBefore, which the reader
        // side itself calls, so the block stays valid while copied.
        std::memcpy(out + done, source, count);
        done += count;
    }
    return done;
}

void RingBufferMemoryFileData::DiscardBefore(uint64_t position)
{
    bool released = false;
    bool signal;
    {
        ScopedMutexLock lock(m_Mutex);
        // The comparison is strict, so a block ending exactly at position stays. With 100-byte
        // blocks, nothing discarded and 300 held, position 250 recycles two blocks, leaving
        // m_Discarded 200 and m_Available 100; position 100 recycles none.
        while (!m_Blocks.empty() && m_Discarded + m_BlockSize < position)
        {
            m_FreeBlocks.push_back(m_Blocks.front());
            std::copy(m_Blocks.begin() + 1, m_Blocks.end(), m_Blocks.begin());
            m_Blocks.pop_back();
            m_Discarded += m_BlockSize;
            m_Available = m_Available > m_BlockSize ? m_Available - m_BlockSize : 0;
            released = true;
        }
        signal = released && !m_NonBlocking;
    }
    if (signal)
        m_Space.Signal();
}

uint64_t RingBufferMemoryFileData::GetSize()
{
    ScopedMutexLock lock(m_Mutex);
    // This is the end position in the stream, discarded bytes included, so recycling blocks does
    // not lower it.
    return m_Discarded + m_Available;
}

// A ring's size follows from writes and discards alone, so the requested size is ignored.
void RingBufferMemoryFileData::SetSize(uint64_t) {}

bool RingBufferMemoryFileData::LockData(void*& pointer)
{
    pointer = nullptr;
    // No contiguous view is offered and no lock is taken, so UnlockData has nothing to undo.
    return false;
}

void RingBufferMemoryFileData::UnlockData(void*) {}
} // namespace Nuvra

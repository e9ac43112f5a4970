#include "Runtime/Core/Memory/ThreadsafeLinearAllocator.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/LowLevelAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"

#include <algorithm>
#include <cstring>
#include <new>

// Memory order: every atomic here uses the default sequentially consistent
// order. The argument that a block is never handed out twice rests on three
// facts: (1) a block stops being current only after a bump that passed its
// end, so its offset stays past the end until it is reset; (2) a block is
// reset only when its user count was seen at 0, and (3) every bump is a
// read-modify-write of the offset, which always sees the latest reset. A
// thread holding a stale current index therefore either fails its bump or
// lands in the freshly reset block while counted as its user. Releases of a
// user count happen after the user's last write to its piece, and the reset
// happens after the count was read, so the next owner's writes follow them.

namespace Nuvra
{
namespace
{
constexpr size_t kHeaderSize = 16;
constexpr size_t kPieceAlignment = 16;
constexpr uint64_t kBlockIndexMask = 0xFF;
constexpr uint64_t kOverflowBit = uint64_t{1} << 8;
constexpr int kDistanceShift = 9;
constexpr uint64_t kDistanceMask = (uint64_t{1} << 23) - 1;
constexpr int kTagShift = 32;
constexpr uint64_t kTagMask = (uint64_t{1} << 28) - 1;
constexpr uint64_t kLiveTag = 0xD06F00D;
constexpr uint64_t kFreedTag = 0xDCDCDCD;
constexpr int kFrameShift = 60;
// The distance from the piece start to the user pointer is at most
// alignment + 15 and must fit its 23 header bits.
constexpr int kLargestAlignment = 1 << 22;

uintptr_t RoundDown(uintptr_t value, int alignment)
{
    const uintptr_t align = static_cast<uintptr_t>(alignment);
    // Alignments are powers of two in practice: a mask instead of a division.
    return (align & (align - 1)) == 0 ? value & ~(align - 1) : value - value % align;
}

struct Header
{
    uint64_t m_Size;
    uint64_t m_Word;
};

Header* HeaderOf(const void* pointer)
{
    return reinterpret_cast<Header*>(static_cast<uint8_t*>(const_cast<void*>(pointer)) - kHeaderSize);
}

uint64_t TagOf(uint64_t word)
{
    return (word >> kTagShift) & kTagMask;
}

uint64_t DistanceOf(uint64_t word)
{
    return (word >> kDistanceShift) & kDistanceMask;
}

// Swaps the live tag for the freed one in a single step, so that two threads
// freeing the same pointer cannot both succeed. False when it was not live.
bool MarkFreed(const void* pointer)
{
    std::atomic_ref<uint64_t> word(HeaderOf(pointer)->m_Word);
    uint64_t expected = word.load();
    do
    {
        if (TagOf(expected) != kLiveTag)
            return false;
    } while (!word.compare_exchange_weak(expected,
                                         (expected & ~(kTagMask << kTagShift)) | (kFreedTag << kTagShift)));
    return true;
}
} // namespace

ThreadsafeLinearAllocator::ThreadsafeLinearAllocator(int blockSize, int maximumBlockCount, const char* name)
    : BaseAllocator(name), m_BlockSize(std::max(blockSize, 1)),
      m_MaximumBlockCount(std::clamp(maximumBlockCount, 1, kMaxBlockCount))
{
    void* records = LowLevelAllocator::Malloc(sizeof(Block) * static_cast<size_t>(m_MaximumBlockCount));
    if (records == nullptr)
    {
        // No blocks at all: every request is served by the overflow label.
        m_MaximumBlockCount = 0;
        return;
    }
    m_Blocks = static_cast<Block*>(records);
    for (int index = 0; index < m_MaximumBlockCount; ++index)
        new (&m_Blocks[index]) Block();
    ScopedMutexLock lock(m_Mutex);
    FindAnotherBlock(-1);
}

ThreadsafeLinearAllocator::~ThreadsafeLinearAllocator()
{
    ScopedMutexLock lock(m_Mutex);
    if (m_Blocks == nullptr)
        return;
    for (int index = 0; index < m_MaximumBlockCount; ++index)
    {
        LowLevelAllocator::Free(m_Blocks[index].m_Memory);
        m_Blocks[index].~Block();
    }
    LowLevelAllocator::Free(m_Blocks);
    m_Blocks = nullptr;
}

bool ThreadsafeLinearAllocator::FindAnotherBlock(int currentIndex)
{
    const int blockCount = m_BlockCount.load();
    for (int index = 0; index < blockCount; ++index)
    {
        if (index == currentIndex || m_Blocks[index].m_UserCount.load() != 0)
            continue;
        m_Blocks[index].m_UsedOffset.store(0);
        m_CurrentBlockIndex.store(index);
        return true;
    }
    if (blockCount >= m_MaximumBlockCount)
        return false;
    uint8_t* memory = static_cast<uint8_t*>(LowLevelAllocator::Malloc(static_cast<size_t>(m_BlockSize)));
    if (memory == nullptr)
        return false;
    Block& block = m_Blocks[blockCount];
    block.m_Memory = memory;
    block.m_UsedOffset.store(0);
    block.m_UserCount.store(0);
    // Published by the count: readers that see the new count see the memory.
    m_BlockCount.store(blockCount + 1);
    m_CurrentBlockIndex.store(blockCount);
    return true;
}

void ThreadsafeLinearAllocator::ReleaseBlockUser(int blockIndex)
{
    Block& block = m_Blocks[blockIndex];
    if (block.m_UserCount.fetch_sub(1) != 1 || m_CurrentBlockIndex.load() != -1)
        return;
    // The last user of a block left while every block was busy: the block
    // becomes current again, empty.
    ScopedMutexLock lock(m_Mutex);
    if (m_CurrentBlockIndex.load() != -1 || block.m_UserCount.load() != 0)
        return;
    block.m_UsedOffset.store(0);
    m_CurrentBlockIndex.store(blockIndex);
}

void* ThreadsafeLinearAllocator::Allocate(size_t size, int alignment)
{
    alignment = NormalizeAlignment(alignment);
    if (alignment > kLargestAlignment || size > SIZE_MAX - static_cast<size_t>(alignment) - 15)
        return nullptr;
    const size_t need = size + static_cast<size_t>(alignment) + 15;

    uint8_t* piece = nullptr;
    int blockIndex = -1;
    while (need < static_cast<size_t>(m_BlockSize))
    {
        const int index = m_CurrentBlockIndex.load();
        if (index < 0)
            break;
        Block& block = m_Blocks[index];
        block.m_UserCount.fetch_add(1);
        const int64_t end =
            block.m_UsedOffset.fetch_add(static_cast<int64_t>(need)) + static_cast<int64_t>(need);
        if (end <= m_BlockSize)
        {
            piece = block.m_Memory + (end - static_cast<int64_t>(need));
            blockIndex = index;
            break;
        }
        ReleaseBlockUser(index);

        ScopedMutexLock lock(m_Mutex);
        if (m_CurrentBlockIndex.load() == index && !FindAnotherBlock(index))
        {
            int expected = index;
            if (m_CurrentBlockIndex.compare_exchange_strong(expected, -1))
                break;
        }
    }

    if (piece == nullptr)
    {
        m_OverflowCount.fetch_add(1);
        piece = static_cast<uint8_t*>(LabelledAlloc(need, static_cast<int>(kPieceAlignment), kMemTempOverflow,
                                                    kAllocateOptionNone, "", 0));
        if (piece == nullptr)
        {
            m_OverflowCount.fetch_sub(1);
            return nullptr;
        }
        int largest = m_LargestOverflowAlignment.load();
        while (alignment > largest && !m_LargestOverflowAlignment.compare_exchange_weak(largest, alignment))
        {
        }
    }

    uint8_t* user = reinterpret_cast<uint8_t*>(
        RoundDown(reinterpret_cast<uintptr_t>(piece) + static_cast<uintptr_t>(alignment) + 15, alignment));
    const uint64_t distance = static_cast<uint64_t>(user - piece);
    const uint64_t location = blockIndex >= 0 ? static_cast<uint64_t>(blockIndex) : kOverflowBit;
    Header* header = HeaderOf(user);
    header->m_Size = size;
    header->m_Word = location | (distance << kDistanceShift) | (kLiveTag << kTagShift) |
                     (static_cast<uint64_t>(m_FrameIndex.load(std::memory_order_relaxed)) << kFrameShift);
    return user;
}

int ThreadsafeLinearAllocator::FindBlockContaining(const void* pointer) const
{
    const uint8_t* bytes = static_cast<const uint8_t*>(pointer);
    const int blockCount = m_BlockCount.load();
    for (int index = 0; index < blockCount; ++index)
    {
        const uint8_t* memory = m_Blocks[index].m_Memory;
        if (bytes >= memory && bytes < memory + m_BlockSize)
            return index;
    }
    return -1;
}

uint8_t* ThreadsafeLinearAllocator::FindLiveOverflowPiece(const void* pointer) const
{
    if (m_OverflowCount.load() <= 0)
        return nullptr;
    const BaseAllocator* owner = GetMemoryManager().GetAllocator(kMemTempOverflow);
    if (owner == nullptr)
        return nullptr;
    // A piece is 16-aligned and the user pointer a multiple of its alignment,
    // so the distance is a multiple of 16 between 16 and that alignment. Each
    // candidate start is asked of the overflow allocator, which answers
    // without touching the memory; only a live piece that covers the header
    // is read.
    const uintptr_t address = reinterpret_cast<uintptr_t>(pointer);
    const uintptr_t largestDistance = static_cast<uintptr_t>(m_LargestOverflowAlignment.load());
    for (uintptr_t distance = kHeaderSize; distance <= largestDistance && distance <= address;
         distance += kPieceAlignment)
    {
        uint8_t* candidate = reinterpret_cast<uint8_t*>(address - distance);
        if (!owner->Contains(candidate))
            continue;
        if (owner->GetPtrSize(candidate) < distance)
            return nullptr; // a live neighbour that ends before the header: not our piece
        const uint64_t word = HeaderOf(pointer)->m_Word;
        if ((word & kOverflowBit) == 0 || DistanceOf(word) != distance)
            return nullptr;
        return candidate;
    }
    return nullptr;
}

bool ThreadsafeLinearAllocator::Locate(const void* pointer, Location& location) const
{
    if (pointer == nullptr)
        return false;
    const int blockIndex = FindBlockContaining(pointer);
    if (blockIndex >= 0)
    {
        // Block memory is this allocator's for its whole life, so its headers
        // can always be read; only pointers with room for one count.
        if (static_cast<const uint8_t*>(pointer) < m_Blocks[blockIndex].m_Memory + kHeaderSize)
            return false;
        location.m_BlockIndex = blockIndex;
        return true;
    }
    location.m_Piece = FindLiveOverflowPiece(pointer);
    return location.m_Piece != nullptr;
}

void ThreadsafeLinearAllocator::ReportInvalidPointer() const
{
    LogMessage("Invalid memory pointer was detected in ThreadsafeLinearAllocator::Deallocate!", 0, "", 0,
               kLogModeError, 0, 0, 0);
}

bool ThreadsafeLinearAllocator::TryDeallocate(void* pointer)
{
    if (pointer == nullptr)
        return true;
    Location location;
    if (!Locate(pointer, location))
        return false;

    const uint64_t word = HeaderOf(pointer)->m_Word;
    const bool headerMatches =
        location.m_BlockIndex >= 0
            ? (word & kOverflowBit) == 0 && static_cast<int>(word & kBlockIndexMask) == location.m_BlockIndex
            : true;
    if (!headerMatches || !MarkFreed(pointer))
    {
        ReportInvalidPointer();
        return true;
    }
    if (location.m_BlockIndex >= 0)
    {
        ReleaseBlockUser(location.m_BlockIndex);
        return true;
    }
    LabelledFree(location.m_Piece, kMemTempOverflow);
    m_OverflowCount.fetch_sub(1);
    return true;
}

void ThreadsafeLinearAllocator::Deallocate(void* pointer)
{
    // A pointer that is neither block memory nor a live overflow piece
    // cannot be inspected safely: it is reported and left alone.
    if (!TryDeallocate(pointer))
        ReportInvalidPointer();
}

void* ThreadsafeLinearAllocator::Reallocate(void* pointer, size_t size, int alignment)
{
    if (pointer == nullptr)
        return Allocate(size, alignment);
    Location location;
    if (!Locate(pointer, location) || TagOf(HeaderOf(pointer)->m_Word) != kLiveTag)
    {
        ReportInvalidPointer();
        return nullptr;
    }
    const size_t oldSize = HeaderOf(pointer)->m_Size;
    const int normalized = NormalizeAlignment(alignment);
    if (oldSize >= size &&
        RoundDown(reinterpret_cast<uintptr_t>(pointer), normalized) == reinterpret_cast<uintptr_t>(pointer))
        return pointer;
    void* memory = Allocate(size, alignment);
    if (memory == nullptr)
        return nullptr;
    std::memcpy(memory, pointer, std::min(oldSize, size));
    Deallocate(pointer);
    return memory;
}

bool ThreadsafeLinearAllocator::Contains(const void* pointer) const
{
    Location location;
    return Locate(pointer, location);
}

size_t ThreadsafeLinearAllocator::GetPtrSize(const void* pointer) const
{
    Location location;
    return Locate(pointer, location) ? HeaderOf(pointer)->m_Size : 0;
}

size_t ThreadsafeLinearAllocator::GetAllocatedMemorySize() const
{
    size_t used = 0;
    const int blockCount = m_BlockCount.load();
    for (int index = 0; index < blockCount; ++index)
    {
        const Block& block = m_Blocks[index];
        if (block.m_UserCount.load() > 0)
            used += static_cast<size_t>(std::min<int64_t>(block.m_UsedOffset.load(), m_BlockSize));
    }
    return used;
}

size_t ThreadsafeLinearAllocator::GetReservedMemorySize() const
{
    return static_cast<size_t>(m_BlockCount.load()) * static_cast<size_t>(m_BlockSize);
}

void ThreadsafeLinearAllocator::FrameMaintenance(bool cleanup)
{
    // Only the main thread advances the frame; allocating threads read it relaxed.
    m_FrameIndex.store((m_FrameIndex.load(std::memory_order_relaxed) + 1) % kFramesTracked,
                       std::memory_order_relaxed);
    if (!cleanup)
        return;
    const int blockCount = m_BlockCount.load();
    for (int index = 0; index < blockCount; ++index)
    {
        if (m_Blocks[index].m_UserCount.load() > 0)
        {
            LogMessage("There are remaining Allocations on the JobTempAlloc. This is a leak, and will impact "
                       "performance",
                       0, "", 0, kLogModeError, 0, 0, 0);
            return;
        }
    }
}
} // namespace Nuvra

/*
 * Serves allocations in stack order from one contiguous block and passes what does not fit to the
 * allocator behind an overflow label. Each allocation in the block follows a header that links to
 * the one below it, and m_Top points at the topmost, so the stack is a list running downwards.
 * Frees may come in any order, but space returns only from the top down. Overflow bytes and their
 * peak are counted so that FrameMaintenance can swap in a larger block once nothing is
 * outstanding. The block is replaced or resized only while m_Top is null, which keeps handed-out
 * pointers valid.
 */
#include "Runtime/Core/Memory/StackAllocator.h"

#include "Runtime/Core/Memory/LowLevelAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"

#include <algorithm>
#include <cstring>

namespace Nuvra
{
// Precedes every allocation in the block and ends at its user pointer.
struct StackAllocator::Header
{
    // Null for the lowest allocation, which is how popping knows that the stack is empty.
    uint8_t* m_PreviousTop;
    uint32_t m_SizeAndFreed; // size × 2, bit 0 set once freed
    uint32_t m_Unused;
};

namespace
{
// Stepping back this far from a user pointer reaches its header, so the value must match the
// layout of Header.
constexpr size_t kHeaderSize = 16;
constexpr uint32_t kFreedBit = 1;
// The header keeps size × 2 in 32 bits; larger requests always overflow.
constexpr size_t kLargestBlockAllocation = (size_t{1} << 31) - 1;
constexpr size_t kLastDoublingCapacity = 2 * 1024 * 1024;
constexpr size_t kGrowthStepAboveDoubling = 1024 * 1024;

size_t RoundUp(size_t value, size_t alignment)
{
    // Alignments are powers of two in practice: a mask instead of a division.
    if ((alignment & (alignment - 1)) == 0)
        return (value + alignment - 1) & ~(alignment - 1);
    return (value + alignment - 1) / alignment * alignment;
}

// Zero and negative alignments become 1, which keeps RoundUp from dividing or masking with zero.
size_t AlignmentOf(int alignment)
{
    return alignment > 0 ? static_cast<size_t>(alignment) : 1;
}
} // namespace

// Doubles from 1 up to 2 MiB, then adds 1 MiB steps, so large blocks overshoot by less than a
// step. For example, 5000 gives 8192, and 3000000 gives 2097152 + 1048576 = 3145728.
size_t StackAllocatorGrownCapacity(size_t required)
{
    size_t capacity = 1;
    while (capacity < required && capacity < kLastDoublingCapacity)
        capacity *= 2;
    while (capacity < required)
        capacity += kGrowthStepAboveDoubling;
    return capacity;
}

StackAllocator::StackAllocator(size_t capacity, MemLabel overflowLabel, const char* name)
    : BaseAllocator(name), m_OverflowLabel(overflowLabel)
{
    m_Block = static_cast<uint8_t*>(LowLevelAllocator::Malloc(capacity));
    // Without a block every request goes to the overflow label.
    m_Capacity = m_Block != nullptr ? capacity : 0;
    m_Reserved.store(m_Capacity, std::memory_order_relaxed);
}

StackAllocator::~StackAllocator()
{
    LowLevelAllocator::Free(m_Block);
}

bool StackAllocator::IsInBlock(const void* pointer) const
{
    const uint8_t* bytes = static_cast<const uint8_t*>(pointer);
    return m_Block != nullptr && bytes >= m_Block && bytes < m_Block + m_Capacity;
}

// The pointer must be the start of an allocation: the freed bit is read from the 16 bytes before
// it, which inside an allocation would be user data. Pointers above m_Top are refused before that
// read because headers there are stale.
bool StackAllocator::IsLiveInBlock(const void* pointer) const
{
    if (m_Top == nullptr || !IsInBlock(pointer) || pointer > m_Top)
        return false;
    const uint8_t* bytes = static_cast<const uint8_t*>(pointer);
    if (bytes < m_Block + kHeaderSize)
        return false;
    const Header* header = reinterpret_cast<const Header*>(bytes - kHeaderSize);
    return (header->m_SizeAndFreed & kFreedBit) == 0;
}

// Rounds the address rather than the offset, since the block itself may start at a less aligned
// address. With the block at 0x1010 and an alignment of 64, the first offset is 0x1040 - 0x1010 =
// 48.
size_t StackAllocator::AlignedOffset(const uint8_t* address, size_t alignment) const
{
    const uintptr_t aligned = RoundUp(reinterpret_cast<uintptr_t>(address), alignment);
    return static_cast<size_t>(aligned - reinterpret_cast<uintptr_t>(m_Block));
}

// Uses the requested size, so the result may be unaligned; callers pass it through AlignedOffset.
uint8_t* StackAllocator::EndOfTop() const
{
    if (m_Top == nullptr)
        return m_Block;
    const Header* header = reinterpret_cast<const Header*>(m_Top - kHeaderSize);
    return m_Top + (header->m_SizeAndFreed >> 1);
}

BaseAllocator* StackAllocator::GetOverflowAllocator() const
{
    return GetMemoryManager().GetAllocator(m_OverflowLabel);
}

bool StackAllocator::OverflowAllocatorOwns(const void* pointer) const
{
    const BaseAllocator* overflowAllocator = GetOverflowAllocator();
    return overflowAllocator != nullptr && overflowAllocator->Contains(pointer);
}

void* StackAllocator::Allocate(size_t size, int alignment)
{
    const size_t align = AlignmentOf(alignment);
    if (m_Block != nullptr && size <= kLargestBlockAllocation)
    {
        const size_t offset = AlignedOffset(EndOfTop(), align);
        // The header space is a multiple of the alignment, so the user pointer stays aligned, and
        // the header fills its last 16 bytes. With an alignment of 64, the user pointer is 64
        // bytes past the offset and the header starts at 48.
        const size_t headerSpace = RoundUp(kHeaderSize, align);
        // Aligning may push the offset past the end; testing that first keeps the unsigned
        // subtraction from wrapping.
        if (offset < m_Capacity && m_Capacity - offset >= RoundUp(size + headerSpace, align))
        {
            uint8_t* user = m_Block + offset + headerSpace;
            Header* header = reinterpret_cast<Header*>(user - kHeaderSize);
            header->m_PreviousTop = m_Top;
            header->m_SizeAndFreed = static_cast<uint32_t>(size * 2);
            header->m_Unused = 0;
            m_Top = user;
            Add(m_Used, static_cast<int64_t>(size));
            Add(m_Overhead, kHeaderSize);
            Add(m_Count, 1);
            if (Read(m_Used) > Read(m_Peak))
                m_Peak.store(Read(m_Used), std::memory_order_relaxed);
            return user;
        }
    }

    BaseAllocator* overflowAllocator = GetOverflowAllocator();
    if (overflowAllocator == nullptr)
        return nullptr;
    void* memory = overflowAllocator->Allocate(size, NormalizeAlignment(alignment));
    if (memory != nullptr)
    {
        // Counted by the owner's reported size, not the requested one, because FreeOverflow
        // subtracts that same measure.
        m_OverflowBytes += static_cast<int64_t>(overflowAllocator->GetPtrSize(memory));
        m_OverflowPeak = std::max(m_OverflowPeak, m_OverflowBytes);
    }
    return memory;
}

// Expects a live allocation in the block. With A, B and C stacked, freeing B only marks it;
// freeing C then pops C and B and stops at A. Hence m_Top is either null or a live allocation.
void StackAllocator::FreeInBlock(void* pointer)
{
    uint8_t* bytes = static_cast<uint8_t*>(pointer);
    Header* header = reinterpret_cast<Header*>(bytes - kHeaderSize);
    Add(m_Used, -static_cast<int64_t>(header->m_SizeAndFreed >> 1));
    Add(m_Overhead, -static_cast<int64_t>(kHeaderSize));
    Add(m_Count, -1);
    header->m_SizeAndFreed |= kFreedBit;
    if (bytes != m_Top)
        return; // its space comes back when every allocation after it is freed

    // Pop the top and every freed allocation below it.
    do
    {
        m_Top = reinterpret_cast<Header*>(m_Top - kHeaderSize)->m_PreviousTop;
    } while (m_Top != nullptr &&
             (reinterpret_cast<Header*>(m_Top - kHeaderSize)->m_SizeAndFreed & kFreedBit));
}

void StackAllocator::FreeOverflow(BaseAllocator* overflowAllocator, void* pointer)
{
    // A piece of the overflow allocator that this allocator did not hand out
    // must not drive the count below zero: the block could then never grow.
    const int64_t size = static_cast<int64_t>(overflowAllocator->GetPtrSize(pointer));
    m_OverflowBytes = std::max<int64_t>(0, m_OverflowBytes - size);
    overflowAllocator->Deallocate(pointer);
}

// False means that neither the block nor the overflow allocator holds the pointer, and nothing was
// changed.
bool StackAllocator::TryDeallocate(void* pointer)
{
    if (pointer == nullptr)
        return true;
    if (IsInBlock(pointer))
    {
        // A pointer that is no live allocation (freed already, or above the
        // top) is ignored: touching its stale header would corrupt the stack.
        if (IsLiveInBlock(pointer))
            FreeInBlock(pointer);
        return true;
    }
    BaseAllocator* overflowAllocator = GetOverflowAllocator();
    if (overflowAllocator == nullptr || !overflowAllocator->Contains(pointer))
        return false;
    FreeOverflow(overflowAllocator, pointer);
    return true;
}

void StackAllocator::Deallocate(void* pointer)
{
    if (!TryDeallocate(pointer))
        GetMemoryManager().DeallocateAnywhere(pointer);
}

void* StackAllocator::Reallocate(void* pointer, size_t size, int alignment)
{
    if (pointer == nullptr)
        return Allocate(size, alignment);

    const size_t align = AlignmentOf(alignment);
    if (!IsInBlock(pointer))
    {
        BaseAllocator* overflowAllocator = GetOverflowAllocator();
        // Only the overflow allocator's own pieces can be resized through it.
        if (overflowAllocator == nullptr || !overflowAllocator->Contains(pointer))
            return nullptr;
        const int64_t oldSize = static_cast<int64_t>(overflowAllocator->GetPtrSize(pointer));
        void* memory = overflowAllocator->Reallocate(pointer, size, NormalizeAlignment(alignment));
        if (memory != nullptr)
        {
            m_OverflowBytes += static_cast<int64_t>(overflowAllocator->GetPtrSize(memory)) - oldSize;
            m_OverflowPeak = std::max(m_OverflowPeak, m_OverflowBytes);
        }
        return memory;
    }

    if (!IsLiveInBlock(pointer))
        return nullptr;
    uint8_t* bytes = static_cast<uint8_t*>(pointer);
    Header* header = reinterpret_cast<Header*>(bytes - kHeaderSize);
    const size_t oldSize = header->m_SizeAndFreed >> 1;

    const size_t endOffset = AlignedOffset(EndOfTop(), align);
    // Room is counted from the aligned end of the top, so the test below may refuse a tight fit
    // but cannot overrun the block.
    const size_t freeBytes = endOffset < m_Capacity ? m_Capacity - endOffset : 0;
    const bool isAligned =
        RoundUp(reinterpret_cast<uintptr_t>(bytes), align) == reinterpret_cast<uintptr_t>(bytes);
    // Any live allocation may shrink in place, but only the top may grow, as another one would run
    // into its neighbour's header. Space given up below the top stays unused until the stack pops
    // past it.
    if ((oldSize >= size || bytes == m_Top) && isAligned && freeBytes + oldSize > size &&
        size <= kLargestBlockAllocation)
    {
        header->m_SizeAndFreed = static_cast<uint32_t>(size * 2) | (header->m_SizeAndFreed & kFreedBit);
        Add(m_Used, static_cast<int64_t>(size) - static_cast<int64_t>(oldSize));
        if (Read(m_Used) > Read(m_Peak))
            m_Peak.store(Read(m_Used), std::memory_order_relaxed);
        return pointer;
    }

    // The old allocation is released only after the copy, so a failed request leaves it intact. If
    // the new one lands in the block it becomes the top, and the old space waits beneath it.
    void* memory = Allocate(size, alignment);
    if (memory == nullptr)
        return nullptr;
    std::memcpy(memory, pointer, std::min(oldSize, size));
    FreeInBlock(pointer);
    return memory;
}

bool StackAllocator::Contains(const void* pointer) const
{
    if (pointer == nullptr)
        return false;
    // While the stack is not empty, the whole block range counts as contained, freed allocations
    // and headers included.
    if (pointer == m_Top || (m_Top != nullptr && IsInBlock(pointer)))
        return true;
    if (IsInBlock(pointer))
        return false;
    return OverflowAllocatorOwns(pointer);
}

size_t StackAllocator::GetPtrSize(const void* pointer) const
{
    if (IsInBlock(pointer))
    {
        const Header* header =
            reinterpret_cast<const Header*>(static_cast<const uint8_t*>(pointer) - kHeaderSize);
        return header->m_SizeAndFreed >> 1;
    }
    // Overflow pieces carry no stack header: their owner knows their size.
    const BaseAllocator* overflowAllocator = GetOverflowAllocator();
    return overflowAllocator != nullptr && overflowAllocator->Contains(pointer)
               ? overflowAllocator->GetPtrSize(pointer)
               : 0;
}

void StackAllocator::FrameMaintenance(bool cleanup)
{
    // Growth waits until the stack is empty, no overflow bytes remain, and some overflow has
    // occurred.
    if (m_Top != nullptr || m_OverflowBytes != 0 || m_OverflowPeak <= 0)
        return;
    // Sized for the old block plus the worst overflow: 1048576 bytes with a peak of 300000 needs
    // 1348576 and gets 2097152.
    const size_t capacity = StackAllocatorGrownCapacity(static_cast<size_t>(m_OverflowPeak) + m_Capacity);
    // The new block is taken before the old one is given up, so a failure
    // leaves a working allocator (it tries again after the next overflow).
    uint8_t* block = static_cast<uint8_t*>(LowLevelAllocator::Malloc(capacity));
    if (block == nullptr)
        return;
    LowLevelAllocator::Free(m_Block);
    m_Block = block;
    m_Capacity = capacity;
    m_Reserved.store(capacity, std::memory_order_relaxed);
    m_OverflowBytes = 0;
    // Clearing the peak means that only a new overflow can trigger further growth.
    m_OverflowPeak = 0;
}

bool StackAllocator::ResizeBlock(size_t size)
{
    // Moving the block would leave every live allocation in it dangling.
    if (m_Top != nullptr || size == 0)
        return false;
    uint8_t* block = static_cast<uint8_t*>(LowLevelAllocator::Realloc(m_Block, size));
    // The old block and capacity stay in use when resizing fails.
    if (block == nullptr)
        return false;
    m_Block = block;
    m_Capacity = size;
    m_Reserved.store(size, std::memory_order_relaxed);
    return true;
}
} // namespace Nuvra

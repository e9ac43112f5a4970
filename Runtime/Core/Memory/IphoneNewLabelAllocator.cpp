#include "Runtime/Core/Memory/IphoneNewLabelAllocator.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <sys/mman.h>

namespace Nuvra
{
namespace
{
// The address-membership bitmap: a three-level radix over the 48-bit user
// address space at 16-byte granularity (44 index bits = 12 + 13 + 19). The
// top level is static; middle and leaf nodes are mapped from the system on
// first use (never from malloc: this runs inside operator new) and never
// unmapped, so a reader can never meet a node that goes away. Untouched
// pages of a leaf cost nothing.
constexpr int kGranuleShift = 4;
constexpr int kLeafBits = 19;   // one leaf: 2^19 bits (64 KiB) covering 8 MiB of addresses
constexpr int kMiddleBits = 13; // one middle node: 2^13 leaves (64 KiB of pointers)
constexpr int kTopBits = 12;
constexpr int kAddressBits = 48;
static_assert(kGranuleShift + kLeafBits + kMiddleBits + kTopBits == kAddressBits);

constexpr size_t kLeafWordCount = (size_t(1) << kLeafBits) / 64;
constexpr size_t kMiddleEntryCount = size_t(1) << kMiddleBits;
constexpr size_t kTopEntryCount = size_t(1) << kTopBits;

struct Leaf
{
    uint64_t m_Words[kLeafWordCount];
};
struct Middle
{
    Leaf* m_Leaves[kMiddleEntryCount];
};

// Zero-initialised at compile time and trivially destructible: valid before
// the first static constructor and after the last static destructor.
constinit Middle* s_Top[kTopEntryCount] = {};

struct BitPosition
{
    size_t m_Top;
    size_t m_Middle;
    size_t m_Word;
    uint64_t m_Mask;
};

// False for addresses the bitmap cannot hold: not 16-byte aligned (no block
// of the system starts there) or beyond the 48-bit user space.
bool Locate(const void* pointer, BitPosition& position)
{
    const uintptr_t address = reinterpret_cast<uintptr_t>(pointer);
    if (address == 0 || (address & ((uintptr_t(1) << kGranuleShift) - 1)) != 0 || (address >> kAddressBits) != 0)
        return false;
    const uint64_t granule = address >> kGranuleShift;
    const uint64_t leafBit = granule & ((uint64_t(1) << kLeafBits) - 1);
    position.m_Top = static_cast<size_t>(granule >> (kLeafBits + kMiddleBits));
    position.m_Middle = static_cast<size_t>((granule >> kLeafBits) & (kMiddleEntryCount - 1));
    position.m_Word = static_cast<size_t>(leafBit / 64);
    position.m_Mask = uint64_t(1) << (leafBit % 64);
    return true;
}

// The node in slot, creating it when missing. Two threads may race to create
// it: the compare-and-swap publishes exactly one (release, so its zeroed
// contents are visible to every acquire load of the slot) and the loser
// unmaps its own copy, which nobody else has seen.
template <class Node>
Node* GetOrCreate(Node*& slot)
{
    std::atomic_ref<Node*> reference(slot);
    Node* node = reference.load(std::memory_order_acquire);
    if (node != nullptr)
        return node;
    void* memory = mmap(nullptr, sizeof(Node), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return nullptr;
    Node* fresh = static_cast<Node*>(memory);
    if (reference.compare_exchange_strong(node, fresh, std::memory_order_acq_rel, std::memory_order_acquire))
        return fresh;
    munmap(memory, sizeof(Node));
    return node;
}

template <class Node>
Node* Find(Node*& slot)
{
    return std::atomic_ref<Node*>(slot).load(std::memory_order_acquire);
}

bool Register(const void* pointer)
{
    BitPosition position;
    if (!Locate(pointer, position))
        return false;
    Middle* middle = GetOrCreate(s_Top[position.m_Top]);
    Leaf* leaf = middle != nullptr ? GetOrCreate(middle->m_Leaves[position.m_Middle]) : nullptr;
    if (leaf == nullptr)
        return false;
    // Release: a thread that later sees the bit also sees the block's state
    // as the allocating thread left it.
    std::atomic_ref<uint64_t>(leaf->m_Words[position.m_Word]).fetch_or(position.m_Mask, std::memory_order_release);
    return true;
}

// Clears the pointer's bit; true when it was set. The bit is cleared before
// the block goes back to the system, so the system handing the same address
// out again (and its new owner setting the bit) can only come after. Of two
// threads releasing the same pointer only one sees the bit set.
bool Unregister(const void* pointer)
{
    BitPosition position;
    if (!Locate(pointer, position))
        return false;
    Middle* middle = Find(s_Top[position.m_Top]);
    Leaf* leaf = middle != nullptr ? Find(middle->m_Leaves[position.m_Middle]) : nullptr;
    if (leaf == nullptr)
        return false;
    const uint64_t previous = std::atomic_ref<uint64_t>(leaf->m_Words[position.m_Word])
                                  .fetch_and(~position.m_Mask, std::memory_order_acq_rel);
    return (previous & position.m_Mask) != 0;
}

size_t SystemAlignment(int alignment)
{
    size_t value = alignment < 1 ? 1 : static_cast<size_t>(alignment);
    if ((value & (value - 1)) != 0)
        value = size_t(1) << (64 - __builtin_clzll(value));
    return value;
}

constexpr size_t kPlainMallocAlignment = 8; // above this the aligned system call is used
} // namespace

IphoneNewLabelAllocator::IphoneNewLabelAllocator(const char* name) : BaseAllocator(name)
{
}

bool IphoneNewLabelAllocator::OwnsSystemBlock(const void* pointer)
{
    BitPosition position;
    if (!Locate(pointer, position))
        return false;
    Middle* middle = Find(s_Top[position.m_Top]);
    Leaf* leaf = middle != nullptr ? Find(middle->m_Leaves[position.m_Middle]) : nullptr;
    if (leaf == nullptr)
        return false;
    const uint64_t word = std::atomic_ref<uint64_t>(leaf->m_Words[position.m_Word]).load(std::memory_order_acquire);
    return (word & position.m_Mask) != 0;
}

bool IphoneNewLabelAllocator::ReleaseSystemBlock(void* pointer)
{
    if (!Unregister(pointer))
        return false;
    std::free(pointer);
    return true;
}

void* IphoneNewLabelAllocator::Allocate(size_t size, int alignment)
{
    const size_t systemAlignment = SystemAlignment(alignment);
    void* pointer = nullptr;
    if (systemAlignment > kPlainMallocAlignment)
    {
        if (posix_memalign(&pointer, systemAlignment, size) != 0)
            return nullptr;
    }
    else
    {
        pointer = std::malloc(size);
    }
    if (pointer == nullptr)
        return nullptr;
    if (!Register(pointer))
    {
        // Never hand out a block the ownership test would not recognise.
        std::free(pointer);
        return nullptr;
    }
    return pointer;
}

void* IphoneNewLabelAllocator::Reallocate(void* pointer, size_t size, int alignment)
{
    if (pointer == nullptr)
        return Allocate(size, alignment);
    if (size == 0)
    {
        Deallocate(pointer);
        return nullptr;
    }
    if (!OwnsSystemBlock(pointer))
        return nullptr;
    // A new block rather than the system's realloc: a moved block must be
    // registered before the old address is given up, and alignment kept.
    void* result = Allocate(size, alignment);
    if (result == nullptr)
        return nullptr;
    std::memcpy(result, pointer, std::min(size, malloc_usable_size(pointer)));
    ReleaseSystemBlock(pointer);
    return result;
}

void IphoneNewLabelAllocator::Deallocate(void* pointer)
{
    ReleaseSystemBlock(pointer);
}

bool IphoneNewLabelAllocator::TryDeallocate(void* pointer)
{
    return ReleaseSystemBlock(pointer);
}

bool IphoneNewLabelAllocator::Contains(const void* pointer) const
{
    return OwnsSystemBlock(pointer);
}

size_t IphoneNewLabelAllocator::GetPtrSize(const void* pointer) const
{
    return OwnsSystemBlock(pointer) ? malloc_usable_size(const_cast<void*>(pointer)) : 0;
}
} // namespace Nuvra

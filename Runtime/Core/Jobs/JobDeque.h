#pragma once
// JobDeque: one thread's queue of ready work (internal to Runtime/Core/Jobs).
//
// The owning thread pushes and pops at the bottom without contention; any
// other thread steals from the top. Only the last item is contested between
// the owner and a thief, and that race is settled by one compare-and-swap on
// the top index. Items are nonzero words (the job system tags them); the ring
// has a fixed size, and a push that does not fit tells the caller so that the
// rest can go to a shared list instead.

#include <atomic>
#include <cstdint>

namespace Nuvra
{
class JobDeque
{
public:
    // Capacity is 1 << capacityLog2 items; false when its memory cannot be had.
    bool Create(int capacityLog2);
    void Destroy();

    // ---- owner thread only ----------------------------------------------
    // Room for this many more items before the ring is full.
    int64_t Room()
    {
        const int64_t bottom = m_Bottom.load(std::memory_order_relaxed);
        if (bottom - m_CachedTop < m_Capacity)
            return m_Capacity - (bottom - m_CachedTop);
        // Thieves move the top; look at it only when the ring seems full.
        m_CachedTop = m_Top.load(std::memory_order_acquire);
        return m_Capacity - (bottom - m_CachedTop);
    }
    // Writes the item `offset` places above the bottom; Publish makes the
    // written items visible to thieves in one step.
    void Write(int64_t offset, uintptr_t item)
    {
        const int64_t index = m_Bottom.load(std::memory_order_relaxed) + offset;
        m_Slots[index & m_Mask].store(item, std::memory_order_relaxed);
    }
    void Publish(int64_t count)
    {
        // Release: a thief that sees the new bottom also sees the items and
        // everything written to the records they name.
        m_Bottom.store(m_Bottom.load(std::memory_order_relaxed) + count, std::memory_order_release);
    }
    // The newest item, or 0 when there is none (or a thief took the last one).
    uintptr_t Pop()
    {
        const int64_t bottom = m_Bottom.load(std::memory_order_relaxed);
        if (bottom <= m_Top.load(std::memory_order_relaxed))
            return 0;
        const int64_t claimed = bottom - 1;
        // Sequentially consistent store, then load: of a thief reading the
        // bottom and us reading the top, one sees the other's claim.
        m_Bottom.store(claimed, std::memory_order_seq_cst);
        int64_t top = m_Top.load(std::memory_order_seq_cst);
        if (top > claimed)
        {
            m_Bottom.store(bottom, std::memory_order_release);
            return 0;
        }
        uintptr_t item = m_Slots[claimed & m_Mask].load(std::memory_order_relaxed);
        if (top == claimed)
        {
            // The last item: whoever moves the top past it has it.
            if (!m_Top.compare_exchange_strong(top, top + 1, std::memory_order_seq_cst,
                                               std::memory_order_relaxed))
                item = 0;
            m_Bottom.store(bottom, std::memory_order_release);
        }
        return item;
    }

    // ---- any thread -------------------------------------------------------
    // The oldest item, or 0; `lost` is set when another thread took it first
    // (the deque may still hold work).
    uintptr_t Steal(bool& lost)
    {
        int64_t top = m_Top.load(std::memory_order_seq_cst);
        const int64_t bottom = m_Bottom.load(std::memory_order_seq_cst);
        if (top >= bottom)
            return 0;
        // The slot may be rewritten once the top moves on; then the
        // compare-and-swap fails and the value read is dropped.
        const uintptr_t item = m_Slots[top & m_Mask].load(std::memory_order_relaxed);
        if (!m_Top.compare_exchange_strong(top, top + 1, std::memory_order_seq_cst, std::memory_order_relaxed))
        {
            lost = true;
            return 0;
        }
        return item;
    }
    bool LooksEmpty() const
    {
        return m_Top.load(std::memory_order_relaxed) >= m_Bottom.load(std::memory_order_relaxed);
    }

private:
    // Thieves write the top; only the owner writes the bottom: separate lines.
    alignas(64) std::atomic<int64_t> m_Top{0};
    alignas(64) std::atomic<int64_t> m_Bottom{0};
    int64_t m_CachedTop = 0;
    std::atomic<uintptr_t>* m_Slots = nullptr;
    int64_t m_Capacity = 0;
    int64_t m_Mask = 0;
};
} // namespace Nuvra

#pragma once
// JobDeque: one thread's queue of ready work (internal to Runtime/Core/Jobs).
//
// The owning thread pushes and pops at the bottom without contention; any
// other thread steals from the top, up to half of the items (at most
// kMaxStealCount) in one compare-and-swap on the top index, so that a queue
// that has grown long spreads over the thieves in a few steps instead of one
// contested exchange per item. Because a steal may reach that far down, the
// owner pops without an exchange only while more than kMaxStealCount items
// lie above the one it takes; nearer the top it takes the oldest item with
// the same exchange a thief uses. Items are nonzero words (the job system
// tags them); the ring has a fixed size, and a push that does not fit tells
// the caller so that the rest can go to a shared list instead.

#include <atomic>
#include <cstdint>

namespace Nuvra
{
class JobDeque
{
public:
    static constexpr int kMaxStealCount = 16;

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
    // The newest item (the oldest when few are left), or 0 when there is none.
    uintptr_t Pop()
    {
        for (;;)
        {
            const int64_t bottom = m_Bottom.load(std::memory_order_relaxed);
            if (bottom <= m_Top.load(std::memory_order_relaxed))
                return 0;
            const int64_t claimed = bottom - 1;
            // Sequentially consistent store, then load: of a thief reading the
            // bottom and us reading the top, one sees the other's claim. A
            // thief that read the bottom before our claim takes at most
            // kMaxStealCount items from the top it saw, and the top we read
            // is at least that one, so an item further down is ours alone.
            m_Bottom.store(claimed, std::memory_order_seq_cst);
            int64_t top = m_Top.load(std::memory_order_seq_cst);
            if (claimed - top >= kMaxStealCount)
                return m_Slots[claimed & m_Mask].load(std::memory_order_relaxed);
            m_Bottom.store(bottom, std::memory_order_release);
            if (top >= bottom)
                return 0;
            // Near the top: take the oldest item as a thief would.
            const uintptr_t item = m_Slots[top & m_Mask].load(std::memory_order_relaxed);
            if (m_Top.compare_exchange_strong(top, top + 1, std::memory_order_seq_cst,
                                              std::memory_order_relaxed))
                return item;
        }
    }

    // ---- any thread -------------------------------------------------------
    // Takes up to `maxCount` of the oldest items (at most half of those there
    // are, and at most kMaxStealCount; one when only one is left) into
    // `items`, oldest first; answers how many. `lost` is set when another
    // thread took them first (the deque may still hold work).
    int Steal(uintptr_t* items, int maxCount, bool& lost)
    {
        int64_t top = m_Top.load(std::memory_order_seq_cst);
        const int64_t bottom = m_Bottom.load(std::memory_order_seq_cst);
        const int64_t size = bottom - top;
        if (size <= 0)
            return 0;
        int64_t count = size > 1 ? size / 2 : 1;
        if (count > maxCount)
            count = maxCount;
        if (count > kMaxStealCount)
            count = kMaxStealCount;
        // The slots may be rewritten once the top moves on; then the
        // compare-and-swap fails and the values read are dropped.
        for (int64_t index = 0; index < count; ++index)
            items[index] = m_Slots[(top + index) & m_Mask].load(std::memory_order_relaxed);
        if (!m_Top.compare_exchange_strong(top, top + count, std::memory_order_seq_cst,
                                           std::memory_order_relaxed))
        {
            lost = true;
            return 0;
        }
        return static_cast<int>(count);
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

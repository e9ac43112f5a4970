#pragma once
// InstanceIDTable: a small open-addressing table from instance ID to object,
// for the per-class lists kept beside the instance-ID map.
//
//   InstanceIDTable objects(kMemSTL);
//   objects.Insert(id, object);          // false: the ID is already there
//   objects.Erase(id, object);           // false: the ID holds another object
//   objects.ForEach([](int32_t id, Object* object) { ... });
//
// Probing is linear from a multiplicative hash of the ID, with the entries
// along a run kept in order of their distance from home (a search stops at
// the first entry nearer its home than the ID would be), and an erase shifts
// the entries after it back into the gap, so the table holds no deleted
// markers: a class whose objects are made and destroyed all the time never
// has to be rebuilt, and a probe rarely leaves its first cache line.
//
// ID 0 (no object) marks an empty slot and is never stored. The visit order
// is the slot order, which callers must not rely on.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Memory/MemLabel.h"

#include <cstddef>
#include <cstdint>
#include <utility>

namespace Nuvra
{
class Object;

class InstanceIDTable
{
public:
    // Rebuilt larger before passing half full, smaller below an eighth (never
    // under kMinSlots): between the two, churn never rebuilds.
    static constexpr size_t kMinSlots = 32;

    explicit InstanceIDTable(MemLabel label) : m_Slots(label) {}

    // Keeps the entry already there for the ID; false then, and for ID 0.
    bool Insert(int32_t instanceID, Object* object)
    {
        if (instanceID == 0)
            return false;
        if ((m_Count + 1) * 2 > m_Slots.size())
            Rebuild(m_Slots.empty() ? kMinSlots : m_Slots.size() * 2);
        const size_t mask = m_Slots.size() - 1;
        size_t slot = HomeSlot(instanceID);
        for (size_t distance = 0;; ++distance, slot = (slot + 1) & mask)
        {
            const Entry& held = m_Slots[slot];
            if (held.m_InstanceID == instanceID)
                return false;
            // An entry nearer its home than this one has come to its place:
            // the ID would have been found before it.
            if (held.m_InstanceID == 0 || Distance(held.m_InstanceID, slot, mask) < distance)
                break;
        }
        Place(Entry{instanceID, object}, slot, mask);
        ++m_Count;
        return true;
    }

    // Erases the ID's entry when it holds the object; false otherwise.
    bool Erase(int32_t instanceID, const Object* object)
    {
        const size_t found = FindSlot(instanceID);
        if (found == kNotFound || m_Slots[found].m_Object != object)
            return false;
        CloseGap(found);
        --m_Count;
        if (m_Slots.size() > kMinSlots && m_Count * 8 < m_Slots.size())
            Rebuild(m_Slots.size() / 2);
        return true;
    }

    Object* Find(int32_t instanceID) const
    {
        const size_t found = FindSlot(instanceID);
        return found != kNotFound ? m_Slots[found].m_Object : nullptr;
    }

    size_t GetCount() const { return m_Count; }
    size_t GetSlotCount() const { return m_Slots.size(); }

    template <class Visit> void ForEach(Visit visit) const
    {
        for (const Entry& entry : m_Slots)
        {
            if (entry.m_InstanceID != 0)
                visit(entry.m_InstanceID, entry.m_Object);
        }
    }

private:
    struct Entry
    {
        int32_t m_InstanceID;
        Object* m_Object;
    };
    static constexpr size_t kNotFound = ~size_t{0};
    static constexpr uint64_t kGoldenRatio64 = 0x9E3779B97F4A7C15ull;

    // Multiplicative hashing: the top bits of the ID times 2^64 over the
    // golden ratio. IDs made in a row land far apart, so the runs of two
    // classes' interleaved IDs (or of sources and their clones) never merge
    // into one long cluster.
    size_t HomeSlot(int32_t instanceID) const
    {
        return static_cast<size_t>(
            (static_cast<uint64_t>(static_cast<uint32_t>(instanceID)) * kGoldenRatio64) >> m_Shift);
    }

    // How far the entry in slot sits past its home slot.
    size_t Distance(int32_t instanceID, size_t slot, size_t mask) const
    {
        return (slot - HomeSlot(instanceID)) & mask;
    }

    size_t FindSlot(int32_t instanceID) const
    {
        if (instanceID == 0 || m_Slots.empty())
            return kNotFound;
        const size_t mask = m_Slots.size() - 1;
        size_t slot = HomeSlot(instanceID);
        for (size_t distance = 0;; ++distance, slot = (slot + 1) & mask)
        {
            const int32_t held = m_Slots[slot].m_InstanceID;
            if (held == instanceID)
                return slot;
            if (held == 0 || Distance(held, slot, mask) < distance)
                return kNotFound;
        }
    }

    // Puts the entry into slot; whatever sat there moves on to the next slot
    // that is empty or holds an entry nearer its home (entries along a run
    // stay ordered by their distance from home, which lets a search stop early).
    void Place(Entry entry, size_t slot, size_t mask)
    {
        size_t distance = Distance(entry.m_InstanceID, slot, mask);
        for (;; slot = (slot + 1) & mask, ++distance)
        {
            Entry& held = m_Slots[slot];
            if (held.m_InstanceID == 0)
            {
                held = entry;
                return;
            }
            const size_t heldDistance = Distance(held.m_InstanceID, slot, mask);
            if (heldDistance < distance)
            {
                const Entry displaced = held;
                held = entry;
                entry = displaced;
                distance = heldDistance;
            }
        }
    }

    // Empties the slot and moves each following entry that is not at its home
    // back by one, up to the first empty slot or entry at its home: IDs made
    // in a row sit at their homes, so the shift usually stops at once.
    void CloseGap(size_t gap)
    {
        const size_t mask = m_Slots.size() - 1;
        for (size_t next = (gap + 1) & mask;; gap = next, next = (next + 1) & mask)
        {
            const Entry& following = m_Slots[next];
            if (following.m_InstanceID == 0 || Distance(following.m_InstanceID, next, mask) == 0)
                break;
            m_Slots[gap] = following;
        }
        m_Slots[gap] = Entry{0, nullptr};
    }

    void Rebuild(size_t slotCount)
    {
        // The moved-from array keeps its label and owns nothing.
        const dynamic_array<Entry> old(std::move(m_Slots));
        m_Slots.resize(slotCount);
        m_Shift = 64;
        for (size_t slots = slotCount; slots > 1; slots >>= 1)
            --m_Shift;
        const size_t mask = slotCount - 1;
        for (const Entry& entry : old)
        {
            if (entry.m_InstanceID != 0)
                Place(entry, HomeSlot(entry.m_InstanceID), mask);
        }
    }

    dynamic_array<Entry> m_Slots;
    size_t m_Count = 0;
    // 64 minus the power of two of the slot count; set by the first Rebuild,
    // before any ID is hashed.
    unsigned m_Shift = 64;
};
} // namespace Nuvra

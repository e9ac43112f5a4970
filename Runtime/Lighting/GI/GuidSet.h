#pragma once
// GuidSet: the sets realtime GI compares every frame (lights, systems, probe
// sets), as an array of entries keyed by their first 16 bytes. Equality is
// one comparison of 128-bit content hashes over the sorted keys, computed
// lazily; only when the hashes differ are the two sets walked together to
// find what was added and what was removed.
//
//   GuidSet<LightSetEntry> wanted;
//   wanted.Insert({hash, instanceID});
//   GuidSetDifference<LightSetEntry> d = current.ComputeDifference(wanted);
//   for (const LightSetEntry& gone : d.m_Removed) ...
//   for (const Hash128& key : d.m_Added) ...

#include "Runtime/Core/Utilities/Hash128.h"
#include "Runtime/Lighting/GI/GIInputHashes.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace Nuvra
{
// Ordered as two unsigned 64-bit words, the first word first.
inline bool GuidLess(const Hash128& a, const Hash128& b)
{
    return a.m_Low != b.m_Low ? a.m_Low < b.m_Low : a.m_High < b.m_High;
}

template <class Entry> struct GuidSetDifference
{
    std::vector<Hash128> m_Added;
    std::vector<Entry> m_Removed;
    size_t Count() const { return m_Added.size() + m_Removed.size(); }
    bool IsEmpty() const { return Count() == 0; }
};

// Entry has a Hash128 m_Key as its first member.
template <class Entry> class GuidSet
{
public:
    void Insert(const Entry& entry)
    {
        m_Entries.push_back(entry);
        m_Unsorted = true;
        m_HashStale = true;
    }

    // Removes the entry of the key; the last entry takes its place.
    void Remove(const Hash128& key)
    {
        for (size_t i = 0; i < m_Entries.size(); ++i)
        {
            if (!(m_Entries[i].m_Key == key))
                continue;
            m_Entries[i] = m_Entries.back();
            m_Entries.pop_back();
            m_Unsorted = true;
            m_HashStale = true;
            return;
        }
    }

    void Clear()
    {
        m_Entries.clear();
        m_Unsorted = false;
        m_HashStale = true;
    }

    bool Contains(const Hash128& key) const { return Find(key) != nullptr; }
    const Entry* Find(const Hash128& key) const
    {
        const std::vector<Entry>& entries = GetEntries();
        auto it = std::lower_bound(entries.begin(), entries.end(), key,
                                   [](const Entry& e, const Hash128& k) { return GuidLess(e.m_Key, k); });
        return it != entries.end() && it->m_Key == key ? &*it : nullptr;
    }

    // Sorted by key, one entry per key.
    const std::vector<Entry>& GetEntries() const
    {
        if (m_Unsorted)
        {
            const auto less = [](const Entry& a, const Entry& b) { return GuidLess(a.m_Key, b.m_Key); };
            // Stable, so the first entry of a key is the one kept. A small
            // set (a frame's lights) is sorted in place: the merge sort's
            // buffer would be an allocation every frame.
            if (m_Entries.size() <= kInPlaceSortLimit)
            {
                for (size_t i = 1; i < m_Entries.size(); ++i)
                    for (size_t j = i; j > 0 && less(m_Entries[j], m_Entries[j - 1]); --j)
                        std::swap(m_Entries[j], m_Entries[j - 1]);
            }
            else
            {
                std::stable_sort(m_Entries.begin(), m_Entries.end(), less);
            }
            m_Entries.erase(std::unique(m_Entries.begin(), m_Entries.end(),
                                        [](const Entry& a, const Entry& b) { return a.m_Key == b.m_Key; }),
                            m_Entries.end());
            m_Unsorted = false;
        }
        return m_Entries;
    }
    size_t Size() const { return GetEntries().size(); }
    bool IsEmpty() const { return m_Entries.empty(); }

    // SpookyHash V2 of the sorted keys, 16 bytes each, from the seeds (0, 0).
    const Hash128& GetHash() const
    {
        if (m_HashStale)
        {
            const std::vector<Entry>& entries = GetEntries();
            m_Hash = Hash128{};
            if (!entries.empty())
            {
                // The keys alone, contiguous, so that entries carrying
                // other fields hash the same as bare keys.
                m_Keys.resize(entries.size());
                for (size_t i = 0; i < entries.size(); ++i)
                    m_Keys[i] = entries[i].m_Key;
                ComputeHash128(m_Keys.data(), m_Keys.size() * sizeof(Hash128), m_Hash);
            }
            else
            {
                ComputeHash128(nullptr, 0, m_Hash);
            }
            m_HashStale = false;
        }
        return m_Hash;
    }

    // What wanted has that this set lacks (keys) and what this set has that
    // wanted lacks (whole entries); empty when the content hashes agree.
    template <class Other> GuidSetDifference<Entry> ComputeDifference(const GuidSet<Other>& wanted) const
    {
        GuidSetDifference<Entry> d;
        if (GetHash() == wanted.GetHash())
            return d;
        const std::vector<Entry>& mine = GetEntries();
        const std::vector<Other>& theirs = wanted.GetEntries();
        size_t i = 0, j = 0;
        while (i < mine.size() || j < theirs.size())
        {
            if (j == theirs.size() || (i < mine.size() && GuidLess(mine[i].m_Key, theirs[j].m_Key)))
                d.m_Removed.push_back(mine[i++]);
            else if (i == mine.size() || GuidLess(theirs[j].m_Key, mine[i].m_Key))
                d.m_Added.push_back(theirs[j++].m_Key);
            else
                ++i, ++j;
        }
        return d;
    }

private:
    static constexpr size_t kInPlaceSortLimit = 32;

    mutable std::vector<Entry> m_Entries;
    mutable std::vector<Hash128> m_Keys;
    mutable Hash128 m_Hash;
    mutable bool m_Unsorted = false;
    mutable bool m_HashStale = true;
};

struct GuidSetKey
{
    Hash128 m_Key;
};
} // namespace Nuvra

/*
 * Stores curve target keys in an open-addressing table and numbers the distinct ones from 0. A key
 * must be hashed before it is looked up or inserted; one probe routine then serves finding,
 * inserting and rebuilding. At least half the buckets stay empty, which is what lets a probe for
 * an absent key end.
 */
#include "Runtime/Animation/PropertyBindings/LegacyBindingMap.h"

#include <cstring>
#include <utility>

namespace Nuvra
{
namespace
{
bool TextsEqual(const char* a, const char* b)
{
    return a == b || (a != nullptr && b != nullptr && std::strcmp(a, b) == 0);
}
} // namespace

uint32_t LegacyElfHash(const char* text)
{
    uint32_t h = 0;
    for (const char* c = text; *c != '\0'; ++c)
    {
        // For "ab", h is 0x61, then 0x610 + 0x62 = 0x672. Clearing the top four bits each round
        // keeps the result below 2^28.
        h = (h << 4) + static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(*c)));
        const uint32_t g = h & 0xF0000000u;
        h ^= g >> 24;
        h &= ~g;
    }
    return h;
}

void ComputeLegacyKeyHash(LegacyBindingKey& key)
{
    // Class ID and script stay out of the hash, so keys that differ only there collide and
    // LegacyKeysEqual tells them apart.
    const uint32_t hash = LegacyElfHash(key.path) ^ 4u ^ LegacyElfHash(key.attribute);
    // 0 and 1 mark empty and deleted buckets.
    key.hash = hash > kLegacyDeletedKeyHash ? hash : 2u;
}

bool LegacyKeysEqual(const LegacyBindingKey& a, const LegacyBindingKey& b)
{
    return a.hash == b.hash && a.classID == b.classID && a.script == b.script && TextsEqual(a.path, b.path) &&
           TextsEqual(a.attribute, b.attribute);
}

LegacyBindingMap::LegacyBindingMap() : m_Buckets(kMemTempAlloc)
{
    m_Buckets.resize(BucketCountFor(kExpectedKeyCount));
}

size_t LegacyBindingMap::BucketCountFor(size_t count)
{
    size_t buckets = kMinBucketCount;
    // A count of 1024 gives 4096 buckets: at 2048 the half only equals the count, so it doubles
    // once more.
    while (buckets / 2 <= count)
        buckets *= 2;
    return buckets;
}

size_t LegacyBindingMap::ProbeFor(const LegacyBindingKey& key) const
{
    const size_t mask = m_Buckets.size() - 1;
    size_t bucket = key.hash & mask;
    // Triangular steps visit every bucket of a power-of-two table.
    for (size_t step = 1;; ++step)
    {
        const LegacyBindingKey& stored = m_Buckets[bucket];
        if (stored.hash == kLegacyEmptyKeyHash || LegacyKeysEqual(stored, key))
            return bucket;
        bucket = (bucket + step) & mask;
    }
}

const LegacyBindingKey* LegacyBindingMap::Find(const LegacyBindingKey& key) const
{
    const LegacyBindingKey& stored = m_Buckets[ProbeFor(key)];
    return stored.hash == kLegacyEmptyKeyHash ? nullptr : &stored;
}

void LegacyBindingMap::Rebuild(size_t bucketCount)
{
    dynamic_array<LegacyBindingKey> old(std::move(m_Buckets));
    m_Buckets = dynamic_array<LegacyBindingKey>(kMemTempAlloc);
    m_Buckets.resize(bucketCount);
    for (const LegacyBindingKey& key : old)
    {
        if (IsLiveBucket(key))
            m_Buckets[ProbeFor(key)] = key;
    }
}

int32_t LegacyBindingMap::Insert(const LegacyBindingKey& key)
{
    if (const LegacyBindingKey* stored = Find(key))
        return stored->index;
    // With 4096 buckets, the 2049th key grows the table to 8192. Rebuilding moves the keys, so
    // pointers from Find go stale and the slot is probed for afresh below.
    if (m_KeyCount + 1 > m_Buckets.size() / 2)
        Rebuild(BucketCountFor(m_KeyCount + 1));
    LegacyBindingKey& slot = m_Buckets[ProbeFor(key)];
    slot = key;
    slot.index = static_cast<int32_t>(m_KeyCount++);
    return slot.index;
}
} // namespace Nuvra

#pragma once
// LegacyBindingMap: the legacy Animation component names its curves' targets
// by text (path, class ID, attribute, script). The map collects those names
// as keys and gives each distinct key one bound-curve index, in insertion
// order; keys are only ever inserted.
//
//   LegacyBindingMap map;                         // room for 1024 keys
//   LegacyBindingKey key{"Arm/Hand", 4, "m_LocalPosition", nullptr};
//   ComputeLegacyKeyHash(key);
//   int32_t index = InsertLegacyKey(map, key);    // 0; the same key again: 0
//
// Keys point at text owned by the clips' curves; the map copies none of it.
// An open-addressing set whose probe step grows by one each time. No lock:
// a map lives for one rebind of one component.

#include "Runtime/Core/Containers/dynamic_array.h"

#include <cstdint>

namespace Nuvra
{
class Object;

struct LegacyBindingKey
{
    const char* path = "";
    int32_t classID = -1;
    const char* attribute = "";
    Object* script = nullptr;
    uint32_t hash = 0;
    int32_t index = -1;
};

// Hash 0 marks an empty bucket and 1 a deleted one; keys never take either.
constexpr uint32_t kLegacyEmptyKeyHash = 0;
constexpr uint32_t kLegacyDeletedKeyHash = 1;

// The hash of a text the legacy keys use (bytes taken as signed).
uint32_t LegacyElfHash(const char* text);
// Stores the key's hash: path hash ^ 4 ^ attribute hash, at least 2.
void ComputeLegacyKeyHash(LegacyBindingKey& key);

class LegacyBindingMap
{
public:
    static constexpr size_t kMinBucketCount = 32;
    static constexpr size_t kExpectedKeyCount = 1024;

    LegacyBindingMap();

    size_t GetKeyCount() const { return m_KeyCount; }
    size_t GetBucketCount() const { return m_Buckets.size(); }
    // Buckets in order; empty ones have hash kLegacyEmptyKeyHash.
    const LegacyBindingKey& GetBucket(size_t index) const { return m_Buckets[index]; }
    static bool IsLiveBucket(const LegacyBindingKey& key) { return key.hash > kLegacyDeletedKeyHash; }

    // The stored key equal to key (hash computed), or null.
    const LegacyBindingKey* Find(const LegacyBindingKey& key) const;
    // The stored index of an equal key; else inserts key with the next index.
    int32_t Insert(const LegacyBindingKey& key);

private:
    // The smallest power of two, at least kMinBucketCount, whose half exceeds count.
    static size_t BucketCountFor(size_t count);
    void Rebuild(size_t bucketCount);
    size_t ProbeFor(const LegacyBindingKey& key) const;

    dynamic_array<LegacyBindingKey> m_Buckets;
    size_t m_KeyCount = 0;
};

bool LegacyKeysEqual(const LegacyBindingKey& a, const LegacyBindingKey& b);
inline int32_t InsertLegacyKey(LegacyBindingMap& map, const LegacyBindingKey& key)
{
    return map.Insert(key);
}
} // namespace Nuvra

#pragma once
// ParticleCollisionCache: the last collision plane found in each spatial cell
// and main direction of motion, so that a particle system's collision step
// can skip casting a ray for every particle in every step. Each collision
// module owns one cache.
//
//   ParticleCollisionCache cache;
//   cache.Store(rayStart, rayEnd - rayStart, plane, colliderID, bodyID, voxelSize);
//   ...
//   if (cache.Find(previousPosition, motion, voxelSize, plane, colliderID, bodyID))
//       CollideWith(plane, colliderID, bodyID);
//
// A key is a 64-bit hash of the cell (cells are four times taller along y
// than along x and z) with the index of the dominant axis and its sign
// mixed into the low bits. The table is open addressing in one bucket array
// (probing 1, 2, 3 ... buckets on), at least 32 buckets, doubling before an
// insertion would pass half full. Whether a bucket is in use is kept apart
// from its key: every 64-bit value is a key some cell and direction can
// produce (the cell at the origin moving +x hashes to the plain cell hash),
// so no key value can be set aside to mark an empty bucket.
//
// No lock: one cache belongs to one collision module's step.

#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Math/Vector4.h"

#include <cstddef>
#include <cstdint>

namespace Nuvra
{
class ParticleCollisionCache
{
public:
    // The hash of the cell's coordinates, before the direction is mixed in.
    static constexpr uint64_t kCellHashSeed = 0xdeadbeef186726feull;
    static constexpr size_t kMinBucketCount = 32;

    ParticleCollisionCache() = default;
    ~ParticleCollisionCache();
    ParticleCollisionCache(const ParticleCollisionCache&) = delete;
    ParticleCollisionCache& operator=(const ParticleCollisionCache&) = delete;
    // Moving lets the owning module take a fresh, empty cache.
    ParticleCollisionCache(ParticleCollisionCache&& other) noexcept;
    ParticleCollisionCache& operator=(ParticleCollisionCache&& other) noexcept;

    // Remembers the plane (normal x, y, z and distance), collider and body
    // under the key of (position, direction, cellSize); the last store for a
    // key wins. cellSize is positive. False only when the table could not
    // grow (out of memory, reported by the memory manager).
    bool Store(const Vector3f& position, const Vector3f& direction, const Vector4f& plane, int32_t colliderID,
               int32_t bodyID, float cellSize);
    // Copies the entry of the key out and returns true; false with the
    // outputs untouched when there is none.
    bool Find(const Vector3f& position, const Vector3f& direction, float cellSize, Vector4f& plane,
              int32_t& colliderID, int32_t& bodyID) const;

    size_t GetCount() const { return m_Count; }
    size_t GetBucketCount() const { return m_BucketCount; }

    // The key rule, open for the tests and the benchmark's reference maps.
    // Cell coordinates are floor(x / s), floor(y / 4s), floor(z / s),
    // saturated to 32 bits (NaN gives 0).
    static int32_t CellCoordinate(float value, float cellSize);
    static uint64_t HashCell(int32_t x, int32_t y, int32_t z);
    // 0/1 for +x/-x, 2/3 for y, 4/5 for z; ties go to x, then to y; zero
    // counts as not positive.
    static uint32_t DirectionIndex(const Vector3f& direction);
    static uint64_t ComputeKey(const Vector3f& position, const Vector3f& direction, float cellSize);

private:
    struct Entry
    {
        Vector4f m_Plane;
        int32_t m_ColliderID;
        int32_t m_BodyID;
    };
    struct Bucket
    {
        uint64_t m_Key;
        Entry m_Entry;
    };

    // The bucket holding key, or null.
    const Bucket* FindBucket(uint64_t key) const;
    // Grows the table when one more entry would pass half full.
    bool MakeRoomForOneMore();
    bool Rehash(size_t bucketCount);
    void FreeTable();

    // One allocation: m_BucketCount buckets, then one in-use byte per bucket.
    // Null until the first store.
    Bucket* m_Buckets = nullptr;
    uint8_t* m_InUse = nullptr;
    size_t m_BucketCount = kMinBucketCount;
    size_t m_Count = 0;
};
} // namespace Nuvra

/*
 * Remembers one collision result per hashed cell and main direction, in an open-addressing table
 * that grows as entries are stored. Store and Find both build their key with ComputeKey, so both
 * must be given the same cell size for their keys to correspond. Store makes room first and then
 * probes; Find probes the same way and changes nothing. The probe loops end only at a match or an
 * unused bucket, so the table must never fill up.
 */
#include "Runtime/Particles/ParticleCollisionCache.h"

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Utilities/MurmurHash.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace Nuvra
{
namespace
{
constexpr int kTableAlignment = 16;
// Cells are this many times taller along y than along x and z.
constexpr float kCellHeightFactor = 4.0f;
// Bounds of the conversion to a signed 32-bit integer, as floats: 2^31 and -2^31.
constexpr float kInt32UpperBound = 2147483648.0f;
constexpr float kInt32LowerBound = -2147483648.0f;

// Puts the low byte first whatever the host's byte order, so a cell always hands the same bytes to
// the hash: 1 becomes 01 00 00 00.
void StoreLittleEndian(uint8_t* out, int32_t value)
{
    const uint32_t bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(bits >> (8 * i));
}
} // namespace

int32_t ParticleCollisionCache::CellCoordinate(float value, float cellSize)
{
    // floor, not truncation, keeps the cells on both sides of zero apart: with a size of 1, -0.5
    // falls in cell -1 and 0.5 in cell 0.
    const float cell = std::floor(value / cellSize);
    // NaN fails both range tests below and would reach the cast, which is undefined for NaN as for
    // values out of range.
    if (std::isnan(cell))
        return 0;
    if (cell >= kInt32UpperBound)
        return INT32_MAX;
    if (cell < kInt32LowerBound)
        return INT32_MIN;
    return static_cast<int32_t>(cell);
}

uint64_t ParticleCollisionCache::HashCell(int32_t x, int32_t y, int32_t z)
{
    uint8_t bytes[12];
    StoreLittleEndian(bytes, x);
    StoreLittleEndian(bytes + 4, y);
    StoreLittleEndian(bytes + 8, z);
    return MurmurHash64A(bytes, sizeof(bytes), kCellHashSeed);
}

uint32_t ParticleCollisionCache::DirectionIndex(const Vector3f& direction)
{
    // (1, -3, 2) is largest along y and negative there, giving 3; (2, 2, 0) ties and gives 0; the
    // zero vector gives 1.
    const float ax = std::fabs(direction.x);
    const float ay = std::fabs(direction.y);
    const float az = std::fabs(direction.z);
    if (ax >= ay && ax >= az)
        return direction.x > 0.0f ? 0u : 1u;
    if (ay >= az)
        return direction.y > 0.0f ? 2u : 3u;
    return direction.z > 0.0f ? 4u : 5u;
}

// With a cell size of 1, the position (5, 5, -1) lies in cell (5, 1, -1), because y is divided by
// 4. The direction index, 0 to 5, changes only the low three bits of the hash.
uint64_t ParticleCollisionCache::ComputeKey(const Vector3f& position, const Vector3f& direction, float cellSize)
{
    const int32_t x = CellCoordinate(position.x, cellSize);
    const int32_t y = CellCoordinate(position.y, kCellHeightFactor * cellSize);
    const int32_t z = CellCoordinate(position.z, cellSize);
    return HashCell(x, y, z) ^ DirectionIndex(direction);
}

ParticleCollisionCache::~ParticleCollisionCache() { FreeTable(); }

ParticleCollisionCache::ParticleCollisionCache(ParticleCollisionCache&& other) noexcept
    : m_Buckets(std::exchange(other.m_Buckets, nullptr)), m_InUse(std::exchange(other.m_InUse, nullptr)),
      m_BucketCount(std::exchange(other.m_BucketCount, kMinBucketCount)),
      m_Count(std::exchange(other.m_Count, 0))
{
}

ParticleCollisionCache& ParticleCollisionCache::operator=(ParticleCollisionCache&& other) noexcept
{
    if (this != &other)
    {
        // Without the self check above, this would free the very table that is about to be taken
        // over.
        FreeTable();
        m_Buckets = std::exchange(other.m_Buckets, nullptr);
        m_InUse = std::exchange(other.m_InUse, nullptr);
        m_BucketCount = std::exchange(other.m_BucketCount, kMinBucketCount);
        m_Count = std::exchange(other.m_Count, 0);
    }
    return *this;
}

void ParticleCollisionCache::FreeTable()
{
    // m_InUse lives in the same block, behind the buckets.
    if (m_Buckets != nullptr)
        NUVRA_FREE(kMemSTL, m_Buckets);
    m_Buckets = nullptr;
    m_InUse = nullptr;
}

const ParticleCollisionCache::Bucket* ParticleCollisionCache::FindBucket(uint64_t key) const
{
    if (m_Buckets == nullptr)
        return nullptr;
    const size_t mask = m_BucketCount - 1;
    // The start comes from the upper half of the key, which the direction does not touch, so the
    // six directions of a cell start at the same bucket and are told apart by probing. From 5 the
    // probe moves on to 6, 8 and 11.
    size_t index = static_cast<size_t>(key >> 32) & mask;
    // The table is never more than half full, so the probe meets an unused
    // bucket; triangular steps over a power-of-two table visit every bucket.
    for (size_t probes = 1; m_InUse[index] != 0; ++probes)
    {
        if (m_Buckets[index].m_Key == key)
            return &m_Buckets[index];
        index = (index + probes) & mask;
    }
    return nullptr;
}

// Fills the new table before freeing the old one, so a failed allocation leaves the entries and
// members as they were. bucketCount must be a power of two for the mask, and above the entry count
// for the probes to end.
bool ParticleCollisionCache::Rehash(size_t bucketCount)
{
    const size_t bytes = bucketCount * sizeof(Bucket) + bucketCount;
    auto* buckets = static_cast<Bucket*>(NUVRA_MALLOC_ALIGNED(kMemSTL, bytes, kTableAlignment));
    if (buckets == nullptr)
        return false;
    auto* inUse = reinterpret_cast<uint8_t*>(buckets + bucketCount);
    // Only the flags are cleared. A bucket's key and entry are uninitialised until its flag is
    // set, so the flag has to be tested first.
    std::memset(inUse, 0, bucketCount);

    const size_t mask = bucketCount - 1;
    for (size_t old = 0; m_Buckets != nullptr && old < m_BucketCount; ++old)
    {
        if (m_InUse[old] == 0)
            continue;
        size_t index = static_cast<size_t>(m_Buckets[old].m_Key >> 32) & mask;
        for (size_t probes = 1; inUse[index] != 0; ++probes)
            index = (index + probes) & mask;
        buckets[index] = m_Buckets[old];
        inUse[index] = 1;
    }
    FreeTable();
    m_Buckets = buckets;
    m_InUse = inUse;
    m_BucketCount = bucketCount;
    return true;
}

bool ParticleCollisionCache::MakeRoomForOneMore()
{
    const size_t wanted = m_Count + 1;
    if (m_Buckets != nullptr && wanted <= m_BucketCount / 2)
        return true;
    // The smallest power of two, not below the current size, that the
    // entries stay under half of.
    size_t bucketCount = m_BucketCount;
    // With 32 buckets the 16th entry passes the test above; the 17th finds 17 >= 16 and doubles to
    // 64, where 17 < 32 ends the loop.
    while (wanted >= bucketCount / 2)
        bucketCount *= 2;
    if (m_Buckets != nullptr && bucketCount == m_BucketCount)
        return true;
    return Rehash(bucketCount);
}

bool ParticleCollisionCache::Store(const Vector3f& position, const Vector3f& direction, const Vector4f& plane,
                                   int32_t colliderID, int32_t bodyID, float cellSize)
{
    const uint64_t key = ComputeKey(position, direction, cellSize);
    // Room is made before the key is looked for, as an insertion would, so
    // the table size depends only on the sequence of stores.
    if (!MakeRoomForOneMore())
        return false;

    const size_t mask = m_BucketCount - 1;
    size_t index = static_cast<size_t>(key >> 32) & mask;
    for (size_t probes = 1; m_InUse[index] != 0; ++probes)
    {
        if (m_Buckets[index].m_Key == key)
            break;
        index = (index + probes) & mask;
    }
    // The probe stopped at the key, whose entry is replaced, or at an unused bucket, which is
    // claimed and counted.
    if (m_InUse[index] == 0)
    {
        m_InUse[index] = 1;
        m_Buckets[index].m_Key = key;
        ++m_Count;
    }
    m_Buckets[index].m_Entry = Entry{plane, colliderID, bodyID};
    return true;
}

bool ParticleCollisionCache::Find(const Vector3f& position, const Vector3f& direction, float cellSize,
                                  Vector4f& plane, int32_t& colliderID, int32_t& bodyID) const
{
    const Bucket* bucket = FindBucket(ComputeKey(position, direction, cellSize));
    if (bucket == nullptr)
        return false;
    plane = bucket->m_Entry.m_Plane;
    colliderID = bucket->m_Entry.m_ColliderID;
    bodyID = bucket->m_Entry.m_BodyID;
    return true;
}
} // namespace Nuvra

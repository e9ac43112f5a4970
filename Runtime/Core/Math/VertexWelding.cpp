/*
 * Merges equal positions in one pass over a chained hash table. The input is checked before
 * anything changes; then each vertex is looked up among those kept so far and is either mapped to
 * its match or moved down to the next free slot and linked into its bucket. The remap array
 * records each outcome, and only when something merged are the positions cut short and the indices
 * rewritten through it.
 */
#include "Runtime/Core/Math/VertexWelding.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Utilities/FormatString.h"

#include <cstring>

namespace Nuvra
{
namespace
{
constexpr int32_t kEndOfChain = -1;

inline uint32_t FloatBits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

inline uint32_t PositionHash(const Vector3f& p)
{
    // Unsigned arithmetic wraps, so the subtraction is well defined for any bit patterns.
    const uint32_t h = FloatBits(p.x) + 11u * FloatBits(p.y) - 17u * FloatBits(p.z);
    return h & 0x7FFFFFFFu;
}

// The smallest power of two not below n, less one (the bucket mask); n = 0
// wraps to all ones and gets a single bucket.
inline uint32_t BucketMask(uint32_t n)
{
    // For n = 5, v starts at 4 and the shifts fill it to 7, giving eight buckets; n = 8 also gives
    // 7.
    uint32_t v = n - 1u;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return v == 0xFFFFFFFFu ? 0u : v;
}

bool ValidateWeldInput(const dynamic_array<Vector3f>& positions, const dynamic_array<uint16_t>& indices)
{
    const size_t vertexCount = positions.size();
    // Exactly 65536 vertices pass, since the highest index is then 65535 and still fits in
    // uint16_t.
    if (vertexCount > kMaxWeldVertexCount)
    {
        ErrorString(FormatString("Cannot weld %zu vertices: 16-bit indices address at most %zu", vertexCount,
                                 kMaxWeldVertexCount)
                        .c_str());
        return false;
    }
    for (size_t i = 0; i < indices.size(); ++i)
    {
        if (indices[i] >= vertexCount)
        {
            ErrorString(FormatString("Cannot weld vertices: index %u at position %zu is not below the vertex "
                                     "count %zu",
                                     unsigned(indices[i]), i, vertexCount)
                            .c_str());
            return false;
        }
    }
    return true;
}
} // namespace

bool WeldVertices(dynamic_array<Vector3f>& positions, dynamic_array<uint16_t>& indices,
                  dynamic_array<uint16_t>& remap)
{
    if (!ValidateWeldInput(positions, indices))
        return false;

    const uint32_t n = static_cast<uint32_t>(positions.size());
    const uint32_t mask = BucketMask(n);
    const uint32_t bucketCount = mask + 1u;

    // Bucket heads, then one chain link per kept vertex.
    int32_t* table =
        static_cast<int32_t*>(NUVRA_MALLOC(kMemNewDelete, (size_t(bucketCount) + n) * sizeof(int32_t)));
    if (table == nullptr)
        return false; // the memory manager has reported the failure; nothing was changed
    int32_t* heads = table;
    int32_t* links = table + bucketCount;
    for (uint32_t b = 0; b < bucketCount; ++b)
        heads[b] = kEndOfChain;

    remap.resize(n);
    uint32_t kept = 0;
    for (uint32_t i = 0; i < n; ++i)
    {
        const Vector3f p = positions[i];
        const uint32_t h = PositionHash(p);
        // Folds high bits into the low ones the mask keeps. Floats such as 1.0 and 2.0 have
        // all-zero low bits and would otherwise crowd into the same buckets.
        const uint32_t bucket = (h ^ (h >> 12) ^ (h >> 22)) & mask;

        int32_t found = kEndOfChain;
        for (int32_t f = heads[bucket]; f != kEndOfChain; f = links[f])
        {
            // f is a new index, below kept, so it reads a slot that is already compacted.
            const Vector3f& q = positions[f];
            if (q.x == p.x && q.y == p.y && q.z == p.z)
            {
                found = f;
                break;
            }
        }
        if (found != kEndOfChain)
        {
            remap[i] = static_cast<uint16_t>(found);
            continue;
        }
        // Kept vertices are compacted in place: kept <= i, so the slot
        // written has already been read.
        remap[i] = static_cast<uint16_t>(kept);
        positions[kept] = p;
        // Pushing at the head is enough: kept positions within a bucket all differ, so at most one
        // can match a lookup.
        links[kept] = heads[bucket];
        heads[bucket] = static_cast<int32_t>(kept);
        ++kept;
    }
    NUVRA_FREE(kMemNewDelete, table);

    // Nothing merged, so each vertex was written back to its own slot and remap is the identity.
    if (kept == n)
        return false;

    positions.resize(kept);
    // Validation held every index below n, so each lookup stays inside remap. Positions A, B, A, C
    // give remap 0, 1, 0, 2, and index 3 becomes 2.
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = remap[indices[i]];
    return true;
}
} // namespace Nuvra

// The particle collision cache's store and find against the same cache
// built on absl::flat_hash_map and on sparsehash's dense_hash_map.
//
// All three compute the same key (cell hash with the direction index mixed
// in) and keep the same 24-byte entry; only the table differs. The
// dense_hash_map keeps the cache's marker keys (the origin and saturated
// cells' hashes), so the workload stays clear of those cells. Store fills a
// fresh cache with 4096 distinct keys, growth included; Find looks up the
// same keys in a full one.

#include "Runtime/Particles/ParticleCollisionCache.h"

#include <absl/container/flat_hash_map.h>
#include <benchmark/benchmark.h>
#include <sparsehash/dense_hash_map>

#include <cstdint>
#include <vector>

namespace Nuvra
{
namespace
{
constexpr float kCellSize = 0.25f;
constexpr size_t kKeys = 4096;

struct Hit
{
    Vector3f m_Position;
    Vector3f m_Direction;
};

struct Entry
{
    Vector4f m_Plane;
    int32_t m_ColliderID;
    int32_t m_BodyID;
};

// Deterministic hits spread over a 250-unit cube away from the origin cell.
const std::vector<Hit>& Hits()
{
    static const std::vector<Hit> hits = [] {
        std::vector<Hit> result;
        uint64_t state = 0x2545F4914F6CDD1Dull;
        const auto next = [&state] {
            state = state * 6364136223846793005ull + 1442695040888963407ull;
            return static_cast<float>(state >> 40) / static_cast<float>(1u << 24);
        };
        result.reserve(kKeys);
        for (size_t i = 0; i < kKeys; ++i)
        {
            const Vector3f position(1.0f + 250.0f * next(), 1.0f + 250.0f * next(), 1.0f + 250.0f * next());
            const Vector3f direction(next() - 0.5f, next() - 0.5f, next() - 0.5f);
            result.push_back({position, direction});
        }
        return result;
    }();
    return hits;
}

struct UpperWordHash
{
    size_t operator()(uint64_t key) const { return static_cast<size_t>(key >> 32); }
};

// The cache's interface over a standard-style map.
template <class Map> struct MapCache
{
    Map m_Map;

    bool Store(const Vector3f& position, const Vector3f& direction, const Vector4f& plane, int32_t colliderID,
               int32_t bodyID, float cellSize)
    {
        m_Map[ParticleCollisionCache::ComputeKey(position, direction, cellSize)] = Entry{plane, colliderID, bodyID};
        return true;
    }
    bool Find(const Vector3f& position, const Vector3f& direction, float cellSize, Vector4f& plane,
              int32_t& colliderID, int32_t& bodyID) const
    {
        const auto found = m_Map.find(ParticleCollisionCache::ComputeKey(position, direction, cellSize));
        if (found == m_Map.end())
            return false;
        plane = found->second.m_Plane;
        colliderID = found->second.m_ColliderID;
        bodyID = found->second.m_BodyID;
        return true;
    }
};

using AbslCache = MapCache<absl::flat_hash_map<uint64_t, Entry>>;

struct DenseCache : MapCache<google::dense_hash_map<uint64_t, Entry, UpperWordHash>>
{
    DenseCache()
    {
        m_Map.set_empty_key(ParticleCollisionCache::HashCell(INT32_MAX, INT32_MAX, INT32_MAX));
        m_Map.set_deleted_key(ParticleCollisionCache::HashCell(0, 0, 0));
    }
};

template <class Cache> void Store(benchmark::State& state)
{
    const std::vector<Hit>& hits = Hits();
    for (auto _ : state)
    {
        Cache cache;
        int32_t id = 0;
        for (const Hit& hit : hits)
        {
            cache.Store(hit.m_Position, hit.m_Direction, Vector4f(0.0f, 1.0f, 0.0f, -1.0f), id, id, kCellSize);
            ++id;
        }
        benchmark::DoNotOptimize(cache);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * hits.size()));
}

template <class Cache> void Find(benchmark::State& state)
{
    const std::vector<Hit>& hits = Hits();
    Cache cache;
    int32_t id = 0;
    for (const Hit& hit : hits)
        cache.Store(hit.m_Position, hit.m_Direction, Vector4f(0.0f, 1.0f, 0.0f, -1.0f), id++, 0, kCellSize);
    for (auto _ : state)
    {
        int64_t sum = 0;
        Vector4f plane;
        int32_t colliderID = 0;
        int32_t bodyID = 0;
        for (const Hit& hit : hits)
        {
            if (cache.Find(hit.m_Position, hit.m_Direction, kCellSize, plane, colliderID, bodyID))
                sum += colliderID;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * hits.size()));
}

BENCHMARK(Store<ParticleCollisionCache>)->Name("CollisionCacheStore4096/ParticleCollisionCache");
BENCHMARK(Store<AbslCache>)->Name("CollisionCacheStore4096/absl_flat_hash_map");
BENCHMARK(Store<DenseCache>)->Name("CollisionCacheStore4096/dense_hash_map");
BENCHMARK(Find<ParticleCollisionCache>)->Name("CollisionCacheFind4096/ParticleCollisionCache");
BENCHMARK(Find<AbslCache>)->Name("CollisionCacheFind4096/absl_flat_hash_map");
BENCHMARK(Find<DenseCache>)->Name("CollisionCacheFind4096/dense_hash_map");
} // namespace
} // namespace Nuvra

/*
 * Checks the hash table that remembers collision planes by grid cell and main direction of travel.
 * Store and Find both turn a position, a direction and a cell size into one key, so the tests
 * first pin how coordinates and directions map to keys and then how the table behaves with them.
 * Callers must use the same cell size for storing and finding, or the keys will not match. The
 * later tests cover growth, keys with special hash values and moving a cache.
 */
#include "Runtime/Particles/ParticleCollisionCache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

namespace Nuvra
{
namespace
{
// Cells are 0.5 wide along x and z and, being four times taller, 2.0 high along y.
constexpr float kCell = 0.5f;
const Vector3f kPlusX(1.0f, 0.0f, 0.0f);
const Vector3f kMinusX(-1.0f, 0.0f, 0.0f);

// Outputs of a lookup, preset to a marker value so that a test can tell an output that was not
// written from one that was.
struct Found
{
    Vector4f m_Plane{-7.0f, -7.0f, -7.0f, -7.0f};
    int32_t m_Collider = -7;
    int32_t m_Body = -7;
};

bool FindIn(const ParticleCollisionCache& cache, const Vector3f& position, const Vector3f& direction, Found& found,
            float cellSize = kCell)
{
    return cache.Find(position, direction, cellSize, found.m_Plane, found.m_Collider, found.m_Body);
}

TEST(ParticleCollisionCache, FindInANewCacheLeavesTheOutputsAlone)
{
    const ParticleCollisionCache cache;
    Found found;
    // A miss must return false and write none of the three outputs, so a caller may keep its own
    // defaults in them.
    EXPECT_FALSE(FindIn(cache, Vector3f(1.0f, 2.0f, 3.0f), kPlusX, found));
    EXPECT_EQ(found.m_Plane.x, -7.0f);
    EXPECT_EQ(found.m_Collider, -7);
    EXPECT_EQ(found.m_Body, -7);
    EXPECT_EQ(cache.GetBucketCount(), 32u);
}

TEST(ParticleCollisionCache, LastStoreInACellAndDirectionWins)
{
    ParticleCollisionCache cache;
    EXPECT_TRUE(cache.Store(Vector3f(0.1f, 0.1f, 0.1f), kPlusX, Vector4f(0, 1, 0, 2), 10, 11, kCell));
    // Falls in the same cell as the first store, because 1.9 is still below the cell height of
    // 2.0, and x is the largest part of the direction, as it is for the first. The key is equal,
    // so the entry is replaced and the count stays at one.
    EXPECT_TRUE(cache.Store(Vector3f(0.4f, 1.9f, 0.2f), Vector3f(3.0f, 1.0f, -2.0f), Vector4f(1, 0, 0, -4), 20, 21,
                            kCell));
    EXPECT_EQ(cache.GetCount(), 1u);

    Found found;
    ASSERT_TRUE(FindIn(cache, Vector3f(0.2f, 0.0f, 0.3f), kPlusX, found));
    EXPECT_EQ(found.m_Plane.x, 1.0f);
    EXPECT_EQ(found.m_Plane.w, -4.0f);
    EXPECT_EQ(found.m_Collider, 20);
    EXPECT_EQ(found.m_Body, 21);
}

TEST(ParticleCollisionCache, CellsAreFourTimesTallerAlongY)
{
    const float s = kCell;
    const auto key = [](float x, float y, float z) {
        return ParticleCollisionCache::ComputeKey(Vector3f(x, y, z), kPlusX, kCell);
    };
    // 3.9 cell sizes along y is still inside the first cell and 4.0 is the start of the next,
    // while along x and z one cell size is enough to leave it.
    EXPECT_EQ(key(0, 0, 0), key(0, 3.9f * s, 0));
    EXPECT_NE(key(0, 0, 0), key(0, 4.0f * s, 0));
    EXPECT_NE(key(0, 0, 0), key(1.0f * s, 0, 0));
    EXPECT_NE(key(0, 0, 0), key(0, 0, 1.0f * s));
    // Coordinates round down and not towards zero; otherwise the cells on both sides of the origin
    // would share index 0. The next check also shows that direction +x leaves the cell hash
    // unchanged.
    EXPECT_EQ(ParticleCollisionCache::CellCoordinate(-0.1f * s, s), -1);
    EXPECT_EQ(key(-0.1f * s, 0, 0), ParticleCollisionCache::HashCell(-1, 0, 0));
}

// Converting a float outside the integer range is undefined in C++, so the coordinate must be
// limited before the cast. Infinity goes to the limit and a NaN becomes 0.
TEST(ParticleCollisionCache, CellCoordinatesSaturate)
{
    const float largest = std::numeric_limits<float>::max();
    EXPECT_EQ(ParticleCollisionCache::CellCoordinate(largest, 1.0f), INT32_MAX);
    EXPECT_EQ(ParticleCollisionCache::CellCoordinate(-largest, 1.0f), INT32_MIN);
    EXPECT_EQ(ParticleCollisionCache::CellCoordinate(std::numeric_limits<float>::infinity(), 1.0f), INT32_MAX);
    EXPECT_EQ(ParticleCollisionCache::CellCoordinate(std::nanf(""), 1.0f), 0);
    // The largest float below 2 to the power 31, which must pass through exactly and not be caught
    // by the limit.
    EXPECT_EQ(ParticleCollisionCache::CellCoordinate(2147483520.0f, 1.0f), 2147483520);
}

TEST(ParticleCollisionCache, DirectionIndexFollowsTheDominantAxis)
{
    struct Case
    {
        Vector3f m_Direction;
        uint32_t m_Index;
    };
    // The index is twice the axis, 0 for x to 2 for z, plus one when that component is not
    // positive. So -z gives 5, and (1, -2, 0) gives 3 because y has the larger size.
    const Case cases[] = {
        {{1, 1, 0}, 0},  // x wins a tie with y
        {{0, 1, 1}, 2},  // y wins a tie with z
        {{0, 0, -1}, 5}, //
        {{0, 0, 0}, 1},  // zero is not positive
        {{-3, 2, 1}, 1}, //
        {{1, -2, 0}, 3}, //
        {{1, 1, 2}, 4},  //
        {{-1, 0, 1}, 1}, // x wins a tie with z
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ParticleCollisionCache::DirectionIndex(c.m_Direction), c.m_Index)
            << c.m_Direction.x << ", " << c.m_Direction.y << ", " << c.m_Direction.z;
    }
}

// A particle entering a cell from the other side may meet another surface, so the direction is
// part of the key and both planes are kept.
TEST(ParticleCollisionCache, OppositeDirectionsAreSeparateEntries)
{
    ParticleCollisionCache cache;
    const Vector3f position(2.0f, 2.0f, 2.0f);
    cache.Store(position, kPlusX, Vector4f(1, 0, 0, 0), 1, 1, kCell);
    cache.Store(position, kMinusX, Vector4f(-1, 0, 0, 0), 2, 2, kCell);
    EXPECT_EQ(cache.GetCount(), 2u);
    Found plus;
    Found minus;
    ASSERT_TRUE(FindIn(cache, position, kPlusX, plus));
    ASSERT_TRUE(FindIn(cache, position, kMinusX, minus));
    EXPECT_EQ(plus.m_Collider, 1);
    EXPECT_EQ(minus.m_Collider, 2);
}

// Distinct keys: one cell per step along x.
Vector3f CellPosition(int i) { return Vector3f((static_cast<float>(i) + 0.5f) * kCell, 0.0f, 0.0f); }

TEST(ParticleCollisionCache, TableDoublesBeforePassingHalfFull)
{
    ParticleCollisionCache cache;
    // Sixteen entries fill exactly half of the 32 buckets, which is still allowed; the seventeenth
    // store doubles the table first.
    for (int i = 0; i < 16; ++i)
        cache.Store(CellPosition(i), kPlusX, Vector4f(), i, i, kCell);
    EXPECT_EQ(cache.GetBucketCount(), 32u);
    cache.Store(CellPosition(16), kPlusX, Vector4f(), 16, 16, kCell);
    EXPECT_EQ(cache.GetBucketCount(), 64u);
    EXPECT_EQ(cache.GetCount(), 17u);

    // Room is made before the key is looked for, as for an insertion: a
    // store over an existing key at the threshold grows the table too.
    ParticleCollisionCache full;
    for (int i = 0; i < 16; ++i)
        full.Store(CellPosition(i), kPlusX, Vector4f(), i, i, kCell);
    full.Store(CellPosition(0), kPlusX, Vector4f(), 99, 99, kCell);
    EXPECT_EQ(full.GetCount(), 16u);
    EXPECT_EQ(full.GetBucketCount(), 64u);
}

TEST(ParticleCollisionCache, EveryEntrySurvivesGrowth)
{
    ParticleCollisionCache cache;
    // 3000 entries pass half of 4096, which is 2048, but stay below half of 8192, so the table
    // must end at 8192 buckets.
    constexpr int kEntries = 3000;
    for (int i = 0; i < kEntries; ++i)
    {
        // Lays the entries out as 50 columns by 60 rows, one cell apart in x and y, so that no two
        // share a key. Multiples of 0.5 are exact in a float, so none slips over a cell border.
        const Vector3f position(static_cast<float>(i % 50) * kCell, static_cast<float>(i / 50) * 4.0f * kCell,
                                -3.0f);
        const Vector3f direction = (i % 2 == 0) ? kPlusX : Vector3f(0.0f, 0.0f, -1.0f);
        ASSERT_TRUE(cache.Store(position, direction, Vector4f(0, 0, 1, static_cast<float>(i)), i, -i, kCell));
    }
    EXPECT_EQ(cache.GetCount(), static_cast<size_t>(kEntries));
    EXPECT_EQ(cache.GetBucketCount(), 8192u);
    // Each growth has to place all entries anew, so every one is looked up with the same position
    // and direction that stored it.
    for (int i = 0; i < kEntries; ++i)
    {
        const Vector3f position(static_cast<float>(i % 50) * kCell, static_cast<float>(i / 50) * 4.0f * kCell,
                                -3.0f);
        const Vector3f direction = (i % 2 == 0) ? kPlusX : Vector3f(0.0f, 0.0f, -1.0f);
        Found found;
        ASSERT_TRUE(FindIn(cache, position, direction, found)) << i;
        EXPECT_EQ(found.m_Collider, i);
        EXPECT_EQ(found.m_Plane.w, static_cast<float>(i));
    }
}

// Regression: with marker keys, the origin cell moving +x has exactly the
// "deleted" key and the saturated cell moving +x the "empty" key, so those
// hits were lost or corrupted the table.
TEST(ParticleCollisionCache, KeysThatEqualTheMarkerHashesAreOrdinaryEntries)
{
    ParticleCollisionCache cache;
    const float largest = std::numeric_limits<float>::max();
    const Vector3f origin(0.1f, 0.1f, 0.1f);
    const Vector3f saturated(largest, largest, largest);
    // These two checks prove that the chosen inputs really produce the special keys; without them
    // the rest of the test could pass while testing ordinary keys.
    ASSERT_EQ(ParticleCollisionCache::ComputeKey(origin, kPlusX, 1.0f), ParticleCollisionCache::HashCell(0, 0, 0));
    ASSERT_EQ(ParticleCollisionCache::ComputeKey(saturated, kPlusX, 1.0f),
              ParticleCollisionCache::HashCell(INT32_MAX, INT32_MAX, INT32_MAX));

    cache.Store(origin, kPlusX, Vector4f(1, 0, 0, 0), 100, 101, 1.0f);
    cache.Store(saturated, kPlusX, Vector4f(0, 1, 0, 0), 200, 201, 1.0f);
    // These 39 cells lie beside the origin cell along x and share no key with it, which makes 41
    // entries with the two special ones.
    for (int i = 1; i < 40; ++i) // enough to grow the table twice
        cache.Store(Vector3f(static_cast<float>(i), 0.0f, 0.0f), kPlusX, Vector4f(), i, i, 1.0f);

    Found found;
    // Looked up after the growth, so the special entries must also have survived being placed
    // again.
    ASSERT_TRUE(FindIn(cache, origin, kPlusX, found, 1.0f));
    EXPECT_EQ(found.m_Collider, 100);
    ASSERT_TRUE(FindIn(cache, saturated, kPlusX, found, 1.0f));
    EXPECT_EQ(found.m_Collider, 200);
    EXPECT_EQ(cache.GetCount(), 41u);
}

TEST(ParticleCollisionCache, MovedFromCacheIsFreshAndEmpty)
{
    ParticleCollisionCache cache;
    // Twenty entries have already doubled the table to 64 buckets, so the 32 expected at the end
    // shows that nothing of the old table remains.
    for (int i = 0; i < 20; ++i)
        cache.Store(CellPosition(i), kPlusX, Vector4f(), i, i, kCell);
    ParticleCollisionCache taken(std::move(cache));
    // The source gets a new cache before it is used again, and assigning to it must not disturb
    // the entries that moved to the other one.
    cache = ParticleCollisionCache();

    Found found;
    EXPECT_TRUE(FindIn(taken, CellPosition(19), kPlusX, found));
    EXPECT_FALSE(FindIn(cache, CellPosition(19), kPlusX, found));
    EXPECT_EQ(cache.GetCount(), 0u);
    EXPECT_EQ(cache.GetBucketCount(), 32u);
}
} // namespace
} // namespace Nuvra

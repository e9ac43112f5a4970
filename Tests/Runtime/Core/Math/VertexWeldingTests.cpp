// Welding exactly equal positions and rewriting the 16-bit index buffer.

#include "Runtime/Core/Math/VertexWelding.h"

#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace Nuvra;

namespace
{
struct WeldFixture
{
    // Parentheses: braces would pick the initializer-list constructor.
    dynamic_array<Vector3f> positions = dynamic_array<Vector3f>(kMemGeometry);
    dynamic_array<uint16_t> indices = dynamic_array<uint16_t>(kMemGeometry);
    dynamic_array<uint16_t> remap = dynamic_array<uint16_t>(kMemGeometry);

    WeldFixture(std::vector<Vector3f> p, std::vector<uint16_t> i)
    {
        positions.assign(p.begin(), p.end());
        indices.assign(i.begin(), i.end());
    }
    std::vector<Vector3f> Positions() const { return {positions.begin(), positions.end()}; }
    std::vector<uint16_t> Indices() const { return {indices.begin(), indices.end()}; }
    std::vector<uint16_t> Remap() const { return {remap.begin(), remap.end()}; }
};

using Indices = std::vector<uint16_t>;
} // namespace

TEST(VertexWelding, MergesEqualPositionsAndRewritesIndices)
{
    WeldFixture f({{0, 0, 0}, {1, 0, 0}, {0, 0, 0}}, {0, 1, 2});
    EXPECT_TRUE(WeldVertices(f.positions, f.indices, f.remap));
    EXPECT_EQ((std::vector<Vector3f>{{0, 0, 0}, {1, 0, 0}}), f.Positions());
    EXPECT_EQ((Indices{0, 1, 0}), f.Remap());
    EXPECT_EQ((Indices{0, 1, 0}), f.Indices());
}

TEST(VertexWelding, KeptVerticesKeepTheirOrderAcrossManyDuplicates)
{
    // 300 vertices cycling through 7 positions: buckets chain several
    // vertices and the kept ones are the first of each position, in order.
    std::vector<Vector3f> positions;
    Indices indices;
    for (int i = 0; i < 300; ++i)
    {
        positions.push_back(Vector3f(float(i % 7), float(i % 7) * 0.5f, -float(i % 7)));
        indices.push_back(uint16_t(299 - i));
    }
    WeldFixture f(positions, indices);
    ASSERT_TRUE(WeldVertices(f.positions, f.indices, f.remap));
    ASSERT_EQ(7u, f.positions.size());
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(positions[i], f.positions[i]);
    for (int i = 0; i < 300; ++i)
    {
        EXPECT_EQ(i % 7, f.remap[i]);
        EXPECT_EQ(positions[indices[i]], f.positions[f.indices[i]]);
    }
}

TEST(VertexWelding, AllDistinctLeavesDataAndGivesIdentityRemap)
{
    WeldFixture f({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {2, 1, 0});
    EXPECT_FALSE(WeldVertices(f.positions, f.indices, f.remap));
    EXPECT_EQ((std::vector<Vector3f>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), f.Positions());
    EXPECT_EQ((Indices{2, 1, 0}), f.Indices());
    EXPECT_EQ((Indices{0, 1, 2}), f.Remap());
}

TEST(VertexWelding, NaNNeverMerges)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    WeldFixture f({{nan, 0, 0}, {nan, 0, 0}, {1, 1, 1}, {1, 1, 1}}, {0, 1, 2, 3});
    EXPECT_TRUE(WeldVertices(f.positions, f.indices, f.remap));
    ASSERT_EQ(3u, f.positions.size());
    EXPECT_TRUE(std::isnan(f.positions[0].x));
    EXPECT_TRUE(std::isnan(f.positions[1].x));
    EXPECT_EQ((Indices{0, 1, 2, 2}), f.Remap());
}

TEST(VertexWelding, SignedZerosMerge)
{
    // −0 differs from +0 only in bit 31; the multipliers 11 and −17 are odd,
    // so the hash differs only in bit 31 too, which the 31-bit cut removes.
    // Equal compare then merges them, in any coordinate.
    WeldFixture f({{0, 0, 0}, {-0.0f, 0, 0}, {0, -0.0f, 0}, {0, 0, -0.0f}, {-0.0f, -0.0f, -0.0f}}, {4, 3});
    EXPECT_TRUE(WeldVertices(f.positions, f.indices, f.remap));
    EXPECT_EQ(1u, f.positions.size());
    EXPECT_EQ((Indices{0, 0, 0, 0, 0}), f.Remap());
    EXPECT_EQ((Indices{0, 0}), f.Indices());
}

TEST(VertexWelding, EmptyIndexBufferStillShrinksPositions)
{
    WeldFixture f({{5, 5, 5}, {5, 5, 5}}, {});
    EXPECT_TRUE(WeldVertices(f.positions, f.indices, f.remap));
    EXPECT_EQ(1u, f.positions.size());
    EXPECT_TRUE(f.indices.empty());
}

TEST(VertexWelding, NoVerticesIsNothingToWeld)
{
    WeldFixture f({}, {});
    EXPECT_FALSE(WeldVertices(f.positions, f.indices, f.remap));
    EXPECT_TRUE(f.remap.empty());
}

// Regression: indices from mesh data were trusted, and an out-of-range one
// read past the remap table while rewriting the buffer.
TEST(VertexWelding, OutOfRangeIndexIsRefusedAndNothingChanges)
{
    LogCapture log;
    WeldFixture f({{0, 0, 0}, {0, 0, 0}}, {0, 1, 2});
    f.remap.push_back(77);
    EXPECT_FALSE(WeldVertices(f.positions, f.indices, f.remap));
    EXPECT_EQ(2u, f.positions.size());
    EXPECT_EQ((Indices{0, 1, 2}), f.Indices());
    EXPECT_EQ((Indices{77}), f.Remap());
    ASSERT_EQ(1u, log.Entries().size());
    EXPECT_EQ(kLogTypeError, log.Entries()[0].m_LogType);
}

// Regression: more vertices than 16-bit indices address truncated the remap
// entries and corrupted the index buffer.
TEST(VertexWelding, MoreVerticesThanSixteenBitIndicesIsRefused)
{
    LogCapture log;
    WeldFixture f({}, {0, 1});
    f.positions.resize(kMaxWeldVertexCount + 1); // all (0, 0, 0): would weld to one
    EXPECT_FALSE(WeldVertices(f.positions, f.indices, f.remap));
    EXPECT_EQ(kMaxWeldVertexCount + 1, f.positions.size());
    EXPECT_EQ((Indices{0, 1}), f.Indices());
    EXPECT_TRUE(f.remap.empty());
    EXPECT_EQ(1u, log.Entries().size());
}

TEST(VertexWelding, ExactlySixteenBitVertexCountIsAccepted)
{
    WeldFixture f({}, {0, 65535});
    f.positions.resize(kMaxWeldVertexCount);
    f.positions[65535] = Vector3f(1, 0, 0);
    EXPECT_TRUE(WeldVertices(f.positions, f.indices, f.remap));
    EXPECT_EQ(2u, f.positions.size());
    EXPECT_EQ((Indices{0, 1}), f.Indices());
}

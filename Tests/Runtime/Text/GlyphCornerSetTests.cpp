#include "Runtime/Text/GlyphCornerSet.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace Nuvra
{
namespace
{
std::vector<std::pair<int32_t, int32_t>> Corners(const GlyphCornerSet& set)
{
    std::vector<std::pair<int32_t, int32_t>> corners;
    for (const GlyphCorner& corner : set)
        corners.emplace_back(corner.m_X, corner.m_Y);
    return corners;
}

TEST(GlyphCornerSet, OrdersBySumThenByX)
{
    GlyphCornerSet set;
    for (GlyphCorner corner : {GlyphCorner{6, 6}, GlyphCorner{10, 0}, GlyphCorner{0, 10}, GlyphCorner{0, 0}})
        EXPECT_TRUE(set.Insert(corner).second);
    const std::vector<std::pair<int32_t, int32_t>> expected = {{0, 0}, {0, 10}, {10, 0}, {6, 6}};
    EXPECT_EQ(Corners(set), expected);
}

TEST(GlyphCornerSet, AnEqualCornerIsStoredOnce)
{
    GlyphCornerSet set;
    set.Insert({10, 0});
    const auto [position, inserted] = set.Insert({10, 0});
    EXPECT_FALSE(inserted);
    EXPECT_EQ(position->m_X, 10);
    EXPECT_EQ(set.size(), 1u);
}

// Sums that do not fit 32 bits still order by their true value.
TEST(GlyphCornerSet, FarCornersSortAfterNearOnes)
{
    GlyphCornerSet set;
    set.Insert({INT32_MAX, INT32_MAX});
    set.Insert({1, 1});
    EXPECT_EQ(set.begin()->m_X, 1);
}

// The packer's use: take the first corner, place a glyph there and add the
// two corners it opens.
TEST(GlyphCornerSet, PackingGlyphsOpensNewCorners)
{
    GlyphCornerSet set;
    set.Insert({0, 0});
    const int32_t sizes[][2] = {{4, 4}, {4, 4}, {4, 4}};
    for (const auto& size : sizes)
    {
        const GlyphCorner corner = *set.begin();
        set.Erase(set.begin());
        set.Insert({corner.m_X + size[0], corner.m_Y});
        set.Insert({corner.m_X, corner.m_Y + size[1]});
    }
    // (0,0) opens (4,0),(0,4); (0,4) opens (4,4),(0,8); (4,0) opens (8,0)
    // and (4,4), which is there already.
    const std::vector<std::pair<int32_t, int32_t>> expected = {{0, 8}, {4, 4}, {8, 0}};
    EXPECT_EQ(Corners(set), expected);
}
} // namespace
} // namespace Nuvra

// Packing glyph rectangles into a dynamic font's texture: corners, the
// slide towards the block origin, block addressing, fullness and growth.

#include "Runtime/Text/GlyphAtlas.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
std::vector<std::pair<int32_t, int32_t>> Corners(const GlyphAtlas& atlas)
{
    std::vector<std::pair<int32_t, int32_t>> corners;
    for (const GlyphCorner& corner : atlas.GetCorners())
        corners.emplace_back(corner.m_X, corner.m_Y);
    return corners;
}

TEST(GlyphAtlas, FirstGlyphTakesTheOriginAndOpensTwoCorners)
{
    GlyphAtlas atlas;
    atlas.StartOver(16); // block size 128
    ASSERT_EQ(atlas.GetBlockSize(), 128);
    int32_t u = -1;
    int32_t v = -1;
    // A 10 x 12 glyph with spacing 1 needs 11 x 13.
    ASSERT_TRUE(atlas.Place(11, 13, u, v));
    EXPECT_EQ(u, 0);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(atlas.GetBlockIndex(), 0);
    EXPECT_EQ(Corners(atlas), (std::vector<std::pair<int32_t, int32_t>>{{11, 0}, {0, 13}}));
}

TEST(GlyphAtlas, BlocksAreNumberedRowByRowAndTheLastFullOneEndsIt)
{
    GlyphAtlas atlas;
    atlas.SetSize(256, 256, 64);
    int32_t x = 0;
    int32_t y = 0;
    atlas.GetBlockOrigin(5, x, y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(64, 64));
    atlas.GetBlockOrigin(3, x, y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(192, 0));

    // One 64 x 64 rectangle fills a block: sixteen fit, the seventeenth does not.
    int32_t u = 0;
    int32_t v = 0;
    for (int block = 0; block < 16; ++block)
    {
        ASSERT_TRUE(atlas.Place(64, 64, u, v)) << block;
        atlas.GetBlockOrigin(block, x, y);
        EXPECT_EQ(std::make_pair(u, v), std::make_pair(x, y)) << block;
    }
    EXPECT_EQ(atlas.GetBlockIndex(), 15);
    EXPECT_FALSE(atlas.Place(1, 1, u, v));
    // A rectangle larger than a block never fits.
    GlyphAtlas small;
    small.SetSize(256, 256, 64);
    EXPECT_FALSE(small.Place(65, 1, u, v));
    EXPECT_FALSE(small.Place(-1, 5, u, v));
}

// Mixed sizes: nothing overlaps, nothing crosses a block edge, and every
// rectangle has slid down until something below stops it, except that the
// slide ends at y = 1 even when row 0 is free.
TEST(GlyphAtlas, PackedRectanglesNeverOverlapAndSlideDownToOneAtMost)
{
    GlyphAtlas atlas;
    atlas.StartOver(8); // block size 64
    struct Placed
    {
        int32_t u, v, w, h;
    };
    const auto overlaps = [](const Placed& p, const Placed& q) {
        return p.u < q.u + q.w && q.u < p.u + p.w && p.v < q.v + q.h && q.v < p.v + p.h;
    };
    std::vector<Placed> placed;
    int32_t u = 0;
    int32_t v = 0;
    int stoppedAtOneAboveFreeRow = 0;
    for (int i = 0; i < 400; ++i)
    {
        const int32_t w = 3 + (i * 7) % 13;
        const int32_t h = 4 + (i * 5) % 11;
        if (!atlas.Place(w, h, u, v))
            break;
        const Placed p{u, v, w, h};
        for (size_t b = 0; b < placed.size(); ++b)
            EXPECT_FALSE(overlaps(p, placed[b])) << i << " and " << b;
        EXPECT_EQ(p.u / 64, (p.u + p.w - 1) / 64) << i;
        EXPECT_EQ(p.v / 64, (p.v + p.h - 1) / 64) << i;
        EXPECT_LE(p.v + p.h, 256) << i;
        const int32_t inBlockY = p.v % 64;
        const Placed lower{p.u, p.v - 1, w, h};
        bool blocked = false;
        for (const Placed& q : placed)
            blocked = blocked || (q.v / 64 == p.v / 64 && q.u / 64 == p.u / 64 && overlaps(lower, q));
        if (inBlockY > 1)
        {
            EXPECT_TRUE(blocked) << i << " at " << p.u << ", " << p.v;
        }
        if (inBlockY == 1 && !blocked)
            ++stoppedAtOneAboveFreeRow;
        placed.push_back(p);
    }
    EXPECT_GT(placed.size(), 100u);
    EXPECT_GT(stoppedAtOneAboveFreeRow, 0);
}

TEST(GlyphAtlas, GrowthDoublesHeightThenWidthAndTheLimitClamps)
{
    GlyphAtlas atlas;
    const std::pair<int32_t, int32_t> sizes[] = {{256, 512}, {512, 512}, {512, 1024}, {1024, 1024}};
    for (const auto& size : sizes)
    {
        atlas.Grow(0);
        EXPECT_EQ(std::make_pair(atlas.GetWidth(), atlas.GetHeight()), size);
    }
    EXPECT_EQ(atlas.GetBlockSize(), 1); // size 0 leaves it

    atlas.Grow(20); // 4 x 20 -> 128
    EXPECT_EQ(atlas.GetBlockSize(), 128);
    atlas.Grow(10); // never shrinks
    EXPECT_EQ(atlas.GetBlockSize(), 128);
    EXPECT_EQ(std::make_pair(atlas.GetWidth(), atlas.GetHeight()), std::make_pair(2048, 2048));
    atlas.Grow(0);
    EXPECT_EQ(std::make_pair(atlas.GetWidth(), atlas.GetHeight()), std::make_pair(2048, 4096));
    EXPECT_FALSE(atlas.ClampToLimit(3000)); // a device below the hard limit
    EXPECT_EQ(std::make_pair(atlas.GetWidth(), atlas.GetHeight()), std::make_pair(3000, 3000));
    atlas.SetSize(4096, 4096, 128);
    EXPECT_TRUE(atlas.ClampToLimit(4096));
    atlas.Grow(0);
    EXPECT_FALSE(atlas.ClampToLimit(4096));
    EXPECT_EQ(std::make_pair(atlas.GetWidth(), atlas.GetHeight()), std::make_pair(4096, 4096));
    EXPECT_TRUE(atlas.ClampToLimit(4096));
}

TEST(GlyphAtlas, StartOverSizesBlocksForTheFontCappedByTheWidth)
{
    const struct
    {
        int32_t fontSize;
        int32_t blockSize;
    } cases[] = {{0, 1}, {3, 32}, {16, 128}, {17, 256}, {500, 256}, {1 << 30, 256}};
    for (const auto& entry : cases)
    {
        GlyphAtlas atlas;
        atlas.StartOver(entry.fontSize);
        EXPECT_EQ(atlas.GetBlockSize(), entry.blockSize) << entry.fontSize;
        EXPECT_EQ(atlas.GetBlockIndex(), 0);
        EXPECT_EQ(Corners(atlas), (std::vector<std::pair<int32_t, int32_t>>{{0, 0}}));
    }
}
} // namespace
} // namespace Nuvra::Testing

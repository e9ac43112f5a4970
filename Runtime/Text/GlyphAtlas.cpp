/*
 * Packs glyph rectangles into square blocks of a texture, one block at a time. Place scans the
 * corners from a cursor left by the previous placement, records the rectangle and opens two
 * corners beside it; when nothing fits, it moves to the next block. A move to another block also
 * resets the packing, so corners and rectangles describe the current block alone, in coordinates
 * relative to it.
 */
#include "Runtime/Text/GlyphAtlas.h"

#include <algorithm>

namespace Nuvra
{
namespace
{
int64_t PowerOfTwoCovering(int64_t value)
{
    int64_t power = 1;
    while (power < value)
        power *= 2;
    return power;
}
} // namespace

GlyphAtlas::GlyphAtlas()
{
    ResetPacking();
}

void GlyphAtlas::ResetPacking()
{
    m_Placed.clear();
    m_Corners.Clear();
    // Clearing the set invalidates the cursor, so it is set again here, on the one corner of an
    // empty block.
    m_Cursor = m_Corners.Insert(GlyphCorner{0, 0}).first;
}

bool GlyphAtlas::Fits(int32_t x, int32_t y, int32_t width, int32_t height) const
{
    // The sums are taken in 64 bits so that a huge width cannot wrap and pass the test.
    if (x < 0 || y < 0 || static_cast<int64_t>(x) + width > m_BlockSize ||
        static_cast<int64_t>(y) + height > m_BlockSize)
        return false;
    for (const GlyphAtlasRect& placed : m_Placed)
    {
        // Strict comparisons let rectangles share an edge: one at x 0 with width 10 leaves x 10
        // free.
        if (x < placed.m_X + placed.m_Width && placed.m_X < x + width && y < placed.m_Y + placed.m_Height &&
            placed.m_Y < y + height)
            return false;
    }
    return true;
}

bool GlyphAtlas::Place(int32_t width, int32_t height, int32_t& u, int32_t& v)
{
    if (width < 0 || height < 0)
        return false;
    for (;;)
    {
        GlyphCornerSet::iterator taken = m_Corners.end();
        for (GlyphCornerSet::iterator corner = m_Cursor; corner != m_Corners.end(); ++corner)
        {
            if (Fits(corner->m_X, corner->m_Y, width, height))
            {
                taken = corner;
                break;
            }
        }
        if (taken == m_Corners.end())
        {
            // Corners before the cursor were skipped, so one pass from the front runs before the
            // block counts as full.
            if (m_Cursor != m_Corners.begin())
            {
                m_Cursor = m_Corners.begin();
                continue;
            }
            const int64_t blocks =
                static_cast<int64_t>(m_Width / m_BlockSize) * static_cast<int64_t>(m_Height / m_BlockSize);
            if (m_BlockIndex + 1 >= blocks)
                return false;
            ++m_BlockIndex;
            ResetPacking();
            continue;
        }

        int32_t x = taken->m_X;
        int32_t y = taken->m_Y;
        // Slide towards the block's origin, but never onto its first row or
        // column from elsewhere.
        while (x - 1 > 0 && Fits(x - 1, y, width, height))
            --x;
        while (y - 1 > 0 && Fits(x, y - 1, width, height))
            --y;

        m_Placed.push_back(GlyphAtlasRect{x, y, width, height});
        // Erasing comes before the inserts: a 0 x 0 glyph that did not slide opens the very corner
        // it took, and an insert made first would be refused as a duplicate and then erased.
        m_Cursor = m_Corners.Erase(taken);
        m_Corners.Insert(GlyphCorner{x + width, y});
        m_Corners.Insert(GlyphCorner{x, y + height});

        int32_t originX = 0;
        int32_t originY = 0;
        GetBlockOrigin(m_BlockIndex, originX, originY);
        u = originX + x;
        v = originY + y;
        return true;
    }
}

void GlyphAtlas::GetBlockOrigin(int32_t block, int32_t& x, int32_t& y) const
{
    // With blocks of 64 in a width of 256, block 5 has offset 320 and lands at x 64, y 64.
    const int64_t offset = static_cast<int64_t>(block) * m_BlockSize;
    x = static_cast<int32_t>(offset % m_Width);
    y = static_cast<int32_t>(m_BlockSize * (offset / m_Width));
}

void GlyphAtlas::RaiseBlockSize(int64_t covered)
{
    // A covered size of 160 asks for 256. The block size shrinks only when the texture is narrower
    // than it.
    const int64_t wanted = std::max<int64_t>(m_BlockSize, PowerOfTwoCovering(std::min<int64_t>(covered, kMaxSize)));
    m_BlockSize = static_cast<int32_t>(std::min<int64_t>(m_Width, wanted));
}

void GlyphAtlas::Grow(int32_t size)
{
    if (m_Width < m_Height)
        m_Width *= 2;
    else
        m_Height *= 2;
    if (size > 0)
        RaiseBlockSize(4 * static_cast<int64_t>(size));
}

void GlyphAtlas::StartOver(int32_t fontSize)
{
    ResetPacking();
    m_BlockIndex = 0;
    RaiseBlockSize(8 * static_cast<int64_t>(fontSize));
}

bool GlyphAtlas::ClampToLimit(int32_t limit)
{
    if (m_Width <= limit && m_Height <= limit)
        return true;
    m_Width = limit;
    m_Height = limit;
    m_BlockSize = std::min(m_BlockSize, limit);
    return false;
}

void GlyphAtlas::SetSize(int32_t width, int32_t height, int32_t blockSize)
{
    m_Width = width;
    m_Height = height;
    m_BlockSize = blockSize;
    m_BlockIndex = 0;
    ResetPacking();
}
} // namespace Nuvra

#pragma once
// GlyphAtlas: where a dynamic font's glyphs go in its texture. The texture
// is cut into square blocks filled one at a time, row by row; inside a block
// each rectangle takes the first free corner (GlyphCornerSet order) and then
// slides left and down as far as it fits. The atlas knows positions only:
// the font renders the pixels and uploads them.
//
//   GlyphAtlas atlas;                       // 256 x 256, block size 1
//   atlas.StartOver(fontSize);              // empty, blocks sized for the font
//   int32_t u, v;
//   if (!atlas.Place(width, height, u, v))  // full: grow or drop unused glyphs
//       atlas.Grow(largestSize);
//
// Main thread only.

#include "Runtime/Core/Memory/STLAllocator.h"
#include "Runtime/Text/GlyphCornerSet.h"

#include <cstdint>
#include <vector>

namespace Nuvra
{
struct GlyphAtlasRect
{
    int32_t m_X;
    int32_t m_Y;
    int32_t m_Width;
    int32_t m_Height;
};

class GlyphAtlas
{
public:
    static constexpr int32_t kInitialSize = 256;
    // No side ever exceeds this, whatever the device allows.
    static constexpr int32_t kMaxSize = 4096;

    GlyphAtlas();

    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    int32_t GetBlockSize() const { return m_BlockSize; }
    int32_t GetBlockIndex() const { return m_BlockIndex; }
    const GlyphCornerSet& GetCorners() const { return m_Corners; }
    const std::vector<GlyphAtlasRect, STLAllocator<GlyphAtlasRect, kMemFont>>& GetPlaced() const { return m_Placed; }

    // Places a width x height rectangle (a blank glyph's may be empty) and answers its
    // texture position; false when no block has room left. Moves on to the
    // next block when the current one is full.
    bool Place(int32_t width, int32_t height, int32_t& u, int32_t& v);
    // Doubles the width when it is below the height, else the height; a
    // non-zero size raises the block size to cover 4 x size.
    void Grow(int32_t size);
    // Empty again from block 0; the block size grows to cover 8 x fontSize.
    void StartOver(int32_t fontSize);
    // True when both sides are within the limit; otherwise both become it.
    bool ClampToLimit(int32_t limit);
    // The origin of block k in the texture.
    void GetBlockOrigin(int32_t block, int32_t& x, int32_t& y) const;

    // Direct settings for tests and for fonts whose texture has a set size.
    void SetSize(int32_t width, int32_t height, int32_t blockSize);

private:
    bool Fits(int32_t x, int32_t y, int32_t width, int32_t height) const;
    void ResetPacking();
    void RaiseBlockSize(int64_t covered);

    int32_t m_Width = kInitialSize;
    int32_t m_Height = kInitialSize;
    int32_t m_BlockSize = 1;
    int32_t m_BlockIndex = 0;
    std::vector<GlyphAtlasRect, STLAllocator<GlyphAtlasRect, kMemFont>> m_Placed;
    GlyphCornerSet m_Corners;
    GlyphCornerSet::iterator m_Cursor;
};
} // namespace Nuvra

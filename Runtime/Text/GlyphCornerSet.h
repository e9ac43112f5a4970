#pragma once
// GlyphCornerSet: the corners where a dynamic font's packer could place its
// next glyph, tried in order of x + y (then of x), so glyphs fill the
// texture from its origin outwards. After placing a w x h glyph at a corner
// the packer removes that corner and adds the two it opened:
//
//   GlyphCornerSet corners;
//   corners.Insert(GlyphCorner{0, 0});
//   auto corner = corners.begin();                 // the lowest x + y first
//   corners.Erase(corner);
//   corners.Insert(GlyphCorner{x + w, y});
//   corners.Insert(GlyphCorner{x, y + h});          // a corner already there stays once

#include "Runtime/Core/Memory/STLAllocator.h"

#include <cstdint>
#include <set>
#include <utility>

namespace Nuvra
{
struct GlyphCorner
{
    int32_t m_X;
    int32_t m_Y;
};

// Smaller x + y first; on equal sums, smaller x. Corners with the same sum
// and the same x are the same position. The sum is taken in 64 bits so that
// far-off corners cannot wrap around to the front.
struct GlyphCornerOrder
{
    bool operator()(const GlyphCorner& a, const GlyphCorner& b) const
    {
        const int64_t sumA = static_cast<int64_t>(a.m_X) + a.m_Y;
        const int64_t sumB = static_cast<int64_t>(b.m_X) + b.m_Y;
        if (sumA != sumB)
            return sumA < sumB;
        return a.m_X < b.m_X;
    }
};

class GlyphCornerSet
{
public:
    using Storage = std::set<GlyphCorner, GlyphCornerOrder, STLAllocator<GlyphCorner, kMemFont>>;
    using iterator = Storage::iterator;

    // (position, true) for a new corner; (the equal corner's position, false)
    // when the position is in the set already.
    std::pair<iterator, bool> Insert(const GlyphCorner& corner) { return m_Corners.insert(corner); }
    iterator Erase(iterator position) { return m_Corners.erase(position); }
    void Clear() { m_Corners.clear(); }

    size_t size() const { return m_Corners.size(); }
    bool empty() const { return m_Corners.empty(); }
    iterator begin() const { return m_Corners.begin(); }
    iterator end() const { return m_Corners.end(); }

private:
    Storage m_Corners;
};
} // namespace Nuvra

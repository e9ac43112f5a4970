#pragma once
// Strips and quads as triangle lists: what GetTriangles answers and what the
// upload appends for drawing. Each calls append(a, b, c) per triangle.

#include <cstdint>
#include <utility>

namespace Nuvra
{
// Consecutive triples of a strip, the winding flipped at odd positions and
// triples with two equal indices skipped.
template <class Append> void StripToTriangles(const uint16_t* strip, uint32_t count, const Append& append)
{
    for (uint32_t i = 0; i + 2 < count; ++i)
    {
        uint16_t a = strip[i], b = strip[i + 1];
        const uint16_t c = strip[i + 2];
        if (a == b || b == c || a == c)
            continue;
        if (i & 1)
            std::swap(a, b);
        append(a, b, c);
    }
}

// Each quad (a, b, c, d) becomes (a, b, c) and (a, c, d); a trailing
// incomplete quad is dropped.
template <class Append> void QuadsToTriangles(const uint16_t* quads, uint32_t count, const Append& append)
{
    for (uint32_t q = 0; q + 3 < count; q += 4)
    {
        const uint16_t a = quads[q], b = quads[q + 1], c = quads[q + 2], d = quads[q + 3];
        append(a, b, c);
        append(a, c, d);
    }
}
} // namespace Nuvra

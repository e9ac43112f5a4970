#include "Runtime/Core/Math/TriangleStrip.h"

namespace Nuvra
{
namespace
{
// Calls emit(a, b, c) for each non-degenerate triangle of the strip in strip
// order. Odd positions swap their first two indices, since a strip flips
// its winding from one triangle to the next.
template <class Emit> inline void ForEachStripTriangle(const uint16_t* indices, int32_t count, Emit emit)
{
    for (int32_t k = 0; k < count - 2; ++k)
    {
        const uint16_t a = indices[k];
        const uint16_t b = indices[k + 1];
        const uint16_t c = indices[k + 2];
        if (a == b || b == c || a == c)
            continue;
        if ((k & 1) == 0)
            emit(a, b, c);
        else
            emit(b, a, c);
    }
}
} // namespace

uint32_t CountStripTriangles(const uint16_t* indices, int32_t count)
{
    uint32_t triangles = 0;
    ForEachStripTriangle(indices, count, [&](uint16_t, uint16_t, uint16_t) { ++triangles; });
    return triangles;
}

void Destripify(const uint16_t* indices, int32_t count, uint16_t* out)
{
    ForEachStripTriangle(indices, count,
                         [&](uint16_t a, uint16_t b, uint16_t c)
                         {
                             *out++ = a;
                             *out++ = b;
                             *out++ = c;
                         });
}

void Destripify(const uint16_t* indices, int32_t count, dynamic_array<uint32_t>& triangles)
{
    const size_t oldSize = triangles.size();
    triangles.resize(oldSize + size_t(CountStripTriangles(indices, count)) * 3);
    uint32_t* out = triangles.data() + oldSize;
    ForEachStripTriangle(indices, count,
                         [&](uint16_t a, uint16_t b, uint16_t c)
                         {
                             *out++ = a;
                             *out++ = b;
                             *out++ = c;
                         });
}
} // namespace Nuvra

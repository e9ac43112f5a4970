#pragma once
// Triangle strips to triangle lists over 16-bit index buffers. The mesh code
// hands out the triangles of strip sub-meshes this way, and the particle and
// physics code read strip sub-meshes through it. Degenerate strip positions
// (two equal indices) are dropped; every triangle keeps the winding of the
// strip's first triangle.
//
//   const uint32_t triangleCount = CountStripTriangles(strip, stripLength);
//   dynamic_array<uint16_t> list(kMemGeometry);
//   list.resize(triangleCount * 3);
//   Destripify(strip, stripLength, list.data());
//
//   dynamic_array<uint32_t> all(kMemGeometry);
//   Destripify(strip, stripLength, all);   // appends behind what all holds

#include "Runtime/Core/Containers/dynamic_array.h"

#include <cstdint>

namespace Nuvra
{
// The number of non-degenerate triangles of a strip of count indices; 0 for
// fewer than three.
uint32_t CountStripTriangles(const uint16_t* indices, int32_t count);

// Writes three indices per non-degenerate strip triangle; out must hold
// 3 × CountStripTriangles(indices, count) entries.
void Destripify(const uint16_t* indices, int32_t count, uint16_t* out);

// Appends three indices per non-degenerate strip triangle behind the
// array's existing content, growing it once.
void Destripify(const uint16_t* indices, int32_t count, dynamic_array<uint32_t>& triangles);
} // namespace Nuvra

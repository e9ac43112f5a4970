#pragma once
// Merges vertices whose positions are exactly equal and rewrites a 16-bit
// index buffer to match. The physics code runs it over a mesh collider's
// data before cooking it.
//
//   dynamic_array<uint16_t> remap(kMemTempAlloc);
//   if (WeldVertices(positions, indices, remap))
//       ; // positions shrank; indices now refer to the kept vertices
//
// Equality is float equality per coordinate: a NaN coordinate never matches
// and +0 equals −0, though those two only merge when they land in the same
// hash bucket.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Vector3.h"

#include <cstdint>

namespace Nuvra
{
// With 16-bit indices a mesh addresses at most this many vertices.
constexpr size_t kMaxWeldVertexCount = 65536;

// True when at least one vertex was merged: positions keep the first vertex
// of each equal group in order, and every index is rewritten through remap.
// False when every vertex stayed, with positions and indices unchanged.
// remap gets one entry per input vertex (the vertex's new index) either way.
//
// Mesh data comes from files, so it is checked first: more than
// kMaxWeldVertexCount vertices, or an index not below the vertex count, is
// logged and answered with false, leaving positions, indices and remap as
// they were.
bool WeldVertices(dynamic_array<Vector3f>& positions, dynamic_array<uint16_t>& indices,
                  dynamic_array<uint16_t>& remap);
} // namespace Nuvra

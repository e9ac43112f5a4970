#pragma once
// TransformVertices: brings strided vertices into world space for dynamic
// batching. Per vertex the output holds the position, the normal when the
// input has one, the fill-ins the flags ask for, the extra bytes copied
// unchanged and the tangent. Common layouts run on the vector kernels, the
// rest on a plain loop with the same arithmetic order.
//
//   uint8_t* end = TransformVertices(out, matrix, count, in, 12, -1, stride, in + 24, stride, 8, 0);

#include "Runtime/Core/Math/Matrix4x4.h"

#include <cstdint>

namespace Nuvra
{
// Flags: fill-ins written when the input lacks the channel, and the normal
// matrix as the inverse transpose (non-uniform scale).
enum TransformVerticesFlags : uint32_t
{
    kTransformFillNormal = 0x1,
    kTransformFillColor = 0x2,
    kTransformFillTexCoord = 0x4,
    kTransformFillTangent = 0x8,
    kTransformInverseTransposeNormals = 0x10,
};

// normalOffset / tangentOffset: negative when the channel is absent.
// Answers the end of the output written.
uint8_t* TransformVertices(uint8_t* output, const Matrix4x4f& matrix, uint32_t vertexCount, const uint8_t* input,
                           int32_t normalOffset, int32_t tangentOffset, uint32_t inputStride, const uint8_t* extra,
                           uint32_t extraStride, uint32_t extraSize, uint32_t flags);
} // namespace Nuvra

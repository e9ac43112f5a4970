#pragma once
// The vector kernels behind mesh processing and batching: 4x4 matrix copy,
// transpose and products, strided vertex transforms (position, normal,
// copied extra bytes, tangent), sprite vertex transforms and area-weighted
// smooth normals. They run on 128-bit SSE registers without fused
// multiply-add, so each result equals its scalar reference bit for bit;
// they keep no state, allocate nothing and take no locks.
//
//   TransformVertexKernel kernel = GetTransformVertexKernel(kTransformPositionNormal, 8);
//   kernel(in, in + count * stride, in + 24, matrix, out, stride, nullptr);

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Meshes/VertexData.h"

#include <cstdint>

namespace Nuvra
{
void CopyMatrix4x4(const float* source, float* destination);
// Source and destination may be the same.
void TransposeMatrix4x4(const float* source, float* destination);
// out = a x b; out may be a or b.
void MultiplyMatrices4x4(const float* a, const float* b, float* out);
// out[i] = base x a[i] x b[i] for count >= 1; out may be a.
void MultiplyMatrixArrayWithBase(const Matrix4x4f& base, const Matrix4x4f* a, const Matrix4x4f* b,
                                 Matrix4x4f* out, uint32_t count);

enum TransformVertexFamily : int32_t
{
    kTransformPosition = 0,
    kTransformPositionNormal = 1,
    kTransformPositionNormalTangent = 2,
};
constexpr int kMaxTransformExtraBytes = 20;

// Per vertex the output gets position' (3 floats), normal' (3 floats, normal
// families), the extra bytes copied, and tangent' (4 floats, tangent family).
// Every input pointer advances by inputStride; end = begin + count x stride.
using TransformVertexKernel = void (*)(const uint8_t* begin, const uint8_t* end, const uint8_t* extra,
                                       const Matrix4x4f& matrix, uint8_t* output, uint32_t inputStride,
                                       const uint8_t* tangent);
// The kernel of a family and a number of extra bytes (0, 4, ... 20).
TransformVertexKernel GetTransformVertexKernel(int32_t family, uint32_t extraBytes);

enum SpriteVertexVariant : int32_t
{
    kSpritePosition = 0,            // 24-byte output
    kSpritePositionNormal = 1,      // 36-byte output
    kSpritePositionNormalTangent = 2 // 52-byte output
};
// Input vertices: position (3 floats), texture coordinate (2 floats).
using SpriteVertexKernel = void (*)(const uint8_t* begin, const uint8_t* end, const Matrix4x4f& matrix,
                                    uint8_t* output, uint32_t color);
SpriteVertexKernel GetSpriteVertexKernel(int32_t variant);

// Normals of vertexCount vertices from triangleCount triangles, each
// triangle's cross product added to its three vertices, then normalised
// (a zero sum stays zero).
void CalculateSmoothNormals(StrideIterator<Vector3f> positions, const uint32_t* triangles, uint32_t vertexCount,
                            uint32_t triangleCount, StrideIterator<Vector3f> normals);
} // namespace Nuvra

/*
 * Transforms a run of vertices into a packed output, choosing between two paths. Layouts that
 * match what the vector kernels expect are handed over in one call; the others go through a loop
 * that handles one channel after another and can fill in missing ones. Both paths write channels
 * in the same order and return the position just past the last byte, so successive calls can
 * append to one buffer.
 */
#include "Runtime/Meshes/TransformVertices.h"

#include "Runtime/Meshes/TransformKernels.h"

#include <cstring>

namespace Nuvra
{
namespace
{
// Same order of operations as the kernels: ((c0 x + c1 y) + c2 z) + c3.
void TransformPoint(const float* m, const float* p, float* out)
{
    for (int r = 0; r < 3; ++r)
        out[r] = ((m[r] * p[0] + m[4 + r] * p[1]) + m[8 + r] * p[2]) + m[12 + r];
}

// No translation is added, as suits directions.
void TransformDirection(const float* m, const float* d, float* out)
{
    for (int r = 0; r < 3; ++r)
        out[r] = (m[r] * d[0] + m[4 + r] * d[1]) + m[8 + r] * d[2];
}
} // namespace

uint8_t* TransformVertices(uint8_t* output, const Matrix4x4f& matrix, uint32_t vertexCount, const uint8_t* input,
                           int32_t normalOffset, int32_t tangentOffset, uint32_t inputStride, const uint8_t* extra,
                           uint32_t extraStride, uint32_t extraSize, uint32_t flags)
{
    // The kernels handle one vertex before they test for the end, so an empty run must not reach
    // them.
    if (vertexCount == 0)
        return output;
    const bool hasNormal = normalOffset >= 0;
    const bool hasTangent = tangentOffset >= 0;
    // Extra bytes are handled in whole 4-byte words: a size of 6 becomes 2 words, so 8 bytes per
    // vertex must be readable at extra.
    const uint32_t extraWords = (extraSize + 3) / 4;
    // The kernels know no fill-ins, step all inputs by one stride, read the normal at offset 12
    // and have no family with a tangent but no normal. A layout that breaks one of these rules
    // takes the loop below.
    const bool kernelLayout = flags == 0 && extraSize <= 23 && (extra == nullptr || extraStride == inputStride) &&
                              !(hasTangent && !hasNormal) && (!hasNormal || normalOffset == 12);
    if (kernelLayout)
    {
        const int32_t family = hasTangent ? kTransformPositionNormalTangent
                               : hasNormal ? kTransformPositionNormal
                                           : kTransformPosition;
        const uint32_t extraBytes = extra != nullptr ? extraWords * 4 : 0;
        TransformVertexKernel kernel = GetTransformVertexKernel(family, extraBytes);
        // The product is formed in size_t so that a large run cannot wrap at 32 bits.
        kernel(input, input + size_t{vertexCount} * inputStride, extra, matrix, output, inputStride,
               hasTangent ? input + tangentOffset : nullptr);
        // Has to equal what the kernel writes per vertex: normal, 8 extra bytes and tangent make
        // 12 + 12 + 8 + 16 = 48.
        const uint32_t outStride = 12 + (hasNormal ? 12 : 0) + extraBytes + (hasTangent ? 16 : 0);
        return output + size_t{vertexCount} * outStride;
    }

    Matrix4x4f normalMatrix = matrix;
    if ((flags & kTransformInverseTransposeNormals) != 0)
    {
        Matrix4x4f inverse;
        // A matrix without an inverse leaves normalMatrix as the plain matrix.
        if (InvertMatrix4x4Full(matrix, inverse))
        {
            inverse.Transpose();
            normalMatrix = inverse;
        }
    }
    const float* m = matrix.m_Data;
    const float* n = normalMatrix.m_Data;
    for (uint32_t v = 0; v < vertexCount; ++v)
    {
        const uint8_t* in = input + size_t{v} * inputStride;
        float values[4];
        // Channels are moved with memcpy because input and output offsets need not be aligned for
        // floats.
        std::memcpy(values, in, 12);
        float result[3];
        TransformPoint(m, values, result);
        std::memcpy(output, result, 12);
        output += 12;
        if (hasNormal)
        {
            std::memcpy(values, in + normalOffset, 12);
            TransformDirection(n, values, result);
            std::memcpy(output, result, 12);
            output += 12;
        }
        else if ((flags & kTransformFillNormal) != 0)
        {
            // The third column is what (0, 0, 1) transforms to, so the filled normal is the
            // matrix's z axis, with its scale.
            std::memcpy(output, n + 8, 12);
            output += 12;
        }
        if ((flags & kTransformFillColor) != 0)
        {
            // The flag alone decides: nothing checks whether the extra bytes already hold a
            // colour. All bits set makes it opaque white.
            std::memset(output, 0xFF, 4);
            output += 4;
        }
        if ((flags & kTransformFillTexCoord) != 0)
        {
            std::memset(output, 0, 8);
            output += 8;
        }
        if (extra != nullptr && extraSize > 0)
        {
            std::memcpy(output, extra + size_t{v} * extraStride, extraWords * 4);
            output += extraWords * 4;
        }
        if (hasTangent)
        {
            std::memcpy(values, in + tangentOffset, 16);
            TransformDirection(n, values, result);
            std::memcpy(output, result, 12);
            std::memcpy(output + 12, &values[3], 4);
            output += 16;
        }
        else if ((flags & kTransformFillTangent) != 0)
        {
            // The first column is the transformed x axis.
            const float tangent[4] = {m[0], m[1], m[2], 1.0f};
            std::memcpy(output, tangent, 16);
            output += 16;
        }
    }
    return output;
}
} // namespace Nuvra

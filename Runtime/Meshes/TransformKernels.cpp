/*
 * Implements matrix products, vertex transforms and smooth normals on plain float arrays and
 * strided bytes. The vertex loops are templates whose channel choices are settled at compile time;
 * the two Get functions map runtime numbers to their instances, and a caller then runs the
 * returned pointer over a whole range. Matrices are column-major: four consecutive floats form one
 * column. The loops test for the end after the first vertex, so a range must hold at least one.
 */
#include "Runtime/Meshes/TransformKernels.h"

#include <immintrin.h>

#include <cmath>
#include <cstring>
#include <initializer_list>

namespace Nuvra
{
namespace
{
// Loads are unaligned: vertex floats need only 4-byte alignment.
inline __m128 Load4(const void* p)
{
    return _mm_loadu_ps(static_cast<const float*>(p));
}

// Three floats, never reading the fourth.
// Built from an 8-byte and a 4-byte load straight into registers: going
// through a small array on the stack made every vertex wait on a store that
// could not be forwarded to the wider load after it.
inline __m128 Load3(const void* p)
{
    const __m128 xy = _mm_loadl_pi(_mm_setzero_ps(), static_cast<const __m64*>(p));
    const __m128 z = _mm_load_ss(static_cast<const float*>(p) + 2);
    return _mm_movelh_ps(xy, z);
}

// Writes exactly 12 bytes: x and y from the low half, then z after it is moved down to lane 0. A
// 16-byte store would spill over the field that follows, or past the end of the buffer on the last
// vertex.
inline void Store3(void* p, __m128 value)
{
    _mm_storel_pi(static_cast<__m64*>(p), value);
    _mm_store_ss(static_cast<float*>(p) + 2, _mm_movehl_ps(value, value));
}

// col0 x + col1 y + col2 z (+ col3): multiplies and adds kept apart, so the
// scalar form ((c0 x + c1 y) + c2 z) + c3 gives the same bits.
inline __m128 TransformPoint(const __m128 columns[4], __m128 p)
{
    const __m128 x = _mm_shuffle_ps(p, p, _MM_SHUFFLE(0, 0, 0, 0));
    const __m128 y = _mm_shuffle_ps(p, p, _MM_SHUFFLE(1, 1, 1, 1));
    const __m128 z = _mm_shuffle_ps(p, p, _MM_SHUFFLE(2, 2, 2, 2));
    __m128 r = _mm_add_ps(_mm_mul_ps(columns[0], x), _mm_mul_ps(columns[1], y));
    r = _mm_add_ps(r, _mm_mul_ps(columns[2], z));
    return _mm_add_ps(r, columns[3]);
}

// Leaves out column 3, so the translation does not touch normals and tangents. The fourth lane of
// d is ignored, which lets a tangent be passed with its w still in place. The result is not
// normalised.
inline __m128 TransformDirection(const __m128 columns[4], __m128 d)
{
    const __m128 x = _mm_shuffle_ps(d, d, _MM_SHUFFLE(0, 0, 0, 0));
    const __m128 y = _mm_shuffle_ps(d, d, _MM_SHUFFLE(1, 1, 1, 1));
    const __m128 z = _mm_shuffle_ps(d, d, _MM_SHUFFLE(2, 2, 2, 2));
    __m128 r = _mm_add_ps(_mm_mul_ps(columns[0], x), _mm_mul_ps(columns[1], y));
    return _mm_add_ps(r, _mm_mul_ps(columns[2], z));
}

// Reads 16 floats, one register per column, with no alignment needed.
inline void LoadColumns(const float* m, __m128 columns[4])
{
    for (int c = 0; c < 4; ++c)
        columns[c] = Load4(m + 4 * c);
}

// One column of a matrix product: the left matrix's columns weighted by the four floats at b. Sums
// run left to right like those of TransformPoint, since another grouping could change the last
// bits.
inline __m128 Combine(const __m128 columns[4], const float* b)
{
    __m128 r = _mm_add_ps(_mm_mul_ps(columns[0], _mm_set1_ps(b[0])), _mm_mul_ps(columns[1], _mm_set1_ps(b[1])));
    r = _mm_add_ps(r, _mm_mul_ps(columns[2], _mm_set1_ps(b[2])));
    return _mm_add_ps(r, _mm_mul_ps(columns[3], _mm_set1_ps(b[3])));
}

// Positions are read at offset 0 and normals at offset 12 of the input vertex, while extra and
// tangent have their own pointers. Output is packed in the order position, normal, extra bytes,
// tangent. Family and ExtraBytes are template arguments so that the loop carries no branch per
// channel and the copy has a constant size. Pointers for channels an instance lacks are not read
// and may be null.
template <int Family, uint32_t ExtraBytes>
void TransformVertices(const uint8_t* begin, const uint8_t* end, const uint8_t* extra, const Matrix4x4f& matrix,
                       uint8_t* output, uint32_t inputStride, const uint8_t* tangent)
{
    __m128 columns[4];
    LoadColumns(matrix.m_Data, columns);
    const uint8_t* in = begin;
    do
    {
        Store3(output, TransformPoint(columns, Load3(in)));
        output += 12;
        if constexpr (Family >= kTransformPositionNormal)
        {
            Store3(output, TransformDirection(columns, Load3(in + 12)));
            output += 12;
        }
        if constexpr (ExtraBytes > 0)
        {
            std::memcpy(output, extra, ExtraBytes);
            output += ExtraBytes;
            extra += inputStride;
        }
        if constexpr (Family == kTransformPositionNormalTangent)
        {
            const __m128 t = Load4(tangent);
            Store3(output, TransformDirection(columns, t));
            // The tangent's w is copied as bytes, not transformed: it is a sign for the bitangent,
            // not a coordinate.
            std::memcpy(output + 12, tangent + 12, 4);
            output += 16;
            tangent += inputStride;
        }
        in += inputStride;
    } while (in < end);
}

// Indexed by extra bytes divided by 4, so the entries must stay in ascending order: 8 bytes pick
// entry 2.
template <int Family> constexpr TransformVertexKernel kFamilyKernels[6] = {
    TransformVertices<Family, 0>,  TransformVertices<Family, 4>,  TransformVertices<Family, 8>,
    TransformVertices<Family, 12>, TransformVertices<Family, 16>, TransformVertices<Family, 20>,
};

// Output per vertex is position, optional normal, colour, texture coordinate, optional tangent.
// The sizes follow from that: 12 + 4 + 8 = 24 bytes, 36 with the normal and 52 with the tangent as
// well. Normal and tangent are taken from the matrix once before the loop because all vertices
// share them; they keep the matrix's scale.
template <int Variant>
void TransformSprite(const uint8_t* begin, const uint8_t* end, const Matrix4x4f& matrix, uint8_t* output,
                     uint32_t color)
{
    constexpr uint32_t kInputStride = 20;
    __m128 columns[4];
    LoadColumns(matrix.m_Data, columns);
    // The sprite faces -z of its transform; the tangent runs along +x with
    // w = -1.
    const float normal[3] = {-matrix.m_Data[8], -matrix.m_Data[9], -matrix.m_Data[10]};
    const float tangent[4] = {matrix.m_Data[0], matrix.m_Data[1], matrix.m_Data[2], -1.0f};
    const uint8_t* in = begin;
    do
    {
        Store3(output, TransformPoint(columns, Load3(in)));
        output += 12;
        if constexpr (Variant >= kSpritePositionNormal)
        {
            std::memcpy(output, normal, 12);
            output += 12;
        }
        std::memcpy(output, &color, 4);
        // Copies the two texture coordinate floats, which follow the 12-byte position in the
        // input.
        std::memcpy(output + 4, in + 12, 8);
        output += 12;
        if constexpr (Variant == kSpritePositionNormalTangent)
        {
            std::memcpy(output, tangent, 16);
            output += 16;
        }
        in += kInputStride;
    } while (in < end);
}
} // namespace

// Uses memmove, so the two matrices may overlap.
void CopyMatrix4x4(const float* source, float* destination)
{
    std::memmove(destination, source, 16 * sizeof(float));
}

void TransposeMatrix4x4(const float* source, float* destination)
{
    // All four columns are loaded before the first store, which is what allows a transpose in
    // place.
    __m128 r0 = Load4(source), r1 = Load4(source + 4), r2 = Load4(source + 8), r3 = Load4(source + 12);
    _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
    _mm_storeu_ps(destination, r0);
    _mm_storeu_ps(destination + 4, r1);
    _mm_storeu_ps(destination + 8, r2);
    _mm_storeu_ps(destination + 12, r3);
}

void MultiplyMatrices4x4(const float* a, const float* b, float* out)
{
    __m128 columns[4];
    LoadColumns(a, columns);
    float bCopy[16];
    std::memcpy(bCopy, b, sizeof(bCopy));
    // Both inputs are in registers or copied before out is written.
    for (int c = 0; c < 4; ++c)
        _mm_storeu_ps(out + 4 * c, Combine(columns, bCopy + 4 * c));
}

// Computes (base x a[i]) x b[i] in that grouping. The intermediate lives in a local and the second
// product copies its right operand, so out[i] may also be b[i]. The base is read again on each
// pass and must therefore not lie inside out.
void MultiplyMatrixArrayWithBase(const Matrix4x4f& base, const Matrix4x4f* a, const Matrix4x4f* b,
                                 Matrix4x4f* out, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        float t[16];
        MultiplyMatrices4x4(base.m_Data, a[i].m_Data, t);
        MultiplyMatrices4x4(t, b[i].m_Data, out[i].m_Data);
    }
}

TransformVertexKernel GetTransformVertexKernel(int32_t family, uint32_t extraBytes)
{
    // Rejects sizes that would index past the six table entries or fall between two of them. Null
    // is the answer here and for an unknown family, so a caller with unchecked numbers has to test
    // the result.
    if (extraBytes > kMaxTransformExtraBytes || extraBytes % 4 != 0)
        return nullptr;
    switch (family)
    {
    case kTransformPosition:
        return kFamilyKernels<kTransformPosition>[extraBytes / 4];
    case kTransformPositionNormal:
        return kFamilyKernels<kTransformPositionNormal>[extraBytes / 4];
    case kTransformPositionNormalTangent:
        return kFamilyKernels<kTransformPositionNormalTangent>[extraBytes / 4];
    default:
        return nullptr;
    }
}

SpriteVertexKernel GetSpriteVertexKernel(int32_t variant)
{
    switch (variant)
    {
    case kSpritePosition:
        return TransformSprite<kSpritePosition>;
    case kSpritePositionNormal:
        return TransformSprite<kSpritePositionNormal>;
    case kSpritePositionNormalTangent:
        return TransformSprite<kSpritePositionNormalTangent>;
    default:
        return nullptr;
    }
}

// Indices are not checked against vertexCount and must stay below it. Positions and normals may be
// interleaved in one buffer, as long as the two fields do not overlap.
void CalculateSmoothNormals(StrideIterator<Vector3f> positions, const uint32_t* triangles, uint32_t vertexCount,
                            uint32_t triangleCount, StrideIterator<Vector3f> normals)
{
    // The sums below accumulate into the output itself, so it has to start at zero.
    for (uint32_t v = 0; v < vertexCount; ++v)
        normals[v] = Vector3f(0.0f, 0.0f, 0.0f);
    for (uint32_t t = 0; t < triangleCount; ++t)
    {
        const uint32_t i0 = triangles[3 * t], i1 = triangles[3 * t + 1], i2 = triangles[3 * t + 2];
        const Vector3f p0 = positions[i0];
        const Vector3f e1(positions[i1].x - p0.x, positions[i1].y - p0.y, positions[i1].z - p0.z);
        const Vector3f e2(positions[i2].x - p0.x, positions[i2].y - p0.y, positions[i2].z - p0.z);
        // The cross product is left unnormalised: its length is twice the triangle's area, which
        // gives larger triangles more weight. Edges (1, 0, 0) and (0, 1, 0) give (0, 0, 1), length
        // 1 for an area of 0.5. A triangle without area adds nothing.
        const Vector3f n(e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x);
        for (uint32_t index : {i0, i1, i2})
        {
            Vector3f& sum = normals[index];
            sum = Vector3f(sum.x + n.x, sum.y + n.y, sum.z + n.z);
        }
    }
    for (uint32_t v = 0; v < vertexCount; ++v)
    {
        Vector3f& n = normals[v];
        const float lengthSquared = n.x * n.x + n.y * n.y + n.z * n.z;
        // Vertices no triangle uses, or whose sums cancel out, would otherwise be divided by zero.
        if (lengthSquared != 0.0f)
        {
            const float inverse = 1.0f / std::sqrt(lengthSquared);
            n = Vector3f(n.x * inverse, n.y * inverse, n.z * inverse);
        }
    }
}
} // namespace Nuvra

// The vector kernels against scalar references written here: matrices,
// strided vertex transforms with their exact output bytes, sprite
// vertices and smooth normals.

#include "Runtime/Meshes/TransformKernels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace Nuvra
{
namespace
{
// Fills all 16 elements with uneven values of both signs, including the bottom row, which is not
// 0, 0, 0, 1. A kernel that assumed an affine matrix would therefore give a different product.
// With seed 0.3 the first two elements are 1.55 and -0.27.
Matrix4x4f SampleMatrix(float seed)
{
    Matrix4x4f m;
    for (int i = 0; i < 16; ++i)
        m.m_Data[i] = seed * (i + 1) - 0.37f * (i % 5) + (i % 3 == 0 ? 1.25f : -0.5f);
    return m;
}

// out = a x b the scalar way, column by column, in the kernels' order of
// additions.
Matrix4x4f ScalarProduct(const Matrix4x4f& a, const Matrix4x4f& b)
{
    Matrix4x4f out;
    // Storage is column-major: row r of column c sits at 4 * c + r.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            out.m_Data[4 * c + r] = ((a.m_Data[r] * b.m_Data[4 * c] + a.m_Data[4 + r] * b.m_Data[4 * c + 1]) +
                                     a.m_Data[8 + r] * b.m_Data[4 * c + 2]) +
                                    a.m_Data[12 + r] * b.m_Data[4 * c + 3];
    return out;
}

// Compares bits, with no tolerance, so even 0 and -0 differ. A kernel that adds in another order,
// or fuses a multiply with an add, can round differently and fail here.
void ExpectSameBits(const float* a, const float* b, size_t count)
{
    EXPECT_EQ(0, std::memcmp(a, b, count * sizeof(float)));
}

TEST(MatrixKernels, TransposeAndProducts)
{
    Matrix4x4f identity;
    identity.SetIdentity();
    Matrix4x4f out;
    TransposeMatrix4x4(identity.m_Data, out.m_Data);
    ExpectSameBits(out.m_Data, identity.m_Data, 16);

    const Matrix4x4f a = SampleMatrix(0.3f), b = SampleMatrix(-1.7f);
    Matrix4x4f twice = a;
    // Source and destination are the same matrix, so the kernel has to load the values before it
    // overwrites them. Element 1 then holds the old element 4, and a second pass restores the
    // original.
    TransposeMatrix4x4(twice.m_Data, twice.m_Data);
    EXPECT_EQ(twice.m_Data[1], a.m_Data[4]);
    TransposeMatrix4x4(twice.m_Data, twice.m_Data);
    ExpectSameBits(twice.m_Data, a.m_Data, 16);

    const Matrix4x4f expected = ScalarProduct(a, b);
    Matrix4x4f product;
    MultiplyMatrices4x4(a.m_Data, b.m_Data, product.m_Data);
    ExpectSameBits(product.m_Data, expected.m_Data, 16);
    // The output may be an input.
    Matrix4x4f aliased = a;
    // Only the left factor is overwritten here; b stays a separate matrix.
    MultiplyMatrices4x4(aliased.m_Data, b.m_Data, aliased.m_Data);
    ExpectSameBits(aliased.m_Data, expected.m_Data, 16);

    Matrix4x4f copy;
    CopyMatrix4x4(a.m_Data, copy.m_Data);
    ExpectSameBits(copy.m_Data, a.m_Data, 16);
}

TEST(MatrixKernels, ArrayWithBaseGivesTheSameWithOutAliasingA)
{
    const Matrix4x4f base = SampleMatrix(0.9f);
    std::vector<Matrix4x4f> a = {SampleMatrix(0.1f), SampleMatrix(0.2f), SampleMatrix(-0.4f)};
    const std::vector<Matrix4x4f> b = {SampleMatrix(1.1f), SampleMatrix(-0.6f), SampleMatrix(0.05f)};
    std::vector<Matrix4x4f> separate(3);
    // Each result is (base x a[i]) x b[i]. The grouping matters because floating-point products
    // are not associative and the check is bit for bit.
    MultiplyMatrixArrayWithBase(base, a.data(), b.data(), separate.data(), 3);
    for (int i = 0; i < 3; ++i)
        ExpectSameBits(separate[i].m_Data, ScalarProduct(ScalarProduct(base, a[i]), b[i]).m_Data, 16);
    // This run destroys the entries of a, so it is checked against the results kept from the first
    // run.
    MultiplyMatrixArrayWithBase(base, a.data(), b.data(), a.data(), 3);
    for (int i = 0; i < 3; ++i)
        ExpectSameBits(a[i].m_Data, separate[i].m_Data, 16);
}

TEST(TransformVertexKernels, WriteExactlyEachVertexAndEqualTheScalarForm)
{
    const Matrix4x4f m = SampleMatrix(0.45f);
    // A point takes the translation in elements 12 to 14, while the direction lambda below leaves
    // it out. Neither reads the matrix's bottom row.
    auto point = [&](const float* p, float* out) {
        for (int r = 0; r < 3; ++r)
            out[r] = ((m.m_Data[r] * p[0] + m.m_Data[4 + r] * p[1]) + m.m_Data[8 + r] * p[2]) + m.m_Data[12 + r];
    };
    auto direction = [&](const float* d, float* out) {
        for (int r = 0; r < 3; ++r)
            out[r] = (m.m_Data[r] * d[0] + m.m_Data[4 + r] * d[1]) + m.m_Data[8 + r] * d[2];
    };
    // Input: position, normal, tangent, 20 extra bytes; 60-byte stride.
    constexpr uint32_t kStride = 60;
    // A vertex is 15 floats: position at 0, normal at 3, tangent at 6 and the extra data at 10. In
    // bytes the tangent starts at 24 and the extra data at 40, the offsets passed to the kernel.
    constexpr int kCount = 3;
    std::vector<float> input(kCount * kStride / 4);
    for (size_t i = 0; i < input.size(); ++i)
        input[i] = 0.25f * float(i) - 3.0f;
    for (int v = 0; v < kCount; ++v)
        input[v * 15 + 9] = -1.0f; // tangent w
    const uint8_t* begin = reinterpret_cast<const uint8_t*>(input.data());

    for (int family = 0; family < 3; ++family)
        for (uint32_t extra = 0; extra <= 20; extra += 4)
        {
            SCOPED_TRACE(testing::Message() << "family " << family << ", " << extra << " extra bytes");
            // Family 0 writes the position, 1 adds the normal and 2 adds the tangent as well,
            // which comes after the extra bytes. Family 2 with 8 extra bytes takes 12 + 12 + 8 +
            // 16 = 48 bytes.
            const uint32_t outStride = 12 + (family >= 1 ? 12 : 0) + extra + (family == 2 ? 16 : 0);
            // The 16 bytes of 0xEE at the end act as a guard. Whole buffers are compared, so a
            // wide store that runs past the last vertex shows up as a difference.
            std::vector<uint8_t> output(kCount * outStride + 16, 0xEE);
            GetTransformVertexKernel(family, extra)(begin, begin + kCount * kStride, begin + 40, m, output.data(),
                                                    kStride, begin + 24);
            std::vector<uint8_t> expected(kCount * outStride + 16, 0xEE);
            for (int v = 0; v < kCount; ++v)
            {
                const float* in = input.data() + v * 15;
                uint8_t* out = expected.data() + v * outStride;
                float values[4];
                point(in, values);
                std::memcpy(out, values, 12);
                out += 12;
                if (family >= 1)
                {
                    direction(in + 3, values);
                    std::memcpy(out, values, 12);
                    out += 12;
                }
                std::memcpy(out, in + 10, extra);
                out += extra;
                if (family == 2)
                {
                    direction(in + 6, values);
                    // The tangent's w is copied as stored; only x, y and z go through the matrix.
                    values[3] = in[9];
                    std::memcpy(out, values, 16);
                }
            }
            EXPECT_EQ(output, expected);
        }
    // Kernels exist for 0 to 20 extra bytes in steps of 4, and a larger size gives null, which a
    // caller has to check before calling.
    EXPECT_EQ(GetTransformVertexKernel(0, 24), nullptr);
}

TEST(TransformVertexKernels, OneVertexWithTwentyExtraBytesWritesThirtyTwo)
{
    Matrix4x4f identity;
    identity.SetIdentity();
    const float vertex[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    uint8_t output[48];
    std::memset(output, 0xAB, sizeof(output));
    const uint8_t* in = reinterpret_cast<const uint8_t*>(vertex);
    // The extra data follows the position directly, at byte 12, and this kernel has no tangent to
    // read, so that pointer is null. The output is 12 + 20 = 32 bytes, and the 16 bytes after it
    // must keep their 0xAB.
    GetTransformVertexKernel(kTransformPosition, 20)(in, in + 32, in + 12, identity, output, 32, nullptr);
    float written[8];
    std::memcpy(written, output, 32);
    EXPECT_EQ(std::vector<float>(written, written + 8), std::vector<float>(vertex, vertex + 8));
    for (int i = 32; i < 48; ++i)
        EXPECT_EQ(output[i], 0xAB) << i;
}

TEST(SpriteVertexKernels, IdentityGivesFacingNormalAndTangent)
{
    Matrix4x4f identity;
    identity.SetIdentity();
    const float sprite[5] = {1, 2, 3, 0.25f, 0.75f};
    const uint8_t* in = reinterpret_cast<const uint8_t*>(sprite);
    uint8_t output[52];
    // The colour is an argument shared by all vertices, not part of the 20-byte input. The output
    // order is position, normal, colour, texture coordinate and tangent: 12 + 12 + 4 + 8 + 16 = 52
    // bytes.
    GetSpriteVertexKernel(kSpritePositionNormalTangent)(in, in + 20, identity, output, 0xFF336699u);
    float position[3], normal[3], uv[2], tangent[4];
    uint32_t color;
    std::memcpy(position, output, 12);
    std::memcpy(normal, output + 12, 12);
    std::memcpy(&color, output + 24, 4);
    std::memcpy(uv, output + 28, 8);
    std::memcpy(tangent, output + 36, 16);
    EXPECT_EQ(std::vector<float>(position, position + 3), (std::vector<float>{1, 2, 3}));
    // The comparison treats -0 and 0 as equal, so the sign of the zeroes is not tested.
    EXPECT_EQ(std::vector<float>(normal, normal + 3), (std::vector<float>{-0.0f, -0.0f, -1}));
    EXPECT_EQ(color, 0xFF336699u);
    EXPECT_EQ(uv[1], 0.75f);
    EXPECT_EQ(std::vector<float>(tangent, tangent + 4), (std::vector<float>{1, 0, 0, -1}));

    uint8_t small[24];
    // Without normal and tangent the colour moves up to byte 12 and the texture coordinate to 16,
    // for 24 bytes in all.
    GetSpriteVertexKernel(kSpritePosition)(in, in + 20, identity, small, 7u);
    std::memcpy(&color, small + 12, 4);
    std::memcpy(uv, small + 16, 8);
    EXPECT_EQ(color, 7u);
    EXPECT_EQ(uv[0], 0.25f);
}

TEST(SmoothNormals, SingleTriangleAndAnUnusedVertex)
{
    const Vector3f positions[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 5}};
    // The nines are stale values that the function must replace, also for vertex 3, which no
    // triangle uses. Its sum stays zero, and normalising it must give zero, not NaN.
    Vector3f normals[4] = {{9, 9, 9}, {9, 9, 9}, {9, 9, 9}, {9, 9, 9}};
    const uint32_t triangle[3] = {0, 1, 2};
    CalculateSmoothNormals(StrideIterator<Vector3f>(const_cast<Vector3f*>(positions), sizeof(Vector3f)), triangle, 4,
                           1, StrideIterator<Vector3f>(normals, sizeof(Vector3f)));
    for (int v = 0; v < 3; ++v)
    {
        // The edges (1, 0, 0) and (0, 1, 0) have the cross product (0, 0, 1), and all three
        // corners share it.
        EXPECT_EQ(normals[v].x, 0.0f);
        EXPECT_EQ(normals[v].y, 0.0f);
        EXPECT_EQ(normals[v].z, 1.0f);
    }
    EXPECT_EQ(normals[3].x, 0.0f);
    EXPECT_EQ(normals[3].z, 0.0f);
}
} // namespace
} // namespace Nuvra

#pragma once
// 4x4 float matrix, column-major under the column-vector convention: element
// (row r, column c) is m_Data[4c + r], the translation is in 12, 13, 14, and
// a point p is transformed as M·p, so in A·B the transform B applies first.
//
//   Matrix4x4f world;
//   world.SetTRS(position, rotation, scale);
//   Matrix4x4f view;
//   InvertMatrix4x4General3D(cameraWorld, view);
//   Matrix4x4f viewProjection = projection * view;
//   TransformPoints3x4Strided(world, vertices, sizeof(Vertex), out, sizeof(Vector3f), count);

#include "Runtime/Core/Math/Float4.h"
#include "Runtime/Core/Math/Vector3.h"

#include <cstddef>

namespace Nuvra
{
struct Matrix3x3f;
struct Quaternionf;

struct Matrix4x4f
{
    static constexpr const char* kTypeName = "Matrix4x4f";

    float m_Data[16] = {};

    constexpr Matrix4x4f() = default;
    // Upper 3x3 from m, the rest from the identity (same as FromMatrix3x3).
    explicit Matrix4x4f(const Matrix3x3f& m) { FromMatrix3x3(m); }

    // Stored row by row of the column-major matrix: "eRC" names row R, column C.
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        static constexpr const char* kElementNames[16] = {
            "e00", "e01", "e02", "e03", "e10", "e11", "e12", "e13",
            "e20", "e21", "e22", "e23", "e30", "e31", "e32", "e33",
        };
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                transfer.Transfer(Get(row, column), kElementNames[row * 4 + column]);
    }

    float& Get(int row, int column) { return m_Data[row + column * 4]; }
    const float& Get(int row, int column) const { return m_Data[row + column * 4]; }
    Vector3f GetPosition() const { return Vector3f(m_Data[12], m_Data[13], m_Data[14]); }
    Vector3f GetAxisX() const { return Vector3f(m_Data[0], m_Data[1], m_Data[2]); }
    Vector3f GetAxisY() const { return Vector3f(m_Data[4], m_Data[5], m_Data[6]); }
    Vector3f GetAxisZ() const { return Vector3f(m_Data[8], m_Data[9], m_Data[10]); }
    float GetAxisXLength() const { return Magnitude(GetAxisX()); }

    Matrix4x4f& SetIdentity();
    // Diagonal (scale.x, scale.y, scale.z, 1).
    Matrix4x4f& SetScale(const Vector3f& scale);
    // Identity with column 3 = (translation, 1).
    Matrix4x4f& SetTranslate(const Vector3f& translation);
    Matrix4x4f& SetTR(const Vector3f& position, const Quaternionf& rotation);
    // T·R·S.
    Matrix4x4f& SetTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale);
    // The inverse of SetTR(position, rotation) for a unit rotation: R⁻¹·T(−position).
    Matrix4x4f& SetTRInverse(const Vector3f& position, const Quaternionf& rotation);
    // Columns 0-2 = x, y, z; column 3 = (0, 0, 0, 1).
    Matrix4x4f& SetBasis(const Vector3f& x, const Vector3f& y, const Vector3f& z);
    // Rows 0-2 of the upper 3x3 = x, y, z; the rest from the identity.
    Matrix4x4f& SetBasisTransposed(const Vector3f& x, const Vector3f& y, const Vector3f& z);
    Matrix4x4f& SetPositionAndBasis(const Vector3f& position, const Vector3f& x, const Vector3f& y,
                                    const Vector3f& z);
    Matrix4x4f& FromMatrix3x3(const Matrix3x3f& m);

    // Post-multiplies by a translation (this = this·T(v)).
    Matrix4x4f& Translate(const Vector3f& v);
    // Post-multiplies by a scale (this = this·S(v)).
    Matrix4x4f& Scale(const Vector3f& v);
    // this = this·b.
    Matrix4x4f& MultiplyInPlace(const Matrix4x4f& b);
    Matrix4x4f& Transpose();
    // Full cofactor expansion in double, rounded to float.
    float GetDeterminant() const;

    // Projections map view space (looking down −Z) to clip space with depth
    // from −1 at near to +1 at far. fovY is in degrees.
    Matrix4x4f& SetPerspective(float fovY, float aspect, float zNear, float zFar);
    Matrix4x4f& SetPerspectiveCotan(float cotangent, float zNear, float zFar);
    // Note the argument order: top before bottom.
    Matrix4x4f& SetFrustum(float left, float right, float top, float bottom, float zNear, float zFar);
    // Note the argument order: bottom before top.
    Matrix4x4f& SetOrtho(float left, float right, float bottom, float top, float zNear, float zFar);

    // Affine transform of a point (translation applied, no projective divide).
    Vector3f MultiplyPoint3(const Vector3f& p) const
    {
        return Vector3f(m_Data[0] * p.x + m_Data[4] * p.y + m_Data[8] * p.z + m_Data[12],
                        m_Data[1] * p.x + m_Data[5] * p.y + m_Data[9] * p.z + m_Data[13],
                        m_Data[2] * p.x + m_Data[6] * p.y + m_Data[10] * p.z + m_Data[14]);
    }
    // Transform of a direction by the upper 3x3 (no translation).
    Vector3f MultiplyVector3(const Vector3f& v) const
    {
        return Vector3f(m_Data[0] * v.x + m_Data[4] * v.y + m_Data[8] * v.z,
                        m_Data[1] * v.x + m_Data[5] * v.y + m_Data[9] * v.z,
                        m_Data[2] * v.x + m_Data[6] * v.y + m_Data[10] * v.z);
    }
};

// out = a·b, one result column per four-wide step. out may alias a or b.
inline void MultiplyMatrices4x4(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out)
{
    using namespace MathSimd;
    // All of a is in registers and each column of b is read before the same
    // column of out is written, so aliasing either input is safe.
    const Float4 a0 = Load4(a.m_Data);
    const Float4 a1 = Load4(a.m_Data + 4);
    const Float4 a2 = Load4(a.m_Data + 8);
    const Float4 a3 = Load4(a.m_Data + 12);
    for (int column = 0; column < 4; ++column)
    {
        const float* bColumn = b.m_Data + column * 4;
        const Float4 r =
            a0 * Splat(bColumn[0]) + a1 * Splat(bColumn[1]) + a2 * Splat(bColumn[2]) + a3 * Splat(bColumn[3]);
        Store4(out.m_Data + column * 4, r);
    }
}

inline Matrix4x4f operator*(const Matrix4x4f& a, const Matrix4x4f& b)
{
    Matrix4x4f out;
    MultiplyMatrices4x4(a, b, out);
    return out;
}

// out = a·b for affine matrices: rows 0-2 only, out's bottom row (0, 0, 0, 1).
void MultiplyMatrices3x4(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out);

// Scale class of a transform's upper 3x3, from its column lengths.
enum TransformScaleType
{
    kTransformNoScale = 0,
    kTransformUniformScale = 1,
    kTransformNonUniformScale = 2,
};
constexpr float kTransformTypeEpsilon = 1e-5f;
TransformScaleType ComputeTransformType(const Matrix4x4f& m, float eps);

// True when every pair of elements differs by at most eps.
bool CompareApproximately(const Matrix4x4f& a, const Matrix4x4f& b, float eps);

// General inverse by Gauss-Jordan elimination with partial pivoting. in and
// out may be the same matrix. A singular matrix gives false and all zeros.
bool InvertMatrix4x4Full(const Matrix4x4f& in, Matrix4x4f& out);
// Inverse of an affine matrix (the bottom row is taken as (0, 0, 0, 1) and
// not read). A determinant whose square is below 1e-25 gives false and all
// zeros. in and out may be the same matrix.
bool InvertMatrix4x4General3D(const Matrix4x4f& in, Matrix4x4f& out);

// out[i] = upper 3x3 of m · in[i]; nothing for count <= 0.
void TransformPoints3x3(const Matrix4x4f& m, const Vector3f* in, Vector3f* out, int count);
// As above with byte strides between consecutive points.
void TransformPoints3x3Strided(const Matrix4x4f& m, const void* in, size_t inStride, void* out,
                               size_t outStride, int count);
// out[i] = upper 3x3 of m · in[i] + translation, byte strides.
void TransformPoints3x4Strided(const Matrix4x4f& m, const void* in, size_t inStride, void* out,
                               size_t outStride, int count);
} // namespace Nuvra

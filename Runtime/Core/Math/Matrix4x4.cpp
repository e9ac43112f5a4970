#include "Runtime/Core/Math/Matrix4x4.h"

#include "Runtime/Core/Math/MathConstants.h"
#include "Runtime/Core/Math/Matrix3x3.h"
#include "Runtime/Core/Math/RotationConversions.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace Nuvra
{
namespace
{
// Below this squared determinant an affine matrix counts as singular.
constexpr double kGeneral3DMinDeterminantSqr = 1e-25;

void SetColumn(Matrix4x4f& m, int column, const Vector3f& v, float w)
{
    m.Get(0, column) = v.x;
    m.Get(1, column) = v.y;
    m.Get(2, column) = v.z;
    m.Get(3, column) = w;
}
} // namespace

Matrix4x4f& Matrix4x4f::SetIdentity()
{
    *this = Matrix4x4f();
    m_Data[0] = m_Data[5] = m_Data[10] = m_Data[15] = 1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetScale(const Vector3f& scale)
{
    *this = Matrix4x4f();
    m_Data[0] = scale.x;
    m_Data[5] = scale.y;
    m_Data[10] = scale.z;
    m_Data[15] = 1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTranslate(const Vector3f& translation)
{
    SetIdentity();
    SetColumn(*this, 3, translation, 1.0f);
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTR(const Vector3f& position, const Quaternionf& rotation)
{
    QuaternionToMatrix4x4(rotation, *this);
    SetColumn(*this, 3, position, 1.0f);
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale)
{
    QuaternionToMatrix4x4(rotation, *this);
    const float factors[3] = {scale.x, scale.y, scale.z};
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            Get(row, column) *= factors[column];
    SetColumn(*this, 3, position, 1.0f);
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTRInverse(const Vector3f& position, const Quaternionf& rotation)
{
    QuaternionToMatrix4x4(Conjugate(rotation), *this);
    Translate(-position);
    return *this;
}

Matrix4x4f& Matrix4x4f::SetBasis(const Vector3f& x, const Vector3f& y, const Vector3f& z)
{
    SetColumn(*this, 0, x, 0.0f);
    SetColumn(*this, 1, y, 0.0f);
    SetColumn(*this, 2, z, 0.0f);
    SetColumn(*this, 3, Vector3f(), 1.0f);
    return *this;
}

Matrix4x4f& Matrix4x4f::SetBasisTransposed(const Vector3f& x, const Vector3f& y, const Vector3f& z)
{
    SetIdentity();
    const Vector3f* rows[3] = {&x, &y, &z};
    for (int row = 0; row < 3; ++row)
    {
        Get(row, 0) = rows[row]->x;
        Get(row, 1) = rows[row]->y;
        Get(row, 2) = rows[row]->z;
    }
    return *this;
}

Matrix4x4f& Matrix4x4f::SetPositionAndBasis(const Vector3f& position, const Vector3f& x, const Vector3f& y,
                                            const Vector3f& z)
{
    SetColumn(*this, 0, x, 0.0f);
    SetColumn(*this, 1, y, 0.0f);
    SetColumn(*this, 2, z, 0.0f);
    SetColumn(*this, 3, position, 1.0f);
    return *this;
}

Matrix4x4f& Matrix4x4f::FromMatrix3x3(const Matrix3x3f& m)
{
    SetIdentity();
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            Get(row, column) = m.Get(row, column);
    return *this;
}

Matrix4x4f& Matrix4x4f::Translate(const Vector3f& v)
{
    for (int row = 0; row < 4; ++row)
        Get(row, 3) += Get(row, 0) * v.x + Get(row, 1) * v.y + Get(row, 2) * v.z;
    return *this;
}

Matrix4x4f& Matrix4x4f::Scale(const Vector3f& v)
{
    const float factors[3] = {v.x, v.y, v.z};
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 4; ++row)
            Get(row, column) *= factors[column];
    return *this;
}

Matrix4x4f& Matrix4x4f::MultiplyInPlace(const Matrix4x4f& b)
{
    MultiplyMatrices4x4(*this, b, *this);
    return *this;
}

Matrix4x4f& Matrix4x4f::Transpose()
{
    for (int row = 0; row < 4; ++row)
        for (int column = row + 1; column < 4; ++column)
            std::swap(Get(row, column), Get(column, row));
    return *this;
}

float Matrix4x4f::GetDeterminant() const
{
    double e[4][4];
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            e[row][column] = Get(row, column);

    // Expansion along row 0 with 2x2 minors of rows 2 and 3 shared.
    const double m23_01 = e[2][0] * e[3][1] - e[2][1] * e[3][0];
    const double m23_02 = e[2][0] * e[3][2] - e[2][2] * e[3][0];
    const double m23_03 = e[2][0] * e[3][3] - e[2][3] * e[3][0];
    const double m23_12 = e[2][1] * e[3][2] - e[2][2] * e[3][1];
    const double m23_13 = e[2][1] * e[3][3] - e[2][3] * e[3][1];
    const double m23_23 = e[2][2] * e[3][3] - e[2][3] * e[3][2];

    const double c0 = e[1][1] * m23_23 - e[1][2] * m23_13 + e[1][3] * m23_12;
    const double c1 = e[1][0] * m23_23 - e[1][2] * m23_03 + e[1][3] * m23_02;
    const double c2 = e[1][0] * m23_13 - e[1][1] * m23_03 + e[1][3] * m23_01;
    const double c3 = e[1][0] * m23_12 - e[1][1] * m23_02 + e[1][2] * m23_01;
    return static_cast<float>(e[0][0] * c0 - e[0][1] * c1 + e[0][2] * c2 - e[0][3] * c3);
}

Matrix4x4f& Matrix4x4f::SetPerspective(float fovY, float aspect, float zNear, float zFar)
{
    const float halfAngle = fovY * 0.5f / 360.0f * 2.0f * kPI;
    const float cotangent = std::cos(halfAngle) / std::sin(halfAngle);
    SetPerspectiveCotan(cotangent, zNear, zFar);
    m_Data[0] = cotangent / aspect;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetPerspectiveCotan(float cotangent, float zNear, float zFar)
{
    const float depth = zNear - zFar;
    *this = Matrix4x4f();
    m_Data[0] = cotangent;
    m_Data[5] = cotangent;
    m_Data[10] = (zNear + zFar) / depth;
    m_Data[11] = -1.0f;
    m_Data[14] = 2.0f * zNear * zFar / depth;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetFrustum(float left, float right, float top, float bottom, float zNear, float zFar)
{
    *this = Matrix4x4f();
    m_Data[0] = 2.0f * zNear / (right - left);
    m_Data[8] = (left + right) / (right - left);
    m_Data[5] = 2.0f * zNear / (top - bottom);
    m_Data[9] = (top + bottom) / (top - bottom);
    m_Data[10] = -(zNear + zFar) / (zFar - zNear);
    m_Data[14] = -2.0f * zFar * zNear / (zFar - zNear);
    m_Data[11] = -1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetOrtho(float left, float right, float bottom, float top, float zNear, float zFar)
{
    *this = Matrix4x4f();
    m_Data[0] = 2.0f / (right - left);
    m_Data[12] = -(left + right) / (right - left);
    m_Data[5] = 2.0f / (top - bottom);
    m_Data[13] = -(bottom + top) / (top - bottom);
    m_Data[10] = -2.0f / (zFar - zNear);
    m_Data[14] = -(zNear + zFar) / (zFar - zNear);
    m_Data[15] = 1.0f;
    return *this;
}

void MultiplyMatrices3x4(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out)
{
    Matrix4x4f result;
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 4; ++column)
            result.Get(row, column) = a.Get(row, 0) * b.Get(0, column) + a.Get(row, 1) * b.Get(1, column) +
                                      a.Get(row, 2) * b.Get(2, column);
        result.Get(row, 3) += a.Get(row, 3);
    }
    result.m_Data[15] = 1.0f;
    out = result;
}

TransformScaleType ComputeTransformType(const Matrix4x4f& m, float eps)
{
    const float l0 = Magnitude(m.GetAxisX());
    const float l1 = Magnitude(m.GetAxisY());
    const float l2 = Magnitude(m.GetAxisZ());
    const float minLength = std::min(l0, std::min(l1, l2));
    const float maxLength = std::max(l0, std::max(l1, l2));
    const double lower = 1.0 - static_cast<double>(eps);
    const double upper = 1.0 + static_cast<double>(eps);

    if (static_cast<double>(minLength) >= lower && static_cast<double>(maxLength) <= upper)
        return kTransformNoScale;
    if (minLength == 0.0f)
        return kTransformNonUniformScale;
    if (static_cast<double>(maxLength / minLength) < upper)
        return kTransformUniformScale;
    return kTransformNonUniformScale;
}

bool CompareApproximately(const Matrix4x4f& a, const Matrix4x4f& b, float eps)
{
    for (int i = 0; i < 16; ++i)
        if (!(std::fabs(a.m_Data[i] - b.m_Data[i]) <= eps))
            return false;
    return true;
}

namespace
{
// One row of the augmented matrix [M | I]: the M half and the identity half,
// four lanes each.
struct AugmentedRow
{
    MathSimd::Float4 m_Left;
    MathSimd::Float4 m_Right;
};

// A later row replaces the current pivot row only when strictly larger in
// the pivot column. The swap selects rather than branches: which row wins is
// data, and mispredicted branches would dominate the inversion.
template <int Column> inline void TakeLargerPivot(AugmentedRow& upper, AugmentedRow& lower)
{
    using namespace MathSimd;
    const Int4 swap = Broadcast<Column>(Abs(lower.m_Left) > Abs(upper.m_Left));
    const AugmentedRow u = upper;
    upper.m_Left = Select(swap, u.m_Left, lower.m_Left);
    upper.m_Right = Select(swap, u.m_Right, lower.m_Right);
    lower.m_Left = Select(swap, lower.m_Left, u.m_Left);
    lower.m_Right = Select(swap, lower.m_Right, u.m_Right);
}

// target −= multiplier · pivot, with multiplier = target / pivot in the pivot
// column. In the identity half, lanes where the pivot row holds an exact 0
// are left alone (not even −0 becomes +0), as a skipped scalar subtraction
// would leave them.
template <int Column> inline void Eliminate(AugmentedRow& target, const AugmentedRow& pivot)
{
    using namespace MathSimd;
    const Float4 m = Broadcast<Column>(target.m_Left) / Broadcast<Column>(pivot.m_Left);
    target.m_Left -= m * pivot.m_Left;
    const Float4 product = m * pivot.m_Right;
    target.m_Right -= Select(pivot.m_Right != Splat(0.0f), Splat(0.0f), product);
}
} // namespace

bool InvertMatrix4x4Full(const Matrix4x4f& in, Matrix4x4f& out)
{
    using namespace MathSimd;
    // Rows of M gathered from the column-major storage.
    AugmentedRow r0 = {Load4(in.m_Data), Float4{1.0f, 0.0f, 0.0f, 0.0f}};
    AugmentedRow r1 = {Load4(in.m_Data + 4), Float4{0.0f, 1.0f, 0.0f, 0.0f}};
    AugmentedRow r2 = {Load4(in.m_Data + 8), Float4{0.0f, 0.0f, 1.0f, 0.0f}};
    AugmentedRow r3 = {Load4(in.m_Data + 12), Float4{0.0f, 0.0f, 0.0f, 1.0f}};
    Transpose(r0.m_Left, r1.m_Left, r2.m_Left, r3.m_Left);

    // Forward elimination. The pivot of each column is the largest entry
    // among the remaining rows, compared pairwise from the last row up; an
    // exact 0 pivot means the matrix is singular (the remaining steps then
    // run on to the end on meaningless values, which are discarded). Entries
    // left of the pivot column are never read again, so whole rows are
    // updated.
    TakeLargerPivot<0>(r2, r3);
    TakeLargerPivot<0>(r1, r2);
    TakeLargerPivot<0>(r0, r1);
    bool singular = r0.m_Left[0] == 0.0f;
    Eliminate<0>(r1, r0);
    Eliminate<0>(r2, r0);
    Eliminate<0>(r3, r0);

    TakeLargerPivot<1>(r2, r3);
    TakeLargerPivot<1>(r1, r2);
    singular |= r1.m_Left[1] == 0.0f;
    Eliminate<1>(r2, r1);
    Eliminate<1>(r3, r1);

    TakeLargerPivot<2>(r2, r3);
    singular |= r2.m_Left[2] == 0.0f;
    Eliminate<2>(r3, r2);
    singular |= r3.m_Left[3] == 0.0f;
    if (singular)
    {
        out = Matrix4x4f();
        return false;
    }

    // Back-substitution from the last row up: scale a row by its pivot's
    // reciprocal (all four taken in one division), then clear its pivot
    // column from the rows above.
    const Float4 reciprocals = Splat(1.0f) / Float4{r0.m_Left[0], r1.m_Left[1], r2.m_Left[2], r3.m_Left[3]};
    r3.m_Right *= Broadcast<3>(reciprocals);
    r2.m_Right -= r3.m_Right * Broadcast<3>(r2.m_Left);
    r1.m_Right -= r3.m_Right * Broadcast<3>(r1.m_Left);
    r0.m_Right -= r3.m_Right * Broadcast<3>(r0.m_Left);
    r2.m_Right *= Broadcast<2>(reciprocals);
    r1.m_Right -= r2.m_Right * Broadcast<2>(r1.m_Left);
    r0.m_Right -= r2.m_Right * Broadcast<2>(r0.m_Left);
    r1.m_Right *= Broadcast<1>(reciprocals);
    r0.m_Right -= r1.m_Right * Broadcast<1>(r0.m_Left);
    r0.m_Right *= Broadcast<0>(reciprocals);

    // The right half holds the inverse row by row.
    Transpose(r0.m_Right, r1.m_Right, r2.m_Right, r3.m_Right);
    Store4(out.m_Data, r0.m_Right);
    Store4(out.m_Data + 4, r1.m_Right);
    Store4(out.m_Data + 8, r2.m_Right);
    Store4(out.m_Data + 12, r3.m_Right);
    return true;
}

namespace
{
// (a.y, a.z, a.x) and (a.z, a.x, a.y): the rotated lanes of a cross product.
inline MathSimd::Float4 YZX(MathSimd::Float4 a)
{
    return __builtin_shufflevector(a, a, 1, 2, 0, 3);
}
inline MathSimd::Float4 ZXY(MathSimd::Float4 a)
{
    return __builtin_shufflevector(a, a, 2, 0, 1, 3);
}

inline MathSimd::Float4 Cross(MathSimd::Float4 a, MathSimd::Float4 b)
{
    return YZX(a) * ZXY(b) - ZXY(a) * YZX(b);
}

// Lanes 0-2 added in order; lane 3 ignored.
inline float Sum3(MathSimd::Float4 v)
{
    return (v[0] + v[1]) + v[2];
}
} // namespace

bool InvertMatrix4x4General3D(const Matrix4x4f& in, Matrix4x4f& out)
{
    using namespace MathSimd;
    const Float4 c0 = Load4(in.m_Data);
    const Float4 c1 = Load4(in.m_Data + 4);
    const Float4 c2 = Load4(in.m_Data + 8);
    const Float4 translation = Load4(in.m_Data + 12);

    // The determinant's six triple products, the three of positive sign in
    // the expansion and the three of negative sign. They are summed by the
    // sign of their value, positive and negative apart, and the two sums
    // added last: this keeps the cancellation to one final addition.
    const Float4 plusTerms = c0 * YZX(c1) * ZXY(c2);
    const Float4 minusTerms = -(c0 * ZXY(c1) * YZX(c2));
    const Float4 zero = Splat(0.0f);
    const float positive =
        Sum3(Select(plusTerms >= zero, zero, plusTerms) + Select(minusTerms >= zero, zero, minusTerms));
    const float negative =
        Sum3(Select(plusTerms < zero, zero, plusTerms) + Select(minusTerms < zero, zero, minusTerms));
    const float det = positive + negative;
    if (static_cast<double>(det * det) < kGeneral3DMinDeterminantSqr)
    {
        out = Matrix4x4f();
        return false;
    }

    // Rows of the inverse 3x3: the adjugate (cross products of the columns)
    // over the determinant.
    const Float4 invDet = Splat(1.0f / det);
    Float4 r0 = Cross(c1, c2) * invDet;
    Float4 r1 = Cross(c2, c0) * invDet;
    Float4 r2 = Cross(c0, c1) * invDet;
    Float4 r3 = zero;
    Transpose(r0, r1, r2, r3);
    // Now columns; lane 3 of each is 0, so the bottom row comes out (0, 0, 0, 1).
    Float4 t =
        -(r0 * Broadcast<0>(translation) + r1 * Broadcast<1>(translation) + r2 * Broadcast<2>(translation));
    t[3] = 1.0f;
    Store4(out.m_Data, r0);
    Store4(out.m_Data + 4, r1);
    Store4(out.m_Data + 8, r2);
    Store4(out.m_Data + 12, t);
    return true;
}

namespace
{
// One loop for every point transform: Translate says whether column 3 is
// added. Each point is three broadcasts against the matrix columns, four
// wide; lane 3 is dropped on the store.
template <bool Translate>
void TransformPointsStrided(const Matrix4x4f& m, const unsigned char* in, size_t inStride, unsigned char* out,
                            size_t outStride, int count)
{
    using namespace MathSimd;
    // Held in registers: stores through out, which could alias m as far as
    // the compiler knows, then force no reload of the matrix per point.
    const Float4 c0 = Load4(m.m_Data);
    const Float4 c1 = Load4(m.m_Data + 4);
    const Float4 c2 = Load4(m.m_Data + 8);
    const Float4 c3 = Load4(m.m_Data + 12);
    for (int i = 0; i < count; ++i, in += inStride, out += outStride)
    {
        float p[3];
        std::memcpy(p, in, sizeof(p));
        Float4 r = c0 * Splat(p[0]) + c1 * Splat(p[1]) + c2 * Splat(p[2]);
        if constexpr (Translate)
            r += c3;
        std::memcpy(out, &r, 3 * sizeof(float));
    }
}
} // namespace

void TransformPoints3x3(const Matrix4x4f& m, const Vector3f* in, Vector3f* out, int count)
{
    TransformPointsStrided<false>(m, reinterpret_cast<const unsigned char*>(in), sizeof(Vector3f),
                                  reinterpret_cast<unsigned char*>(out), sizeof(Vector3f), count);
}

void TransformPoints3x3Strided(const Matrix4x4f& m, const void* in, size_t inStride, void* out,
                               size_t outStride, int count)
{
    TransformPointsStrided<false>(m, static_cast<const unsigned char*>(in), inStride,
                                  static_cast<unsigned char*>(out), outStride, count);
}

void TransformPoints3x4Strided(const Matrix4x4f& m, const void* in, size_t inStride, void* out,
                               size_t outStride, int count)
{
    TransformPointsStrided<true>(m, static_cast<const unsigned char*>(in), inStride,
                                 static_cast<unsigned char*>(out), outStride, count);
}
} // namespace Nuvra
